#pragma once
// GaZ: a development test car with the race car's motor arrangement (two wheel joints, two gyro
// joints turning against them) and no race logic. V held drives it backwards.
#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"
#include "game/core/motor_settings.h"
#include "game/vehicle/motor_drive.h"

namespace engine {
class HingeJoint;
class RigidBody;
}  // namespace engine

class GaZ : public engine::Behaviour<GaZ> {
 public:
  /// Development drive speed, degrees per second (negative forwards).
  static constexpr float kTestVelocity = 1000;

  bool oneEngine = false;
  bool twoEngine = false;
  /// Kept for the editor; nothing reads it.
  float carFakeMass = 0;
  /// Wheel motor target of the next motor step, degrees per second.
  float targetVelocity = 0;
  float force = 0;
  float mass = 1;
  float connectedmass = 1;
  engine::RigidBody* body = nullptr;
  engine::HingeJoint* wheel1 = nullptr;
  engine::HingeJoint* wheel2 = nullptr;
  engine::HingeJoint* hyro1 = nullptr;
  engine::HingeJoint* hyro2 = nullptr;
  /// Speed of the body, units per second.
  float vSpeedB = 0;
  /// Angular speed of the body, radians per second.
  float angular = 0;

  void Start() override;
  void FrameStep() override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  MotorDrive motors_;
};
