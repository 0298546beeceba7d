#pragma once
// A race scene for the opponent's tests, put together from the game's own pieces: the collision
// layers of every level, the game manager, the stroke store, the leader crown, the opponent's car
// rig with its Bot (AttachBot, as the level scene makes it), optionally the player's car rig, and
// either a shipped level built by the level system or only a "lab": a flat slab of track far
// beyond every level's finish, high above it, where the probes meet nothing but what a test adds.
//
// The opponent's car waits inactive until the first frame has run (as the race set-up keeps it),
// so its Bot builds the first shape on a track that exists.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "game/drawing/drawing.h"
#include "game/flow/admins.h"
#include "game/flow/level_data.h"
#include "game/flow/level_info.h"
#include "game/flow/level_system.h"
#include "game/opponent/bot.h"
#include "game/opponent/bot_rig.h"
#include "game/opponent/save_load.h"
#include "game/scene/level_builder.h"
#include "game/scene/scene_kit.h"
#include "game/vehicle/car.h"
#include "game/vehicle/car_rig.h"
#include "game/vehicle/crown.h"
#include "tests/support/test_runtime.h"

namespace bot_test {

/// Top of the lab's slab, and where it lies along the track (past every shipped finish).
inline constexpr float kLabX = 3000;
inline constexpr float kLabY = 500;

/// A static box of track in the lab, relative to the lab's origin (kLabX, kLabY).
struct Block {
  glm::vec2 centre;
  glm::vec2 size;
  std::string tag = "Track";
};

struct BotSceneOptions {
  /// A shipped level file ("level1.json"); empty builds only the lab.
  std::string level;
  /// Extra pieces of track in the lab.
  std::vector<Block> blocks;
  /// Adds the player's car (beside the opponent, in the lab or on the level's start).
  bool player = false;
  /// Development mode of the opponent, with a drawing zone on a canvas.
  bool drawBotCar = false;
  uint64_t seed = 1;
  std::filesystem::path contentRoot = INKRACE_SOURCE_CONTENT;
  /// Where the development save writes; empty keeps SaveLoad's own folder.
  std::filesystem::path saveFolder;
};

class BotScene {
 public:
  explicit BotScene(BotSceneOptions options = {}) : options_(std::move(options)) {
    rt_ = std::make_unique<testing_support::TestRuntime>([this](engine::Scene& s) { Assemble(s); }, options_.seed,
                                                         options_.contentRoot);
    Step(1);                       // the level exists, the canvas is laid out
    botRig.root->SetActive(true);  // the race set-up brings the opponent in: its Bot draws now
    Step(1);
  }

  testing_support::TestRuntime& Rt() { return *rt_; }
  engine::Scene& Scene() { return rt_->Scene(); }
  Bot& B() { return *bot.bot; }
  Admins& A() { return *admins; }
  engine::PhysicsWorld& World() { return Scene().System<engine::PhysicsWorld>(); }

  /// Runs frames of `dt` seconds, feeding the scripted input.
  void Step(int frames = 1, double dt = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) {
      script_.Feed(frame_++, rt_->Runtime().GetInput());
      rt_->Runtime().Frame(dt);
    }
  }
  void TapKey(engine::Key key) {
    script_.Tap(frame_, key);
    Step(2);
  }
  /// Window pixel of a zone-local point of the development capture.
  glm::vec2 Pixel(glm::vec2 zoneLocal) {
    const glm::vec3 w = bot.paint->Parent()->TransformPoint({zoneLocal, 0});
    return {w.x, w.y};
  }
  void Press(glm::vec2 p) { script_.PointerDown(frame_, Pixel(p)), Step(); }
  void DragTo(glm::vec2 p) { script_.PointerMove(frame_, Pixel(p)), Step(); }
  void Release(glm::vec2 p) { script_.PointerUp(frame_, Pixel(p)), Step(); }

