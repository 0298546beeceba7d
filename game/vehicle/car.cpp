#include "game/vehicle/car.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <glm/geometric.hpp>

#include "engine/core/runtime.h"
#include "engine/fx/animation.h"
#include "engine/fx/particle_effect.h"
#include "engine/physics/rigid_body.h"
#include "engine/store/store.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/core/level_progress.h"
#include "game/core/taptic_h8.h"
#include "game/vehicle/finish.h"
#include "game/vehicle/number_format.h"

namespace {

constexpr glm::vec3 kUp{0, 1, 0};
// Enough for every pad, coin and track piece a car can touch at once; reserved so a frame never grows it.
constexpr size_t kTouchCapacity = 64;
constexpr size_t kBoostCapacity = 16;
constexpr size_t kPopupCapacity = 16;  // coin popups alive at once (each lives 0.8 s)

}  // namespace

Car::Car() {
  boost.reserve(kBoostCapacity);
  touches_.reserve(kTouchCapacity);
  popups_.reserve(kPopupCapacity);
}

// Editor fields are copied; race state (contacts, running pads, counters) starts afresh.
Car::Car(const Car& o)
    : Behaviour(o),
      oneEngine(o.oneEngine),
      twoEngine(o.twoEngine),
      winnerText(o.winnerText),
      myCar(o.myCar),
      slider(o.slider),
      carSpeed(o.carSpeed),
      airTimeText(o.airTimeText),
      ps1(o.ps1),
      nitro(o.nitro),
      ps2(o.ps2),
      plusOne(o.plusOne),
      carFakeMass(o.carFakeMass),
      targetVelocity(o.targetVelocity),
      force(o.force),
      mass(o.mass),
      connectedmass(o.connectedmass),
      tVelocity(o.tVelocity),
      body(o.body),
      wheel1(o.wheel1),
      wheel2(o.wheel2),
      hyro1(o.hyro1),
      hyro2(o.hyro2),
      pWater(o.pWater),
      water(o.water),
      race(o.race),
      finishPoint(o.finishPoint),
      respawn(o.respawn) {
  boost.reserve(kBoostCapacity);
  touches_.reserve(kTouchCapacity);
  popups_.reserve(kPopupCapacity);
}

void Car::RemapReferences(const engine::CopyMap& map) {
  map(winnerText), map(slider), map(carSpeed), map(airTimeText), map(ps1), map(nitro), map(ps2);
  map(body), map(wheel1), map(wheel2), map(hyro1), map(hyro2), map(pWater);
  // plusOne is a template: a copy of the car still makes copies of the same popup.
  map(plusOne);
}

bool Car::OnGround() const {
  return std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) { return !t.trigger; });
}

bool Car::Running(const engine::SceneObject* pad) const {
  return std::find(boost.begin(), boost.end(), pad) != boost.end();
}

// --- before the first frame ---------------------------------------------------------------------

void Car::Start() {
  motors_.Start(MotorDrive::JointsOf(*this));
  car = body ? &body->Object() : &Object();
  TakeStartPosition();
  const int fakeLevel = LevelProgress(GetRuntime().GetStore()).ShownLevel();
  tVelocity = (myCar || fakeLevel > 2) ? targetVelocity : kEarlyBotVelocity;
}

void Car::TakeStartPosition() {
  if (!finishPoint || !car) return;
  startPos = car->Position().x - finishPoint->Position().x;
  haveStart_ = true;
}

void Car::Report(RaceEventKind kind, glm::vec3 position, std::string_view text) {
  GetScene().System<RaceEvents>().Push({.kind = kind, .myCar = myCar, .position = position, .text = text});
}

void Car::Respawn() {
  Report(RaceEventKind::Respawn, Object().Position());
  if (respawn) respawn();
}

// --- every frame ---------------------------------------------------------------------------------

