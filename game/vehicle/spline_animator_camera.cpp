/*
 * Carries its object along a spline and turns it towards a point further along. Each frame adds
 * scaled frame time to passedTime, and WrapValue folds that and the look-ahead parameter into 0 to
 * 1 separately. passedTime itself is never folded, so the wrap mode alone decides what happens
 * past the end.
 */
#include "game/vehicle/spline_animator_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/runtime.h"
#include "engine/geometry/spline.h"

float SplineAnimatorCamera::WrapValue(float v, float start, float end, WrapMode mode) {
  const float d = end - start;
  switch (mode) {
    case WrapMode::Default:
    case WrapMode::Loop: {
      if (d == 0) return start;
      const float r = v - d * std::floor(v / d);
      return std::clamp(r, 0.0f, d) + start;
    }
    case WrapMode::Once:
    case WrapMode::ClampForever:
      return std::clamp(v, std::min(start, end), std::max(start, end));
    case WrapMode::PingPong: {
      if (d == 0) return start;
      // One full trip there and back spans 2d: over 0 to 1, v = 1.25 gives r = 1.25 and returns
      // 0.75, on the way back.
      const float r = std::clamp(v - 2 * d * std::floor(v / (2 * d)), 0.0f, 2 * d);
      return d - std::abs(r - d) + start;
    }
  }
  return v;
}

void SplineAnimatorCamera::FrameStep() {
  if (!spline) return;
  passedTime += static_cast<float>(GetRuntime().GetClock().DeltaTime()) * speed;
  const glm::vec3 at = spline->PositionAt(WrapValue(passedTime, 0, 1, wrapMode)) + glm::vec3(0, 1, 0);
  const glm::vec3 ahead = spline->PositionAt(WrapValue(passedTime + targetOffSet, 0, 1, wrapMode));
  engine::SceneObject& rig = Object();
  rig.SetPosition(at);
  // Look along +z of the rig towards the point ahead, keeping world up (no roll).
  const glm::vec3 to = ahead - at;
  // With no direction to normalize, the rig keeps its last rotation; its position is already
  // updated.
  if (glm::length(to) < 1e-6f) return;
  const glm::vec3 fwd = glm::normalize(to);
  glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), fwd);
  if (glm::length(right) < 1e-6f) right = glm::vec3(1, 0, 0);  // looking straight up or down
  right = glm::normalize(right);
  // Both inputs are unit length and perpendicular, so up needs no normalizing.
  const glm::vec3 up = glm::cross(fwd, right);
  rig.SetRotation(glm::quat_cast(glm::mat3(right, up, fwd)));
}

void SplineAnimatorCamera::RemapReferences(const engine::CopyMap& map) { map(spline); }
