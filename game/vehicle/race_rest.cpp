#include "game/vehicle/race_rest.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/fx/particle_effect.h"
#include "engine/physics/rigid_body.h"
#include "game/vehicle/car.h"
#include "game/vehicle/crown.h"

void RaceRest::Begin(const std::vector<Car*>& cars) {
  if (began_) return;
  began_ = true;
  for (Car* c : cars)
    if (c) cars_.push_back({c});
}

void RaceRest::Step(double dt) {
  for (Entry& e : cars_) {
    if (e.held) continue;
    Car& car = *e.car;
    // A car not yet in the race (the level not started) is left to fall into place first.
    if (!car.Object().ActiveInScene() || car.oneEngine || car.twoEngine) {
      e.parkedFor = 0;
      e.stillFor = 0;
      continue;
    }
    e.parkedFor += dt;
    const bool crawling = !car.body || (glm::length(car.body->Velocity()) < kCrawl &&
                                        glm::length(car.body->AngularVelocity()) < kCrawl);
    e.stillFor = crawling ? e.stillFor + dt : 0;
    const bool settled = car.OnGround() ? crawling || e.parkedFor >= kSettleTime : e.stillFor >= kStillTime;
    if (settled) {
      Hold(car);
      e.held = true;
    }
  }
  // With every car held the leader's crown stops spinning where it is: it is the one thing left
  // moving over the parked cars.
  const bool allHeld = !cars_.empty() && std::all_of(cars_.begin(), cars_.end(), [](const Entry& e) { return e.held; });
  if (allHeld && Crown::instance && Crown::instance->Enabled()) Crown::instance->SetEnabled(false);
}

bool RaceRest::Held(const Car* car) const {
  for (const Entry& e : cars_)
    if (e.car == car) return e.held;
  return false;
}

void RaceRest::Hold(Car& car) {
  std::vector<engine::RigidBody*> bodies;
  car.Object().GetComponentsInChildren(bodies);
  for (engine::RigidBody* b : bodies) {
    b->SetVelocity(glm::vec3(0));
    b->SetAngularVelocity(glm::vec3(0));
    b->SetKinematic(true);
  }
  std::vector<engine::ParticleEffect*> effects;
  car.Object().GetComponentsInChildren(effects);
  for (engine::ParticleEffect* fx : effects)
    if (fx->looping) fx->Stop();
}
