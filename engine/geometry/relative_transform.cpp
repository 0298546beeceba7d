/*
 * Climbs the parent links from the object, folding in one local transform per level until the
 * target space is met; running out of parents selects the world-matrix route.
 */
#include "engine/geometry/relative_transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include "engine/core/scene_object.h"

namespace engine {

namespace {

glm::mat4 LocalMatrix(const SceneObject& o) {
  // Scale acts first, then rotation, then translation, matching the order in OriginIn.
  return glm::translate(glm::mat4(1), o.LocalPosition()) * glm::mat4_cast(o.LocalRotation()) *
         glm::scale(glm::mat4(1), o.LocalScale());
}

}  // namespace

glm::vec3 OriginIn(const SceneObject& object, const SceneObject& space) {
  glm::vec3 p(0);
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    // Tested before folding, so the space's own transform stays out.
    if (o == &space) return p;
    // With no rotation, scale 2 and position (5,0,0), p = (1,0,0) becomes (7,0,0).
    p = o->LocalPosition() + o->LocalRotation() * (o->LocalScale() * p);
  }
  return glm::vec3(glm::inverse(space.WorldMatrix()) * glm::vec4(object.Position(), 1));
}

glm::mat4 MatrixIn(const SceneObject& object, const SceneObject& space) {
  glm::mat4 m(1);
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (o == &space) return m;
    // Each ancestor multiplies on the left, so it acts after the levels below it.
    m = LocalMatrix(*o) * m;
  }
  return glm::inverse(space.WorldMatrix()) * object.WorldMatrix();
}

}  // namespace engine
