#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/trig.h"
#include "engine/physics/physics_internal.h"

namespace engine {

float ZAngle(const glm::quat& q) {
  const glm::vec3 right = q * glm::vec3(1, 0, 0);
  if (right.x * right.x + right.y * right.y > 1e-8f) return Atan2(right.y, right.x);
  const glm::vec3 up = q * glm::vec3(0, 1, 0);
  return Atan2(-up.x, up.y);
}

Frame2D ObjectFrame(const SceneObject& object) {
  const glm::vec3 p = object.Position();
  return {{p.x, p.y}, ZAngle(object.Rotation())};
}

bool PhysicsWorld::Impl::LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  const Collider* ca = PhysicsAccess::FromFixture(a);
  const Collider* cb = PhysicsAccess::FromFixture(b);
  return ca && cb && !PhysicsAccess::Parked(*ca) && !PhysicsAccess::Parked(*cb) &&
         layers->Collides(ca->Layer(), cb->Layer());
}

PhysicsWorld::Impl::Lane::Lane(b2Vec2 g) : world(g) {
  b2BodyDef def;
  def.type = b2_staticBody;
  ground = world.CreateBody(&def);
}

void PhysicsWorld::Impl::EnsureLanes(int count) {
  while (static_cast<int>(lanes.size()) < count) {
    auto lane = std::make_unique<Lane>(gravity);
    lane->world.SetContinuousPhysics(continuous);
    lane->world.SetContactFilter(&filter);
    lanes.push_back(std::move(lane));
  }
}

PhysicsWorld::Impl::Impl(Scene& s) : scene(s) {
  filter.layers = &layers;
  lanes.reserve(PhysicsLayers::kMaxLanes);
  EnsureLanes(1);
  bodies.reserve(64);
  joints.reserve(32);
  syncOrder.reserve(64);
  raw.reserve(512);
  current.reserve(256);
  previous.reserve(256);
  events.reserve(256);
  scratchColliders.reserve(256);
}

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

// The scene destroys every component (each leaving the solver) before its systems.
PhysicsWorld::~PhysicsWorld() = default;

uint64_t PhysicsWorld::StepCount() const { return impl_->steps; }

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
  impl_->gravity = ToB2(gravity);
  for (auto& lane : impl_->lanes) lane->world.SetGravity(impl_->gravity);
}
glm::vec3 PhysicsWorld::Gravity() const { return ToVec3(impl_->gravity); }

void PhysicsWorld::SetContinuousCollision(bool on) {
  impl_->continuous = on;
  for (auto& lane : impl_->lanes) lane->world.SetContinuousPhysics(on);
}
bool PhysicsWorld::ContinuousCollision() const { return impl_->continuous; }

const PhysicsLayers& PhysicsWorld::Layers() const { return impl_->layers; }
int PhysicsWorld::AddLayer(std::string_view name) { return impl_->layers.Add(name); }
int PhysicsWorld::LayerIndex(std::string_view name) const { return impl_->layers.Index(name); }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  const uint64_t before = impl_->layers.Version();
  impl_->layers.SetCollision(a, b, collide);
  if (impl_->layers.Version() == before) return;
  // Pairs are filtered by our own matrix (the solver's filter bits are only 16 wide).
  for (auto& lane : impl_->lanes)
    for (b2Body* body = lane->world.GetBodyList(); body; body = body->GetNext())
      for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        f->Refilter();
}

void PhysicsWorld::SetLayerLane(int layer, int lane) {
  Impl& w = *impl_;
  if (w.layers.Lane(layer) == lane && layer >= 0 && layer < PhysicsLayers::kMaxLayers) return;
  if (!w.layers.SetLane(layer, lane)) return;
  w.EnsureLanes(w.layers.LaneCount());
  PhysicsAccess::Rehome(w);
}

int PhysicsWorld::LayerLane(int layer) const { return impl_->layers.Lane(layer); }
size_t PhysicsWorld::LaneCount() const { return impl_->lanes.size(); }

size_t PhysicsWorld::BodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::ShapeCount() const { return impl_->fixtureCount; }
size_t PhysicsWorld::JointCount() const {
  size_t n = 0;
  for (auto* j : impl_->joints) n += j->Built();
  return n;
}

