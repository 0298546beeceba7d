#pragma once
// The level scene's assembly in steps: what each step builds or wires, and the parts it hands to
// the later ones. AssembleLevelScene (level_scene.cpp) runs them in order; components wake and
// start in creation order, so the order of the steps is part of the scene's behaviour.
//
// level_world_steps.cpp: the world, the cars, the systems, the level system, the canvas and the
// game manager, the sound and the wiring check. level_screen_steps.cpp: the windows and what
// wires them to the systems.
#include <memory>
#include <optional>

#include "engine/core/scene.h"
#include "engine/ui/label.h"
#include "game/opponent/bot_rig.h"
#include "game/scene/best_run_views.h"
#include "game/scene/menu_window.h"
#include "game/scene/race_panel.h"
#include "game/scene/scene_kit.h"
#include "game/vehicle/car_rig.h"

namespace engine {
class BackgroundGradient;
class Button;
class Camera;
}  // namespace engine
class Admins;
class Car;
class CustomizeSystem;
class Drawing;
class Economy;
class GiftSystem;
class LevelSystem;
class Missions;
class MyAdsManager;
class PauseMenu;
class PerfectSystem;
class SaveLoad;
class UnlockedSystem;

namespace level_steps {

using engine::Button;
using engine::SceneObject;
using namespace level_windows;

/// The camera, and the sky the rooms colour.
struct World {
  SceneObject* cameraObject;
  engine::Camera* camera;
  engine::BackgroundGradient* gradient;
};

/// What the steps of the assembly build and hand to the later ones, in the order they are made.
struct LevelParts {
  engine::Scene& scene;
  std::optional<int> levelSelectRace;
  scene_kit::Layers layers;
  World world;
  SceneObject* templates = nullptr;
  CarRig myRig, botRig;
  BotRig botParts;
  SceneObject* crown = nullptr;
  Economy* economy = nullptr;
  Missions* missionsSystem = nullptr;
  GiftSystem* gift = nullptr;
  MyAdsManager* adsManager = nullptr;
  CustomizeSystem* customize = nullptr;
  PerfectSystem* perfect = nullptr;
  SaveLoad* strokes = nullptr;
  Drawing* drawing = nullptr;
  LevelSystem* levelSystem = nullptr;
  UnlockedSystem* unlocked = nullptr;
  // The level card's line about this level: filled in once the level is loaded.
  std::shared_ptr<engine::Label*> levelIdea = std::make_shared<engine::Label*>(nullptr);
  SceneObject* canvas = nullptr;
  Admins* admins = nullptr;
  Menu menu{};
  Race race{};
  Search search{};
  Learn learn{};
  SceneObject *win = nullptr, *prizeWindow = nullptr, *lose = nullptr, *unlock = nullptr;
  BestRunParts bestRun{};
  SceneObject *shop = nullptr, *cars = nullptr, *missions = nullptr, *giftWindow = nullptr;
  Button* usePreset = nullptr;
  PauseMenu* pause = nullptr;

  Car& My() const { return *myRig.car; }
  Car& Bot() const { return *botRig.car; }
  SceneObject* LevelCard() const { return menu.panel->FindDescendant("Level Card"); }
  Button* StartButton() const { return menu.panel->FindDescendant("Start Button")->GetComponent<Button>(); }
};


// --- level_world_steps.cpp ------------------------------------------------------------------------
void BuildWorldAndRooms(LevelParts& p);
void BuildCarsAndCrown(LevelParts& p);
void BuildSystems(LevelParts& p);
void BuildLevelSystem(LevelParts& p);
void BuildCanvasAndManager(LevelParts& p);
void BuildSound(LevelParts& p);
void CheckWiringAtStart(LevelParts& p);

// --- level_screen_steps.cpp -----------------------------------------------------------------------
void BuildMenuScreen(LevelParts& p);
void BuildRaceScreen(LevelParts& p);
void BuildResultWindows(LevelParts& p);
void BuildShopScreens(LevelParts& p);
void BuildWalletAndNotice(LevelParts& p);
void WireUsePreset(LevelParts& p);
void WireMenuPages(LevelParts& p);
void WireGameManager(LevelParts& p);
void BuildOverlays(LevelParts& p);

}  // namespace level_steps
