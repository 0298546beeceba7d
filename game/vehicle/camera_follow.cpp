/*
 * Measures the gap to the followed object once, then places the camera from it each frame, easing
 * only the height.
 */
#include "game/vehicle/camera_follow.h"

#include <algorithm>

#include "engine/core/runtime.h"

void CameraFollow::Start() {
  if (!targetPos) return;
  offset = targetPos->Position() - Object().Position();
  lerpedPos = targetPos->Position() - offset;
}

void CameraFollow::FrameStep() {
  if (!targetPos) return;
  const float dt = static_cast<float>(GetRuntime().GetClock().DeltaTime());
  pos = targetPos->Position() - offset;
  lerpedPos.x = pos.x;
  lerpedPos.z = pos.z;
  // At 60 frames a second this covers about a sixth of the remaining height.
  lerpedPos.y += (pos.y - lerpedPos.y) * std::clamp(kHeightRate * dt, 0.0f, 1.0f);
  Object().SetPosition(lerpedPos);
}
