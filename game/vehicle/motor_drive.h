#pragma once
// MotorDrive: the motor step of a car with two wheel joints and two gyro joints turning against
// them, shared by the race car (Car) and the development test car (GaZ).
//
// Owns the two motor values (wheels, gyros), both free-spin; the joints stay the car's.
// A missing joint is skipped.
#include "game/core/motor_settings.h"

namespace engine {
class HingeJoint;
}

class MotorDrive {
 public:
  /// The car's four joints.
  struct Joints {
    engine::HingeJoint* wheel1 = nullptr;
    engine::HingeJoint* wheel2 = nullptr;
    engine::HingeJoint* hyro1 = nullptr;
    engine::HingeJoint* hyro2 = nullptr;
  };
  /// What one step drives with.
  struct Inputs {
    bool oneEngine = false;      ///< first wheel and first gyro powered
    bool twoEngine = false;      ///< second wheel and second gyro powered
    float targetVelocity = 0;    ///< wheels' target, degrees per second (negative forwards); gyros get its opposite
    float force = 0;             ///< largest torque of all four joints
    float mass = 1;              ///< mass scale of both wheel joints
    float connectedMass = 1;     ///< connected mass scale of both wheel joints
  };

  /// The joints of a car type with public wheel1, wheel2, hyro1 and hyro2 fields (Car, GaZ).
  template <class Owner>
  static Joints JointsOf(const Owner& car) {
    return {.wheel1 = car.wheel1, .wheel2 = car.wheel2, .hyro1 = car.hyro1, .hyro2 = car.hyro2};
  }
  /// The step's inputs from the same car type's public motor fields.
  template <class Owner>
  static Inputs InputsOf(const Owner& car) {
    return {.oneEngine = car.oneEngine,
            .twoEngine = car.twoEngine,
            .targetVelocity = car.targetVelocity,
            .force = car.force,
            .mass = car.mass,
            .connectedMass = car.connectedmass};
  }

  /// Before the first frame: the wheels' motors on, both motor values free-spin.
  void Start(const Joints& joints);
  /// Gyros turn against the wheels, then the wheels get their scales and motor.
  void Step(const Joints& joints, const Inputs& in);

 private:
  MotorSettings wheel_{};
  MotorSettings gyro_{};
};
