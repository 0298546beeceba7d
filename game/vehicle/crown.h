#pragma once
// Crown: the leader marker. A spinning crown that glides to whichever car is further along the
// track (larger x; a tie goes to the player) and rides on it as a child of that car's anchor.
// The component sits on the marker; the visible crown (`crown`) hangs under it, hidden until the
// race starts, at a height each shape conversion sets.
#include <glm/vec3.hpp>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"

class Crown : public engine::Behaviour<Crown> {
 public:
  /// Glide rate towards the leader's anchor, per second (the step is clamped to the whole way).
  static constexpr float kFollowRate = 6;
  /// Spin about the vertical axis, degrees per second.
  static constexpr float kSpin = 100;

  /// The scene's crown, set when the component wakes; nullptr when there is none.
  static Crown* instance;

  /// The visible crown; made active when the race starts.
  engine::SceneObject* crown = nullptr;
  /// The player's and the opponent's anchors ("CrownPos" under each car body).
  engine::SceneObject* crownPosMy = nullptr;
  engine::SceneObject* crownPosBot = nullptr;

  /// The anchor of the current leader (nullptr unless both anchors exist and are active in the scene).
  engine::SceneObject* Leader() const { return crownPos; }

  void Wake() override { instance = this; }
  void FrameStep() override;
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  engine::SceneObject* crownPos = nullptr;
  glm::vec3 eulerAngle{0};
};
