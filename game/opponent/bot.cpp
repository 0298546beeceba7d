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
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/poly_line.h"
#include "game/drawing/drawing.h"
#include "game/drawing/shape_builder.h"
#include "game/opponent/save_load.h"
#include "game/vehicle/car.h"
#include "game/vehicle/crown.h"

void Bot::Start() {
  work_.reserve(ShapeBuilder::kReservedPoints);
  pointsToLR.reserve(ShapeBuilder::kReservedPoints);
  colliderQueue.Reserve(ShapeBuilder::kReservedPoints);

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

void Bot::RetireShape() { ShapeBuilder(GetScene(), *this).RetireShape(); }

bool Bot::Draw(const CarPos& carPos) {
  const size_t n = carPos.pos.size();
  if (n == 0) return false;  // nothing to put the wheels on: the old shape stays

  const ShapeBuilder shape(GetScene(), *this);
  const ShapeBuilder::Extent extent = shape.Scale(carPos.pos, kLaneZ, work_);
  shape.RetireShape();
  shape.Seat(extent.low, work_);
  PullBackFromWall();
  shape.LiftBuriedEnds(work_);
  shape.PlaceBody(work_);

  // The crown and the name ride at the stroke's top as stored, not where it was seated.
  const float crownHeight = shape.PlaceCrown(crown, kCrownOffsetX, extent.high);
  if (nick) nick->SetLocalPosition({0, crownHeight, 0});

  shape.PlaceMainNodes(work_, nullptr);
  intermediates_ = shape.FillGaps(carPos.pos, work_);
  if (Car* car = OwnCar()) car->carFakeMass = ShapeBuilder::FakeMass(n, intermediates_);

  shape.FitJoints(work_);
  ++draws_;
  return true;
}

void Bot::PullBackFromWall() {
  // The opponent never gets the player's lift out of the track, so a front end that reaches
  // through a wall is pulled back behind it instead.
  auto& physics = GetScene().System<engine::PhysicsWorld>();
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

Car* Bot::OwnCar() const {
  if (botCar) return botCar;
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
  Car* bot = botCar;
  // Alone on the track there is nobody to wait for.
  if (!race || !myCar || !bot) return;
  distPlayers = myCar->Object().Position().x - bot->Object().Position().x;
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
  // Standing still on purpose is not being stuck: waiting for the player with the motors held
  // off, or parked past the finish.
  const bool finished = (race && race->stopDrawBot) || (botCar && botCar->Progress() > Car::kFinishProgress);
  if (stop || finished) {
    time = 0;
    return;
  }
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
  if (race && race->_start) {
    CatchUp();
    Unstick();
  }
  if (crown) crown->SetEulerAngles({0, 0, 0});
  if (input.DevKeyDown(engine::Key::H))
    if (Car* own = OwnCar(); own && own->respawn) own->respawn();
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
  if (input.DevKeyDown(engine::Key::P) && SaveLoad::instance) {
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
  RemapShapeReferences(map);
  map(drawing), map(lr), map(zoneDraw), map(paint), map(nick), map(crown);
}
