/*
 * Turns the object towards the main camera, if there is one, then moves it along the up direction
 * that turn produced.
 */
#include "game/props/bridge.h"

#include "engine/core/runtime.h"
#include "engine/fx/camera.h"

void Bridge::FrameStep() {
  engine::SceneObject& o = Object();
  if (engine::Camera* camera = engine::Camera::Main(GetScene())) o.LookAt(camera->Object().Position());
  const float dt = static_cast<float>(GetRuntime().GetClock().DeltaTime());
  o.SetPosition(o.Position() + o.Up() * (kRiseSpeed * dt));
}