// --- stepping -------------------------------------------------------------------------------------

namespace {

int Depth(const SceneObject& o) {
  int d = 0;
  for (const SceneObject* p = o.Parent(); p; p = p->Parent()) ++d;
  return d;
}

bool KeyLess(const ContactRecord& a, const ContactRecord& b) {
  if (a.receiverKey != b.receiverKey) return a.receiverKey < b.receiverKey;
  if (a.kind != b.kind) return a.kind < b.kind;
  if (a.groupKey != b.groupKey) return a.groupKey < b.groupKey;
  if (a.otherKey != b.otherKey) return a.otherKey < b.otherKey;
  return a.selfKey < b.selfKey;
}

bool SamePair(const ContactRecord& a, const ContactRecord& b) {
  return a.receiverKey == b.receiverKey && a.kind == b.kind && a.groupKey == b.groupKey;
}

int ComparePair(const ContactRecord& a, const ContactRecord& b) {
  if (a.receiverKey != b.receiverKey) return a.receiverKey < b.receiverKey ? -1 : 1;
  if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
  if (a.groupKey != b.groupKey) return a.groupKey < b.groupKey ? -1 : 1;
  return 0;
}

void Emit(PhysicsWorld::Impl& w, b2Contact* contact, Collider* self, Collider* other, bool selfIsA, ContactKind kind) {
  RigidBody* rs = PhysicsAccess::Attached(*self);
  RigidBody* ro = PhysicsAccess::Attached(*other);
  ContactRecord r;
  r.groupKey = ro ? ro->CreationIndex() : other->CreationIndex();
  r.otherKey = other->CreationIndex();
  r.selfKey = self->CreationIndex();
  r.kind = kind;
  r.selfIsA = selfIsA;
  r.self = self;
  r.other = other;
  r.contact = contact;
  if (rs) {
    r.receiverKey = rs->CreationIndex();
    r.receiverBody = rs;
    w.raw.push_back(r);
  }
  if (self->IsTrigger() && (!rs || &self->Object() != &rs->Object())) {
    r.receiverKey = self->CreationIndex();
    r.receiverBody = nullptr;
    r.receiverCollider = self;
    w.raw.push_back(r);
  }
}

void FillInfo(ContactRecord& r) {
  b2Fixture* selfFixture = r.selfIsA ? r.contact->GetFixtureA() : r.contact->GetFixtureB();
  b2Fixture* otherFixture = r.selfIsA ? r.contact->GetFixtureB() : r.contact->GetFixtureA();
  const SceneObject& receiver = r.receiverBody ? r.receiverBody->Object() : r.receiverCollider->Object();
  const float z = receiver.Position().z;
  r.info.other = &r.other->Object();
  b2Vec2 point;
  if (r.kind == ContactKind::Collision) {
    b2WorldManifold wm;
    r.contact->GetWorldManifold(&wm);
    const b2Vec2 n = r.selfIsA ? -wm.normal : wm.normal;
    point = r.contact->GetManifold()->pointCount > 0 ? wm.points[0] : selfFixture->GetBody()->GetPosition();
    r.info.normal = ToVec3(n);
  } else {
    const glm::vec3 p = r.other->Object().Position();
    point = ToB2(p);
    r.info.normal = glm::vec3(0);
  }
  r.info.point = ToVec3(point, z);
  const b2Vec2 v = selfFixture->GetBody()->GetLinearVelocityFromWorldPoint(point) -
                   otherFixture->GetBody()->GetLinearVelocityFromWorldPoint(point);
  r.info.relativeVelocity = ToVec3(v);
  r.contact = nullptr;
}

void Deliver(SceneObject& object, ContactKind kind, int phase, const ContactInfo& info) {
  // Index loop: a callback may add components to this very object.
  for (size_t i = 0; i < object.Components().size(); ++i) {
    if (!object.ActiveInScene()) return;
    Component* c = object.Components()[i].get();
    if (!c->Enabled() || !c->Woken()) continue;
    if (kind == ContactKind::Trigger) {
      if (phase == 0) c->OnTriggerExit(info);
      else if (phase == 1) c->OnTriggerEnter(info);
      else c->OnTriggerStay(info);
    } else {
      if (phase == 0) c->OnCollisionExit(info);
      else if (phase == 1) c->OnCollisionEnter(info);
      else c->OnCollisionStay(info);
    }
  }
}

}  // namespace

