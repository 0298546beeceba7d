#pragma once
// CarDetected: the trigger volume next to a bomb. Any part of either car (body nodes and wheels
// carry the tag "Car") entering it sets the bomb off, also after the bomb has gone; other tags do
// nothing.
#include <string_view>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"
#include "game/props/bomb.h"

class CarDetected : public engine::Behaviour<CarDetected> {
 public:
  /// Tag of the colliders that set a bomb off.
  static constexpr std::string_view kCarTag = "Car";

  /// The bomb this zone sets off.
  Bomb* bomb = nullptr;

  void OnTriggerEnter(const engine::ContactInfo& contact) override {
    if (!bomb || !contact.other || !contact.other->CompareTag(kCarTag)) return;
    // The opponent's parts are solved in its own lane.
    const auto* body = contact.other->GetComponentInParent<engine::RigidBody>();
    bomb->Explode(body && body->Lane() == 1);
  }
  void RemapReferences(const engine::CopyMap& map) override { map(bomb); }
};
