#pragma once
// A still world for the vehicle controller: no gravity, no track, a level whose finish is at
// x = 100 with its one checkpoint at the origin, the game manager, the finish area and rig cars
// floating at x = 0. Contacts are handed to the cars' handlers directly.
#include <memory>

#include <gtest/gtest.h>

#include "engine/fx/animation.h"
#include "engine/fx/particle_effect.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/core/saved_keys.h"
#include "game/flow/admins.h"
#include "game/flow/level_info.h"
#include "game/flow/level_system.h"
#include "game/vehicle/car.h"
#include "game/vehicle/car_rig.h"
#include "game/vehicle/finish.h"
#include "support/test_runtime.h"

namespace vehicle_test {

struct StillWorldOptions {
  bool bot = true;
  int fakeLevel = 1;
  float botVelocity = -2500;
  bool motors = true;
};

class StillWorld {
 public:
  explicit StillWorld(StillWorldOptions o = {}) : options_(o) {
    rt_ = std::make_unique<testing_support::TestRuntime>([this](engine::Scene& s) { Assemble(s); });
    rt_->Run(1);  // starts: the level is built, the cars take their start positions
  }
  testing_support::TestRuntime& Rt() { return *rt_; }
  CarRig my, bot;
  Admins* admins = nullptr;
  Finish* finish = nullptr;
  LevelInfo* li = nullptr;

  /// Total linear momentum of a car's bodies (mass x velocity), z = 0.
  static glm::vec3 Momentum(const CarRig& r) {
    glm::vec3 p(0);
    for (auto* b : r.rbs) p += b->Mass() * b->Velocity();
    return p;
  }
  static void SetVelocity(const CarRig& r, glm::vec3 v) {
    for (auto* b : r.rbs) {
      b->SetVelocity(v);
      b->SetAngularVelocity(glm::vec3(0));
    }
  }
  /// Moves a car (all its bodies with it) to a track position, stopped.
  static void Place(const CarRig& r, float x, float y = 5) {
    r.root->SetPosition({x, y, r.root->Position().z});
    SetVelocity(r, glm::vec3(0));
  }
  /// A tagged scene object standing for a track object.
  engine::SceneObject& Thing(const char* tag, float angleDegrees = 0) {
    auto& o = rt_->Scene().CreateObject(tag);
    o.SetTag(tag);
    o.SetEulerAngles({0, 0, angleDegrees});
    return o;
  }
  static engine::ContactInfo With(engine::SceneObject& o) { return {.other = &o}; }

 private:
  void Assemble(engine::Scene& s) {
    // A returning player (a first run would reset "fakelevel").
    s.GetRuntime().GetStore().SetText(keys::kName, "Tester");
    s.GetRuntime().GetStore().SetInt(keys::kFakeLevel, options_.fakeLevel);
    s.BeginAssembly();
    admins = &s.CreateObject("Admins").AddComponent<Admins>();
    auto* levels = &s.CreateObject("LevelSystem").AddComponent<LevelSystem>();
    levels->learnLevel = "tutorial.json";
    levels->buildLevel = [this](engine::Scene& scene, const LevelData&) {
      auto& root = scene.CreateObject("Level");
      li = &root.AddComponent<LevelInfo>();
      li->finish = &scene.CreateObject("Finish", &root);
      li->finish->SetPosition({100, 0, 0});
      li->checkPoint = &scene.CreateObject("CheckPoints", &root);
      auto& check = scene.CreateObject("CheckPoint", li->checkPoint);
      scene.CreateObject("Marker", &check);
      return &root;
    };
    finish = &s.CreateObject("FinishArea").AddComponent<Finish>();
    my = BuildCarRig(s, {.myCar = true, .position = {0, 5, 0}});
    admins->my = my.car;
    levels->my = my.root;
    if (options_.bot) {
      bot = BuildCarRig(s, {.myCar = false, .position = {0, 5, 0}, .targetVelocity = options_.botVelocity});
      admins->bot = bot.car;
      levels->bot = bot.root;
    }
    s.System<engine::PhysicsWorld>().SetGravity({0, 0, 0});
    for (Car* c : {my.car, bot.car})
      if (c) {
        // Engines on (no parking), no motor torque: nothing but the tested forces moves a car.
        c->oneEngine = c->twoEngine = options_.motors;
        c->force = 0;
      }
    s.EndAssembly();
  }

  StillWorldOptions options_;
  std::unique_ptr<testing_support::TestRuntime> rt_;
};

}  // namespace vehicle_test
