#pragma once
// Placing one scene object in another's space without going through world space.
//
// Owns nothing. Needs the objects' local transforms. Limits: exact only along a parent chain; two
// objects in separate branches go through world matrices (and their rounding far from the origin).
//
// Why: a car body's nodes sit a few units from their spline's object, but the car itself is
// hundreds of units down the track. inverse(world) * world there is off by 1e-4 units or more, so a
// curve whose nodes never moved would look moved every frame; composing the local transforms up
// the chain gives the same bits every frame for as long as nothing in the chain moved.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class SceneObject;

/// The position of `object`'s origin in `space`'s local space. Exact (composed from local
/// transforms) when `object` is `space` or below it; through world matrices otherwise.
glm::vec3 OriginIn(const SceneObject& object, const SceneObject& space);

/// The matrix from `object`'s local space to `space`'s local space: the identity for the same
/// object, composed from local transforms when `object` is below `space`, through world matrices
/// otherwise.
glm::mat4 MatrixIn(const SceneObject& object, const SceneObject& space);

}  // namespace engine
