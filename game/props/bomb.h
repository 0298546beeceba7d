#pragma once
// Bomb: a prop that pulses a ring until a car sets it off. Exploding plays its effect at the ring,
// throws every loose block tagged "Cube" (with a rigid body) within `radius` by a blast of `force`
// centred on the ring, and hides the bomb (the ring's parent object). It never pushes a car.
//
// Needs: `pulse`, the ring's renderer, on a child of the bomb's root; `psExplosion`, an effect that
// lives outside the bomb (it must go on playing once the bomb is hidden). Set off by CarDetected and,
// in development builds started with the development switch, by the B key (every bomb at once).
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"

namespace engine {
class Collider;
class MeshRenderer;
class ParticleEffect;
}  // namespace engine

class Bomb : public engine::Behaviour<Bomb> {
 public:
  /// Growth of the ring's phase and fading of its opacity, per second of game time.
  static constexpr float kRingRate = 1.5f;
  /// Local scale of the ring at full growth.
  static constexpr float kRingSize = 1.8f;
  /// Subtracted from the opacity phase before it goes to the ring's material.
  static constexpr float kRingTransparencyBias = -0.03f;
  /// The ring material's opacity parameter (0 clear .. 1 opaque).
  static constexpr std::string_view kTransparency = "_Transparency";
  /// Tag of the loose blocks a blast throws.
  static constexpr std::string_view kBlockTag = "Cube";

  /// The pulsing ring; its parent object is the bomb.
  engine::MeshRenderer* pulse = nullptr;
  /// The explosion effect, moved to the ring and played on every explosion.
  engine::ParticleEffect* psExplosion = nullptr;
  /// Blast force at the centre (falls linearly to 0 at `radius`), force units.
  float force = 0;
  /// Blast radius, world units.
  float radius = 0;

  void Start() override;
  void FrameStep() override;
  /// Plays the effect, throws the blocks in range and hides the bomb; every call repeats all of it,
  /// and each pushes a Blast race event at the ring (`myCar`: not set off by the opponent's car).
  void Explode(bool byOpponent = false);
  void RemapReferences(const engine::CopyMap& map) override;

  /// The ring's current local scale on each axis, 0 .. kRingSize.
  glm::vec3 SizePulse() const { return sizePulse; }

 private:
  engine::SceneObject* _pulse = nullptr;
  glm::vec3 sizePulse{0};
  float _scale = 0;
  float _transparency = 0;
  std::vector<engine::Collider*> hits_;
};
