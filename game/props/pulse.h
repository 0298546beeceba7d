#pragma once
// Pulse: dresses a physics prop (a rigid body with a mesh) with two effects. A see-through copy of
// the prop's mesh ("PulseVisual") shrinks from full size towards nothing over and over, fading as
// it goes; once the prop has been knocked more than 1 unit from where it started it turns heavy
// (mass 50, once) and a second sphere (a copy of `bigSphere`) swells and shrinks in a triangle
// wave of amplitude `min`. Props tagged "power" take their mesh from their first child and have
// no second sphere.
//
// Needs: a RigidBody on the prop; a MeshRenderer on the prop (or its first child for "power");
// `transparentGo`, an empty template; `bigSphere` (not for "power"); `mat`, a see-through material
// that reads "_Transparency". The visual copy gets a material of its own, so its fade touches no
// other object.
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"
#include "engine/geometry/material.h"
#include "engine/geometry/mesh.h"

namespace engine {
class MeshRenderer;
}

class Pulse : public engine::Behaviour<Pulse> {
 public:
  /// The prop counts as knocked beyond this distance from its start (strictly more), units.
  static constexpr float kKnockDistance = 1;
  /// The visual copy covers this fraction of its remaining way per second (clamped to 1 a frame).
  static constexpr float kShrinkRate = 2;
  /// The copy restarts at scale 1 when its x scale is this close to the target.
  static constexpr float kRestartMargin = 0.05f;
  /// Added to the copy's distance from the target before it goes to the material.
  static constexpr float kTransparencyBias = -0.07f;
  static constexpr std::string_view kTransparency = "_Transparency";
  /// The prop's mass once knocked.
  static constexpr float kHeavyMass = 50;
  /// Multiplies the game time in the second sphere's rhythm.
  static constexpr float kRhythmSpeed = 3;
  static constexpr std::string_view kPowerTag = "power";
  static constexpr std::string_view kVisualName = "PulseVisual";

  /// Template of the second sphere (ignored on "power" props).
  engine::SceneObject* bigSphere = nullptr;
  /// Empty template the visual copy is made from.
  engine::SceneObject* transparentGo = nullptr;
  /// Amplitude of the second sphere's rhythm, local-scale units; 0 or less keeps it at scale 0.
  float min = 1.5f;
  /// The second sphere's rhythm is enabled.
  bool big = true;
  /// Material of the visual copy (see-through, reads "_Transparency"); the copy takes its own.
  engine::MaterialPtr mat;

  void Start() override;
  void FrameStep() override;
  void RemapReferences(const engine::CopyMap& map) override;

  /// The visual copy, the second sphere (nullptr on "power" props) and the state, for tests.
  engine::SceneObject* Transparent() const { return transparent; }
  engine::SceneObject* BigSphereGo() const { return bigSphereGo; }
  engine::MeshRenderer* Renderer() const { return mr; }
  bool Ping() const { return ping; }
  float Radius() const { return radius; }

 private:
  glm::vec3 startPos{0};
  glm::vec3 vectorOne{1};
  glm::vec3 scaleOfMesh{0};
  engine::SceneObject* bigSphereGo = nullptr;
  engine::SceneObject* transparent = nullptr;
  engine::MeshPtr meshOfParent;
  bool ping = false;
  float radius = 0;
  glm::vec3 radiusVector{0};
  engine::MeshRenderer* mr = nullptr;
  bool mass = false;
};
