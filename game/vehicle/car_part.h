#pragma once
// CarPart: sits on a wheel (or any other body of a car) and hands its contacts to the car's Car
// component, which merges them with the body's own: the track, a pad or a coin is touched by the
// car while any of its parts touches it.
#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"
#include "game/vehicle/car.h"

class CarPart : public engine::Behaviour<CarPart> {
 public:
  /// The car this part belongs to.
  Car* car = nullptr;
  /// Index of the part, 1..31 (0 is the car's main body).
  int part = 1;

  void OnTriggerEnter(const engine::ContactInfo& info) override { Forward(true, 0, info); }
  void OnTriggerStay(const engine::ContactInfo& info) override { Forward(true, 1, info); }
  void OnTriggerExit(const engine::ContactInfo& info) override { Forward(true, 2, info); }
  void OnCollisionEnter(const engine::ContactInfo& info) override { Forward(false, 0, info); }
  void OnCollisionStay(const engine::ContactInfo& info) override { Forward(false, 1, info); }
  void OnCollisionExit(const engine::ContactInfo& info) override { Forward(false, 2, info); }
  void OnDisable() override {
    if (car) car->PartGone(part);
  }
  void RemapReferences(const engine::CopyMap& map) override { map(car); }

 private:
  void Forward(bool trigger, int phase, const engine::ContactInfo& info) {
    if (car) car->PartContact(part, trigger, phase, info);
  }
};