void Car::FrameStep() {
  const float dt = static_cast<float>(GetRuntime().GetClock().DeltaTime());
  if (!haveStart_) TakeStartPosition();  // a level built after this car started

  // 1-2. Air time and its label.
  if (air && oneEngine) {
    airTime += dt;
    airT += dt;
    if (airTime > kAirTick) {
      Report(RaceEventKind::AirTick, Object().Position());
      ++airTicks_;
      airTime = 0;
    }
  }
  if (airT > kAirLabelThreshold && airTimeText) {
    char num[32];
    const std::string_view n = FormatNumber(airT, "0.#", num);
    const size_t len = std::min(n.size(), sizeof airText_ - 10);
    std::memcpy(airText_, n.data(), len);
    std::memcpy(airText_ + len, " Air Time", 9);
    airTimeText->SetText(std::string_view(airText_, len + 9));
  }

  // 3. Speedometer.
  if (body) {
    vSpeedB = glm::length(body->Velocity());
    angular = glm::length(body->AngularVelocity());
  }

  // 4. Progress against the finish, clamped to 0..1; the slider only shows it.
  if (car && finishPoint && startPos != 0) {
    const float x = car->Position().x;
    const float f = finishPoint->Position().x;
    progress_ = std::clamp((startPos - (x - f)) / startPos, 0.0f, 1.0f);
    if (slider) slider->SetValue(progress_);
  }

  // 5. Speed label.
  if (carSpeed) {
    char num[32];
    // "0" rather than "#": a car at rest reads "0MPH", not a bare "MPH".
    const std::string_view n = FormatNumber(vSpeedB, "0", num);
    const size_t len = std::min(n.size(), sizeof speedText_ - 4);
    std::memcpy(speedText_, n.data(), len);
    std::memcpy(speedText_ + len, "MPH", 3);
    carSpeed->SetText(std::string_view(speedText_, len + 3));
  }

  // 6. Race end and rollback.
  if (work) {
    if (progress_ > kFinishProgress) {
      if (myCar) {
        if (winnerText) winnerText->SetActive(true);
        // The game manager ends the race (Win) when it reads this, later in the same frame.
        Report(RaceEventKind::Finished, Object().Position());
        GetRuntime().GetClock().SetTimeScale(1);
        // The race is over for every component from here on, not only from the manager's turn.
        if (race) {
          race->_start = false;
          race->canDraw = false;
        }
        work = false;
      } else {
        if (race) {
          race->stopDrawBot = true;
          race->lose = true;
        }
        if (!finishReported_) Report(RaceEventKind::Finished, Object().Position());
        finishReported_ = true;
      }
    }
    if (Object().Position().x < kRollbackX) Respawn();
  }

  // 7-8. Gyros turn against the wheels, then the wheels.
  motors_.Step(MotorDrive::JointsOf(*this), MotorDrive::InputsOf(*this));

  // 9. Parked: the car may fall but not roll.
  if (!oneEngine && body) {
    const glm::vec3 v = body->Velocity();
    body->SetVelocity({0, v.y, 0});
  }

  // 10. Development key.
  if (body && GetRuntime().GetInput().DevKeyDown(engine::Key::K)) body->AddImpulse(kUp * kJumpImpulse);

  // 11-12. Water, which sets the target velocity of the next frame's motors.
  WaterStep();
  water = false;
}

void Car::WaterStep() {
  if (!water) {
    targetVelocity = tVelocity;
    return;
  }
  const glm::vec3 v = body ? body->Velocity() : glm::vec3(0);
  // The smaller the shape, the more it floats and the slower it paddles.
  if (carFakeMass < 125) {
    targetVelocity = -200;
    if (body) body->AddForce(kUp * 8000.0f - 100.0f * v);
  } else if (carFakeMass < 130) {
    targetVelocity = -1000;
    if (body) body->AddForce(kUp * 7000.0f - 100.0f * v);
  } else if (carFakeMass < 145) {
    targetVelocity = -1700;
    if (body) body->AddForce(kUp * 3000.0f - 100.0f * v);
  } else if (carFakeMass < 160) {
    targetVelocity = -2000;
    if (body) body->AddForce(kUp * 2000.0f);
  } else {
    targetVelocity = -2500;
  }
  const float speed = glm::length(v);
  if (speed > kWaterDragSpeed && body) body->AddForce(-v * speed);
}

void Car::OnDisable() {
  // The physics forgets an inactive side without exits; so does the car.
  touches_.clear();
}

// --- contacts ----------------------------------------------------------------------------------

void Car::PartContact(int part, bool trigger, int phase, const engine::ContactInfo& info) {
  if (!info.other || part < 0 || part > 31) return;
  const uint32_t bit = 1u << part;
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [&](const Touch& t) { return t.other == info.other && t.trigger == trigger; });
  const uint64_t step = GetRuntime().GetClock().PhysicsStepCount();
  engine::SceneObject& other = *info.other;
  switch (phase) {
    case 0: {  // enter
      if (it != touches_.end()) {
        it->parts |= bit;
        return;
      }
      if (touches_.size() < touches_.capacity()) touches_.push_back({info.other, trigger, bit, ~uint64_t{0}});
      if (trigger) TriggerEnter(other);
      else CollisionEnter(other);
      return;
    }
    case 1: {  // stay: once per physics step for the whole car
      if (it == touches_.end()) {
        if (touches_.size() >= touches_.capacity()) return;
        touches_.push_back({info.other, trigger, bit, ~uint64_t{0}});
        it = touches_.end() - 1;
      }
      it->parts |= bit;
      if (it->stayStep == step) return;
      it->stayStep = step;
      if (trigger) TriggerStay(other);
      else CollisionStay(other);
      return;
    }
    default: {  // exit once the last part has left
      if (it == touches_.end()) return;
      it->parts &= ~bit;
      if (it->parts != 0) return;
      touches_.erase(it);
      if (!trigger) CollisionExit(other);  // leaving a trigger volume means nothing to a car
      return;
    }
  }
}

