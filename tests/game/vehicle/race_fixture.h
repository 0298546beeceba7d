#pragma once
// A headless race: the level system building a shipped level (its skeleton, the track as closed
// chain solids tagged "Track", the track objects as tagged boxes), the game manager, the finish
// area, and rig cars. For the vehicle tests and the race benchmark.
#include <memory>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/chain_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/slider.h"
#include "engine/store/memory_store.h"
#include "game/core/saved_keys.h"
#include "game/flow/admins.h"
#include "game/flow/level_data.h"
#include "game/flow/level_info.h"
#include "game/flow/level_skeleton.h"
#include "game/flow/level_system.h"
#include "game/vehicle/car.h"
#include "game/vehicle/car_rig.h"
#include "game/vehicle/finish.h"
#include "support/test_runtime.h"

namespace vehicle_test {

/// The track of a level data record: each piece a closed solid under its top nodes.
inline void BuildTrack(engine::Scene& s, engine::SceneObject& parent, const LevelData& data) {
  for (const LevelPiece& piece : data.pieces) {
    std::vector<glm::vec2> loop = piece.nodes;
    float low = 1e9f;
    for (glm::vec2 p : piece.nodes) low = std::min(low, p.y);
    loop.push_back({piece.nodes.back().x, low - piece.thickness});
    loop.push_back({piece.nodes.front().x, low - piece.thickness});
    auto& o = s.CreateObject("Piece", &parent);
    o.SetTag(piece.tag);
    o.AddComponent<engine::ChainCollider>(loop, true, engine::ColliderDef{.friction = 1});
  }
  for (const LevelObject& obj : data.objects) {
    auto& o = s.CreateObject(obj.kind, &parent);
    o.SetTag(obj.kind);
    o.SetPosition({obj.position.x, obj.position.y, 0});
    o.SetEulerAngles({0, 0, obj.angle});
    const glm::vec2 size = obj.size.x > 0 ? obj.size : glm::vec2(1);
    const bool solid = obj.kind == "lose" || obj.kind == "chest";
    o.AddComponent<engine::BoxCollider>(size, engine::ColliderDef{.isTrigger = !solid});
  }
}

struct RaceOptions {
  std::string level = "level1.json";
  bool bot = false;
  bool motors = true;
  int fakeLevel = 1;
  /// The player's rig (its position is set to the level's start).
  CarRigDef rig{};
  float gravity = kRaceGravity;
};

/// One race scene: store keys chosen so the level system builds `level`.
class Race {
 public:
  explicit Race(RaceOptions o = {}) : options_(std::move(o)) {
    rt_ = std::make_unique<testing_support::TestRuntime>([this](engine::Scene& s) { Assemble(s); });
  }
  testing_support::TestRuntime& Rt() { return *rt_; }
  CarRig my, bot;
  LevelSystem* levels = nullptr;
  Admins* admins = nullptr;
  Finish* finish = nullptr;
  LevelData data;

  static float Progress(const CarRig& r) { return r.slider->Value(); }
  /// Runs 60 Hz frames until the player's progress passes the finish or `limit` seconds pass;
  /// the game seconds it took, or -1.
  double DriveToFinish(double limit) {
    const double t0 = rt_->Clock().Time();
    while (rt_->Clock().Time() - t0 < limit) {
      rt_->Run(1);
      if (!my.car->Working()) return rt_->Clock().Time() - t0;
    }
    return -1;
  }

 private:
  void Assemble(engine::Scene& s) {
    // Read before the first frame (the opponent's early-level speed).
    // A returning player (a first run would reset "fakelevel").
    s.GetRuntime().GetStore().SetText(keys::kName, "Tester");
    s.GetRuntime().GetStore().SetInt(keys::kFakeLevel, options_.fakeLevel);
    s.BeginAssembly();
    auto& manager = s.CreateObject("Admins");
    admins = &manager.AddComponent<Admins>();
    auto& levelObject = s.CreateObject("LevelSystem");
    levels = &levelObject.AddComponent<LevelSystem>();
    levels->levels = {options_.level};
    levels->learnLevel = options_.level;
    auto loaded = LevelData::Load(s.GetRuntime().GetContent(), options_.level);
    if (loaded) data = *loaded;
    levels->buildLevel = [](engine::Scene& scene, const LevelData& d) {
      engine::SceneObject& root = BuildLevelSkeleton(scene, d);
      BuildTrack(scene, root, d);
      return &root;
    };
    auto& finishArea = s.CreateObject("FinishArea");
    finish = &finishArea.AddComponent<Finish>();
    const glm::vec3 start{data.start.x, data.start.y + 2.2f, 0};
    CarRigDef rigDef = options_.rig;
    rigDef.myCar = true;
    rigDef.position = start;
    my = BuildCarRig(s, rigDef);
    admins->my = my.car;
    levels->my = my.root;
    if (options_.bot) {
      bot = BuildCarRig(s, {.myCar = false, .position = start});
      admins->bot = bot.car;
      levels->bot = bot.root;
    }
    s.System<engine::PhysicsWorld>().SetGravity({0, -options_.gravity, 0});
    for (Car* c : {my.car, bot.car})
      if (c) c->oneEngine = c->twoEngine = options_.motors;
    s.EndAssembly();
  }

  RaceOptions options_;
  std::unique_ptr<testing_support::TestRuntime> rt_;
};

}  // namespace vehicle_test