void PhysicsWorld::Step(double dt) {
  Impl& w = *impl_;
  if (dt <= 0) return;

  for (RigidBody* rb : w.bodies) PhysicsAccess::FlushMass(*rb);
  for (HingeJoint* j : w.joints) PhysicsAccess::PrepareMotor(*j);

  // Lanes never share a body, so the order they are solved in changes nothing.
  for (auto& lane : w.lanes) lane->world.Step(static_cast<float>(dt), kVelocityIterations, kPositionIterations);
  ++w.steps;

  // Objects take their bodies' poses, parents first so a child body lands where its own body is.
  w.syncOrder.clear();
  for (RigidBody* rb : w.bodies) {
    b2Body* b = PhysicsAccess::Body(*rb);
    if (b && b->IsAwake()) w.syncOrder.emplace_back(Depth(rb->Object()), rb);
  }
  std::sort(w.syncOrder.begin(), w.syncOrder.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second->CreationIndex() < b.second->CreationIndex();
  });
  w.syncing = true;
  for (auto& [depth, rb] : w.syncOrder) PhysicsAccess::SyncFromBody(*rb);
  w.syncing = false;

  // Touching pairs now, one record per receiver and other side.
  w.raw.clear();
  // A copied static collider meets only the bodies of its own lane, so each pair of sides is seen
  // in one lane only and reads as it would in a single world.
  for (auto& lane : w.lanes) {
    for (b2Contact* c = lane->world.GetContactList(); c; c = c->GetNext()) {
      if (!c->IsTouching() || !c->IsEnabled()) continue;
      b2Fixture* fa = c->GetFixtureA();
      b2Fixture* fb = c->GetFixtureB();
      if (fa->IsSensor() && fb->IsSensor()) continue;
      Collider* ca = PhysicsAccess::FromFixture(fa);
      Collider* cb = PhysicsAccess::FromFixture(fb);
      if (!ca || !cb || PhysicsAccess::Parked(*ca) || PhysicsAccess::Parked(*cb)) continue;
      const ContactKind kind = (fa->IsSensor() || fb->IsSensor()) ? ContactKind::Trigger : ContactKind::Collision;
      Emit(w, c, ca, cb, true, kind);
      Emit(w, c, cb, ca, false, kind);
    }
  }
  std::sort(w.raw.begin(), w.raw.end(), KeyLess);
  w.previous.swap(w.current);
  w.current.clear();
  for (auto& r : w.raw) {
    if (!w.current.empty() && SamePair(w.current.back(), r)) continue;
    w.current.push_back(r);
    FillInfo(w.current.back());
  }

  // Exits, then enters, then stays, each in pair order.
  w.events.clear();
  size_t i = 0, k = 0;
  while (i < w.previous.size() || k < w.current.size()) {
    const int cmp = i == w.previous.size()  ? 1
                    : k == w.current.size() ? -1
                                            : ComparePair(w.previous[i], w.current[k]);
    if (cmp < 0) w.events.push_back({0, &w.previous[i++]});
    else if (cmp > 0) ++k;
    else ++i, ++k;
  }
  i = k = 0;
  while (k < w.current.size()) {
    const int cmp = i == w.previous.size() ? 1 : ComparePair(w.previous[i], w.current[k]);
    if (cmp < 0) ++i;
    else if (cmp > 0) w.events.push_back({1, &w.current[k++]});
    else ++i, ++k;
  }
  i = k = 0;
  while (i < w.previous.size() && k < w.current.size()) {
    const int cmp = ComparePair(w.previous[i], w.current[k]);
    if (cmp < 0) ++i;
    else if (cmp > 0) ++k;
    else {
      w.events.push_back({2, &w.current[k]});
      ++i, ++k;
    }
  }

  // Callbacks may change the world (it is not locked now) but never these lists: records of
  // destroyed components are purged only outside steps (destruction waits for the end of frame).
  for (size_t e = 0; e < w.events.size(); ++e) {
    const Impl::Event ev = w.events[e];
    const ContactRecord& r = *ev.record;
    SceneObject& receiver = r.receiverBody ? r.receiverBody->Object() : r.receiverCollider->Object();
    Deliver(receiver, r.kind, ev.phase, r.info);
  }
  w.events.clear();
}

