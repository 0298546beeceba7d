#include "game/opponent/bot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/fx/particle_effect.h"
#include "engine/geometry/spline.h"
#include "engine/input/input.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/poly_line.h"
#include "game/drawing/drawing.h"
#include "game/flow/admins.h"
#include "game/flow/level_info.h"
#include "game/flow/level_system.h"
#include "game/opponent/save_load.h"
#include "game/vehicle/car.h"
#include "game/vehicle/crown.h"

namespace {

constexpr glm::vec3 kDown{0, -1, 0};
constexpr glm::vec3 kUp{0, 1, 0};
// Stroke points start here; 999 is far above anything a stored stroke holds.
constexpr float kInitialLow = 999;
// The drawing box's bottom maps to height 0 before the shape is seated.
constexpr float kBoxBottomOffset = 47;
constexpr float kBaseFakeMass = 100;
constexpr float kBaseMass = 100;
constexpr float kCrownDivisor = 2.7f;
// Stored strokes hold a few dozen points; a hand-drawn one more only grows the buffer once.
constexpr size_t kReservedPoints = 512;

}  // namespace

void Bot::Start() {
  work_.reserve(kReservedPoints);
  pointsToLR.reserve(kReservedPoints);
  colliderQueue.Reserve(kReservedPoints);

  // The pointer belongs to the development capture, not to the player's drawing.
  if (drawBotCar && drawing) drawing->SetEnabled(false);

  if (body) {
    crown = &GetScene().CreateObject("CrownPos", body);
    if (nick) nick->SetParent(crown, true);
    if (Crown::instance) Crown::instance->crownPosBot = crown;
  }

  if (const CarPos* stroke = GetRandomCar()) Draw(*stroke);
}

const CarPos* Bot::GetRandomCar() {
  const int first = GetRuntime().GetRandom().Range(1, kStrokeCount + 1);
  // A stroke that does not load is replaced by the next one in a fixed order, so a broken file
  // costs the opponent one of its looks, never its car.
  for (int k = 0; k < kStrokeCount; ++k) {
    const int id = (first - 1 + k) % kStrokeCount + 1;
    if (!read_[id]) {
      read_[id] = true;
      if (SaveLoad::instance) strokes_[id] = SaveLoad::instance->Load(id);
    }
    if (strokes_[id]) {
      lastStroke_ = id;
      return &*strokes_[id];
    }
  }
  return nullptr;
}

void Bot::RetireShape() {
  // A node still active is in use, so only idle ones can already be in the pool.
  if (meshGen) {
    for (engine::SceneObject* child : meshGen->Children()) {
      const bool wasActive = child->ActiveSelf();
      child->SetActive(false);
      if (wasActive || !colliderQueue.Contains(child)) colliderQueue.Enqueue(child);
    }
  }
  if (mySpline) mySpline->ClearNodes();
}

