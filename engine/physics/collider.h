#pragma once
// Colliders: the solid (or trigger) shapes of the physics, seen in the x-y plane.
//
// A collider on an object under a rigid body (on the same object or a parent) is part of that
// body: it follows its object when the object moves relative to the body and leaves the body
// while inactive or disabled. Without a live body above it a collider is static, placed at its
// object. Shapes are taken through the object's full world matrix and projected onto the x-y
// plane, so the world scale (lossy scale) and any tilt apply; a circle's radius scales by the
// larger of the x and y scales.
//
// Settings may be changed at any time; a live collider is rebuilt at once (which also reapplies
// its body's explicit mass before the next step). Triggers report overlaps and push nothing;
// they weigh nothing.
// Concrete shapes: circle_collider.h, box_collider.h, capsule_collider.h, polygon_collider.h,
// chain_collider.h, mesh_collider.h.
#include <cstddef>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_handle.h"

namespace engine {

class PhysicsWorld;
class RigidBody;

/// What every collider has besides its shape.
struct ColliderDef {
  /// Shape centre in the object's local space (before its scale).
  glm::vec2 offset{0};
  /// Coulomb friction, 0 = ice; the pair uses the geometric mean of both sides.
  float friction = 0.4f;
  /// Restitution 0..1; the pair uses the larger of both sides.
  float bounciness = 0;
  /// Mass per unit area for automatic masses (and the split of an explicit one).
  float density = 1;
  /// Reports overlaps (trigger callbacks) instead of colliding.
  bool isTrigger = false;
  /// Collision layer index 0..31 (see PhysicsLayers).
  int layer = 0;
};

/// Receives a collider's shapes while it is built. Points come in the collider object's local
/// space and are mapped by Map(); the sink validates them (degenerate pieces are skipped with a log
/// line, never turned into something else).
class ShapeSink {
 public:
  virtual ~ShapeSink() = default;
  /// A local point (object space) in the solver frame the shapes are built in.
  virtual glm::vec2 Map(glm::vec3 local) const = 0;
  /// A local radius in that frame.
  virtual float MapRadius(float radius) const = 0;
  /// Mapped centre and radius.
  virtual void Circle(glm::vec2 centre, float radius) = 0;
  /// A simple polygon of mapped points, either winding, convex or not (split as needed).
  virtual void Polygon(std::span<const glm::vec2> points) = 0;
  /// A chain of mapped points; a loop is solid from outside, an open chain on its right side.
  virtual void Chain(std::span<const glm::vec2> points, bool loop) = 0;
};

class Collider : public Component {
 public:
  explicit Collider(ColliderDef def);
  Collider(const Collider& other);
  ~Collider() override;

  const ColliderDef& Def() const { return def_; }
  glm::vec2 Offset() const { return def_.offset; }
  void SetOffset(glm::vec2 offset);
  float Friction() const { return def_.friction; }
  void SetFriction(float friction);
  float Bounciness() const { return def_.bounciness; }
  void SetBounciness(float bounciness);
  float Density() const { return def_.density; }
  void SetDensity(float density);
  bool IsTrigger() const { return def_.isTrigger; }
  void SetTrigger(bool trigger);
  int Layer() const { return def_.layer; }
  /// Layer index 0..31; others are refused with a log line.
  void SetLayer(int layer);

  /// The body this collider is part of, or nullptr when static or out of the solver.
  RigidBody* AttachedBody() const { return parked_ ? nullptr : attached_; }
  /// True while its shapes are in the solver.
  bool InWorld() const { return !fixtures_.empty() && !parked_; }
  /// Number of solver shapes it is made of right now.
  size_t ShapeCount() const { return parked_ ? 0 : fixtures_.size(); }
  /// Rebuilds the shapes now (after editing data it reads, such as a shared mesh).
  void Refresh();

  // --- engine hooks ---------------------------------------------------------------------------
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTransformChanged() override;

 protected:
  /// Emits the shapes (offset already included by the subclass).
  virtual void BuildShapes(ShapeSink& sink) const = 0;
  /// Rebuilds if live; subclasses call it from their setters.
  void ShapeChanged();

 private:
  friend struct PhysicsAccess;
  ColliderDef def_;
  PhysicsWorld* world_ = nullptr;
  bool live_ = false;
  // Transient solver state, never copied (see the copy constructor).
  SolverHandle<SolverBody> body_;   // the body holding the fixtures (owner's or own static one)
  bool ownsBody_ = false;           // body_ is this collider's own static body
  RigidBody* attached_ = nullptr;
  std::vector<SolverFixture*> fixtures_;
  // Copies of a static collider on a shared layer in lanes 1.. (the solver of each lane collides
  // with its copy; queries see only the original above).
  std::vector<SolverBody*> replicas_;
  float placement_[12] = {};        // object matrix in the body frame at the last build
  // Deactivated on a live body, its shapes stay on the body weightless and touching nothing, and
  // are moved into place when it comes back (see OnDisable).
  bool parked_ = false;
  uint64_t parkedAtStep_ = 0;
};

}  // namespace engine