void PhysicsAccess::Forget(PhysicsWorld::Impl& w, const Component* c) {
  auto gone = [c](const ContactRecord& r) {
    return r.receiverBody == c || r.receiverCollider == c || r.self == c || r.other == c ||
           r.groupKey == c->CreationIndex() || r.receiverKey == c->CreationIndex();
  };
  w.previous.erase(std::remove_if(w.previous.begin(), w.previous.end(), gone), w.previous.end());
  w.current.erase(std::remove_if(w.current.begin(), w.current.end(), gone), w.current.end());
}

// --- queries --------------------------------------------------------------------------------------

namespace {

// The solver casts rays against chain edges from both sides; a chain is solid on the right of each
// edge only (outside, for a loop), so a hit from the other side is no hit.
bool HitsSolidSide(b2Fixture* f, const b2Vec2& worldPoint, const b2Vec2& worldNormal) {
  if (f->GetType() != b2Shape::e_chain) return true;
  const auto* chain = static_cast<const b2ChainShape*>(f->GetShape());
  const b2Transform& xf = f->GetBody()->GetTransform();
  const b2Vec2 p = b2MulT(xf, worldPoint);
  const b2Vec2 n = b2MulT(xf.q, worldNormal);
  // The edge nearest the point decides (of equally near ones, the one most square to the ray).
  float bestDist = b2_maxFloat, bestAlign = -1, side = 1;
  const auto consider = [&](int32 i) {
    const b2Vec2 a = chain->m_vertices[i], b = chain->m_vertices[i + 1];
    const b2Vec2 e = b - a;
    const float len2 = b2Dot(e, e);
    if (len2 <= 0) return;
    const float t = b2Clamp(b2Dot(p - a, e) / len2, 0.0f, 1.0f);
    const float d = b2DistanceSquared(p, a + t * e);
    b2Vec2 right(e.y, -e.x);
    right.Normalize();
    const float dot = b2Dot(right, n);
    const float align = std::abs(dot);
    if (d < bestDist - 1e-10f || (d <= bestDist + 1e-10f && align > bestAlign)) {
      bestDist = d;
      bestAlign = align;
      side = dot;
    }
  };
  // A track is one long chain: on a still one the broad phase names the edges within kNear of the
  // hit (each edge is a child with its own box), and no edge further away can be nearer than the
  // one hit. Taken in the chain's order they decide as the whole chain would; the whole chain is
  // walked only when they leave doubt.
  if (f->GetBody()->GetType() == b2_staticBody) {
    constexpr float kNear = 0.5f;
    constexpr int kMaxNear = 64;
    struct Near {
      const b2BroadPhase* broad;
      const b2Fixture* fixture;
      int32 children[kMaxNear];
      int count = 0;
      bool overflow = false;
      bool QueryCallback(int32 id) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broad->GetUserData(id));
        if (proxy->fixture != fixture) return true;
        if (count == kMaxNear) {
          overflow = true;
          return false;
        }
        children[count++] = proxy->childIndex;
        return true;
      }
    } near{&f->GetBody()->GetWorld()->GetContactManager().m_broadPhase, f};
    b2AABB box;
    box.lowerBound = worldPoint - b2Vec2(kNear, kNear);
    box.upperBound = worldPoint + b2Vec2(kNear, kNear);
    near.broad->Query(&near, box);
    if (!near.overflow && near.count > 0) {
      std::sort(near.children, near.children + near.count);
      for (int k = 0; k < near.count; ++k) consider(near.children[k]);
      if (bestDist < 0.25f * kNear * kNear) return side > 0;
      bestDist = b2_maxFloat, bestAlign = -1, side = 1;
    }
  }
  for (int32 i = 0; i + 1 < chain->m_count; ++i) consider(i);
  return side > 0;
}

