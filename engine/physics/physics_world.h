#pragma once
// The physics of a scene: rigid bodies, colliders, hinge joints, contacts and casts, solved in
// the x-y plane (Box2D inside; none of its types leaves engine/physics).
//
// Owns: the solver worlds (one per lane, see "Lanes"), the named layers and their collision matrix, the contact pairs of the
// last step. Needs: the scene (bodies and colliders are components; see rigid_body.h,
// collider.h, hinge_joint.h). Fetch it with scene.System<PhysicsWorld>(); the scene steps it at
// 50 Hz of game time after the components' physics steps.
//
// One step (Step):
//   1. explicit masses are reapplied where colliders changed; free-spinning motors are set;
//   2. the solver runs, lane by lane (velocity and position iterations below; no continuous
//      collision, see "Continuous collision");
//   3. every awake body's object takes the body's pose (parents before children, z and any
//      tilt about x or y kept; this never feeds back into the bodies);
//   4. contact callbacks are delivered (exits, then enters, then stays; see "Contacts").
//   Objects are moved before the callbacks run so a callback reads where things are now; after
//   the step objects and bodies agree either way.
//
// Changes made by callbacks (deactivating objects, forces, colliders, joints, sequences) are
// safe: callbacks never run inside the solver, so they act on the world directly and are seen by
// the next step. Contacts removed by a callback show as exits at the next step.
//
// Contacts. A "side" is a rigid body (all its colliders together) or a collider without a body.
// Each step the touching pairs of sides are compared with the last step's: a new pair is an enter,
// a lasting one a stay (once per step, from the step after the enter), a vanished one an exit.
// Receivers: every component of the object carrying a rigid body, for all its pairs; and every
// component of a trigger collider's own object (static trigger zones, or a trigger on a child of a
// body), for the trigger's pairs. ContactInfo::other is the object of the other side's collider
// (of the earliest-created one when several of that side touch). Trigger against trigger is not a
// contact; a trigger counts when it overlaps a dynamic body (the solver never pairs a kinematic or
// static collider with another kinematic or static one). Components get callbacks while enabled
// and active; a side that became inactive gets no exit, the side still active does (at the next
// step). A destroyed collider or body ends its pairs without exits.
//
// Casts hit a collider's outline from outside only: a ray starting inside a circle, box or
// polygon does not hit it; chain loops are solid from outside (their winding is normalised), so a
// ray cast up from beneath a closed track piece hits its underside. Triggers are skipped unless
// asked for.
//
// Continuous collision is off. With the solver's time-of-impact sub-steps on, a race's wheel
// joints stretched by 0.25 units (0.004 without), since those sub-steps move bodies without their
// joints. Without it a small fast body can pass through a chain: a ball of radius 0.3 falling 45
// units went through a track piece, while a car (wheels of 0.6) falling 90 units lands. Keep loose
// props chunky; SetContinuousCollision turns sub-steps back on for a scene that needs them.
//
// Lanes. The two lanes' cars race through the same spot of the plane. In one solver world every
// moved shape of one car would be paired with the other car's shapes by the broad phase before the
// layer matrix turned the pair down (that cost more than solving both cars). So a layer can be put
// in a lane (SetLayerLane), and each lane is a solver world of its own:
//   - a body lives in the lane of its colliders' layers (the first collider on a lane layer
//     decides; one on another lane's layer is then solved in the body's lane, with a log line);
//     a body with no collider on a lane layer (a gyro) follows the body it is hinged to; any other
//     body (a loose prop on a shared layer) lives in lane 0, the player's;
//   - a static collider on a shared layer (the track, props' stands, trigger zones) is copied into
//     every lane, so both lanes' cars drive on it; one on a lane's layer exists in that lane only;
//   - colliders in different lanes never touch, whatever the matrix says; a dynamic body on a
//     shared layer therefore meets lane 0's bodies and the static colliders, not lane 1's;
//   - a joint joins bodies of one lane (a joint between bodies held in two lanes is refused with a
//     log line);
//   - queries and contacts answer as if there were one world: casts and overlaps search every
//     lane and report a copied static collider once, contacts are per pair of sides as above.
// Lanes are independent: a car's motion does not depend on the other lane at all (a test races a
// car alone and with the opponent: bit-identical). Set lanes while building the scene; changing
// one later re-creates every body, joint and static collider in its new lane (pending forces are
// dropped), which is a load-time cost. Without lanes everything is in lane 0, as one world.
//
// Deterministic: the same scene built in the same order and stepped with the same dt gives
// bit-identical poses.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/scene.h"
#include "engine/physics/physics_layers.h"