void Car::PartGone(int part) {
  if (part < 0 || part > 31) return;
  const uint32_t bit = 1u << part;
  for (Touch& t : touches_) t.parts &= ~bit;
  std::erase_if(touches_, [](const Touch& t) { return t.parts == 0; });
}

void Car::TriggerEnter(engine::SceneObject& other) {
  // Each check reads the volume's tag as it is now (a key turns into "Finish" below).
  if (other.CompareTag("glass")) {
    if (engine::SceneObject* parent = other.Parent())
      if (engine::SceneObject* broken = parent->Child(1)) broken->SetActive(true);
    other.SetActive(false);
    Report(RaceEventKind::Glass, other.Position());
    if (myCar) TapticH8::Notification(NotificationFeedbackH8::Success);
  }
  if (other.CompareTag("Boost")) {
    Report(RaceEventKind::Booster, other.Position());
    ++boosters_;
    dir = other.Right();
    StartSequence(Nitro(&other));
  }
  if (other.CompareTag("Jump")) StartSequence(Jump(&other));
  if (other.CompareTag("Water") && pWater) pWater->Play();
  if (!myCar) return;
  if (other.CompareTag("vfx")) {
    other.SetActive(false);
    if (Finish::instance) Finish::instance->Play();
  }
  if (other.CompareTag("coins")) {
    Report(RaceEventKind::Coin, other.Position());
    other.SetActive(false);
    if (plusOne) {
      engine::SceneObject* popup = nullptr;
      for (engine::SceneObject* p : popups_)
        if (!p->ActiveSelf()) {
          popup = p;
          break;
        }
      if (popup) {
        popup->SetPose(other.Position(), glm::quat(1, 0, 0, 0));
      } else {
        popup = &GetScene().Instantiate(*plusOne, other.Position(), glm::quat(1, 0, 0, 0));
        popups_.push_back(popup);
      }
      popup->SetActive(true);
    }
    TapticH8::Impact(ImpactFeedbackH8::Light);
  }
  if (other.CompareTag("key")) {
    if (auto* anim = other.GetComponent<engine::Animation>()) anim->Play();
    other.SetTag("Finish");
    Report(RaceEventKind::Key, other.Position());
    TapticH8::Impact(ImpactFeedbackH8::Light);
  }
}

void Car::TriggerStay(engine::SceneObject& other) {
  if (!other.CompareTag("Water")) return;
  water = true;
  if (myCar) Report(RaceEventKind::Water, Object().Position());
}

void Car::CollisionEnter(engine::SceneObject& other) {
  if (other.CompareTag("lose")) Respawn();
  if (other.CompareTag("chest")) {
    if (Finish::instance) Finish::instance->ChestOpen();
    oneEngine = false;
    twoEngine = false;
  }
  if (other.CompareTag("Track") && myCar) {
    air = false;
    airTime = 0;
    airT = 0;
    if (airTimeText) airTimeText->SetText("");
  }
}

void Car::CollisionStay(engine::SceneObject& other) {
  if (myCar && other.CompareTag("Track")) air = false;
}

void Car::CollisionExit(engine::SceneObject& other) {
  if (myCar && other.CompareTag("Track")) air = true;
}

// --- sequences -------------------------------------------------------------------------------

engine::Sequence Car::Nitro(engine::SceneObject* pad) {
  if (Running(pad)) co_return;
  if (myCar) {
    Report(RaceEventKind::Rating, Object().Position(), "CRAZY!");
    if (nitro) nitro->Play();
  }
  if (ps1) ps1->Play();
  if (ps2) ps2->Play();
  if (boost.size() < boost.capacity()) boost.push_back(pad);
  int pushes = 0;
  if (myCar) TapticH8::Impact(ImpactFeedbackH8::Light);
  co_await engine::Wait(kBoostInterval);
  for (;;) {
    // Along whatever pad was entered last: two pads at once both push its way.
    if (body) body->AddForce(dir * kBoostForce);
    ++pushes_;
    if (++pushes >= kBoostPushes) {
      if (myCar && nitro) nitro->Stop();
      RemoveBoost(pad);
      co_return;
    }
    if (myCar) TapticH8::Impact(ImpactFeedbackH8::Light);
    co_await engine::Wait(kBoostInterval);
  }
}

engine::Sequence Car::Jump(engine::SceneObject* pad) {
  if (Running(pad)) co_return;
  if (body) body->AddImpulse(kUp * kJumpImpulse);
  ++jumps_;
  if (boost.size() < boost.capacity()) boost.push_back(pad);
  co_await engine::Wait(kJumpBlock);
  RemoveBoost(pad);
}

void Car::RemoveBoost(const engine::SceneObject* pad) {
  auto it = std::find(boost.begin(), boost.end(), pad);
  if (it != boost.end()) boost.erase(it);
}
