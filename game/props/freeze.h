#pragma once
// Freeze: holds an object's heading. From its first frame the object always faces 90 degrees about
// the vertical axis and never rolls; it may still pitch (its x angle is kept as it is each frame).
#include <glm/vec3.hpp>

#include "engine/core/scene_object.h"

class Freeze : public engine::Behaviour<Freeze> {
 public:
  void Start() override {
    rot.y = 90;
    rot.z = 0;
  }
  void FrameStep() override {
    rot.x = Object().EulerAngles().x;
    Object().SetEulerAngles(rot);
  }

 private:
  glm::vec3 rot{0};
};
