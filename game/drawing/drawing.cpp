#include "game/drawing/drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/fx/particle_effect.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/geometry/spline.h"
#include "engine/input/input.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/store/store.h"
#include "engine/ui/poly_line.h"
#include "game/core/saved_keys.h"
#include "game/core/taptic_h8.h"
#include "game/drawing/perfect_system.h"
#include "game/flow/admins.h"
#include "game/opponent/save_load.h"
#include "game/vehicle/car.h"
#include "game/vehicle/crown.h"

namespace {

constexpr glm::vec3 kDown{0, -1, 0};
constexpr glm::vec3 kUp{0, 1, 0};
// Stroke points start here; 999 is far above anything the box or a preset holds.
constexpr float kInitialLow = 999;
// The box bottom maps to height 0 before the shape is seated.
constexpr float kBoxBottomOffset = 47;
constexpr float kBaseFakeMass = 100;
constexpr float kBaseMass = 100;
constexpr float kCrownDivisor = 2.7f;
// Strokes hold up to a few hundred points; more only grows the buffers once.
constexpr size_t kReservedPoints = 512;

bool OutsideBox(glm::vec3 p) {
  return p.x < -Drawing::kBoxHalfWidth || p.x > Drawing::kBoxHalfWidth || p.y < -Drawing::kBoxHalfHeight ||
         p.y > Drawing::kBoxHalfHeight;
}

void SetTimeScale(engine::Runtime& runtime, double scale) { runtime.GetClock().SetTimeScale(scale); }

}  // namespace

void Drawing::Start() {
  pointsToLR.reserve(kReservedPoints);
  work_.reserve(kReservedPoints);
  curentCarPoints.reserve(kReservedPoints);
  colliderQueue.Reserve(kReservedPoints);

  if (body) {
    crown = &GetScene().CreateObject("CrownPos", body);
    if (Crown::instance) Crown::instance->crownPosMy = crown;
  }

  const int p = GetRuntime().GetStore().GetInt(keys::kPreset);
  const bool known = p >= 0 && p < static_cast<int>(carsPreset.size());
  if (known && carsPreset[p]) carsPreset[p]->SetActive(true);
  if (p == 0 && !carsPreset.empty() && carsPreset[0] && carsPreset[0]->Parent())
    carsPreset[0]->Parent()->SetActive(false);  // drawn cars show no ready-made look
  if (mr && p >= 0 && p < static_cast<int>(cars_m.size()) && cars_m[p]) mr->material = cars_m[p];
}

void Drawing::FrameStep() {
  engine::Runtime& runtime = GetRuntime();
  const engine::Input& input = runtime.GetInput();
  Admins* ads = Admins::ads;

  if (ads && ads->canDraw && paint) {
    if (ps1) ps1->SetEulerAngles({-100, 0, 0});
    if (ps2) ps2->SetEulerAngles({-100, 0, 0});

    // Under the canvas world x, y are window pixels, so the probe's local position is the pointer
    // in the zone's own units.
    const glm::vec2 pointer = input.PointerPosition();
    paint->SetPosition({pointer.x, pointer.y, paint->Position().z});
    temp = paint->LocalPosition();
    temp.y = std::clamp(temp.y, -kBoxHalfHeight, kBoxHalfHeight);
    temp.x = std::clamp(temp.x, -kBoxHalfWidth, kBoxHalfWidth);

    if (input.PointerDown()) {
      notField = false;
      pointsToLR.clear();
      SetLine(false);
      startPos = paint->LocalPosition();
      if (OutsideBox(startPos))
        notField = true;
      else if (ads->_start)
        SetTimeScale(runtime, kSlowMotion);
    }

    if (!notField) {
      if (input.PointerHeld()) {
        if (learn && learn->ActiveSelf()) {
          learn->SetActive(false);
          ads->alredyDraw = true;
        }
        distance = glm::distance(startPos, temp);
        if (distance > kPointSpacing) {
          startPos = paint->LocalPosition();
          TapticH8::Impact(ImpactFeedbackH8::Light);
          startPos.y = std::clamp(startPos.y, -kBoxHalfHeight, kBoxHalfHeight);
          startPos.x = std::clamp(startPos.x, -kBoxHalfWidth, kBoxHalfWidth);
          pointsToLR.emplace_back(startPos.x, startPos.y);
          SetLine(true);
        }
      }
      if (crown) crown->SetEulerAngles({0, 0, 0});
      if (input.PointerUp()) {
        Draw();
        if (ads->_start) SetTimeScale(runtime, 1);
      }
    }
  }

  if (input.KeyDown(engine::Key::T)) DrawPreset();
}

void Drawing::SetLine(bool withPoints) {
  if (!lr) return;
  if (withPoints)
    lr->SetPoints(pointsToLR);
  else
    lr->SetPoints({});
}

