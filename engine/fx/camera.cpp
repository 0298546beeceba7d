/*
 * Builds the camera's matrices and converts points between world and window pixels. The two point
 * conversions work straight from position, rotation and field of view, without the matrices or
 * clip distances. Main answers from a cache that the camera's own enable, disable and destructor
 * calls invalidate.
 */
#include "engine/fx/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene.h"
#include "engine/fx/first_active.h"

namespace engine {

glm::mat4 Camera::ViewMatrix() const {
  const SceneObject& o = Object();
  // Built from position and rotation alone, so the object's scale does not distort the view.
  const glm::mat4 world = glm::translate(glm::mat4(1), o.Position()) * glm::mat4_cast(o.Rotation());
  // The camera looks along its +z; OpenGL's view looks along -z, hence the flip.
  return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world, glm::vec2 windowPixels) const {
  const SceneObject& o = Object();
  const glm::vec3 local = glm::inverse(o.Rotation()) * (world - o.Position());
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float aspect = windowPixels.y > 0 ? windowPixels.x / windowPixels.y : 1.0f;
  // Avoids dividing by zero in the camera's plane. Depths behind the camera stay negative and give
  // mirrored pixels, so check the returned z first.
  const float depth = std::abs(local.z) > 1e-6f ? local.z : 1e-6f;
  // At 90 degrees in a 200 x 100 window, local (5, 0, 10) gives ndc x 5 / (10 * 1 * 2) = 0.25,
  // hence pixel (125, 50).
  const glm::vec2 ndc(local.x / (depth * tanHalf * aspect), local.y / (depth * tanHalf));
  return {(ndc * 0.5f + 0.5f) * windowPixels, local.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec2 pixel, float depth, glm::vec2 windowPixels) const {
  const SceneObject& o = Object();
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float aspect = windowPixels.y > 0 ? windowPixels.x / windowPixels.y : 1.0f;
  const glm::vec2 ndc = windowPixels.x > 0 && windowPixels.y > 0 ? pixel / windowPixels * 2.0f - 1.0f : glm::vec2(0);
  const glm::vec3 local(ndc.x * tanHalf * aspect * depth, ndc.y * tanHalf * depth, depth);
  return o.Position() + o.Rotation() * local;
}

namespace {
FirstActive<Camera> gMain;
}  // namespace

// The cache holds a raw pointer, which must not outlive the camera.
Camera::~Camera() { gMain.Changed(); }
void Camera::OnEnable() { gMain.Changed(); }
void Camera::OnDisable() { gMain.Changed(); }

Camera* Camera::Main(const Scene& scene) { return gMain.Get(scene); }

}  // namespace engine
