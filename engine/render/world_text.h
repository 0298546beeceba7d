#pragma once
// Where a label in the world (one not under a Canvas) shows on the screen: its object's origin
// projected through the camera, and how many drawable pixels one of its local units covers there.
//
// Owns nothing; pure arithmetic so it is tested without GL. The text faces the camera: only the
// object's position and the size of its world scale count, never its rotation. Limits: the scale
// is the x-y area scale of the object's world matrix (a label squashed on one axis draws at the
// geometric mean of the two).
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct WorldTextPlacement {
  /// The object's origin in drawable pixels, origin bottom-left, y up.
  glm::vec2 center{0};
  /// Drawable pixels per local unit of the object at its depth (> 0).
  float pixelsPerUnit = 0;
};

/// The placement of a world object's text for a camera's `viewProjection` whose up direction in
/// the world is `cameraUp` (unit), on a drawable of `drawable` pixels. Nothing when the origin is
/// behind the camera, the scale is zero, or the text would be centred far outside the drawable
/// (more than `margin` drawables away).
std::optional<WorldTextPlacement> PlaceWorldText(const glm::mat4& viewProjection, glm::vec3 cameraUp,
                                                 const glm::mat4& objectWorld, glm::ivec2 drawable,
                                                 float margin = 0.5f);

}  // namespace engine
