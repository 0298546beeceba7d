/*
 * Refreshes the test car's speed read-outs and steps its motors each frame from its public fields.
 */
#include "game/vehicle/ga_z.h"

#include <glm/geometric.hpp>

#include "engine/core/runtime.h"
#include "engine/physics/rigid_body.h"

void GaZ::Start() {
  motors_.Start(MotorDrive::JointsOf(*this));
}

void GaZ::FrameStep() {
  if (body) {
    vSpeedB = glm::length(body->Velocity());
    angular = glm::length(body->AngularVelocity());
  }
  motors_.Step(MotorDrive::JointsOf(*this), MotorDrive::InputsOf(*this));

  // Set after the motor step, so a change of V reaches the wheels one frame later.
  targetVelocity = GetRuntime().GetInput().DevKeyHeld(engine::Key::V) ? kTestVelocity : -kTestVelocity;
}

void GaZ::RemapReferences(const engine::CopyMap& map) {
  map(body), map(wheel1), map(wheel2), map(hyro1), map(hyro2);
}
