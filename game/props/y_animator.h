#pragma once
// YAnimator: bobs an object up and down about the position it had before its first frame:
// position = rest + world up x yOffset x sin(phase), the phase advancing by `speed` a second.
#include <cmath>

#include <glm/vec3.hpp>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/trig.h"

class YAnimator : public engine::Behaviour<YAnimator> {
 public:
  /// Running phase, radians.
  float passedTime = 0;
  /// Height of the bob, units.
  float yOffset = 1;
  /// Phase advance per second of game time.
  float speed = 2;

  void Start() override { normalPosition = Object().Position(); }
  void FrameStep() override {
    passedTime += static_cast<float>(GetRuntime().GetClock().DeltaTime()) * speed;
    Object().SetPosition(normalPosition + glm::vec3(0, 1, 0) * (yOffset * engine::Sin(passedTime)));
  }
  /// The rest position taken before the first frame.
  glm::vec3 NormalPosition() const { return normalPosition; }

 private:
  glm::vec3 normalPosition{0};
};
