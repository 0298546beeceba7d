#pragma once
// A rigid body: makes its object and the colliders below it one solid that the solver moves.
//
// Dynamic bodies fall, collide and are pushed; kinematic ones move only by the velocity they are
// given (set to zero when a body turns kinematic) and push dynamic ones without being pushed.
// The body is in the solver while the component is enabled and its object active (created in
// OnEnable at the object's pose, removed in OnDisable); a copy gets its own body.
//
// Planar: the solver uses x, y and the rotation about z. Vectors in this API are glm::vec3 with
// z ignored on the way in and 0 on the way out; an angular velocity is (0, 0, w) with w in
// RADIANS per second, counter-clockwise positive; a spin about x or y has no effect.
//
// Mass: 0 (the default) takes the mass from the colliders' densities. A positive mass keeps the
// colliders' shape and centre of mass and rescales their density so the total is that value; it
// is reapplied after every collider change (adding, moving or removing one resets the solver's
// mass). Trigger colliders weigh nothing. A body without solid colliders has its mass (1 when
// automatic) at its origin with the rotational inertia of a disc of diameter 1 (mass / 8).
//
// Moving the object (or a parent) by code moves the body at once, keeping its velocity; after
// every physics step the object takes the body's pose (position z and any tilt about x or y are
// kept from the object).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_handle.h"

namespace engine {

class PhysicsWorld;

/// How a force is applied.
enum class ForceMode {
  Force,    ///< continuous, newtons: acts over the next physics step
  Impulse,  ///< instant change of momentum, newton-seconds
};

struct RigidBodyDef {
  bool kinematic = false;
  /// 0 = from the colliders' densities; > 0 = this total mass (see above).
  float mass = 0;
  /// Linear drag, 1 / s (0 = none).
  float linearDamping = 0;
  /// Angular drag, 1 / s.
  float angularDamping = 0.05f;
  /// Multiplies the world's gravity for this body.
  float gravityScale = 1;
  /// The body never turns.
  bool freezeRotation = false;
};

class RigidBody : public Behaviour<RigidBody> {
 public:
  explicit RigidBody(RigidBodyDef def = {});
  RigidBody(const RigidBody& other);
  ~RigidBody() override;

  // --- settings (kept while out of the solver, applied when it comes in) --------------------
  bool IsKinematic() const { return def_.kinematic; }
  /// Turning kinematic stops the body (velocity 0) and drops pending forces.
  void SetKinematic(bool kinematic);
  /// Total mass in mass units; the automatic mass when none was set (0 while out of the solver).
  float Mass() const;
  /// Sets an explicit total mass (> 0), or 0 to go back to the colliders' densities.
  void SetMass(float mass);
  float LinearDamping() const { return def_.linearDamping; }
  void SetLinearDamping(float damping);
  float AngularDamping() const { return def_.angularDamping; }
  void SetAngularDamping(float damping);
  float GravityScale() const { return def_.gravityScale; }
  void SetGravityScale(float scale);
  bool FreezeRotation() const { return def_.freezeRotation; }
  void SetFreezeRotation(bool freeze);

  // --- motion ---------------------------------------------------------------------------------
  /// World velocity of the body's origin, units / s (z = 0).
  glm::vec3 Velocity() const;
  /// Sets the world velocity of the origin (z ignored). Out of the solver (while the scene is being
  /// assembled, say) it is kept for the moment the body comes in, and then forgotten.
  void SetVelocity(glm::vec3 velocity);
  /// (0, 0, w), w in radians / s, counter-clockwise positive.
  glm::vec3 AngularVelocity() const;
  /// Only the z component counts, radians / s.
  void SetAngularVelocity(glm::vec3 angularVelocity);
  /// World centre of mass (z = the object's z).
  glm::vec3 CenterOfMass() const;
  /// Rotational inertia about the centre of mass, mass x units^2.
  float Inertia() const;
  bool IsSleeping() const;
  void WakeUp();

  // --- forces (ignored while out of the solver or kinematic) ----------------------------------
  /// At the centre of mass. Force: acts over the next physics step only.
  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  void AddImpulse(glm::vec3 impulse) { AddForce(impulse, ForceMode::Impulse); }
  /// At a world point (also turns the body).
  void AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode = ForceMode::Force);
  /// About z, newton-units (Force) or its impulse.
  void AddTorque(float torque, ForceMode mode = ForceMode::Force);
  /// A blast at `centre`: nothing when the body's nearest collider point is `radius` or more away;
  /// otherwise force x (1 - distance / radius) at that nearest point, along the direction from the
  /// centre to it. upwardsModifier > 0 computes that direction as if the blast were that far below
  /// its centre (lifting what it throws); 0 = no change. A centre inside a collider pushes from the
  /// centre towards the centre of mass at full force. A body without colliders uses its centre of mass.
  void AddExplosionForce(float force, glm::vec3 centre, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  /// True while the body is in the solver.
  bool InWorld() const { return static_cast<bool>(body_); }
  /// The lane the body is solved in (see PhysicsWorld::SetLayerLane); -1 while out of the solver.
  int Lane() const { return body_ ? lane_ : -1; }

  // --- engine hooks ---------------------------------------------------------------------------
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTransformChanged() override;

 private:
  friend struct PhysicsAccess;
  RigidBodyDef def_;
  PhysicsWorld* world_ = nullptr;
  SolverHandle<SolverBody> body_;
  // Object rotation and body angle at the last sync, so syncing adds only the turn about z.
  glm::quat lastRotation_{1, 0, 0, 0};
  float lastAngle_ = 0;
  bool massDirty_ = false;
  bool shapesChanged_ = false;  // colliders were parked or moved back: contacts and boxes are stale
  int lane_ = 0;
  glm::vec2 pendingVelocity_{0};
  float pendingAngularVelocity_ = 0;
};

}  // namespace engine
