#pragma once
// SplineControlNode: marks a control node of a track spline (every node of every track piece;
// the cars' body nodes carry none). SettingSystem places the room's decoration on them.
#include "engine/core/scene_object.h"

class SplineControlNode : public engine::Behaviour<SplineControlNode> {
 public:
  /// The scene object the node sits on.
  engine::SceneObject& Node() const { return Object(); }
};
