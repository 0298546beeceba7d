/*
 * Turns a drawn stroke into a car shape made of collider nodes and fits the wheels and joints to
 * it. Scale fills the array of world points that the other steps work on: Seat and LiftBuriedEnds
 * shift it as a whole by raycasts, and the placing steps and FitJoints put objects on it, so the
 * shifts have to come first. RetireShape has to run before new nodes are placed, since it fills
 * the pool PlaceNode draws from.
 */
#include "game/drawing/shape_builder.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/fx/particle_effect.h"
#include "engine/geometry/spline.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/vehicle/crown.h"

namespace {

constexpr glm::vec3 kDown{0, -1, 0};
constexpr glm::vec3 kUp{0, 1, 0};

}  // namespace

void ShapeRig::RemapShapeReferences(const engine::CopyMap& map) {
  map(mySpline), map(body), map(collider), map(wheel1), map(wheel2), map(hyro1), map(hyro2), map(ps1);
  map(ps2), map(rbs), map(ps), map(meshGen);
}

ShapeBuilder::Extent ShapeBuilder::Scale(std::span<const glm::vec2> stroke, float laneZ,
                                         std::vector<glm::vec3>& work) const {
  const size_t n = stroke.size();
  work.resize(n);
  Extent e;
  float sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 s = stroke[i];
    if (s.y + kBoxBottomOffset < 0) engine::Log::Error("Error");
    work[i] = {kScale * s.x, kScale * (s.y + kBoxBottomOffset), laneZ};
    sum += work[i].x;
    e.low = std::min(e.low, work[i].y);
    e.high = std::max(e.high, work[i].y);
  }
  // Centres the stroke on the mean of its points, not on the middle of its width, and moves it to
  // the body. Points at x 0, 1 and 5 with the body at 10 end up at 8, 9 and 13.
  const float mean = sum / static_cast<float>(n);
  const float bodyX = rig_.body ? rig_.body->Position().x : 0.0f;
  for (auto& p : work) p.x = p.x - mean + bodyX;
  return e;
}

void ShapeBuilder::RetireShape() const {
  // A node still active is in use, so only idle ones can already be in the pool.
  if (rig_.meshGen) {
    for (engine::SceneObject* child : rig_.meshGen->Children()) {
      // Must be read before the node is switched off. Without the check below, an idle node could
      // be queued twice and then serve two points of one shape.
      const bool wasActive = child->ActiveSelf();
      child->SetActive(false);
      if (wasActive || !rig_.colliderQueue.Contains(child)) rig_.colliderQueue.Enqueue(child);
    }
  }
  if (rig_.mySpline) rig_.mySpline->ClearNodes();
}

void ShapeBuilder::Seat(float low, std::span<glm::vec3> work) const {
  if (rig_.wheel1) rig_.wheel1->SetActive(true);
  if (rig_.wheel2) rig_.wheel2->SetActive(true);

  auto& physics = scene_.System<engine::PhysicsWorld>();
  // With no hit both stay 0; the second wheel's hit counts only when its ground is higher.
  float ground = 0, gap = 0;
  if (rig_.wheel1)
    if (auto hit = physics.Raycast(rig_.wheel1->Position(), kDown, kRayLength, rig_.tracklayer)) {
      ground = hit->point.y;
      gap = hit->distance;
    }
  if (rig_.wheel2)
    if (auto hit = physics.Raycast(rig_.wheel2->Position(), kDown, kRayLength, rig_.tracklayer);
        hit && hit->point.y > ground) {
      ground = hit->point.y;
      gap = hit->distance;
    }
  // Ground height plus ray length is the height of the chosen wheel, so the lowest point is moved
  // to it. With low 0.5, ground 2 and gap 1, seat is -2.5 and the low point rises to 3.
  const float seat = low - (gap + ground);
  for (auto& p : work) p.y -= seat;
}

// An end counts as buried when the ray down from it first meets an object tagged lose; the ray
// upward then measures how far it must rise. All points move together, so the shape is kept, and
// the clearance is added even when no end is buried. Needs at least one point.
void ShapeBuilder::LiftBuriedEnds(std::span<glm::vec3> work) const {
  auto& physics = scene_.System<engine::PhysicsWorld>();
  float lift = 0;
  auto liftFrom = [&](glm::vec3 end) {
    auto down = physics.Raycast(end, kDown, kRayLength, rig_.tracklayer);
    if (!down || !down->object || !down->object->CompareTag("lose")) return;
    if (auto up = physics.Raycast(end, kUp, kRayLength, rig_.tracklayer)) lift += up->distance;
  };
  liftFrom(work.front());
  liftFrom(work.back());
  for (auto& p : work) p.y += lift + kClearance;
}

void ShapeBuilder::PlaceBody(std::span<const glm::vec3> work) const {
  glm::vec2 centroid{0};
  for (const auto& p : work) centroid += glm::vec2(p.x, p.y);
  centroid /= static_cast<float>(work.size());
  if (rig_.body) rig_.body->SetPosition({centroid.x, centroid.y, 0});
  if (rig_.ps) {
    // The puff plays with every new shape, where the new body sits.
    rig_.ps->Object().SetPosition({centroid.x, centroid.y, 0});
    rig_.ps->Play();
  }
}

