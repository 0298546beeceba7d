#include "game/vehicle/ga_z.h"

#include <glm/geometric.hpp>

#include "engine/core/runtime.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigid_body.h"

void GaZ::Start() {
  if (wheel1) wheel1->SetUseMotor(true);
  if (wheel2) wheel2->SetUseMotor(true);
  jm.freeSpin = true;
  jmHyroscope.freeSpin = true;
}

void GaZ::FrameStep() {
  if (body) {
    vSpeedB = glm::length(body->Velocity());
    angular = glm::length(body->AngularVelocity());
  }
  if (hyro1) hyro1->SetUseMotor(oneEngine);
  if (hyro2) hyro2->SetUseMotor(twoEngine);
  jmHyroscope.force = force;
  jmHyroscope.targetVelocity = -targetVelocity;
  if (hyro1) hyro1->SetMotor(jmHyroscope);
  if (hyro2) hyro2->SetMotor(jmHyroscope);

  jm.force = force;
  jm.targetVelocity = targetVelocity;
  for (engine::HingeJoint* w : {wheel1, wheel2})
    if (w) w->SetMassScale(mass);
  if (wheel1) wheel1->SetUseMotor(oneEngine);
  if (wheel2) wheel2->SetUseMotor(twoEngine);
  for (engine::HingeJoint* w : {wheel1, wheel2})
    if (w) {
      w->SetConnectedMassScale(connectedmass);
      w->SetMotor(jm);
    }

  targetVelocity = GetRuntime().GetInput().KeyHeld(engine::Key::V) ? kTestVelocity : -kTestVelocity;
}

void GaZ::RemapReferences(const engine::CopyMap& map) {
  map(body), map(wheel1), map(wheel2), map(hyro1), map(hyro2);
}
