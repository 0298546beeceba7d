/*
 * Turns a car's inputs into one motor value per joint pair and applies it to the joints that
 * exist.
 */
#include "game/vehicle/motor_drive.h"

#include "engine/physics/hinge_joint.h"

void MotorDrive::Start(const Joints& j) {
  if (j.wheel1) j.wheel1->SetUseMotor(true);
  if (j.wheel2) j.wheel2->SetUseMotor(true);
  // Step never sets freeSpin, so Start must run before it.
  wheel_.freeSpin = true;
  gyro_.freeSpin = true;
}

void MotorDrive::Step(const Joints& j, const Inputs& in) {
  if (j.hyro1) j.hyro1->SetUseMotor(in.oneEngine);
  if (j.hyro2) j.hyro2->SetUseMotor(in.twoEngine);
  gyro_.force = in.force;
  // A wheel target of -1000 gives the gyros 1000, with the same torque limit.
  gyro_.targetVelocity = -in.targetVelocity;
  if (j.hyro1) j.hyro1->SetMotor(gyro_);
  if (j.hyro2) j.hyro2->SetMotor(gyro_);

  wheel_.force = in.force;
  wheel_.targetVelocity = in.targetVelocity;
  for (engine::HingeJoint* w : {j.wheel1, j.wheel2})
    if (w) w->SetMassScale(in.mass);
  if (j.wheel1) j.wheel1->SetUseMotor(in.oneEngine);
  if (j.wheel2) j.wheel2->SetUseMotor(in.twoEngine);
  for (engine::HingeJoint* w : {j.wheel1, j.wheel2})
    if (w) {
      w->SetConnectedMassScale(in.connectedMass);
      w->SetMotor(wheel_);
    }
}
