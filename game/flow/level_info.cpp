#include "game/flow/level_info.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/fx/animation.h"
#include "engine/geometry/spline.h"
#include "engine/physics/rigid_body.h"
#include "game/core/taptic_h8.h"
#include "game/drawing/drawing.h"
#include "game/opponent/bot.h"

namespace {

// Stopped, and 3 units above the checkpoint. The car keeps its own depth: z only says which lane
// it is drawn in, and the opponent's lane is behind the player's.
void PutBack(engine::SceneObject* car, const engine::SceneObject* check) {
  if (!car || !check) return;
  if (auto* body = car->GetComponent<engine::RigidBody>()) {
    body->SetVelocity(glm::vec3(0));
    body->SetAngularVelocity(glm::vec3(0, 90, 0));  // about the up axis: no turn in the plane
  }
  const glm::vec3 at = check->Position();
  car->SetPosition({at.x, at.y + LevelInfo::kRespawnHeight, car->Position().z});
}

}  // namespace

void LevelInfo::Start() {
  checks.clear();
  anims.clear();
  if (checkPoint) {
    checks.reserve(checkPoint->ChildCount());
    for (auto* child : checkPoint->Children()) {
      checks.push_back(child);
      anims.push_back(child->GetComponentInChildren<engine::Animation>());
    }
  }
  if (!checks.empty()) {
    // The race starts at the first checkpoint, so its marker stays hidden.
    if (auto* marker = checks[0]->Child(0)) marker->SetActive(false);
    const int last = static_cast<int>(checks.size()) - 1;
    currentCheck = checks[static_cast<size_t>(std::clamp(checkPointID, 0, last))];
    botCheck = checks[static_cast<size_t>(std::clamp(botChekID, 0, last))];
  }
  // The track is built once; its splines must not chase nodes that props may nudge.
  std::vector<engine::Spline*> splines;
  Object().GetComponentsInChildren(splines);
  for (auto* s : splines) s->updateMode = engine::SplineUpdateMode::Never;
}

void LevelInfo::FrameStep() {
  if (GetRuntime().GetInput().DevKeyDown(engine::Key::M)) Respawn();

  const int count = static_cast<int>(checks.size());
  if (my && checkPointID >= 0 && checkPointID < count) {
    engine::SceneObject* check = checks[static_cast<size_t>(checkPointID)];
    if (my->Position().x > check->Position().x - kPassDistance) {
      currentCheck = check;
      if (auto* anim = anims[static_cast<size_t>(checkPointID)]) anim->Play();
      ++checkPointID;
      TapticH8::Impact(ImpactFeedbackH8::Light);
    }
  }
  if (bot && botChekID >= 0 && botChekID < count) {
    engine::SceneObject* check = checks[static_cast<size_t>(botChekID)];
    if (bot->Position().x > check->Position().x - kPassDistance) {
      botCheck = check;
      ++botChekID;
    }
  }
}

void LevelInfo::Respawn() {
  if (auto* drawing = GetScene().FindComponent<Drawing>()) drawing->ReturnToCheckPoint();
  PutBack(my, currentCheck);
  ++respawns_;
}

void LevelInfo::RespawnBot() {
  if (auto* opponent = GetScene().FindComponent<Bot>()) opponent->ReturnToCheckPoint();
  PutBack(bot, botCheck);
  ++botRespawns_;
}

void LevelInfo::RemapReferences(const engine::CopyMap& map) {
  map(finish), map(checkPoint), map(currentCheck), map(botCheck), map(my), map(bot);
  map(checks), map(anims);
}
