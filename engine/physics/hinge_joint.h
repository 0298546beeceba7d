#pragma once
// A hinge: pins this object's body to another body (or to the world) at one point, free to turn
// about z, optionally driven by a motor. Wheels sit on their car with one; a gyro is a hinge with a
// motor between the car body and a small body of its own (both anchors on the same point), turned
// against the wheels.
//
// Needs a RigidBody on its own object. The connected body may be any other body, or none (the
// world). The joint is built while the component is live and both bodies are in the solver, and
// rebuilt at once whenever an anchor or the connected body changes (or a body comes back).
// Bodies joined by a hinge do not collide with each other.
//
// Anchors: `anchor` is a point in this object's local space; `connectedAnchor` a point in the
// connected body's object's local space (a world point when there is no connected body). The
// solver pulls the two together; set them on the same point to avoid a jump.
//
// Motor: the target velocity is the turn of this body relative to the connected one, in degrees
// per second, counter-clockwise positive, so a negative target rolls a wheel towards +x. force is
// the largest torque it may use. With freeSpin the motor only ever accelerates the joint towards
// the target and never brakes it: a joint already turning at or beyond the target (in the
// target's direction) gets no motor torque for that step. Settings are copied when assigned.
// The solver turns no body more than a quarter turn per step: at 50 Hz nothing spins faster than
// 4,500 degrees per second, whatever the target.
//
// massScale and connectedMassScale are kept and read back, but the planar solver has no per-joint
// mass scaling: they do not change how the joint behaves. Set masses on the bodies instead.
#include <glm/vec3.hpp>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_handle.h"

namespace engine {

class PhysicsWorld;
class RigidBody;

/// Motor settings, a plain value copied into the joint when assigned.
struct JointMotor {
  /// Degrees per second of this body relative to the connected one; negative drives a car towards +x.
  float targetVelocity = 0;
  /// Largest motor torque, force x units (>= 0).
  float force = 0;
  /// Accelerate only, never brake (see above).
  bool freeSpin = false;
};

class HingeJoint : public Behaviour<HingeJoint> {
 public:
  HingeJoint() { ListenToTransform(false); }
  HingeJoint(const HingeJoint& other);
  ~HingeJoint() override;

  RigidBody* ConnectedBody() const { return connectedBody_; }
  /// nullptr = pinned to the world.
  void SetConnectedBody(RigidBody* body);
  glm::vec3 Anchor() const { return anchor_; }
  void SetAnchor(glm::vec3 localPoint);
  glm::vec3 ConnectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(glm::vec3 point);

  bool UseMotor() const { return useMotor_; }
  void SetUseMotor(bool use);
  const JointMotor& Motor() const { return motor_; }
  /// Copies the settings into the joint.
  void SetMotor(const JointMotor& motor);

  float MassScale() const { return massScale_; }
  void SetMassScale(float scale) { massScale_ = scale; }
  float ConnectedMassScale() const { return connectedMassScale_; }
  void SetConnectedMassScale(float scale) { connectedMassScale_ = scale; }

  /// True while the joint is in the solver.
  bool Built() const { return static_cast<bool>(joint_); }
  /// Current turn rate of this body relative to the connected one, degrees / s (0 unbuilt).
  float JointVelocity() const;
  /// Distance between the two anchors in the world right now (0 unbuilt): how far the joint is stretched.
  float AnchorSeparation() const;

  // --- engine hooks ---------------------------------------------------------------------------
  void OnEnable() override;
  void OnDisable() override;
  void RemapReferences(const CopyMap& map) override;

 private:
  friend struct PhysicsAccess;
  void Rebuild();
  void ApplyMotor();

  RigidBody* connectedBody_ = nullptr;
  glm::vec3 anchor_{0};
  glm::vec3 connectedAnchor_{0};
  bool useMotor_ = false;
  JointMotor motor_{};
  float massScale_ = 1;
  float connectedMassScale_ = 1;
  PhysicsWorld* world_ = nullptr;
  bool live_ = false;
  SolverHandle<SolverJoint> joint_;
};

}  // namespace engine