bool Bot::Draw(const CarPos& carPos) {
  const size_t n = carPos.pos.size();
  if (n == 0) return false;  // nothing to put the wheels on: the old shape stays

  // Scale into the opponent's lane.
  work_.resize(n);
  float sum = 0, low = kInitialLow, high = 0;
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 s = carPos.pos[i];
    if (s.y + kBoxBottomOffset < 0) engine::Log::Error("Error");
    work_[i] = {Drawing::kScale * s.x, Drawing::kScale * (s.y + kBoxBottomOffset), kLaneZ};
    sum += work_[i].x;
    low = std::min(low, work_[i].y);
    high = std::max(high, work_[i].y);
  }

  // Centre on the body, so a redraw leaves the car where it is along the track.
  const float mean = sum / static_cast<float>(n);
  const float bodyX = body ? body->Position().x : 0.0f;
  for (auto& p : work_) p.x = p.x - mean + bodyX;

  RetireShape();
  if (wheel1) wheel1->SetActive(true);
  if (wheel2) wheel2->SetActive(true);

  // Ground probe under the wheels: the higher ground wins.
  auto& physics = GetScene().System<engine::PhysicsWorld>();
  float ground = 0, gap = 0;
  if (wheel1)
    if (auto hit = physics.Raycast(wheel1->Position(), kDown, Drawing::kRayLength, tracklayer)) {
      ground = hit->point.y;
      gap = hit->distance;
    }
  if (wheel2)
    if (auto hit = physics.Raycast(wheel2->Position(), kDown, Drawing::kRayLength, tracklayer);
        hit && hit->point.y > ground) {
      ground = hit->point.y;
      gap = hit->distance;
    }
  const float seat = low - (gap + ground);
  for (auto& p : work_) p.y -= seat;

  // Wall probe: the opponent never gets the player's lift out of the track, so a front end that
  // reaches through a wall is pulled back behind it instead.
  {
    const bool firstLeads = work_.front().x > work_.back().x;
    const glm::vec3 front = firstLeads ? work_.front() : work_.back();
    const glm::vec3 back = firstLeads ? work_.back() : work_.front();
    const float length = glm::distance(front, back);
    if (length > 0)
      if (auto hit = physics.Raycast(front, (back - front) / length, length, tracklayer)) {
        const float shift = -kWallPushBack * (front.x - hit->point.x);
        for (auto& p : work_) p.x += shift;
      }
  }

  // An end over a pit ("lose") is buried in the track above it: lift by the track's distance.
  float lift = 0;
  auto liftFrom = [&](glm::vec3 end) {
    auto down = physics.Raycast(end, kDown, Drawing::kRayLength, tracklayer);
    if (!down || !down->object || !down->object->CompareTag("lose")) return;
    if (auto up = physics.Raycast(end, kUp, Drawing::kRayLength, tracklayer)) lift += up->distance;
  };
  liftFrom(work_.front());
  liftFrom(work_.back());
  for (auto& p : work_) p.y += lift + Drawing::kClearance;

  // Body and effect at the centroid, at depth 0 although the shape lies in its lane.
  glm::vec2 centroid{0};
  for (const auto& p : work_) centroid += glm::vec2(p.x, p.y);
  centroid /= static_cast<float>(n);
  if (body) body->SetPosition({centroid.x, centroid.y, 0});
  if (ps) ps->Object().SetPosition({centroid.x, centroid.y, 0});

  // The crown and the name ride at the stroke's top as stored, not where it was seated.
  const float crownHeight = high / kCrownDivisor;
  if (crown) {
    crown->SetEulerAngles({0, 0, 0});
    crown->SetLocalPosition({kCrownOffsetX, 0, 0});
  }
  if (Crown::instance && Crown::instance->crown) Crown::instance->crown->SetLocalPosition({0, crownHeight, 0});
  if (nick) nick->SetLocalPosition({0, crownHeight, 0});

  for (const auto& p : work_) {
    engine::SceneObject* node = PlaceNode(p);
    if (node && mySpline) mySpline->AddNode(node);
  }

  // Intermediate nodes fill long gaps so the track cannot slip between two points. The gap is
  // measured on the stored stroke: the lane's points differ from it by a shift only, and this
  // keeps a gap of exactly 7 stroke units out of float noise.
  float fakeMass = kBaseFakeMass;
  intermediates_ = 0;
  const float spacingInStroke = Drawing::kNodeSpacing / Drawing::kScale;
  for (size_t i = 0; i + 1 < n; ++i) {
    const float d = glm::distance(carPos.pos[i], carPos.pos[i + 1]);
    if (!(d > spacingInStroke)) continue;
    const float q = d / spacingInStroke;
    const glm::vec3 a = work_[i], b = work_[i + 1];
    for (int k = 0; static_cast<float>(k) < q; ++k) {
      fakeMass += 1;
      ++intermediates_;
      const float t = std::clamp(static_cast<float>(k) * (1.0f / q), 0.0f, 1.0f);
      PlaceNode(a + t * (b - a));
    }
  }
  fakeMass += static_cast<float>(n);
  if (Car* car = OwnCar()) car->carFakeMass = fakeMass;

  if (!rbs.empty() && rbs[0]) rbs[0]->SetMass(static_cast<float>(n) + kBaseMass);

  const glm::vec3 first = work_.front(), last = work_.back();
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
  for (engine::SceneObject* hyro : {hyro1, hyro2}) {
    if (!hyro) continue;
    hyro->SetLocalPosition({0, 0, 0});
    SetConnectedAnchor(hyro, hyro->Position());
  }
  for (engine::RigidBody* rb : rbs)
    if (rb) rb->SetKinematic(false);

  ++draws_;
  return true;
}

engine::SceneObject* Bot::PlaceNode(glm::vec3 p) {
  if (engine::SceneObject* node = colliderQueue.Dequeue()) {
    node->SetPosition(p);
    node->SetActive(true);
    return node;
  }
  if (!collider || !meshGen) return nullptr;
  engine::SceneObject& node = GetScene().Instantiate(*collider, nullptr);
  node.SetLocalPosition(p);
  node.SetParent(meshGen, true);
  node.SetActive(true);  // templates wait inactive; their copies are meant to be seen
  return &node;
}

void Bot::SetConnectedAnchor(engine::SceneObject* jointObject, glm::vec3 world) {
  auto* joint = jointObject->GetComponent<engine::HingeJoint>();
  if (!joint) return;
  // The joint takes its connected anchor in the connected body's own space; the point meant is
  // the world point where this end of the joint now sits.
  engine::RigidBody* other = joint->ConnectedBody();
  joint->SetConnectedAnchor(other ? other->Object().InverseTransformPoint(world) : world);
}

