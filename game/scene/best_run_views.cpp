#include "game/scene/best_run_views.h"

#include "engine/core/runtime.h"
#include "engine/geometry/spline.h"
#include "engine/store/store.h"
#include "game/core/level_progress.h"
#include "game/flow/admins.h"
#include "game/flow/level_system.h"
#include "game/ghost/best_run.h"
#include "game/ghost/ghost_car.h"
#include "game/ghost/ghost_recorder.h"
#include "game/scene/scene_kit.h"
#include "game/vehicle/car_rig.h"
#include "game/vehicle/race_clock.h"

namespace {

using engine::Label;
using engine::SceneObject;
using glm::vec2;
using glm::vec3;
using glm::vec4;
using namespace scene_kit;

// The ghost's tint: a glowing cyan, clearly not the player's ink-blue car nor the rival's red one,
// and bright enough to read over the sky and over the rival's see-through body behind it.
constexpr vec3 kGhostColor{0.35f, 0.85f, 1.0f};
constexpr float kGhostTransparency = 0.6f;

// The race clock: a small white pill under the progress card, right of centre.
Label& BuildClock(engine::Scene& scene, SceneObject& race) {
  SceneObject& pill = Node(scene, "Race Clock", race, {.size = {230, 96}, .anchored = true, .anchor = {0.5f, 1},
                                                       .anchoredPosition = {360, -330}});
  Card(pill, kCardWhite, 48);
  // A small stopwatch: a ring, a crown on top and one hand.
  SceneObject& watch = Node(scene, "Watch", pill, {.size = {52, 52}}, {-72, -3});
  Icon(watch, "builtin/ring", kInk);
  Node(scene, "Crown", watch, {.size = {16, 10}}, {0, 31}).AddComponent<engine::Panel>(
      engine::PanelDef{.color = kInk, .cornerRadius = 3, .raycastTarget = false});
  SceneObject& hand = Node(scene, "Hand", watch, {.size = {6, 20}}, {3, 6});
  hand.SetLocalEulerAngles({0, 0, -35});
  hand.AddComponent<engine::Panel>(engine::PanelDef{.color = kOrange, .cornerRadius = 3, .raycastTarget = false});
  return Text(Node(scene, "Time", pill, {.size = {150, 76}}, {25, 0}), "0.0", 60, kInk);
}

SceneObject& BuildGhost(engine::Scene& scene, float wheelRadius, float tubeRadius, GhostCar*& car) {
  SceneObject& root = scene.CreateObject("Ghost");
  car = &root.AddComponent<GhostCar>();
  auto body = SeeThrough(kGhostColor, kGhostTransparency);
  body->emission = glm::vec4(kGhostColor * 0.5f, 0);
  auto hub = SeeThrough(vec3(1), kGhostTransparency);
  car->material = body;
  car->tubeRadius = tubeRadius;
  car->body = &scene.CreateObject("Ghost Body", &root);
  SceneObject* wheels[2] = {};
  for (int i = 0; i < 2; ++i) {
    SceneObject& w = scene.CreateObject(i == 0 ? "Ghost Wheel1" : "Ghost Wheel2", &root);
    // The cylinder's axis is y: turned 90 degrees about x it faces the camera; the bar shows the turn.
    MeshObject(scene, "Tyre", &w, Primitive(engine::PrimitiveShape::Cylinder), body, vec3(0),
               {2 * wheelRadius, 0.2f, 2 * wheelRadius})
        .SetLocalEulerAngles({90, 0, 0});
    MeshObject(scene, "Spoke", &w, Primitive(engine::PrimitiveShape::Cube), hub, {0, 0, -0.12f},
               {1.6f * wheelRadius, 0.25f * wheelRadius, 0.04f});
    wheels[i] = &w;
  }
  car->wheel1 = wheels[0];
  car->wheel2 = wheels[1];
  return root;
}

}  // namespace

