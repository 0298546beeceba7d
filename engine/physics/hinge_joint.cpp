#include "engine/physics/hinge_joint.h"

#include <algorithm>
#include <string>

#include "engine/core/copy_map.h"
#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"

namespace engine {

// Settings only: a copy builds its own joint when it goes live.
HingeJoint::HingeJoint(const HingeJoint& other)
    : Behaviour<HingeJoint>(other),
      connectedBody_(other.connectedBody_),
      anchor_(other.anchor_),
      connectedAnchor_(other.connectedAnchor_),
      useMotor_(other.useMotor_),
      motor_(other.motor_),
      massScale_(other.massScale_),
      connectedMassScale_(other.connectedMassScale_) {}

HingeJoint::~HingeJoint() = default;

void HingeJoint::RemapReferences(const CopyMap& map) { map(connectedBody_); }

void HingeJoint::OnEnable() {
  world_ = &GetScene().System<PhysicsWorld>();
  live_ = true;
  world_->Internal().joints.push_back(this);
  Rebuild();
}

void HingeJoint::OnDisable() {
  live_ = false;
  PhysicsAccess::DropJoint(*this);
  auto& list = world_->Internal().joints;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void HingeJoint::SetConnectedBody(RigidBody* body) {
  connectedBody_ = body;
  if (live_) Rebuild();
}

void HingeJoint::SetAnchor(glm::vec3 localPoint) {
  anchor_ = localPoint;
  if (live_) Rebuild();
}

void HingeJoint::SetConnectedAnchor(glm::vec3 point) {
  connectedAnchor_ = point;
  if (live_) Rebuild();
}

void HingeJoint::SetUseMotor(bool use) {
  useMotor_ = use;
  ApplyMotor();
}

void HingeJoint::SetMotor(const JointMotor& motor) {
  motor_ = motor;
  ApplyMotor();
}

float HingeJoint::JointVelocity() const { return joint_ ? B2(joint_)->GetJointSpeed() / kDegToRad : 0.0f; }

float HingeJoint::AnchorSeparation() const {
  if (!joint_) return 0;
  return b2Distance(B2(joint_)->GetAnchorA(), B2(joint_)->GetAnchorB());
}

// The solver's joint runs from the connected body (A) to this one (B), so its speed is this
// body's turn relative to the connected one, the sign the motor settings use.
void HingeJoint::Rebuild() {
  PhysicsAccess::DropJoint(*this);
  if (!live_) return;
  RigidBody* own = Object().GetComponent<RigidBody>();
  if (!own || !own->InWorld()) return;  // built when the body comes in
  PhysicsWorld::Impl& w = world_->Internal();
  glm::vec3 connectedWorld = connectedAnchor_;
  if (connectedBody_) {
    if (!connectedBody_->InWorld()) return;
    // Both ends must be in one lane's solver: a body without a lane of its own follows the other.
    if (connectedBody_ != own && own->Lane() != connectedBody_->Lane()) {
      if (PhysicsAccess::CanFollow(*own)) {
        PhysicsAccess::MoveBody(*own, connectedBody_->Lane());
      } else if (PhysicsAccess::CanFollow(*connectedBody_)) {
        PhysicsAccess::MoveBody(*connectedBody_, own->Lane());
      } else {
        Log::Error("Hinge joint on '" + Object().Name() + "': joins bodies held in lanes " +
                   std::to_string(own->Lane()) + " and " + std::to_string(connectedBody_->Lane()));
        return;
      }
      if (joint_) return;  // a moved body rebuilds the joints it had
    }
    connectedWorld = connectedBody_->Object().TransformPoint(connectedAnchor_);
  }
  b2Body* bodyB = PhysicsAccess::Body(*own);
  b2Body* bodyA = connectedBody_ ? PhysicsAccess::Body(*connectedBody_) : w.lanes[static_cast<size_t>(own->Lane())]->ground;
  if (bodyA == bodyB) {
    Log::Error("Hinge joint on '" + Object().Name() + "': connected to its own body");
    return;
  }
  b2RevoluteJointDef def;
  def.bodyA = bodyA;
  def.bodyB = bodyB;
  def.localAnchorA = bodyA->GetLocalPoint(ToB2(connectedWorld));
  def.localAnchorB = bodyB->GetLocalPoint(ToB2(Object().TransformPoint(anchor_)));
  def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
  def.collideConnected = false;
  def.enableMotor = useMotor_;
  def.motorSpeed = motor_.targetVelocity * kDegToRad;
  def.maxMotorTorque = std::max(0.0f, motor_.force);
  joint_.ptr = ToHandle(bodyB->GetWorld()->CreateJoint(&def));
}

void HingeJoint::ApplyMotor() {
  if (!joint_) return;
  b2RevoluteJoint* j = B2(joint_);
  j->EnableMotor(useMotor_);
  j->SetMotorSpeed(motor_.targetVelocity * kDegToRad);
  j->SetMaxMotorTorque(std::max(0.0f, motor_.force));
}

void PhysicsAccess::DropJoint(HingeJoint& j) {
  if (!j.joint_) return;
  b2Joint* joint = B2(j.joint_);
  joint->GetBodyA()->GetWorld()->DestroyJoint(joint);
  j.joint_.ptr = nullptr;
}

bool PhysicsAccess::Uses(const HingeJoint& j, const RigidBody& rb) {
  if (!j.joint_) return false;
  b2RevoluteJoint* joint = B2(j.joint_);
  b2Body* b = Body(rb);
  return joint->GetBodyA() == b || joint->GetBodyB() == b;
}

// A free-spinning motor gets no torque in a step where it would only hold the joint back.
void PhysicsAccess::PrepareMotor(HingeJoint& j) {
  if (!j.joint_ || !j.useMotor_) return;
  b2RevoluteJoint* joint = B2(j.joint_);
  float torque = std::max(0.0f, j.motor_.force);
  if (j.motor_.freeSpin) {
    const float target = j.motor_.targetVelocity * kDegToRad;
    const float speed = joint->GetJointSpeed();
    const bool below = target > 0 ? speed < target : target < 0 ? speed > target : false;
    if (!below) torque = 0;
  }
  joint->SetMaxMotorTorque(torque);
}

}  // namespace engine
