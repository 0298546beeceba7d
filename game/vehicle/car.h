#pragma once
// Car: the vehicle controller on both cars. For now only the fields the race flow writes exist;
// the motors, progress and finish logic read them.
#include "engine/core/component.h"

class Car : public engine::Behaviour<Car> {
 public:
  /// The front and rear wheel motors run (always set together).
  bool oneEngine = false;
  bool twoEngine = false;
  /// Wheel motor target used in the next motor step, degrees per second; negative drives towards
  /// the finish (+x).
  float targetVelocity = -2500;
  /// The dry-land target velocity, copied into targetVelocity while the car is not in water.
  float tVelocity = -2500;
  /// Size score of the current shape: 100 + stroke points + intermediate collider nodes.
  float carFakeMass = 0;
  /// The car is in water.
  bool water = false;
};