namespace engine {

class Collider;
class RigidBody;
class HingeJoint;

/// What a ray cast or line cast hit first.
struct RaycastHit {
  /// World point on the collider's outline; z is the cast origin's.
  glm::vec3 point{0};
  /// Outline normal at the point, pointing back towards the origin's side (z = 0).
  glm::vec3 normal{0};
  /// World units from the origin along the cast.
  float distance = 0;
  Collider* collider = nullptr;
  /// The object carrying the collider that was hit.
  SceneObject* object = nullptr;
  /// The body the collider belongs to; nullptr for a static collider.
  RigidBody* body = nullptr;
  /// The hit object's tag at the time of the cast.
  std::string_view tag;
};

class PhysicsWorld : public SceneSystem {
 public:
  /// Solver iterations per step. Cars are a heavy body on two motor-driven wheels and a couple
  /// of gyro bodies; 10/4 keeps their joints tight under full motor torque.
  static constexpr int kVelocityIterations = 10;
  static constexpr int kPositionIterations = 4;

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// One fixed step of dt seconds of game time (see the top of this file).
  void Step(double dt) override;
  /// Physics steps run so far.
  uint64_t StepCount() const;

  /// World gravity, units / s^2; z is ignored. Default (0, -9.81, 0).
  void SetGravity(glm::vec3 gravity);
  glm::vec3 Gravity() const;

  /// Time-of-impact sub-stepping of fast bodies against static ones (off by default, see above).
  void SetContinuousCollision(bool on);
  bool ContinuousCollision() const;

  // --- layers -----------------------------------------------------------------------------------
  const PhysicsLayers& Layers() const;
  /// Adds (or finds) a named layer; -1 when full.
  int AddLayer(std::string_view name);
  /// Index of a named layer, -1 when unknown.
  int LayerIndex(std::string_view name) const;
  /// Switches collisions between two layers on or off; live colliders are refiltered at once.
  void SetLayerCollision(int a, int b, bool collide);
  /// Puts a layer in lane 0..PhysicsLayers::kMaxLanes-1 (its own solver world), or back among the
  /// shared layers with -1 (see "Lanes" above). Bad values are refused with a log line.
  void SetLayerLane(int layer, int lane);
  /// The lane of a layer, -1 when shared.
  int LayerLane(int layer) const;

  // --- queries ----------------------------------------------------------------------------------
  /// First collider on a layer in `mask` along the ray from `origin` in `direction` (any length;
  /// only x and y count) up to `maxDistance` world units. Nothing for a zero direction or distance.
  std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                    LayerMask mask = kAllLayers, bool hitTriggers = false) const;
  /// First collider on a layer in `mask` on the segment from `from` to `to`.
  std::optional<RaycastHit> Linecast(glm::vec3 from, glm::vec3 to, LayerMask mask = kAllLayers,
                                     bool hitTriggers = false) const;
  /// Whether any segment of the path through `points` meets a collider on a layer in `mask`: for
  /// each segment what Linecast finds, with the solver shapes near the path gathered once, so a
  /// long path costs in proportion to its length.
  bool PathHits(std::span<const glm::vec3> points, LayerMask mask = kAllLayers, bool hitTriggers = false) const;
  /// Colliders on a layer in `mask` whose shape overlaps the circle (a sphere seen in the plane),
  /// each once, in creation order. Replaces `out`'s contents, keeps its capacity.
  void OverlapCircle(glm::vec3 centre, float radius, std::vector<Collider*>& out, LayerMask mask = kAllLayers,
                     bool hitTriggers = false) const;
  void OverlapSphere(glm::vec3 centre, float radius, std::vector<Collider*>& out, LayerMask mask = kAllLayers,
                     bool hitTriggers = false) const {
    OverlapCircle(centre, radius, out, mask, hitTriggers);
  }

  // --- inspection (tests, tools) ------------------------------------------------------------
  /// Bodies currently in the solver (live rigid bodies).
  size_t BodyCount() const;
  /// Solver shapes currently in the world (a capsule is three, a polygon one per convex piece).
  size_t ShapeCount() const;
  /// Built hinge joints.
  size_t JointCount() const;
  /// Solver worlds, one per lane (1 without lanes).
  size_t LaneCount() const;

  /// Not part of the API: the module's own parts reach the solver through it.
  struct Impl;
  Impl& Internal() { return *impl_; }
  const Impl& Internal() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