void Drawing::Draw() {
  const size_t n = pointsToLR.size();
  if (n < kMinPoints) {
    pointsToLR.clear();
    SetLine(false);
    return;
  }
  SetLine(false);  // the drawn line gives way to the car; pointsToLR stays until the next press

  // Scale.
  work_.resize(n);
  float sum = 0, low = kInitialLow, high = 0;
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 s = pointsToLR[i];
    if (s.y + kBoxBottomOffset < 0) engine::Log::Error("Error");
    work_[i] = {kScale * s.x, kScale * (s.y + kBoxBottomOffset)};
    sum += work_[i].x;
    low = std::min(low, work_[i].y);
    high = std::max(high, work_[i].y);
  }

  // Centre on the body, so a redraw leaves the car where it is along the track.
  const float mean = sum / static_cast<float>(n);
  const float bodyX = body ? body->Position().x : 0.0f;
  for (auto& p : work_) p.x = p.x - mean + bodyX;

  // Retire the old shape. A node still active is in use, so only idle ones can already be queued.
  if (meshGen) {
    for (engine::SceneObject* child : meshGen->Children()) {
      const bool wasActive = child->ActiveSelf();
      child->SetActive(false);
      if (wasActive || !colliderQueue.Contains(child)) colliderQueue.Enqueue(child);
    }
  }
  if (mySpline) mySpline->ClearNodes();

  if (wheel1) wheel1->SetActive(true);
  if (wheel2) wheel2->SetActive(true);

  // Ground probe under the wheels: the higher ground wins.
  auto& physics = GetScene().System<engine::PhysicsWorld>();
  float ground = 0, gap = 0;
  if (wheel1)
    if (auto hit = physics.Raycast(wheel1->Position(), kDown, kRayLength, tracklayer)) {
      ground = hit->point.y;
      gap = hit->distance;
    }
  if (wheel2)
    if (auto hit = physics.Raycast(wheel2->Position(), kDown, kRayLength, tracklayer); hit && hit->point.y > ground) {
      ground = hit->point.y;
      gap = hit->distance;
    }

  // Seat: the lowest point at the probing wheel's height.
  const float seat = low - (gap + ground);
  for (auto& p : work_) p.y -= seat;

  // An end over a pit ("lose") is buried in the track above it: lift by the track's distance.
  float lift = 0;
  auto liftFrom = [&](glm::vec2 end) {
    const glm::vec3 origin{end.x, end.y, 0};
    auto down = physics.Raycast(origin, kDown, kRayLength, tracklayer);
    if (!down || !down->object || !down->object->CompareTag("lose")) return;
    if (auto up = physics.Raycast(origin, kUp, kRayLength, tracklayer)) lift += up->distance;
  };
  liftFrom(work_.front());
  liftFrom(work_.back());
  for (auto& p : work_) p.y += lift + kClearance;

  // Body and effect at the centroid.
  glm::vec2 centroid{0};
  for (const auto& p : work_) centroid += p;
  centroid /= static_cast<float>(n);
  if (body) body->SetPosition({centroid.x, centroid.y, 0});
  if (ps) ps->Object().SetPosition({centroid.x, centroid.y, 0});

  // The crown's height follows the stroke's top as drawn, not where it was seated.
  if (crown) {
    crown->SetEulerAngles({0, 0, 0});
    crown->SetLocalPosition({0, 0, 0});
  }
  if (Crown::instance && Crown::instance->crown)
    Crown::instance->crown->SetLocalPosition({0, high / kCrownDivisor, 0});

  // Main nodes: one per point, on the spline.
  curentCarPoints.clear();
  for (const auto& p : work_) {
    engine::SceneObject* node = PlaceNode(p);
    if (!node) continue;
    if (mySpline) mySpline->AddNode(node);
    curentCarPoints.push_back(node);
  }

  // Intermediate nodes fill long gaps so the track cannot slip between two points. The gap is
  // measured on the stroke itself: the world points differ from it only by a shift, and this
  // keeps a gap of exactly 7 zone units (0.7 world units) out of float noise.
  Car* my = Admins::ads ? Admins::ads->my : nullptr;
  float fakeMass = kBaseFakeMass;
  intermediates_ = 0;
  const float spacingInStroke = kNodeSpacing / kScale;
  for (size_t i = 0; i + 1 < n; ++i) {
    const float d = glm::distance(pointsToLR[i], pointsToLR[i + 1]);
    if (!(d > spacingInStroke)) continue;
    const float q = d / spacingInStroke;
    const glm::vec2 a = work_[i], b = work_[i + 1];
    for (int k = 0; static_cast<float>(k) < q; ++k) {
      fakeMass += 1;
      ++intermediates_;
      const float t = std::clamp(static_cast<float>(k) * (1.0f / q), 0.0f, 1.0f);
      PlaceNode(a + t * (b - a));
    }
  }
  fakeMass += static_cast<float>(n);
  if (my) my->carFakeMass = fakeMass;
  if (PerfectSystem::instance) PerfectSystem::instance->RewardForDrawing(fakeMass);

  if (!rbs.empty() && rbs[0]) rbs[0]->SetMass(static_cast<float>(n) + kBaseMass);

  // Wheels on the ends.
  const glm::vec3 first{work_.front().x, work_.front().y, 0};
  const glm::vec3 last{work_.back().x, work_.back().y, 0};
  if (ps1) ps1->SetPosition(first);
  if (wheel1) {
    wheel1->SetPosition(first);
    SetConnectedAnchor(wheel1, first);
  }
  if (ps2) ps2->SetPosition(last);
  if (wheel2) {
    wheel2->SetPosition(last);
    SetConnectedAnchor(wheel2, last);
  }

  // Gyros back on the body's centre.
  for (engine::SceneObject* hyro : {hyro1, hyro2}) {
    if (!hyro) continue;
    hyro->SetLocalPosition({0, 0, 0});
    SetConnectedAnchor(hyro, hyro->Position());
  }

  for (engine::RigidBody* rb : rbs)
    if (rb) rb->SetKinematic(false);

  StuckChecker();
}

