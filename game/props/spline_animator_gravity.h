#pragma once
// SplineAnimatorGravity: pulls the physics object it sits on towards the nearest point of a
// spline, every physics step, with a force of gravityConstant x mass / distance² (an inverse-square
// pull). Nothing happens without a rigid body or a spline.
//
// Near the spline the inverse square would grow without bound: within kMinDistance the pull keeps
// the strength it has at kMinDistance, and a body within kQuietDistance of the spline (where the
// direction is no longer defined) gets no force at all. So no step ever throws a body away.
#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"
#include "engine/geometry/spline.h"


class SplineAnimatorGravity : public engine::Behaviour<SplineAnimatorGravity> {
 public:
  /// Within this distance of the spline the body gets no force, units.
  static constexpr float kQuietDistance = 1e-4f;
  /// The pull stops growing inside this distance, units.
  static constexpr float kMinDistance = 1.0f;

  /// The spline that attracts.
  engine::Spline* spline = nullptr;
  /// Strength of the pull, force units x units² per mass unit.
  float gravityConstant = 9.81f;
  /// Refinement steps of the closest-point search.
  int iterations = 5;

  void PhysicsStep() override;
  void RemapReferences(const engine::CopyMap& map) override { map(spline); }

  /// The force one step applies to a body of `mass` at `offset` from its closest spline point
  /// (offset = closest point - body position).
  glm::vec3 PullFor(glm::vec3 offset, float mass) const;
};
