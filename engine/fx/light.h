#pragma once
// The one directional light: it shines along its object's +z (forward), with an ambient colour
// added everywhere. The first active, enabled Light of the scene lights it.
#include <glm/vec3.hpp>

#include "engine/core/scene_object.h"

namespace engine {

struct LightDef {
  glm::vec3 color{1, 1, 1};
  /// Multiplier of `color`, 0 and up.
  float intensity = 1;
  /// Light from every direction, added before the directional term.
  glm::vec3 ambientColor{0.35f, 0.38f, 0.45f};
};

class Light : public Behaviour<Light>, public LightDef {
 public:
  Light() = default;
  explicit Light(const LightDef& def) : LightDef(def) {}
  Light(const Light&) = default;
  ~Light() override;

  /// World direction the light travels (the object's forward).
  glm::vec3 Direction() const { return Object().Forward(); }

  /// The first active, enabled light of the scene, or nullptr (kept between calls, see
  /// first_active.h).
  static Light* Main(const Scene& scene);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