engine::SceneObject* Drawing::PlaceNode(glm::vec2 p) {
  const glm::vec3 at{p.x, p.y, 0};
  if (engine::SceneObject* node = colliderQueue.Dequeue()) {
    node->SetPosition(at);
    node->SetActive(true);
    return node;
  }
  if (!collider || !meshGen) return nullptr;
  engine::SceneObject& node = GetScene().Instantiate(*collider, nullptr);
  node.SetLocalPosition(at);
  node.SetParent(meshGen, true);
  node.SetActive(true);  // templates wait inactive; their copies are meant to be seen
  return &node;
}

void Drawing::SetConnectedAnchor(engine::SceneObject* jointObject, glm::vec3 world) {
  auto* joint = jointObject->GetComponent<engine::HingeJoint>();
  if (!joint) return;
  // The joint takes its connected anchor in the connected body's own space; the point meant is
  // the world point where this end of the joint now sits.
  engine::RigidBody* other = joint->ConnectedBody();
  joint->SetConnectedAnchor(other ? other->Object().InverseTransformPoint(world) : world);
}

void Drawing::DrawPreset() {
  const int p = GetRuntime().GetStore().GetInt(keys::kPreset);
  if (learn && learn->ActiveSelf()) {
    learn->SetActive(false);
    if (Admins::ads) Admins::ads->alredyDraw = true;
  }
  if (p == 0 || !SaveLoad::instance) return;
  // A preset whose stroke is missing or broken was already logged by the loader; the car keeps
  // the shape it has rather than losing it to an empty one.
  std::optional<CarPos> shape = SaveLoad::instance->LoadPresets(p);
  if (!shape) return;
  pointsToLR.clear();
  pointsToLR.insert(pointsToLR.end(), shape->pos.begin(), shape->pos.end());
  SetLine(true);
  Draw();
}

bool Drawing::ShapeCrossesTrack() const {
  auto* physics = GetScene().FindSystem<engine::PhysicsWorld>();
  if (!physics) return false;
  for (size_t i = 1; i < curentCarPoints.size(); ++i)
    if (physics->Linecast(curentCarPoints[i - 1]->Position(), curentCarPoints[i]->Position(), tracklayer))
      return true;
  return false;
}

void Drawing::StuckChecker() {
  stuckLifts_ = 0;
  LiftUntilClear();
}

void Drawing::CarStuck() {
  if (!Lift()) return;
  LiftUntilClear();
}

bool Drawing::Lift() {
  if (rbs.empty() || !rbs[0]) return false;
  // Moved directly, not through the solver, so the nodes under it are out of the track at once.
  engine::SceneObject& car = rbs[0]->Object();
  car.SetPosition(car.Position() + glm::vec3(0, kStuckLift, 0));
  ++stuckLifts_;
  return true;
}

void Drawing::LiftUntilClear() {
  while (ShapeCrossesTrack()) {
    // A shape under a ceiling that no lift clears would otherwise hold the game here for good.
    if (stuckLifts_ >= kMaxStuckLifts) {
      engine::Log::Warning("Drawing: shape still crosses the track after " + std::to_string(kMaxStuckLifts) +
                           " lifts; left where the last lift put it");
      return;
    }
    if (!Lift()) return;
  }
}

bool Drawing::CallOperation(std::string_view name) {
  if (name == "Draw") Draw();
  else if (name == "DrawPreset") DrawPreset();
  else if (name == "StuckChecker") StuckChecker();
  else if (name == "CarStuck") CarStuck();
  else if (name == "ReturnToCheckPoint") ReturnToCheckPoint();
  else return Component::CallOperation(name);
  return true;
}

void Drawing::RemapReferences(const engine::CopyMap& map) {
  map(learn), map(mySpline), map(lr), map(body), map(crown), map(collider), map(wheel1), map(wheel2);
  map(hyro1), map(hyro2), map(ps1), map(ps2), map(rbs), map(zoneDraw), map(paint), map(carsPreset);
  map(mr), map(ps), map(meshGen);
}
