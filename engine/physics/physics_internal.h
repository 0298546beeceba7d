#pragma once
// Inside the physics module only: the solver types and the glue between components and solver.
// Never included by a header outside engine/physics.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

inline b2Body* B2(const SolverHandle<SolverBody>& h) { return reinterpret_cast<b2Body*>(h.ptr); }
inline b2Fixture* B2(SolverFixture* f) { return reinterpret_cast<b2Fixture*>(f); }
inline b2RevoluteJoint* B2(const SolverHandle<SolverJoint>& h) { return reinterpret_cast<b2RevoluteJoint*>(h.ptr); }
inline SolverBody* ToHandle(b2Body* b) { return reinterpret_cast<SolverBody*>(b); }
inline SolverFixture* ToHandle(b2Fixture* f) { return reinterpret_cast<SolverFixture*>(f); }
inline SolverJoint* ToHandle(b2Joint* j) { return reinterpret_cast<SolverJoint*>(j); }

inline b2Vec2 ToB2(glm::vec2 v) { return {v.x, v.y}; }
inline b2Vec2 ToB2(glm::vec3 v) { return {v.x, v.y}; }
inline glm::vec3 ToVec3(b2Vec2 v, float z = 0) { return {v.x, v.y, z}; }

/// A planar pose: position and rotation about z (radians).
struct Frame2D {
  glm::vec2 position{0};
  float angle = 0;
};
/// Rotation about z of a 3D rotation (from where it turns +x; +y when +x points along z).
float ZAngle(const glm::quat& q);
/// The planar pose of an object.
Frame2D ObjectFrame(const SceneObject& object);

inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

enum class ContactKind : uint8_t { Trigger, Collision };

/// One touching pair as one receiver sees it.
struct ContactRecord {
  uint64_t receiverKey = 0;  // creation index of the receiving body or trigger collider
  uint64_t groupKey = 0;     // creation index of the other side (its body, or its static collider)
  uint64_t otherKey = 0;     // creation index of the other collider
  uint64_t selfKey = 0;      // creation index of the receiver's own collider in this pair
  ContactKind kind = ContactKind::Collision;
  bool selfIsA = false;
  RigidBody* receiverBody = nullptr;
  Collider* receiverCollider = nullptr;
  Collider* self = nullptr;
  Collider* other = nullptr;
  b2Contact* contact = nullptr;  // valid only while gathering
  ContactInfo info;
};

/// Body user data of a static collider's copy in a lane other than 0 (see PhysicsWorld::SetLayerLane):
/// the solver of that lane collides with it, queries skip it (the original answers for it).
inline constexpr uintptr_t kReplicaBody = 1;
inline bool IsReplica(b2Body* b) { return b->GetUserData().pointer == kReplicaBody; }

struct PhysicsWorld::Impl {
  explicit Impl(Scene& s);

  Scene& scene;
  /// One solver world per lane; lane 0 always exists and holds everything not in another lane.
  struct Lane {
    explicit Lane(b2Vec2 gravity);
    b2World world;
    b2Body* ground = nullptr;  // the world, for joints pinned to nothing
  };
  std::vector<std::unique_ptr<Lane>> lanes;
  std::vector<b2FixtureProxy*> scratchProxies;  // PathHits' shapes near the path
  b2World& World(int lane) { return lanes[static_cast<size_t>(lane)]->world; }
  /// Creates lane worlds up to `count` (with this world's gravity, filter and settings).
  void EnsureLanes(int count);
  PhysicsLayers layers;
  struct LayerFilter final : b2ContactFilter {
    const PhysicsLayers* layers = nullptr;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  } filter;
  b2Vec2 gravity{0.0f, -9.81f};
  std::vector<RigidBody*> bodies;  // live bodies, in the order they came in
  std::vector<HingeJoint*> joints; // live joints
  std::vector<std::pair<int, RigidBody*>> syncOrder;
  std::vector<ContactRecord> raw, current, previous;
  struct Event {
    int phase;  // 0 exit, 1 enter, 2 stay
    const ContactRecord* record;
  };
  std::vector<Event> events;
  std::vector<Collider*> scratchColliders;
  uint64_t steps = 0;
  size_t fixtureCount = 0;
  bool syncing = false;  // objects are taking their bodies' poses: ignore the echo
  bool continuous = false;
};

/// The module's access to the components' solver state.
struct PhysicsAccess {
  static PhysicsWorld::Impl& World(Component& c);

  // bodies
  static void AddBody(RigidBody& rb);
  static void RemoveBody(RigidBody& rb);
  static void ApplyMass(RigidBody& rb);
  static void FlushMass(RigidBody& rb) {
    if (rb.massDirty_) ApplyMass(rb);
  }
  static b2Body* Body(const RigidBody& rb) { return B2(rb.body_); }
  static void SyncFromBody(RigidBody& rb);
  static int Lane(const RigidBody& rb) { return rb.lane_; }
  /// Re-creates a body's solver body (with its shapes and joints) in another lane, keeping its motion.
  static void MoveBody(RigidBody& rb, int lane);
  /// The lane the body's own colliders ask for (the first one on a lane layer), -1 when none does.
  static int ColliderLane(const RigidBody& rb);
  /// A body that may follow a joint partner into its lane: no collider of its own on a lane layer
  /// and no built joint holding it where it is.
  static bool CanFollow(const RigidBody& rb);
  /// After a change of lanes: every body, joint and static collider back where the layers say.
  static void Rehome(PhysicsWorld::Impl& w);

  // colliders
  static void Build(Collider& c);
  static void DestroyShapes(Collider& c, bool bodyGoing);
  static void Moved(Collider& c);
  /// A collider going inactive on a live body keeps its shapes there, weightless and colliding
  /// with nothing, so that the pool of a redrawn shape never makes nor destroys solver shapes (each
  /// of which made the solver sum the body's mass again). False when it cannot (static, lanes).
  static bool Park(Collider& c);
  /// Moves a parked collider's shapes to where the collider now is on its body; false when its
  /// shapes no longer fit (other kinds or count), and then nothing usable is left of them.
  static bool Unpark(Collider& c);
  static bool Parked(const Collider& c) { return c.parked_; }
  static void Refilter(Collider& c);
  static bool OwnsStaticBody(const Collider& c) { return c.ownsBody_; }
  static RigidBody* Owner(const Collider& c);
  static Collider* FromFixture(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
  static RigidBody* Attached(const Collider& c) { return c.attached_; }
  static const std::vector<SolverFixture*>& Fixtures(const Collider& c) { return c.fixtures_; }

  // joints
  static void RebuildJoint(HingeJoint& j) { j.Rebuild(); }
  static void DropJoint(HingeJoint& j);
  static bool Uses(const HingeJoint& j, const RigidBody& rb);
  static void PrepareMotor(HingeJoint& j);

  // contacts
  static void Forget(PhysicsWorld::Impl& w, const Component* c);
};

}  // namespace engine
