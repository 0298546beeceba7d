#pragma once
// BridgeRelease: the trigger volume under a floating prop. The first part of a car (tag "Car")
// that enters it switches the prop's Bridge on, so the prop rises as the cars pass it instead of
// drifting off before the race.
#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"
#include "game/props/bridge.h"
#include "game/props/car_detected.h"

class BridgeRelease : public engine::Behaviour<BridgeRelease> {
 public:
  /// The prop to let go; it waits with its Bridge switched off.
  Bridge* bridge = nullptr;

  void OnTriggerEnter(const engine::ContactInfo& contact) override {
    if (bridge && contact.other && contact.other->CompareTag(CarDetected::kCarTag)) bridge->SetEnabled(true);
  }
  void RemapReferences(const engine::CopyMap& map) override { map(bridge); }
};
