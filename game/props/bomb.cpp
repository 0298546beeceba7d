#include "game/props/bomb.h"

#include <cassert>

#include "engine/core/runtime.h"
#include "engine/fx/particle_effect.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/core/race_events.h"
#include "engine/input/input.h"

void Bomb::Start() {
  assert(pulse && "Bomb needs its ring renderer");
  _pulse = pulse ? &pulse->Object() : nullptr;
  if (_pulse) sizePulse = _pulse->LocalScale();
  // The blast collects into this list: keep a steady frame free of allocations.
  hits_.reserve(32);
}

void Bomb::FrameStep() {
  // Development key: every bomb in the scene goes off.
  if (GetRuntime().GetInput().DevKeyDown(engine::Key::B)) Explode();
  if (!_pulse) return;
  const float dt = static_cast<float>(GetRuntime().GetClock().DeltaTime());
  _transparency -= kRingRate * dt;
  if (_transparency < 0) _transparency = 1;
  _scale += kRingRate * dt;
  if (_scale > 1) _scale = 0;
  sizePulse = glm::vec3(kRingSize * _scale);
  _pulse->SetLocalScale(sizePulse);
  // The ring's own material: the fade must not reach anything else drawn with the same look.
  pulse->OwnMaterial().SetFloat(std::string(kTransparency), _transparency + kRingTransparencyBias);
}

void Bomb::Explode(bool byOpponent) {
  if (!_pulse) return;
  const glm::vec3 centre = _pulse->Position();
  if (psExplosion) {
    psExplosion->Object().SetPosition(centre);
    psExplosion->Play();
  }
  GetScene().System<engine::PhysicsWorld>().OverlapSphere(centre, radius, hits_, engine::kAllLayers, true);
  for (engine::Collider* c : hits_) {
    engine::SceneObject& o = c->Object();
    if (!o.CompareTag(kBlockTag)) continue;
    if (auto* body = o.GetComponent<engine::RigidBody>())
      body->AddExplosionForce(force, centre, radius, 0, engine::ForceMode::Force);
  }
  if (engine::SceneObject* bomb = _pulse->Parent()) bomb->SetActive(false);
  GetScene().System<RaceEvents>().Push({.kind = RaceEventKind::Blast, .myCar = !byOpponent, .position = centre});
}

void Bomb::RemapReferences(const engine::CopyMap& map) { map(pulse), map(psExplosion), map(_pulse); }
