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

  /// Before the first frame: the wheels' motors on, both motor values free-spin.
  void Start(const Joints& joints);
  /// Gyros turn against the wheels, then the wheels get their scales and motor.
  void Step(const Joints& joints, const Inputs& in);

 private:
  MotorSettings wheel_{};
  MotorSettings gyro_{};
};