// The checks a ray makes of a fixture before its shape: replicas, triggers, parked and masked-out
// colliders are never hit.
bool RayMayHit(b2Fixture* f, LayerMask mask, bool triggers) {
  if (IsReplica(f->GetBody())) return false;
  if (f->IsSensor() && !triggers) return false;
  Collider* c = PhysicsAccess::FromFixture(f);
  return c && !PhysicsAccess::Parked(*c) && (LayerBit(c->Layer()) & mask);
}

// The checks after the shape was hit at `p` by a ray from `origin`.
bool RayHitCounts(b2Fixture* f, const b2Vec2& origin, const b2Vec2& p, const b2Vec2& n) {
  if (!HitsSolidSide(f, p, n)) return false;
  // A collider made of several pieces (a concave polygon, a mesh, a capsule) is one solid: a ray
  // starting inside any piece sees none of its outline.
  const auto& pieces = PhysicsAccess::Fixtures(*PhysicsAccess::FromFixture(f));
  if (pieces.size() > 1)
    for (SolverFixture* piece : pieces)
      if (B2(piece)->TestPoint(origin)) return false;
  return true;
}

// The ray of a query from `origin` along `direction` up to `maxDistance`, as Box2D casts it;
// false for no ray at all.
bool QueryRay(glm::vec3 origin, glm::vec3 direction, float maxDistance, b2Vec2& p1, b2Vec2& p2, float& reach) {
  const glm::vec2 d(direction.x, direction.y);
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  if (!(len > 1e-9f) || !(maxDistance > 0)) return false;
  reach = std::min(maxDistance, 1e6f);
  p1 = b2Vec2(origin.x, origin.y);
  p2 = b2Vec2(origin.x + d.x / len * reach, origin.y + d.y / len * reach);
  return true;
}

struct ClosestRay final : b2RayCastCallback {
  LayerMask mask;
  bool triggers;
  b2Vec2 origin;
  b2Fixture* fixture = nullptr;
  b2Vec2 point{0, 0}, normal{0, 0};
  float fraction = 1;
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
    // Lanes are searched one after another: nothing beyond the closest hit so far counts.
    if (fixture && fr > fraction) return fraction;
    if (!RayMayHit(f, mask, triggers) || !RayHitCounts(f, origin, p, n)) return -1;
    fixture = f;
    point = p;
    normal = n;
    fraction = fr;
    return fr;
  }
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                LayerMask mask, bool hitTriggers) const {
  b2Vec2 p1, p2;
  float reach = 0;
  if (!QueryRay(origin, direction, maxDistance, p1, p2, reach)) return std::nullopt;
  for (RigidBody* rb : impl_->bodies) PhysicsAccess::FlushMass(*rb);
  ClosestRay cb;
  cb.mask = mask;
  cb.triggers = hitTriggers;
  cb.origin = p1;
  for (auto& lane : impl_->lanes) lane->world.RayCast(&cb, p1, p2);
  if (!cb.fixture) return std::nullopt;
  RaycastHit hit;
  hit.point = ToVec3(cb.point, origin.z);
  hit.normal = ToVec3(cb.normal);
  hit.distance = cb.fraction * reach;
  hit.collider = PhysicsAccess::FromFixture(cb.fixture);
  hit.object = &hit.collider->Object();
  hit.body = PhysicsAccess::Attached(*hit.collider);
  hit.tag = hit.object->Tag();
  return hit;
}

std::optional<RaycastHit> PhysicsWorld::Linecast(glm::vec3 from, glm::vec3 to, LayerMask mask, bool hitTriggers) const {
  const glm::vec3 d = to - from;
  return Raycast(from, d, std::sqrt(d.x * d.x + d.y * d.y), mask, hitTriggers);
}