Car* Bot::OwnCar() const {
  if (Admins::ads && Admins::ads->bot) return Admins::ads->bot;
  // A scene without the game manager (a bare test rig) still keeps the score on its own car.
  if (!rbs.empty() && rbs[0]) return rbs[0]->Object().GetComponent<Car>();
  return Object().GetComponent<Car>();
}

void Bot::ReturnToCheckPoint() {
  // Read the stroke first: with none to build, taking the old shape away would leave no car.
  const CarPos* stroke = GetRandomCar();
  if (!stroke) return;
  if (wheel1) wheel1->SetActive(false);
  if (wheel2) wheel2->SetActive(false);
  if (!rbs.empty() && rbs[0]) rbs[0]->SetKinematic(true);
  RetireShape();
  Draw(*stroke);
}

void Bot::RedrawRandom() {
  if (const CarPos* stroke = GetRandomCar()) Draw(*stroke);
}

void Bot::CatchUp() {
  Admins* ads = Admins::ads;
  Car* bot = ads ? ads->bot : nullptr;
  // Alone on the track there is nobody to wait for.
  if (!ads || !ads->my || !bot) return;
  distPlayers = ads->my->Object().Position().x - bot->Object().Position().x;
  if (distPlayers < -kWaitLead) {
    // Only a car that is driving is stopped: before "Go" its motors are the start sequence's.
    if (bot->oneEngine) {
      stop = true;
      bot->oneEngine = false;
      bot->twoEngine = false;
    }
  } else if (distPlayers > 0 && stop) {
    bot->oneEngine = true;
    bot->twoEngine = true;
    stop = false;
  }
}

void Bot::Unstick() {
  if (rbs.empty() || !rbs[0]) return;
  const float speed = glm::length(rbs[0]->Velocity());
  if (speed < kStuckSpeed) {
    time += static_cast<float>(GetRuntime().GetClock().DeltaTime());
    if (time > kStuckSeconds) {
      RedrawRandom();
      time = 0;
    }
  } else {
    time = 0;
  }
}

void Bot::FrameStep() {
  const engine::Input& input = GetRuntime().GetInput();
  if (Admins::ads && Admins::ads->_start) {
    CatchUp();
    Unstick();
  }
  if (crown) crown->SetEulerAngles({0, 0, 0});
  if (input.KeyDown(engine::Key::H) && LevelSystem::instance && LevelSystem::instance->li)
    LevelSystem::instance->li->RespawnBot();
  if (drawBotCar) DevelopmentCapture();
}

void Bot::DevelopmentCapture() {
  const engine::Input& input = GetRuntime().GetInput();
  auto strokeLine = [&]() -> std::span<const glm::vec2> {
    return lr ? lr->Points() : std::span<const glm::vec2>(pointsToLR);
  };
  if (paint) {
    // Under the canvas world x, y are window pixels, so the probe's local position is the
    // pointer in the zone's own units.
    const glm::vec2 pointer = input.PointerPosition();
    paint->SetPosition({pointer.x, pointer.y, paint->Position().z});

    if (input.PointerDown()) {
      pointsToLR.clear();
      if (lr) lr->SetPoints({});
      startPos = paint->LocalPosition();
    }
    if (input.PointerHeld()) {
      distance = glm::distance(startPos, paint->LocalPosition());
      if (distance > kDevPointSpacing) {
        startPos = paint->LocalPosition();
        startPos.y = std::clamp(startPos.y, -kDevClamp, kDevClamp);
        startPos.x = std::clamp(startPos.x, -kDevClamp, kDevClamp);
        pointsToLR.emplace_back(startPos.x, startPos.y);
        if (lr) lr->SetPoints(pointsToLR);
      }
    }
    if (input.PointerUp()) {
      const auto points = strokeLine();
      myCarInfo.pos.assign(points.begin(), points.end());
      Draw(myCarInfo);
    }
  }
  if (input.KeyDown(engine::Key::P) && SaveLoad::instance) {
    const auto points = strokeLine();
    myCarInfo.pos.assign(points.begin(), points.end());
    SaveLoad::instance->Save(myCarInfo);
  }
}

bool Bot::CallOperation(std::string_view name) {
  if (name == "ReturnToCheckPoint") ReturnToCheckPoint();
  else if (name == "RedrawRandom") RedrawRandom();
  else return Component::CallOperation(name);
  return true;
}

void Bot::RemapReferences(const engine::CopyMap& map) {
  map(drawing), map(mySpline), map(lr), map(body), map(collider), map(wheel1), map(wheel2), map(hyro1);
  map(hyro2), map(ps1), map(ps2), map(rbs), map(zoneDraw), map(paint), map(ps), map(meshGen), map(nick);
  map(crown);
}
