#pragma once
// The camera's view volume as six planes, for skipping meshes that cannot reach the screen.
// Plain maths, no GL: built from a view-projection matrix (GL clip space, -w <= x, y, z <= w) and
// tested against a mesh's local box carried through its object's world matrix.
//
// The test is conservative: a box is dropped only when it lies wholly outside one plane, so a box
// near a corner of the volume may be kept though it shows nothing; nothing visible is ever dropped.
#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class ViewFrustum {
 public:
  /// Planes of `viewProjection` (world to clip space).
  explicit ViewFrustum(const glm::mat4& viewProjection);

  /// False when the box [`min`, `max`] in local space, placed by `model` (local to world), lies
  /// wholly outside the volume.
  bool MayShow(const glm::vec3& min, const glm::vec3& max, const glm::mat4& model) const;

 private:
  // a·x + b·y + c·z + d >= 0 inside, in world space.
  std::array<glm::vec4, 6> planes_;
};

}  // namespace engine
