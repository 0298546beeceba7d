#pragma once
// CameraFollow: keeps the camera at the offset it had from the player's car at the start,
// rigidly along the track (x) and in depth (z), smoothly in height (y).
#include <glm/vec3.hpp>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"

class CameraFollow : public engine::Behaviour<CameraFollow> {
 public:
  /// Height smoothing rate per second (the step is clamped to the whole way).
  static constexpr float kHeightRate = 10;

  /// The object followed (the player's car).
  engine::SceneObject* targetPos = nullptr;

  void Start() override;
  void FrameStep() override;
  void RemapReferences(const engine::CopyMap& map) override { map(targetPos); }

 private:
  glm::vec3 offset{0};
  glm::vec3 pos{0};
  glm::vec3 lerpedPos{0};
};
