#pragma once
// The camera: a perspective view from its object, looking along the object's +z with +x to the
// right and +y up (so with no rotation the world's x runs left to right on screen and nearer
// lanes are at smaller z). The main camera is the first active, enabled Camera of the scene.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/scene_object.h"

namespace engine {

struct CameraDef {
  /// Vertical field of view, degrees.
  float fieldOfView = 60;
  /// Clip distances along the view axis, world units (0 < nearClip < farClip).
  float nearClip = 0.3f;
  float farClip = 1000;
  /// Colour the frame is cleared to before the background gradient.
  glm::vec4 clearColor{0.2f, 0.3f, 0.45f, 1};
};

class Camera : public Behaviour<Camera>, public CameraDef {
 public:
  Camera() = default;
  explicit Camera(const CameraDef& def) : CameraDef(def) {}
  Camera(const Camera&) = default;
  ~Camera() override;

  /// World to view space (OpenGL convention: the view looks along view -z).
  glm::mat4 ViewMatrix() const;
  /// View to clip space for a window of aspect width / height (OpenGL clip depth -1..1).
  glm::mat4 ProjectionMatrix(float aspect) const;
  /// A world point to window pixels (origin bottom-left, y up); z is the distance along the view
  /// axis (negative behind the camera).
  glm::vec3 WorldToScreenPoint(glm::vec3 world, glm::vec2 windowPixels) const;
  /// The world point at `depth` units in front of the camera under a window pixel.
  glm::vec3 ScreenToWorldPoint(glm::vec2 pixel, float depth, glm::vec2 windowPixels) const;

  /// The first active, enabled camera of the scene (creation order), or nullptr. Kept between
  /// calls until a camera is switched on or off or goes, or the hierarchy changes, so components
  /// may ask every frame.
  static Camera* Main(const Scene& scene);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