bool PhysicsWorld::PathHits(std::span<const glm::vec3> points, LayerMask mask, bool hitTriggers) const {
  if (points.size() < 2) return false;
  for (RigidBody* rb : impl_->bodies) PhysicsAccess::FlushMass(*rb);
  b2AABB box;
  box.lowerBound = box.upperBound = ToB2(points[0]);
  for (const glm::vec3& p : points) {
    box.lowerBound = b2Min(box.lowerBound, ToB2(p));
    box.upperBound = b2Max(box.upperBound, ToB2(p));
  }
  std::vector<b2FixtureProxy*>& near = impl_->scratchProxies;
  for (auto& lane : impl_->lanes) {
    // Every solver shape whose box meets the path's box, once, with the child it stands for (a
    // chain's edges are children of one fixture): what a ray along the path could report.
    const b2BroadPhase& broad = lane->world.GetContactManager().m_broadPhase;
    struct Gather {
      const b2BroadPhase* broad;
      std::vector<b2FixtureProxy*>* out;
      LayerMask mask;
      bool triggers;
      bool QueryCallback(int32 id) {
        auto* proxy = static_cast<b2FixtureProxy*>(broad->GetUserData(id));
        if (RayMayHit(proxy->fixture, mask, triggers)) out->push_back(proxy);
        return true;
      }
    } gather{&broad, &near, mask, hitTriggers};
    near.clear();
    broad.Query(&gather, box);
    if (near.empty()) continue;
    for (size_t i = 1; i < points.size(); ++i) {
      const glm::vec3 d = points[i] - points[i - 1];
      b2RayCastInput ray;
      float reach = 0;
      if (!QueryRay(points[i - 1], d, std::sqrt(d.x * d.x + d.y * d.y), ray.p1, ray.p2, reach)) continue;
      ray.maxFraction = 1;
      const b2Vec2 lo = b2Min(ray.p1, ray.p2), hi = b2Max(ray.p1, ray.p2);
      for (b2FixtureProxy* proxy : near) {
        const b2AABB& a = broad.GetFatAABB(proxy->proxyId);
        if (a.lowerBound.x > hi.x || a.upperBound.x < lo.x || a.lowerBound.y > hi.y || a.upperBound.y < lo.y) continue;
        b2RayCastOutput out;
        if (!proxy->fixture->RayCast(&out, ray, proxy->childIndex)) continue;
        const b2Vec2 at = (1.0f - out.fraction) * ray.p1 + out.fraction * ray.p2;
        if (RayHitCounts(proxy->fixture, ray.p1, at, out.normal)) return true;
      }
    }
  }
  return false;
}

void PhysicsWorld::OverlapCircle(glm::vec3 centre, float radius, std::vector<Collider*>& out, LayerMask mask,
                                 bool hitTriggers) const {
  out.clear();
  if (!(radius > 0)) return;
  struct Query final : b2QueryCallback {
    b2CircleShape circle;
    b2Transform xf;
    LayerMask mask;
    bool triggers;
    std::vector<Collider*>* out;
    bool ReportFixture(b2Fixture* f) override {
      if (IsReplica(f->GetBody())) return true;
      if (f->IsSensor() && !triggers) return true;
      Collider* c = PhysicsAccess::FromFixture(f);
      if (!c || PhysicsAccess::Parked(*c) || !(LayerBit(c->Layer()) & mask)) return true;
      const b2Shape* shape = f->GetShape();
      for (int32 child = 0; child < shape->GetChildCount(); ++child) {
        if (b2TestOverlap(&circle, 0, shape, child, xf, f->GetBody()->GetTransform())) {
          out->push_back(c);
          break;
        }
      }
      return true;
    }
  } q;
  q.circle.m_radius = radius;
  q.circle.m_p.SetZero();
  q.xf.Set(b2Vec2(centre.x, centre.y), 0);
  q.mask = mask;
  q.triggers = hitTriggers;
  q.out = &out;
  b2AABB box;
  box.lowerBound = b2Vec2(centre.x - radius, centre.y - radius);
  box.upperBound = b2Vec2(centre.x + radius, centre.y + radius);
  for (auto& lane : impl_->lanes) lane->world.QueryAABB(&q, box);
  std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->CreationIndex() < b->CreationIndex(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace engine
