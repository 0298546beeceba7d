/*
 * Keeps each rigid body component paired with a solver body while it is enabled, and carries
 * poses, mass, velocity and forces between the two. Enabling creates the solver body in a chosen
 * lane, attaches the colliders it owns and retries unbuilt hinges; disabling undoes this in
 * reverse, joints first. Moves made to the object are pushed into the solver, while the solver's
 * own results come back through SyncFromBody, with a shared syncing flag keeping the two
 * directions from chasing each other. Settings live in def_, so they outlast the solver body.
 * Explicit mass has to be reapplied after anything that makes the solver recompute it, which is
 * why so many paths end in ApplyMass.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <box2d/b2_distance.h>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_internal.h"

namespace engine {

RigidBody::RigidBody(RigidBodyDef def) : def_(def) { ListenToTransform(true); }

// Settings only: the copy gets its own solver body when it goes live.
RigidBody::RigidBody(const RigidBody& other) : Behaviour<RigidBody>(other), def_(other.def_) { ListenToTransform(true); }

RigidBody::~RigidBody() = default;

PhysicsWorld::Impl& PhysicsAccess::World(Component& c) { return c.GetScene().System<PhysicsWorld>().Internal(); }

void RigidBody::OnEnable() {
  world_ = &GetScene().System<PhysicsWorld>();
  PhysicsAccess::AddBody(*this);
}

void RigidBody::OnDisable() {
  if (body_) PhysicsAccess::RemoveBody(*this);
}

// RemoveBody clears the handle, so a body already removed on disable is not removed a second time
// here. A component that was never enabled has no world and nothing to forget.
void RigidBody::OnDestroy() {
  if (body_) PhysicsAccess::RemoveBody(*this);
  if (world_) PhysicsAccess::Forget(world_->Internal(), this);
}

void RigidBody::OnTransformChanged() {
  // While the step writes solver poses to objects, those writes also arrive here; passing them on
  // would teleport and wake the body that had just produced them.
  if (!body_ || world_->Internal().syncing) return;
  const Frame2D f = ObjectFrame(Object());
  // The remembered rotation and angle are the base for SyncFromBody's next turn, so they must
  // change together with the teleport; otherwise the old difference would be added to the new
  // pose.
  lastRotation_ = Object().Rotation();
  lastAngle_ = f.angle;
  B2(body_)->SetTransform(ToB2(f.position), f.angle);
  // A sleeping body's contacts are not updated: a teleport must wake it.
  B2(body_)->SetAwake(true);
}

// --- solver glue ----------------------------------------------------------------------------------

namespace {

// The lane of a body hinged to rb that is in the solver, -1 when none is.
int JointLane(PhysicsWorld::Impl& w, const RigidBody& rb) {
  // Takes the first partner in joint order that is already in the solver, so a body without a lane
  // starts where its hinge can be built. The component may be on either end of the joint, and a
  // joint from a body to itself is passed over.
  for (HingeJoint* j : w.joints) {
    const RigidBody* own = j->Object().GetComponent<RigidBody>();
    const RigidBody* other = j->ConnectedBody();
    const RigidBody* partner = own == &rb ? other : other == &rb ? own : nullptr;
    if (partner && partner != &rb && partner->InWorld()) return partner->Lane();
  }
  return -1;
}

}  // namespace

void PhysicsAccess::AddBody(RigidBody& rb) {
  PhysicsWorld::Impl& w = rb.world_->Internal();
  const Frame2D f = ObjectFrame(rb.Object());

  // The lane: the first collider below on a lane layer, else a hinged partner's, else lane 0.
  auto& list = w.scratchColliders;
  list.clear();
  rb.Object().GetComponentsInChildren<Collider>(list);
  rb.lane_ = -1;
  for (Collider* c : list) {
    // Colliders further down the hierarchy can belong to another rigid body; those must not decide
    // this one's lane.
    if (!c->live_ || !c->IsActiveAndEnabled() || Owner(*c) != &rb) continue;
    // The first lane found wins: layers with lanes -1, 1 and 0, in that order, put the body in
    // lane 1.
    if (const int lane = w.layers.Lane(c->Layer()); lane >= 0) {
      rb.lane_ = lane;
      break;
    }
  }
  if (rb.lane_ < 0) rb.lane_ = std::max(0, JointLane(w, rb));

  b2BodyDef def;
  def.type = rb.def_.kinematic ? b2_kinematicBody : b2_dynamicBody;
  def.position = ToB2(f.position);
  def.angle = f.angle;
  def.linearDamping = rb.def_.linearDamping;
  def.angularDamping = rb.def_.angularDamping;
  def.gravityScale = rb.def_.gravityScale;
  def.fixedRotation = rb.def_.freezeRotation;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  // Velocities set while there was no solver body take effect here. They are cleared below so that
  // a later disable and enable does not launch the body with them again.
  def.linearVelocity = ToB2(rb.pendingVelocity_);
  def.angularVelocity = rb.pendingAngularVelocity_;
  rb.pendingVelocity_ = glm::vec2(0);
  rb.pendingAngularVelocity_ = 0;
  rb.body_.ptr = ToHandle(w.World(rb.lane_).CreateBody(&def));
  rb.lastRotation_ = rb.Object().Rotation();
  rb.lastAngle_ = f.angle;
  w.bodies.push_back(&rb);

  // Colliders below that went live before this body did move over from being static.
  for (size_t i = 0; i < list.size(); ++i) {
    Collider* c = list[i];
    if (c->live_ && Owner(*c) == &rb) Build(*c);
  }
  list.clear();
  rb.massDirty_ = true;
  ApplyMass(rb);
  // A hinge stays unbuilt while an end is missing, so each new body gives the waiting ones another
  // try.
  for (HingeJoint* j : w.joints)
    if (!j->Built()) RebuildJoint(*j);
}

// Needs a live solver body that is listed in w.bodies. Joints are dropped first because Box2D
// destroys a body's joints along with it, which would leave the hinge components holding dead
// pointers.
void PhysicsAccess::RemoveBody(RigidBody& rb) {
  PhysicsWorld::Impl& w = rb.world_->Internal();
  b2Body* body = B2(rb.body_);
  for (HingeJoint* j : w.joints)
    if (Uses(*j, rb)) DropJoint(*j);

  auto& list = w.scratchColliders;
  list.clear();
  rb.Object().GetComponentsInChildren<Collider>(list);
  // The solver takes the fixtures with the body; colliders still live become static.
  for (Collider* c : list)
    if (c->attached_ == &rb) DestroyShapes(*c, true);
  body->GetWorld()->DestroyBody(body);
  rb.body_.ptr = nullptr;
  w.bodies.erase(std::find(w.bodies.begin(), w.bodies.end(), &rb));
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->live_ && list[i]->IsActiveAndEnabled()) Build(*list[i]);
  list.clear();
}

// A Box2D body cannot change worlds, so a new one is created from the old one's state and the old
// one is destroyed. The component keeps its place in w.bodies, which lets Rehome call this while
// walking that list. Does nothing without a solver body or when the lane is unchanged.
void PhysicsAccess::MoveBody(RigidBody& rb, int lane) {
  PhysicsWorld::Impl& w = rb.world_->Internal();
  b2Body* old = B2(rb.body_);
  if (!old || lane == rb.lane_) return;
  b2BodyDef def;
  def.type = old->GetType();
  def.position = old->GetPosition();
  def.angle = old->GetAngle();
  // The solver keeps the centre of mass's velocity; a new body starts from its origin's.
  def.linearVelocity = old->GetLinearVelocityFromLocalPoint(b2Vec2(0, 0));
  def.angularVelocity = old->GetAngularVelocity();
  def.linearDamping = old->GetLinearDamping();
  def.angularDamping = old->GetAngularDamping();
  def.gravityScale = old->GetGravityScale();
  def.fixedRotation = old->IsFixedRotation();
  def.allowSleep = old->IsSleepingAllowed();
  def.awake = old->IsAwake();
  def.bullet = old->IsBullet();
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);

  // Joints go with the old body; the ones it had are rebuilt on the new one.
  std::vector<HingeJoint*> rejoin;
  for (HingeJoint* j : w.joints)
    if (Uses(*j, rb)) {
      DropJoint(*j);
      rejoin.push_back(j);
    }
  std::vector<Collider*> list;
  rb.Object().GetComponentsInChildren<Collider>(list);
  for (Collider* c : list)
    if (c->attached_ == &rb) DestroyShapes(*c, true);
  old->GetWorld()->DestroyBody(old);

  rb.lane_ = lane;
  rb.body_.ptr = ToHandle(w.World(lane).CreateBody(&def));
  for (Collider* c : list)
    if (c->live_ && c->IsActiveAndEnabled() && Owner(*c) == &rb) Build(*c);
  // The new solver body knows only the mass its densities give, so an explicit mass has to be set
  // again.
  rb.massDirty_ = true;
  ApplyMass(rb);
  for (HingeJoint* j : rejoin) RebuildJoint(*j);
}

// Judges by the shapes attached in the solver, ignoring parked colliders. Returns -1 both when no
// shape is on a lane layer and when there is no solver body.
int PhysicsAccess::ColliderLane(const RigidBody& rb) {
  b2Body* b = B2(rb.body_);
  if (!b) return -1;
  const PhysicsLayers& layers = rb.world_->Internal().layers;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
    const Collider* c = FromFixture(f);
    if (const int lane = c && !c->parked_ ? layers.Lane(c->Layer()) : -1; lane >= 0) return lane;
  }
  return -1;
}

// Tells whether a hinge may pull this body into another lane: it must have no lane of its own and
// no joint to another body. A joint to the lane's ground body does not hold it back. Needs a live
// solver body.
bool PhysicsAccess::CanFollow(const RigidBody& rb) {
  if (ColliderLane(rb) >= 0) return false;
  for (b2JointEdge* e = B2(rb.body_)->GetJointList(); e; e = e->next)
    if (e->other != rb.world_->Internal().lanes[static_cast<size_t>(rb.lane_)]->ground) return false;
  return true;
}

void PhysicsAccess::Rehome(PhysicsWorld::Impl& w) {
  // Joints first, so no body is held by one while bodies change worlds; they are rebuilt last and
  // bring the bodies without a lane of their own along.
  for (HingeJoint* j : w.joints) DropJoint(*j);
  // Bodies with no lane of their own go to lane 0 for now, since ColliderLane gives -1 for them.
  for (RigidBody* rb : w.bodies) MoveBody(*rb, std::max(0, ColliderLane(*rb)));
  for (HingeJoint* j : w.joints) RebuildJoint(*j);

  // Static colliders are gathered before any is rebuilt, because building changes the body lists
  // being walked. Replicas are skipped so that a collider copied into several lanes is collected
  // once.
  std::vector<Collider*> statics;
  for (auto& lane : w.lanes)
    for (b2Body* b = lane->world.GetBodyList(); b; b = b->GetNext())
      if (b->GetType() == b2_staticBody && !IsReplica(b) && b->GetFixtureList())
        if (Collider* c = FromFixture(b->GetFixtureList()); c && c->ownsBody_) statics.push_back(c);
  // Box2D lists bodies newest first and the lanes are walked one after another; sorting by
  // creation makes the rebuild order independent of both, as repeatable results need.
  std::sort(statics.begin(), statics.end(), [](Collider* a, Collider* b) { return a->CreationIndex() < b->CreationIndex(); });
  for (Collider* c : statics) Build(*c);
}

// Sets the solver's mass from the densities, then overrides it where the settings ask for it.
// Three cases: no shape with density, an explicit mass over dense shapes, or densities alone,
// which stand as computed.
void PhysicsAccess::ApplyMass(RigidBody& rb) {
  rb.massDirty_ = false;
  b2Body* b = B2(rb.body_);
  if (!b) return;
  if (rb.shapesChanged_) {
    // Parked colliders came back in new places (Collider::OnDisable): one pass puts every box of
    // the body in the broad phase where its shape now is, as making the shapes would have.
    rb.shapesChanged_ = false;
    b->SetTransform(b->GetPosition(), b->GetAngle());
  }
  // Starts again from the densities; scaling values that had already been overridden would lose
  // the shapes' own proportions.
  b->ResetMassData();
  if (b->GetType() != b2_dynamicBody) return;
  bool solid = false;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) solid |= f->GetDensity() > 0;
  b2MassData md;
  b->GetMassData(&md);
  // With no dense shape the body gets its explicit mass, or 1, and the inertia of a disc of
  // diameter 1: m * 0.5 * 0.5 / 2 = m / 8. Without this it could not turn under torque in a
  // sensible way.
  if (!solid) {
    md.mass = rb.def_.mass > 0 ? rb.def_.mass : 1.0f;
    md.center.SetZero();
    md.I = md.mass / 8.0f;
  } else if (rb.def_.mass > 0) {
    // Inertia grows in step with mass, as if every density were scaled: shapes weighing 2 with an
    // explicit mass of 6 give k = 3 and three times the inertia. The centre of mass stays put.
    const float k = rb.def_.mass / md.mass;
    md.mass = rb.def_.mass;
    md.I *= k;
  } else {
    return;
  }
  b->SetMassData(&md);
}

// Turns the object by the change in angle since the last sync instead of setting the angle
// outright, which keeps any tilt about x or y. From 0.5 to 0.7 radians, the last rotation is
// turned by 0.2 about world z.
void PhysicsAccess::SyncFromBody(RigidBody& rb) {
  b2Body* b = B2(rb.body_);
  const float angle = b->GetAngle();
  const b2Vec2 p = b->GetPosition();
  const glm::quat rotation = AngleAxis(angle - rb.lastAngle_, glm::vec3(0, 0, 1)) * rb.lastRotation_;
  rb.lastRotation_ = rotation;
  rb.lastAngle_ = angle;
  SceneObject& o = rb.Object();
  o.SetPose(glm::vec3(p.x, p.y, o.Position().z), rotation);
}

// --- settings -------------------------------------------------------------------------------------

void RigidBody::SetKinematic(bool kinematic) {
  if (def_.kinematic == kinematic) return;
  def_.kinematic = kinematic;
  if (!body_) return;
  b2Body* b = B2(body_);
  b->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
  // A kinematic body keeps moving at whatever velocity it has, with no forces to slow it, so the
  // leftover motion is removed.
  if (kinematic) {
    b->SetLinearVelocity(b2Vec2(0, 0));
    b->SetAngularVelocity(0);
  }
  massDirty_ = true;
  PhysicsAccess::ApplyMass(*this);
}

float RigidBody::Mass() const {
  if (!body_) return def_.mass;
  auto& self = const_cast<RigidBody&>(*this);
  // Collider changes may have left the mass marked as out of date; it is brought up to date before
  // being read, even from a const method.
  PhysicsAccess::FlushMass(self);
  b2Body* b = B2(body_);
  if (b->GetType() == b2_dynamicBody) return b->GetMass();
  if (def_.mass > 0) return def_.mass;
  // The solver holds no mass for a kinematic body, so what its densities would give is added up
  // shape by shape.
  float m = 0;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
    b2MassData md;
    f->GetMassData(&md);
    m += md.mass;
  }
  return m;
}

void RigidBody::SetMass(float mass) {
  // Zero means the mass comes from collider densities; negative values are treated the same way.
  def_.mass = std::max(0.0f, mass);
  if (body_) {
    massDirty_ = true;
    PhysicsAccess::ApplyMass(*this);
  }
}

void RigidBody::SetLinearDamping(float damping) {
  def_.linearDamping = damping;
  if (body_) B2(body_)->SetLinearDamping(damping);
}
void RigidBody::SetAngularDamping(float damping) {
  def_.angularDamping = damping;
  if (body_) B2(body_)->SetAngularDamping(damping);
}
void RigidBody::SetGravityScale(float scale) {
  def_.gravityScale = scale;
  if (body_) B2(body_)->SetGravityScale(scale);
}
void RigidBody::SetFreezeRotation(bool freeze) {
  def_.freezeRotation = freeze;
  if (!body_) return;
  B2(body_)->SetFixedRotation(freeze);
  // Box2D recomputes mass from densities when fixed rotation changes, which wipes out an explicit
  // mass.
  massDirty_ = true;
  PhysicsAccess::ApplyMass(*this);
}

// --- motion ---------------------------------------------------------------------------------------

glm::vec3 RigidBody::Velocity() const {
  return body_ ? ToVec3(B2(body_)->GetLinearVelocity()) : glm::vec3(pendingVelocity_.x, pendingVelocity_.y, 0);
}

void RigidBody::SetVelocity(glm::vec3 velocity) {
  // Without a solver body the value waits for AddBody; z is dropped in both cases.
  if (body_) B2(body_)->SetLinearVelocity(ToB2(velocity));
  else pendingVelocity_ = glm::vec2(velocity.x, velocity.y);
}

glm::vec3 RigidBody::AngularVelocity() const {
  return glm::vec3(0, 0, body_ ? B2(body_)->GetAngularVelocity() : pendingAngularVelocity_);
}

void RigidBody::SetAngularVelocity(glm::vec3 angularVelocity) {
  if (body_) B2(body_)->SetAngularVelocity(angularVelocity.z);
  else pendingAngularVelocity_ = angularVelocity.z;
}

glm::vec3 RigidBody::CenterOfMass() const {
  if (!body_) return Object().Position();
  PhysicsAccess::FlushMass(const_cast<RigidBody&>(*this));
  return ToVec3(B2(body_)->GetWorldCenter(), Object().Position().z);
}

float RigidBody::Inertia() const {
  if (!body_) return 0;
  PhysicsAccess::FlushMass(const_cast<RigidBody&>(*this));
  b2Body* b = B2(body_);
  const b2Vec2 c = b->GetLocalCenter();
  // Box2D reports inertia about the body's origin; subtracting m * d * d moves it to the centre of
  // mass. With inertia 20, mass 2 and a centre 3 units off, the result is 20 - 18 = 2.
  return b->GetInertia() - b->GetMass() * b2Dot(c, c);
}

bool RigidBody::IsSleeping() const { return body_ && !B2(body_)->IsAwake(); }
void RigidBody::WakeUp() {
  if (body_) B2(body_)->SetAwake(true);
}

// --- forces ---------------------------------------------------------------------------------------

void RigidBody::AddForce(glm::vec3 force, ForceMode mode) {
  // Forces are not stored for later, unlike velocities: without a solver body, or on a kinematic
  // one, the call has no effect.
  if (!body_ || def_.kinematic) return;
  // An impulse is divided by the mass at once, so a pending mass change has to be applied first.
  PhysicsAccess::FlushMass(*this);
  b2Body* b = B2(body_);
  if (mode == ForceMode::Force) b->ApplyForceToCenter(ToB2(force), true);
  else b->ApplyLinearImpulseToCenter(ToB2(force), true);
}

void RigidBody::AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode) {
  if (!body_ || def_.kinematic) return;
  PhysicsAccess::FlushMass(*this);
  b2Body* b = B2(body_);
  if (mode == ForceMode::Force) b->ApplyForce(ToB2(force), ToB2(position), true);
  else b->ApplyLinearImpulse(ToB2(force), ToB2(position), true);
}

void RigidBody::AddTorque(float torque, ForceMode mode) {
  if (!body_ || def_.kinematic) return;
  PhysicsAccess::FlushMass(*this);
  b2Body* b = B2(body_);
  if (mode == ForceMode::Force) b->ApplyTorque(torque, true);
  else b->ApplyAngularImpulse(torque, true);
}

// Pushes the body away from the centre, weakening in a straight line with the distance to its
// nearest solid point and reaching zero at the radius. Acting on that point instead of the centre
// of mass lets an off-centre blast spin the body.
void RigidBody::AddExplosionForce(float force, glm::vec3 centre, float radius, float upwardsModifier, ForceMode mode) {
  // Written as a negation so that a NaN radius is refused too.
  if (!body_ || def_.kinematic || !(radius > 0)) return;
  PhysicsAccess::FlushMass(*this);
  b2Body* b = B2(body_);
  const b2Vec2 c(centre.x, centre.y);

  // Nearest point of the body's solid outline to the centre.
  b2CircleShape probe;
  // A circle of radius zero stands for the blast centre, so Box2D's shape distance gives the
  // distance from a point.
  probe.m_radius = 0;
  probe.m_p.SetZero();
  b2Transform probeXf;
  probeXf.Set(c, 0);
  float best = std::numeric_limits<float>::infinity();
  b2Vec2 nearest = b->GetWorldCenter();
  bool any = false;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) continue;
    const b2Shape* shape = f->GetShape();
    for (int32 child = 0; child < shape->GetChildCount(); ++child) {
      b2DistanceInput in;
      in.proxyA.Set(&probe, 0);
      in.proxyB.Set(shape, child);
      // A polygon's solver skin is not part of its outline.
      if (shape->GetType() != b2Shape::e_circle) in.proxyB.m_radius = 0;
      in.transformA = probeXf;
      in.transformB = b->GetTransform();
      in.useRadii = true;
      b2SimplexCache cache;
      cache.count = 0;
      b2DistanceOutput out;
      b2Distance(&out, &cache, &in);
      any = true;
      if (out.distance < best) {
        best = out.distance;
        // When the centre lies inside or on a shape there is no useful outline point, so the push
        // acts on the centre of mass at full strength.
        nearest = out.distance > 0 ? out.pointB : b->GetWorldCenter();
      }
    }
  }
  // A body with only triggers, or no shapes, is measured to its centre of mass.
  if (!any) best = b2Distance(c, nearest);
  if (best >= radius) return;

  // With force 100, radius 5 and a nearest point 2 away, the strength is 100 * (1 - 0.4) = 60.
  const float magnitude = force * (1.0f - best / radius);
  b2Vec2 from = c;
  // Lowering the point the push comes from tilts it upwards; the strength above still uses the
  // true centre.
  from.y -= upwardsModifier;
  b2Vec2 dir = (best > 0 ? nearest : b->GetWorldCenter()) - from;
  // When both points coincide there is no direction to normalise, so the push goes straight up.
  if (dir.LengthSquared() < 1e-12f) dir.Set(0, 1);
  dir.Normalize();
  const b2Vec2 f = magnitude * dir;
  if (mode == ForceMode::Force) b->ApplyForce(f, nearest, true);
  else b->ApplyLinearImpulse(f, nearest, true);
}

}  // namespace engine
