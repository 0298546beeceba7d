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
  if (crownPosMy && crownPosBot) {
    if (!crownPosBot->ActiveInScene()) {
      // A race without an opponent: its anchor idles at the start, so there is no leader, and a
      // crown of the player's own would crown nobody.
      crownPos = nullptr;
      if (crown && crown->ActiveSelf()) crown->SetActive(false);
    } else {
      crownPos = crownPosBot->Position().x > crownPosMy->Position().x ? crownPosBot : crownPosMy;
      if (marker.Parent() != crownPos) marker.SetParent(crownPos, true);
    }
  }
  eulerAngle.y += kSpin * dt;
  marker.SetEulerAngles(eulerAngle);
}

void Crown::RemapReferences(const engine::CopyMap& map) {
  map(crown), map(crownPosMy), map(crownPosBot), map(crownPos);
}