  /// The opponent's collider nodes that are active now.
  size_t ActiveNodes() {
    size_t count = 0;
    for (auto* c : B().meshGen->Children()) count += c->ActiveSelf() ? 1 : 0;
    return count;
  }
  /// Holds every body of the opponent where it is (catch-up tests move it by hand).
  void Freeze(const CarRig& r) {
    for (auto* rb : r.rbs) rb->SetKinematic(true);
  }
  /// Puts the opponent's body at (x, y) of the lab, its wheels over the lab's slab at height h.
  void PlaceInLab(float x, float wheelHeight) {
    B().body->SetPosition({kLabX + x, kLabY + 3, 0});
    B().wheel1->SetPosition({kLabX + x - 1, kLabY + wheelHeight, 2});
    B().wheel2->SetPosition({kLabX + x + 1, kLabY + wheelHeight, 2});
  }

  CarRig botRig, myRig;
  BotRig bot;
  Admins* admins = nullptr;
  LevelSystem* levels = nullptr;
  Drawing* drawing = nullptr;
  LevelData data;

 private:
  void Assemble(engine::Scene& s) {
    s.BeginAssembly();
    const scene_kit::Layers layers = scene_kit::SetUpLayers(s);

    auto& manager = s.CreateObject("Manager");
    admins = &manager.AddComponent<Admins>();
    auto& store = manager.AddComponent<SaveLoad>();
    if (!options_.saveFolder.empty()) store.strokesFolder = options_.saveFolder.string();
    auto& crown = manager.AddComponent<Crown>();
    crown.crown = &s.CreateObject("Crown Look");

    glm::vec3 start{kLabX, kLabY + 3.5f, 0};
    if (!options_.level.empty()) {
      auto loaded = LevelData::Load(s.GetRuntime().GetContent(), options_.level);
      if (loaded) data = *loaded;
      start = glm::vec3(data.start, 0) + glm::vec3(0, 3.5f, 0);
    }

    // Lab slab and blocks.
    auto block = [&](const Block& b) {
      auto& o = s.CreateObject("Lab Block");
      o.SetTag(b.tag);
      o.SetPosition({kLabX + b.centre.x, kLabY + b.centre.y, 0});
      o.AddComponent<engine::BoxCollider>(b.size, engine::ColliderDef{.layer = layers.track});
    };
    block({{0, -5}, {400, 10}});
    for (const Block& b : options_.blocks) block(b);

    // The drawing zone for the development capture.
    engine::SceneObject* zone = nullptr;
    if (options_.drawBotCar) {
      auto& canvas = s.CreateObject("Canvas");
      canvas.AddComponent<engine::Canvas>();
      zone = &s.CreateObject("ZoneDraw", &canvas);
      zone->SetLocalPosition({0, -400, 0});
      zone->SetLocalScale(7.5f);
    }
    drawing = &s.CreateObject("Drawing").AddComponent<Drawing>();

    if (options_.player) {
      myRig = BuildCarRig(s, {.myCar = true, .position = start});
      admins->my = myRig.car;
    }
    botRig = BuildCarRig(s, {.myCar = false, .position = start});
    admins->bot = botRig.car;
    bot = AttachBot(s, botRig, {.drawing = drawing, .drawBotCar = options_.drawBotCar, .zone = zone});
    botRig.root->SetActive(false);

    if (!options_.level.empty()) {
      levels = &s.CreateObject("Level System").AddComponent<LevelSystem>();
      levels->levels = {options_.level};
      levels->learnLevel = options_.level;
      levels->buildLevel = [](engine::Scene& scene, const LevelData& d) { return &BuildLevel(scene, d); };
      levels->bot = botRig.root;
      levels->my = myRig.root;
    }
    s.EndAssembly();
  }

  BotSceneOptions options_;
  std::unique_ptr<testing_support::TestRuntime> rt_;
  engine::ScriptedInput script_;
  uint64_t frame_ = 0;
};

}  // namespace bot_test
