/*
 * Builds the object tree that LevelInfo reads when it starts: finish, checkpoints and their
 * markers, with the references it needs already set. Checkpoints are created in data order, which
 * becomes the order of play.
 */
#include "game/flow/level_skeleton.h"

#include <memory>

#include "engine/fx/animation.h"
#include "game/flow/level_info.h"

namespace {

// The marker jumps up and settles when the player passes its checkpoint.
engine::AnimationClipPtr PassClip() {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "pass";
  // The path must match the name of the child created under each checkpoint, or the pop has
  // nothing to scale.
  clip->tracks.push_back({.path = "Marker",
                          .property = engine::TrackProperty::Scale,
                          .keys = {{0.0f, glm::vec3(1)}, {0.15f, glm::vec3(1.4f)}, {0.35f, glm::vec3(1)}}});
  return clip;
}

}  // namespace

engine::SceneObject& BuildLevelSkeleton(engine::Scene& scene, const LevelData& data) {
  engine::SceneObject& root = scene.CreateObject("Level " + (data.name.empty() ? data.file : data.name));
  auto& info = root.AddComponent<LevelInfo>();

  engine::SceneObject& finish = scene.CreateObject("Finish", &root);
  finish.SetPosition({data.finish.x, data.finish.y, 0});
  info.finish = &finish;

  engine::SceneObject& parent = scene.CreateObject("CheckPoints", &root);
  info.checkPoint = &parent;
  // One clip is shared by every checkpoint's Animation.
  const engine::AnimationClipPtr clip = PassClip();
  for (size_t k = 0; k < data.checkpoints.size(); ++k) {
    engine::SceneObject& check = scene.CreateObject("CheckPoint " + std::to_string(k), &parent);
    check.SetPosition({data.checkpoints[k].x, data.checkpoints[k].y, 0});
    // Must stay the first child: LevelInfo::Start hides child 0 of the first checkpoint.
    scene.CreateObject("Marker", &check);
    check.AddComponent<engine::Animation>(engine::AnimationDef{.clips = {clip}, .defaultClip = "pass"});
  }
  return root;
}
