#pragma once
// PopUp: a short-lived object that rises and then switches itself off (the "+1" at a collected
// coin). Made objects are deactivated, never destroyed; the scene reload releases them.
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

class PopUp : public engine::Behaviour<PopUp> {
 public:
  /// Seconds of game time before it switches off.
  float lifetime = 0.8f;
  /// Rise, units per second.
  float rise = 4;

  void OnEnable() override { age_ = 0; }
  void FrameStep() override {
    const float dt = static_cast<float>(GetRuntime().GetClock().DeltaTime());
    age_ += dt;
    Object().SetPosition(Object().Position() + glm::vec3(0, rise * dt, 0));
    if (age_ >= lifetime) Object().SetActive(false);
  }

 private:
  float age_ = 0;
};