float ShapeBuilder::PlaceCrown(engine::SceneObject* anchor, float offsetX, float high) const {
  // The crown's height follows the stroke's top as drawn, not where it was seated.
  const float height = high / kCrownDivisor;
  if (anchor) {
    anchor->SetEulerAngles({0, 0, 0});
    anchor->SetLocalPosition({offsetX, 0, 0});
  }
  if (Crown::instance && Crown::instance->crown) Crown::instance->crown->SetLocalPosition({0, height, 0});
  return height;
}

// Feeds the spline in stroke order; the nodes FillGaps adds stay out of it.
void ShapeBuilder::PlaceMainNodes(std::span<const glm::vec3> work,
                                  std::vector<engine::SceneObject*>* listed) const {
  for (const auto& p : work) {
    engine::SceneObject* node = PlaceNode(p);
    if (!node) continue;
    if (rig_.mySpline) rig_.mySpline->AddNode(node);
    if (listed) listed->push_back(node);
  }
}

int ShapeBuilder::FillGaps(std::span<const glm::vec2> stroke, std::span<const glm::vec3> work) const {
  int placed = 0;
  // Brings the spacing into stroke units, since the distances below are measured on the unscaled
  // stroke.
  const float spacingInStroke = kNodeSpacing / kScale;
  for (size_t i = 0; i + 1 < stroke.size(); ++i) {
    const float d = glm::distance(stroke[i], stroke[i + 1]);
    if (!(d > spacingInStroke)) continue;
    const float q = d / spacingInStroke;
    const glm::vec3 a = work[i], b = work[i + 1];
    // q is the gap counted in spacings and need not be whole. For q = 2.5, k runs 0, 1, 2 and t is
    // 0, 0.4 and 0.8, so three nodes go in and none lands on b.
    for (int k = 0; static_cast<float>(k) < q; ++k) {
      ++placed;
      const float t = std::clamp(static_cast<float>(k) * (1.0f / q), 0.0f, 1.0f);
      PlaceNode(a + t * (b - a));
    }
  }
  return placed;
}

float ShapeBuilder::FakeMass(size_t points, int intermediates) {
  // Whole numbers far below 2^24, so this is the same float as counting one node at a time.
  return kBaseFakeMass + static_cast<float>(intermediates) + static_cast<float>(points);
}

void ShapeBuilder::FitJoints(std::span<const glm::vec3> work) const {
  const std::vector<engine::RigidBody*>& rbs = rig_.rbs;
  if (!rbs.empty() && rbs[0]) rbs[0]->SetMass(static_cast<float>(work.size()) + kBaseMass);

  const glm::vec3 first = work.front(), last = work.back();
  if (rig_.ps1) rig_.ps1->SetPosition(first);
  if (rig_.wheel1) {
    rig_.wheel1->SetPosition(first);
    SetConnectedAnchor(rig_.wheel1, first);
  }
  if (rig_.ps2) rig_.ps2->SetPosition(last);
  if (rig_.wheel2) {
    rig_.wheel2->SetPosition(last);
    SetConnectedAnchor(rig_.wheel2, last);
  }

  for (engine::SceneObject* hyro : {rig_.hyro1, rig_.hyro2}) {
    if (!hyro) continue;
    hyro->SetLocalPosition({0, 0, 0});
    SetConnectedAnchor(hyro, hyro->Position());
  }

  // Comes last, so the bodies are released to the physics only once the wheels and anchors are in
  // place.
  for (engine::RigidBody* rb : rbs)
    if (rb) rb->SetKinematic(false);
}

engine::SceneObject* ShapeBuilder::PlaceNode(glm::vec3 p) const {
  if (engine::SceneObject* node = rig_.colliderQueue.Dequeue()) {
    node->SetPosition(p);
    node->SetActive(true);
    return node;
  }
  if (!rig_.collider || !rig_.meshGen) return nullptr;
  engine::SceneObject& node = scene_.Instantiate(*rig_.collider, nullptr);
  // Without a parent the local position is the world position, so p is set before the node goes
  // under meshGen.
  node.SetLocalPosition(p);
  node.SetParent(rig_.meshGen, true);
  node.SetActive(true);  // templates wait inactive; their copies are meant to be seen
  return &node;
}

void ShapeBuilder::SetConnectedAnchor(engine::SceneObject* jointObject, glm::vec3 world) {
  auto* joint = jointObject->GetComponent<engine::HingeJoint>();
  if (!joint) return;
  // The joint takes its connected anchor in the connected body's own space; the point meant is
  // the world point where this end of the joint now sits.
  engine::RigidBody* other = joint->ConnectedBody();
  joint->SetConnectedAnchor(other ? other->Object().InverseTransformPoint(world) : world);
}
