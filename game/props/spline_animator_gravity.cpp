/*
 * Each physics step turns the offset to the spline's closest point into a force through PullFor
 * and adds it to the body unless it is zero.
 */
#include "game/props/spline_animator_gravity.h"

#include <algorithm>

#include "engine/geometry/spline.h"
#include "engine/physics/rigid_body.h"

glm::vec3 SplineAnimatorGravity::PullFor(glm::vec3 offset, float mass) const {
  offset.z = 0;  // the pull acts in the plane of play
  const float d = glm::length(offset);
  if (d <= kQuietDistance) return glm::vec3(0);
  // At mass 1 and constant 9.81, distance 2 gives 2.45; 0.5 is capped to 1 and gives 9.81.
  const float capped = std::max(d, kMinDistance);
  return offset / d * (gravityConstant * mass / (capped * capped));
}

void SplineAnimatorGravity::PhysicsStep() {
  auto* body = Object().GetComponent<engine::RigidBody>();
  if (!body || !spline) return;
  const glm::vec3 at = Object().Position();
  const glm::vec3 pull = PullFor(spline->ClosestPoint(at, iterations) - at, body->Mass());
  if (pull != glm::vec3(0)) body->AddForce(pull, engine::ForceMode::Force);
}
