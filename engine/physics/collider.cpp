/*
 * Makes Box2D fixtures from a collider's settings and its object's transform. Build attaches to
 * the owning rigid body's solver body or makes a static one, then passes a FixtureSink to
 * BuildShapes, which maps local shapes into that body's frame. Enabling and most setters lead to
 * Build, and Moved calls it when the placement or the owner no longer fits. Disabling first tries
 * Park, which leaves the fixtures on the body for Unpark to refill, and otherwise destroys them.
 * Changes to a rigid body's fixtures set massDirty_ instead of recomputing the mass on the spot.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/trig.h"
#include "engine/geometry/triangulate.h"
#include "engine/physics/physics_internal.h"

namespace engine {

namespace {

constexpr float kWeld = 0.5f * b2_linearSlop;  // the solver's own welding distance
constexpr float kMinArea = 1e-5f;
constexpr float kChainSpacing = 0.01f;

// Positive when `b` points to the left of `a`; hull, area and convexity all build on this sign.
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Convex hull (counter-clockwise, collinear corners dropped) of points welded like the solver's.
int Hull(std::span<const glm::vec2> in, glm::vec2* out, int capacity) {
  // Holds 64 distinct points and ignores any beyond; the calls below pass at most
  // b2_maxPolygonVertices.
  glm::vec2 pts[64];
  int n = 0;
  for (glm::vec2 p : in) {
    bool dup = false;
    for (int i = 0; i < n && !dup; ++i) {
      const glm::vec2 d = pts[i] - p;
      dup = d.x * d.x + d.y * d.y < kWeld * kWeld;
    }
    if (!dup && n < 64) pts[n++] = p;
  }
  if (n < 3) return 0;
  // Monotone chain: sorted by x, then y, the points give the lower hull on the way right and the
  // upper hull on the way back. Popping on a cross product <= 0 removes right turns and collinear
  // corners alike.
  std::sort(pts, pts + n, [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  glm::vec2 h[130];
  int k = 0;
  for (int i = 0; i < n; ++i) {
    while (k >= 2 && Cross(h[k - 1] - h[k - 2], pts[i] - h[k - 2]) <= 0) --k;
    h[k++] = pts[i];
  }
  // `t` keeps the return pass from popping the finished lower hull.
  for (int i = n - 2, t = k + 1; i >= 0; --i) {
    while (k >= t && Cross(h[k - 1] - h[k - 2], pts[i] - h[k - 2]) <= 0) --k;
    h[k++] = pts[i];
  }
  // The return pass ends by pushing the starting point again, so the last entry is dropped: a
  // square gives k = 5 and m = 4.
  const int m = k - 1;
  // Zero means no area is left after welding, and a negative count means too many corners for
  // `out`, which stays unwritten. Callers treat both as unusable.
  if (m < 3 || m > capacity) return m < 3 ? 0 : -m;
  for (int i = 0; i < m; ++i) out[i] = h[i];
  return m;
}

// Shoelace sum, positive for counter-clockwise corners: (0,0), (2,0), (0,1) gives 0.5 * 2 = 1.
float Area(const glm::vec2* p, int n) {
  float a = 0;
  for (int i = 0; i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
  return 0.5f * a;
}

bool IsConvex(std::span<const glm::vec2> p) {
  const size_t n = p.size();
  int sign = 0;
  for (size_t i = 0; i < n; ++i) {
    const float c = Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]);
    // Repeated or collinear corners give a turn of about zero, which has no direction to compare.
    if (std::abs(c) < 1e-9f) continue;
    const int s = c > 0 ? 1 : -1;
    if (sign && s != sign) return false;
    sign = s;
  }
  return true;
}

// Builds fixtures on one solver body; placement maps the collider object's local space into the
// body's frame.
class FixtureSink final : public ShapeSink {
 public:
  // With `reuse`, the shapes are written into the fixtures already in `out`, in order, instead of
  // new ones (Reused() tells whether they all fitted).
  FixtureSink(PhysicsWorld::Impl& w, b2Body* body, const Collider& c, const float* placement,
              std::vector<SolverFixture*>& out, bool reuse = false)
      : w_(w), body_(body), c_(c), m_(placement), out_(out), reuse_(reuse) {}
  // The count must match as well: fewer shapes than fixtures would leave old ones standing.
  bool Reused() const { return reuse_ && !misfit_ && next_ == out_.size(); }

  // `m_` holds column pairs: the x, y and z axes, then the translation at 6 and 7.
  glm::vec2 Map(glm::vec3 p) const override {
    return {m_[0] * p.x + m_[2] * p.y + m_[4] * p.z + m_[6], m_[1] * p.x + m_[3] * p.y + m_[5] * p.z + m_[7]};
  }
  // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 under a scale of 2 by
  // 3 becomes 1.5.
  float MapRadius(float r) const override {
    const float sx = std::sqrt(m_[0] * m_[0] + m_[1] * m_[1]);
    const float sy = std::sqrt(m_[2] * m_[2] + m_[3] * m_[3]);
    return r * std::max(sx, sy);
  }
  void Circle(glm::vec2 centre, float radius) override {
    // Written as a negation so that a NaN radius is skipped too.
    if (!(radius > kWeld)) return Skip("a circle too small to collide");
    b2CircleShape s;
    s.m_p = ToB2(centre);
    s.m_radius = radius;
    Add(s);
  }
  void Polygon(std::span<const glm::vec2> points) override {
    if (points.size() < 3) return Skip("a polygon of fewer than three corners");
    // A small convex outline becomes one polygon. One that is concave, has too many corners or
    // loses too many to welding goes on to the triangles.
    if (points.size() <= b2_maxPolygonVertices && IsConvex(points)) {
      glm::vec2 hull[b2_maxPolygonVertices];
      const int n = Hull(points, hull, b2_maxPolygonVertices);
      if (n >= 3) return Convex(hull, n);
    }
    // Triangulate appends, so the last polygon's indices have to go first.
    tris_.clear();
    Triangulate(points, tris_);
    for (size_t i = 0; i + 2 < tris_.size(); i += 3) {
      const glm::vec2 t[3] = {points[tris_[i]], points[tris_[i + 1]], points[tris_[i + 2]]};
      glm::vec2 hull[3];
      // Hull returns 0 for a triangle that welding or collinear corners have flattened, and that
      // piece is left out.
      const int n = Hull(t, hull, 3);
      if (n == 3) Convex(hull, n);
    }
  }
  void Chain(std::span<const glm::vec2> points, bool loop) override {
    if (reuse_) return void(misfit_ = true);  // a chain owns its vertices: made anew
    std::vector<b2Vec2> v;
    v.reserve(points.size());
    for (glm::vec2 p : points) {
      const b2Vec2 q = ToB2(p);
      // Distance is measured from the last point kept, not the last one given: x = 0, 0.006, 0.012
      // keeps 0 and 0.012.
      if (!v.empty() && b2DistanceSquared(v.back(), q) < kChainSpacing * kChainSpacing) continue;
      v.push_back(q);
    }
    // The closing edge has to be long enough as well, so a last point repeating the first is
    // dropped.
    if (loop && v.size() > 1 && b2DistanceSquared(v.back(), v.front()) < kChainSpacing * kChainSpacing) v.pop_back();
    if (v.size() < (loop ? 3u : 2u)) return Skip("a chain of too few distinct points");
    b2ChainShape s;
    if (loop) {
      // Counter-clockwise: the solid side (the right of each edge) faces out.
      float a = 0;
      for (size_t i = 0; i < v.size(); ++i) a += b2Cross(v[i], v[(i + 1) % v.size()]);
      if (a < 0) std::reverse(v.begin(), v.end());
      s.CreateLoop(v.data(), static_cast<int32>(v.size()));
    } else {
      // The neighbours before and after an open chain continue its end edges straight on, so the
      // solver sees no corner there: (0,0), (1,0) gets (-1,0) in front.
      const b2Vec2 prev = v[0] + (v[0] - v[1]);
      const b2Vec2 next = v.back() + (v.back() - v[v.size() - 2]);
      s.CreateChain(v.data(), static_cast<int32>(v.size()), prev, next);
    }
    Add(s);
  }

 private:
  void Convex(const glm::vec2* p, int n) {
    // The solver divides by the area to find a polygon's centroid, so near-flat pieces must not
    // reach it.
    if (std::abs(Area(p, n)) < kMinArea) return Skip("a polygon piece with no area");
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) v[i] = ToB2(p[i]);
    b2PolygonShape s;
    s.Set(v, n);
    Add(s);
  }
  void Add(const b2Shape& shape) {
    const ColliderDef& d = c_.Def();
    if (reuse_) return Reuse(shape, d);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.friction = d.friction;
    fd.restitution = d.bounciness;
    // Created weightless so the solver does not recompute the body's mass for every shape;
    // the density is set right after and the mass applied once before the next step.
    fd.density = 0;
    fd.isSensor = d.isTrigger;
    // The fixture holds the collider's plain address, so it must be gone before the collider is;
    // OnDestroy sees to that.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c_);
    // The solver clones the shape here, so the callers' local shapes may end with their scope.
    b2Fixture* f = body_->CreateFixture(&fd);
    if (!d.isTrigger) f->SetDensity(std::max(0.0f, d.density));
    out_.push_back(ToHandle(f));
    ++w_.fixtureCount;
  }
  // Out of line: never reached with a chain (see Chain), whatever the inliner would make of it.
  [[gnu::noinline]] void Reuse(const b2Shape& shape, const ColliderDef& d) {
    // Shapes and fixtures are paired by order. One of another type, or one too many, marks a
    // misfit, and Unpark then gives up on reuse.
    b2Fixture* f = next_ < out_.size() ? B2(out_[next_]) : nullptr;
    if (!f || f->GetType() != shape.GetType()) return void(misfit_ = true);
    switch (shape.GetType()) {
      case b2Shape::e_circle:
        *static_cast<b2CircleShape*>(f->GetShape()) = static_cast<const b2CircleShape&>(shape);
        break;
      case b2Shape::e_polygon:
        *static_cast<b2PolygonShape*>(f->GetShape()) = static_cast<const b2PolygonShape&>(shape);
        break;
      case b2Shape::e_edge: *static_cast<b2EdgeShape*>(f->GetShape()) = static_cast<const b2EdgeShape&>(shape); break;
      default: return void(misfit_ = true);
    }
    // Parking made the fixture a weightless sensor, so its sensor flag and density have to be set
    // again along with the rest.
    f->SetFriction(d.friction);
    f->SetRestitution(d.bounciness);
    f->SetSensor(d.isTrigger);
    f->SetDensity(d.isTrigger ? 0.0f : std::max(0.0f, d.density));
    ++next_;
  }
  void Skip(const char* what) {
    Log::Warning(std::string("Collider on '") + c_.Object().Name() + "': skipped " + what);
  }

  PhysicsWorld::Impl& w_;
  b2Body* body_;
  const Collider& c_;
  const float* m_;
  std::vector<SolverFixture*>& out_;
  std::vector<uint32_t> tris_;
  bool reuse_ = false, misfit_ = false;
  size_t next_ = 0;
};

// The object's world matrix seen from a planar frame: 2 rows x 4 columns, column-major.
void Placement(const SceneObject& o, Frame2D f, float* out) {
  const glm::mat4& m = o.WorldMatrix();
  float s, c;
  SinCos(f.angle, s, c);
  for (int j = 0; j < 4; ++j) {
    float x = m[j][0], y = m[j][1];
    // Only the translation column is shifted; all columns are then turned back by the frame's
    // angle. With the frame at (2,0) turned 90 degrees, an object at (2,3) lands at (3,0).
    if (j == 3) x -= f.position.x, y -= f.position.y;
    out[2 * j] = c * x + s * y;
    out[2 * j + 1] = -s * x + c * y;
  }
}

bool SamePlacement(const float* a, const float* b) {
  for (int i = 0; i < 8; ++i)
    if (std::abs(a[i] - b[i]) > 1e-6f) return false;
  return true;
}

}  // namespace

// --- component ------------------------------------------------------------------------------------

Collider::Collider(ColliderDef def) : def_(def) { ListenToTransform(true); }

// Settings only: a copy builds its own shapes when it goes live.
Collider::Collider(const Collider& other) : Component(other), def_(other.def_) { ListenToTransform(true); }

Collider::~Collider() = default;

// Build reads both world_ and live_, so they are set first.
void Collider::OnEnable() {
  world_ = &GetScene().System<PhysicsWorld>();
  live_ = true;
  PhysicsAccess::Build(*this);
}

// With live_ already false, setters and moves made while disabled touch no fixtures; the next
// OnEnable picks them up through Build.
void Collider::OnDisable() {
  live_ = false;
  if (!PhysicsAccess::Park(*this)) PhysicsAccess::DestroyShapes(*this, false);
}

// Parked fixtures are still on the body and go here too. world_ is null if the collider was never
// enabled.
void Collider::OnDestroy() {
  live_ = false;
  PhysicsAccess::DestroyShapes(*this, false);
  if (world_) PhysicsAccess::Forget(world_->Internal(), this);
}

void Collider::OnTransformChanged() {
  // live_ is tested first because world_ is null until the first OnEnable.
  if (!live_ || world_->Internal().syncing) return;
  PhysicsAccess::Moved(*this);
}

void Collider::Refresh() {
  if (live_) PhysicsAccess::Build(*this);
}

void Collider::ShapeChanged() { Refresh(); }

void Collider::SetOffset(glm::vec2 offset) {
  def_.offset = offset;
  ShapeChanged();
}
void Collider::SetFriction(float friction) {
  def_.friction = friction;
  ShapeChanged();
}
void Collider::SetBounciness(float bounciness) {
  def_.bounciness = bounciness;
  ShapeChanged();
}
void Collider::SetDensity(float density) {
  def_.density = density;
  ShapeChanged();
}
void Collider::SetTrigger(bool trigger) {
  if (def_.isTrigger == trigger) return;
  def_.isTrigger = trigger;
  ShapeChanged();
}
void Collider::SetLayer(int layer) {
  if (layer < 0 || layer >= PhysicsLayers::kMaxLayers) {
    Log::Error("Collider on '" + Object().Name() + "': layer " + std::to_string(layer) + " is not 0..31");
    return;
  }
  // Has to be worked out before the old layer is overwritten.
  const bool sameLane = !world_ || world_->LayerLane(def_.layer) == world_->LayerLane(layer);
  def_.layer = layer;
  // Another lane is another solver world: the shapes have to be made there.
  if (sameLane) PhysicsAccess::Refilter(*this);
  else Refresh();
}

// --- solver glue ----------------------------------------------------------------------------------

RigidBody* PhysicsAccess::Owner(const Collider& c) { return c.Object().GetComponentInParent<RigidBody>(); }

void PhysicsAccess::DestroyShapes(Collider& c, bool bodyGoing) {
  // Park has already taken its fixtures off the count, so they must not be subtracted twice.
  if (c.world_ && !c.fixtures_.empty() && !c.parked_) c.world_->Internal().fixtureCount -= c.fixtures_.size();
  c.parked_ = false;
  b2Body* body = B2(c.body_);
  // Replicas are bodies in the other lanes' worlds, so they are destroyed even when the main body
  // is going anyway.
  for (SolverBody* r : c.replicas_) reinterpret_cast<b2Body*>(r)->GetWorld()->DestroyBody(reinterpret_cast<b2Body*>(r));
  c.replicas_.clear();
  // With bodyGoing the fixtures are left to go with their body, and only the handles are dropped
  // here. An owned body takes its fixtures along; a rigid body loses just this collider's and
  // needs its mass worked out again.
  if (body && !bodyGoing) {
    if (c.ownsBody_) {
      body->GetWorld()->DestroyBody(body);
    } else {
      for (SolverFixture* f : c.fixtures_) body->DestroyFixture(B2(f));
      if (c.attached_) c.attached_->massDirty_ = true;
    }
  }
  c.fixtures_.clear();
  c.body_.ptr = nullptr;
  c.ownsBody_ = false;
  c.attached_ = nullptr;
}

bool PhysicsAccess::Park(Collider& c) {
  // Parking suits fixtures on a rigid body's solver body; a collider with its own static body or
  // replicas is destroyed instead.
  if (c.ownsBody_ || !c.attached_ || !c.body_.ptr || c.fixtures_.empty() || !c.replicas_.empty() || c.parked_)
    return false;
  // Weightless, and a sensor: the contacts it has push nothing from now on (they end when the
  // boxes part), and the layer filter refuses it any new one.
  for (SolverFixture* piece : c.fixtures_) {
    B2(piece)->SetDensity(0);
    B2(piece)->SetSensor(true);
  }
  c.world_->Internal().fixtureCount -= c.fixtures_.size();
  c.parked_ = true;
  // Lets Unpark tell whether a step ran in between.
  c.parkedAtStep_ = c.world_->Internal().steps;
  c.attached_->massDirty_ = true;
  return true;
}

bool PhysicsAccess::Unpark(Collider& c) {
  RigidBody* owner = Owner(c);
  // While parked, the collider may have been re-parented or its owner given another solver body;
  // the fixtures then sit in the wrong place.
  if (!owner || owner != c.attached_ || !owner->body_ || owner->body_.ptr != c.body_.ptr) return false;
  PhysicsWorld::Impl& w = c.world_->Internal();
  // A negative lane is shared by all lanes and fits whichever one the body is in.
  if (const int lane = w.layers.Lane(c.def_.layer); lane >= 0 && lane != owner->lane_) return false;
  // The object may have moved against its body while disabled, so the placement is taken afresh.
  Placement(c.Object(), ObjectFrame(owner->Object()), c.placement_);
  FixtureSink sink(w, B2(c.body_), c, c.placement_, c.fixtures_, true);
  c.BuildShapes(sink);
  // Some fixtures may already be overwritten by now. Build then destroys them all and starts anew,
  // and parked_ is still set, so the count stays right.
  if (!sink.Reused()) return false;
  // Parked across a step, the broad phase may have turned pairs of it down: have them found again
  // (parked and back within one redraw, its pairs stand and are updated by the solver).
  if (w.steps != c.parkedAtStep_)
    for (SolverFixture* piece : c.fixtures_) B2(piece)->Refilter();
  c.parked_ = false;
  w.fixtureCount += c.fixtures_.size();
  owner->massDirty_ = true;
  owner->shapesChanged_ = true;
  return true;
}

void PhysicsAccess::Build(Collider& c) {
  if (c.parked_ && c.live_ && c.IsActiveAndEnabled() && Unpark(c)) return;
  DestroyShapes(c, false);
  if (!c.live_ || !c.IsActiveAndEnabled()) return;
  PhysicsWorld::Impl& w = c.world_->Internal();
  RigidBody* owner = Owner(c);
  const int lane = w.layers.Lane(c.def_.layer);
  b2Body* body = nullptr;
  Frame2D frame;
  if (owner && owner->body_) {
    // A body lives in one lane's world. If no collider holds it in its present lane, it moves to
    // this one's; otherwise this collider joins it where it is.
    if (lane >= 0 && lane != owner->lane_) {
      const int held = ColliderLane(*owner);
      if (held < 0) return MoveBody(*owner, lane);  // which builds this collider there
      Log::Warning("Collider on '" + c.Object().Name() + "': its layer is in lane " + std::to_string(lane) +
                   " but its body is held in lane " + std::to_string(held) + " by other colliders; solved there");
    }
    body = B2(owner->body_);
    frame = ObjectFrame(owner->Object());
    c.attached_ = owner;
  } else if (owner && owner->IsActiveAndEnabled()) {
    return;  // its body is on the way in and collects this collider
  } else {
    frame = ObjectFrame(c.Object());
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(frame.position);
    def.angle = frame.angle;
    // A shared shape, with a negative lane, is made in lane 0 first; the loop at the end copies it
    // to lanes 1 and up.
    body = w.World(std::max(lane, 0)).CreateBody(&def);
    c.ownsBody_ = true;
  }
  c.body_.ptr = ToHandle(body);
  Placement(c.Object(), frame, c.placement_);
  FixtureSink sink(w, body, c, c.placement_, c.fixtures_);
  c.BuildShapes(sink);
  if (c.attached_) c.attached_->massDirty_ = true;
  if (!c.ownsBody_ || lane >= 0 || c.fixtures_.empty()) return;

  // Shared static shapes: the same solid in every other lane, from the shapes just made.
  for (size_t l = 1; l < w.lanes.size(); ++l) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = body->GetPosition();
    def.angle = body->GetAngle();
    // Marks the body as a copy, while its fixtures still point to the one collider.
    def.userData.pointer = kReplicaBody;
    b2Body* copy = w.World(static_cast<int>(l)).CreateBody(&def);
    for (SolverFixture* piece : c.fixtures_) {
      const b2Fixture* f = B2(piece);
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.density = 0;
      fd.isSensor = f->IsSensor();
      fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
      copy->CreateFixture(&fd);
    }
    c.replicas_.push_back(ToHandle(copy));
  }
}

// Rebuilds only when the shapes would differ in their body's frame. Moving a whole rigid body
// changes nothing here, and moving or turning a static collider just shifts its body, but scaling
// it or shifting it against its rigid body leads to Build.
void PhysicsAccess::Moved(Collider& c) {
  RigidBody* owner = Owner(c);
  const bool attachedOk = c.attached_ && owner == c.attached_ && c.attached_->body_;
  if (!attachedOk && !c.ownsBody_) return Build(c);
  if (c.ownsBody_ && owner && owner->body_) return Build(c);  // re-parented under a live body
  const Frame2D frame = ObjectFrame(attachedOk ? c.attached_->Object() : c.Object());
  float now[8];
  Placement(c.Object(), frame, now);
  // Compared with the placement last built, so small moves add up instead of slipping through one
  // by one.
  if (!SamePlacement(now, c.placement_)) return Build(c);
  if (c.ownsBody_) {
    B2(c.body_)->SetTransform(ToB2(frame.position), frame.angle);
    for (SolverBody* r : c.replicas_) reinterpret_cast<b2Body*>(r)->SetTransform(ToB2(frame.position), frame.angle);
  }
}

// Add stores no layer in the fixtures, so a layer change within the same lane needs no new shapes:
// the solver just filters their contacts again, in the replicas as well.
void PhysicsAccess::Refilter(Collider& c) {
  for (SolverFixture* f : c.fixtures_) B2(f)->Refilter();
  for (SolverBody* r : c.replicas_)
    for (b2Fixture* f = reinterpret_cast<b2Body*>(r)->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

// --- shapes ---------------------------------------------------------------------------------------

}  // namespace engine
