#include "game/vehicle/crown.h"

#include <algorithm>

#include "engine/core/runtime.h"

Crown* Crown::instance = nullptr;

void Crown::FrameStep() {
  const float dt = static_cast<float>(GetRuntime().GetClock().DeltaTime());
  engine::SceneObject& marker = Object();
  if (crownPos) {
    const glm::vec3 p = marker.Position();
    const glm::vec3 a = crownPos->Position();
    marker.SetPosition(p + (a - p) * std::clamp(kFollowRate * dt, 0.0f, 1.0f));
  }
  // An anchor on a car that is not in the race is no anchor: without an opponent there is no
  // leader, and the marker must not sit on the player's car just because the idle rival's anchor
  // stayed at the start.
  const bool bothRace = crownPosMy && crownPosBot && crownPosMy->ActiveInScene() && crownPosBot->ActiveInScene();
  if (!bothRace) {
    crownPos = nullptr;
  } else {
    crownPos = crownPosBot->Position().x > crownPosMy->Position().x ? crownPosBot : crownPosMy;
    if (marker.Parent() != crownPos) marker.SetParent(crownPos, true);
  }
  eulerAngle.y += kSpin * dt;
  marker.SetEulerAngles(eulerAngle);
}

void Crown::RemapReferences(const engine::CopyMap& map) {
  map(crown), map(crownPosMy), map(crownPosBot), map(crownPos);
}