BestRunParts AttachBestRun(engine::Scene& scene, const CarRig& myRig, const BestRunPanels& panels) {
  BestRunParts parts;
  SceneObject& systems = scene.CreateObject("Best Run");

  parts.clock = &systems.AddComponent<RaceClock>();
  parts.clock->car = myRig.car;
  if (panels.race) parts.clock->label = &BuildClock(scene, *panels.race);

  parts.recorder = &systems.AddComponent<GhostRecorder>();
  parts.recorder->clock = parts.clock;
  parts.recorder->body = myRig.root;
  parts.recorder->wheel1 = myRig.wheel1;
  parts.recorder->wheel2 = myRig.wheel2;
  parts.recorder->spline = myRig.meshGen ? myRig.meshGen->GetComponent<engine::Spline>() : nullptr;

  BuildGhost(scene, CarRigDef{}.wheelRadius, CarRigDef{}.nodeRadius, parts.ghost);
  parts.ghost->clock = parts.clock;
  parts.ghost->playerCar = myRig.root;
  parts.ghost->resultShown = [] { return Admins::ads && Admins::ads->Rest().Began(); };

  BestRun& best = systems.AddComponent<BestRun>();
  parts.best = &best;
  best.clock = parts.clock;
  best.recorder = parts.recorder;
  best.ghost = parts.ghost;
  engine::Scene* s = &scene;
  best.levelOf = [s]() -> std::string {
    const LevelSystem* ls = LevelSystem::instance;
    // The tutorial's layout is not a level of the list: it keeps no best.
    if (!ls || !LevelProgress(s->GetRuntime().GetStore()).TutorialWon()) return {};
    if (ls->levelId < 0 || ls->levelId >= static_cast<int>(ls->levelsArr.size())) return {};
    return ls->levelsArr[static_cast<size_t>(ls->levelId)];
  };
  best.outcome = []() -> std::optional<bool> {
    const Admins* a = Admins::ads;
    if (!a || a->lose) return false;
    if (a->win) return true;
    return std::nullopt;
  };

  if (panels.levelCard) {
    SceneObject& pill = Node(scene, "Best Time", *panels.levelCard, {.size = {250, 70}}, {330, 82});
    pill.AddComponent<engine::Panel>(engine::PanelDef{.color = {1.0f, 0.95f, 0.8f, 1}, .cornerRadius = 35});
    best.menuBest = &Text(Node(scene, "Text", pill, {.size = {230, 60}}), "", 40, {0.85f, 0.5f, 0.05f, 1});
    best.menuBestPill = &pill;
  }
  if (panels.winCard) {
    // Under the window's line, which moves up to make room.
    if (SceneObject* line = panels.winCard->FindChild("Line")) line->SetLocalPosition({0, -58, 0});
    SceneObject& row = Node(scene, "Time Row", *panels.winCard, {.size = {780, 56}}, {0, -118});
    best.winTime = &Text(Node(scene, "Time", row, {.size = {320, 56}}, {-210, 0}), "", 46, kInk);
    best.winBest = &Text(Node(scene, "Best", row, {.size = {440, 56}}, {170, 0}), "", 42, {0.85f, 0.5f, 0.05f, 1});
    // A sticker on the card's top corner, right of the ribbon's "YOU WIN!" (never over its last letter).
    SceneObject& badge = Node(scene, "New Best", *panels.winCard, {.size = {260, 96}}, {370, 415});
    badge.SetLocalEulerAngles({0, 0, -12});
    Card(badge, kGreen, 48);
    Text(Node(scene, "Text", badge, {.size = {236, 80}}), "NEW BEST", 48, kWhite, Shade(kGreen, 0.5f), 4);
    best.newBestBadge = &badge;
  }
  if (panels.loseCard)
    best.loseTime = &Text(Node(scene, "Time", *panels.loseCard, {.size = {500, 70}}, {0, -165}), "", 50, kInk);
  return parts;
}
