#include "game/scene/level_scene.h"

#include <cmath>
#include <memory>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/fx/animation.h"
#include "engine/fx/background_gradient.h"
#include "engine/fx/camera.h"
#include "engine/fx/light.h"
#include "engine/fx/particle_effect.h"
#include "engine/geometry/spline.h"
#include "engine/resources/content.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/poly_line.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_library.h"
#include "engine/ui/text_field.h"
#include "game/core/saved_keys.h"
#include "game/drawing/drawing.h"
#include "game/opponent/bot_rig.h"
#include "game/drawing/drawing_rig.h"
#include "game/drawing/perfect_system.h"
#include "game/flow/admins.h"
#include "game/flow/level_data.h"
#include "game/flow/level_info.h"
#include "game/flow/level_system.h"
#include "game/flow/page_system.h"
#include "game/flow/room_s.h"
#include "game/flow/ui_controller.h"
#include "game/opponent/bot.h"
#include "game/opponent/save_load.h"
#include "game/progression/customize_system.h"
#include "game/progression/economy.h"
#include "game/progression/gift_system.h"
#include "game/progression/gift_ui.h"
#include "game/progression/missions.h"
#include "game/progression/progression_ui.h"
#include "game/progression/shop_ui.h"
#include "game/progression/unlocked_system.h"
#include "game/flow/level_select_race.h"
#include "game/scene/best_run_views.h"
#include "game/scene/ghost_switch.h"
#include "game/scene/level_select_page.h"
#include "game/scene/menu_window.h"
#include "game/scene/race_panel.h"
#include "game/scene/result_windows.h"
#include "game/scene/window_frame.h"
#include "game/scene/crown_look.h"
#include "game/scene/preset_looks.h"
#include "game/scene/wiring_name_echo.h"
#include "game/services/ads_ui.h"
#include "game/services/my_ads_manager.h"
#include "game/vehicle/camera_follow.h"
#include "game/vehicle/car_rig.h"
#include "game/vehicle/crown.h"
#include "game/scene/finish_area.h"
#include "game/scene/game_manager_fields.h"
#include "game/scene/progression_hand_backs.h"
#include "game/scene/level_builder.h"
#include "game/props/setting_system.h"
#include "game/scene/notice_banner.h"
#include "game/scene/pause_window.h"
#include "game/scene/rival_view.h"
#include "game/scene/room_decor.h"
#include "game/scene/scene_kit.h"
#include "game/scene/settings_window.h"
#include "game/scene/stuck_prompt.h"
#include "game/scene/sound_director.h"
#include "game/scene/wiring_promo_view.h"
#include "game/scene/wiring_wallet_view.h"
#include "game/vehicle/car.h"

namespace {

using engine::Button;
using engine::SceneObject;
using glm::vec3;
using namespace scene_kit;
using namespace level_windows;

// Where the camera sits relative to the player's start: ahead so the road in front shows, and low
// enough that the car rides in the band between the progress card and the drawing pad's top, at
// about two thirds of the screen's height. The canvas fits its 1080 x 1920 layout into any window
// and the lens's field of view is vertical, so that band sits at the same heights in portrait and
// landscape, and lower still on phones taller than 9:16 (race_view_test checks the sizes).
constexpr vec3 kCameraOffset{3.0f, -6.5f, -40.0f};
constexpr vec3 kCarDrop{0, 3.5f, 0};

struct World {
  SceneObject* cameraObject;
  engine::Camera* camera;
  engine::BackgroundGradient* gradient;
};

// The camera (placed for the start; the level start moves it with the car), the sun and the sky.
World BuildWorld(engine::Scene& scene) {
  World w{};
  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetLocalPosition(kCameraOffset + kCarDrop);
  w.cameraObject = &cameraObject;
  w.camera = &cameraObject.AddComponent<engine::Camera>(engine::CameraDef{.fieldOfView = 60, .nearClip = 0.5f,
                                                                          .farClip = 400});
  SceneObject& sun = scene.CreateObject("Sun");
  sun.SetLocalRotation(glm::quatLookAtLH(glm::normalize(vec3(0.45f, -0.7f, 0.55f)), vec3(0, 1, 0)));
  sun.AddComponent<engine::Light>(engine::LightDef{.color = {1.0f, 0.97f, 0.9f}, .intensity = 0.95f,
                                                   .ambientColor = {0.42f, 0.45f, 0.52f}});
  w.gradient = &scene.CreateObject("Background").AddComponent<engine::BackgroundGradient>();
  return w;
}

// RoomS with the rooms of content/rooms.json, each with its props and roadside templates (kept
// under the switched-off `templates`).
RoomS& BuildRooms(engine::Scene& scene, SceneObject& templates, engine::BackgroundGradient& gradient) {
  auto& roomS = scene.CreateObject("Rooms").AddComponent<RoomS>();
  roomS.gradientBackground = &gradient;
  if (auto rooms = RoomInfo::LoadList(scene.GetRuntime().GetContent())) {
    roomS.roomInfos = std::move(*rooms);
    for (RoomInfo& room : roomS.roomInfos) {
      room.props = BuildPropsTemplate(scene, templates, room.propsKind);
      room.backPrefab = BuildBackTemplate(scene, templates, room.backKind);
    }
  } else {
    engine::Log::Error(rooms.error);
  }
  return roomS;
}

LevelLook CurrentLook() {
  LevelLook look;
  if (RoomS* rooms = RoomS::instance; rooms && !rooms->roomInfos.empty()) {
    const size_t id = static_cast<size_t>(std::max(0, rooms->roomID)) % rooms->roomInfos.size();
    look.ground = rooms->roomInfos[id].ground;
    look.underside = rooms->roomInfos[id].underside;
    look.props = rooms->roomInfos[id].propColours;
  }
  return look;
}

}  // namespace

std::vector<std::string> LoadNickNames(const engine::Scene& scene) {
  std::vector<std::string> names;
  const char* file = "names/nicknames.json";
  auto json = scene.GetRuntime().GetContent().ReadJson(file);
  if (!json) {
    engine::Log::Error(json.error);
    return names;
  }
  auto it = json->find("names");
  if (!json->is_object() || it == json->end() || !it->is_array()) {
    engine::Log::Error(std::string("nicknames \"") + file + "\": field \"names\": expected a list of names");
    return names;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    if (!(*it)[i].is_string()) {
      engine::Log::Error(std::string("nicknames \"") + file + "\": field \"names[" + std::to_string(i) + "]\": expected text");
      return {};
    }
    names.push_back((*it)[i].get<std::string>());
  }
  // The opponent's name is drawn from this list at every race.
  if (names.empty()) engine::Log::Error(std::string("nicknames \"") + file + "\": field \"names\": holds no name");
  return names;
}

void AssembleLevelScene(engine::Scene& scene) {
  scene.BeginAssembly();
  // A race from the level select runs on a scratch store positioned at its level.
  const std::optional<int> levelSelectRace = level_select_race::Prepare(scene.GetRuntime());
  // Lanes, track, props and debris; the car rigs use the same lane layers.
  const scene_kit::Layers layers = scene_kit::SetUpLayers(scene);

  // --- world: camera, light, sky; the rooms ------------------------------------------------------
  const World world = BuildWorld(scene);
  SceneObject& cameraObject = *world.cameraObject;
  engine::Camera& camera = *world.camera;
  SceneObject& templates = scene.CreateObject("Templates");
  templates.SetActive(false);
  BuildRooms(scene, templates, *world.gradient);

  // --- cars and crown ----------------------------------------------------------------------------
  // Both cars wait inactive until the race set-up; the level system puts them on the start.
  CarRig myRig = BuildCarRig(scene, {.myCar = true, .position = kCarDrop, .bodyColor = {0.13f, 0.16f, 0.36f, 1}});
  // The rival's body in its own colour and a little see-through, so the two cars sharing one side
  // view never read as one.
  CarRig botRig = BuildCarRig(scene, {.myCar = false, .position = kCarDrop + vec3(0, 0, 2),
                                      .bodyColor = {0.80f, 0.14f, 0.22f, 0.62f}, .progressColor = kRed});
  myRig.root->SetActive(false);
  botRig.root->SetActive(false);
  Car& my = *myRig.car;
  Car& bot = *botRig.car;
  // The opponent builds its shapes from the stored strokes, in its own lane.
  BotRig botParts = AttachBot(scene, botRig);
  SceneObject& crown = BuildCrown(scene, kCarDrop);
  // The drawing and the opponent bring anchors of their own when they set up.
  crown.GetComponent<Crown>()->crownPosMy = myRig.crownPos;
  crown.GetComponent<Crown>()->crownPosBot = botRig.crownPos;

  // --- systems -----------------------------------------------------------------------------------
  SceneObject& systems = scene.CreateObject("Systems");
  // The wallet first: missions and chests credit it from their first frame.
  auto& economy = systems.AddComponent<Economy>();
  auto& missionsSystem = systems.AddComponent<Missions>();
  missionsSystem.missions = progression_ui::DefaultMissions();
  auto& gift = systems.AddComponent<GiftSystem>();
  // The process-wide local service (INKRACE_ADS=none switches its adverts off).
  auto& adsManager = systems.AddComponent<MyAdsManager>();
  auto& customize = systems.AddComponent<CustomizeSystem>();
  BuildWheelSkinTemplates(scene, customize, CarRigDef{}.wheelRadius);
  customize.firstWheel = myRig.wheelHolder1;
  customize.secondWheel = myRig.wheelHolder2;
  customize.firsWheelBot = botRig.wheelHolder1;
  customize.secondWheelBot = botRig.wheelHolder2;
  auto& perfect = systems.AddComponent<PerfectSystem>();
  // Stored strokes: the opponent's shapes and the presets the player's car can take.
  auto& strokes = systems.AddComponent<SaveLoad>();
  auto& drawing = scene.CreateObject("Drawing").AddComponent<Drawing>();
  drawing.loadPreset = [&strokes](int preset) { return strokes.LoadPresets(preset); };
  drawing.SetEnabled(false);
  botParts.bot->drawing = &drawing;

  auto& levelSystem = scene.CreateObject("Level System").AddComponent<LevelSystem>();
  levelSystem.my = &my.Object();
  levelSystem.bot = &bot.Object();
  levelSystem.drawing = &drawing;
  SceneObject* myObject = &my.Object();
  SceneObject* botObject = &bot.Object();
  SceneObject* cameraPtr = &cameraObject;
  SceneObject* crownPtr = &crown;
  // The level card's line about this level: filled in once the level is loaded.
  auto levelIdea = std::make_shared<engine::Label*>(nullptr);
  levelSystem.buildLevel = [=](engine::Scene& s, const LevelData& data) -> SceneObject* {
    if (*levelIdea) (*levelIdea)->SetText(data.idea.empty() ? data.name : data.name + ": " + data.idea);
    SceneObject& root = BuildLevel(s, data, CurrentLook());
    const vec3 start = vec3(data.start, 0) + kCarDrop;
    myObject->SetPosition(start);
    botObject->SetPosition(start + vec3(0, 0, 2));
    cameraPtr->SetPosition(start + kCameraOffset);
    crownPtr->SetPosition(start);
    AddFinish(s, root);
    return &root;
  };
  // After the level system, whose start lays the track nodes the decoration stands on.
  scene.CreateObject("Setting").AddComponent<SettingSystem>().roomBackPrefab = []() -> SceneObject* {
    RoomS* rooms = RoomS::instance;
    if (!rooms || rooms->roomInfos.empty()) return nullptr;
    return rooms->roomInfos[static_cast<size_t>(std::max(0, rooms->roomID)) % rooms->roomInfos.size()].backPrefab;
  };
  // Started after the level system, so it keeps the offset the level start gives car and camera.
  cameraObject.AddComponent<CameraFollow>().targetPos = myObject;
  // After the level system too: the level index it reads at its start decides the prize and the
  // fivefold claim. After the shop, whose start rebuilds what is owned.
  auto& unlocked = scene.CreateObject("Unlocks").AddComponent<UnlockedSystem>();
  unlocked.LoadContent(scene.GetRuntime().GetContent());

  // --- canvas ------------------------------------------------------------------------------------
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  auto& admins = scene.CreateObject("Admins").AddComponent<Admins>();

  Menu menu = BuildMenu(scene, canvas, admins);
  if (SceneObject* card = menu.panel->FindDescendant("Level Card")) {
    *levelIdea = &Text(Node(scene, "Level Idea", *card, {.size = {900, 96}}, {0, -212}), "", 40, kWhite, kInk, 4);
    (*levelIdea)->wrap = true;
    (*levelIdea)->shrinkToFit = true;
  }
  // The privacy and consent screen, next to the haptics switch.
  SceneObject& privacy = Node(scene, "Privacy Button", *menu.panel,
                              {.size = {110, 110}, .anchored = true, .anchor = {1, 1}, .anchoredPosition = {-250, -95}});
  Card(privacy, kWhite, 55);
  privacy.AddComponent<Button>().Bind(adsManager, "PrivacyPolicy");
  Text(Node(scene, "Info", privacy, {.size = {80, 80}}), "i", 66, kInk);
  Race race = BuildRace(scene, canvas);
  // The drawing pad in the race panel's zone (already in stroke units), and the player's car rig
  // as the body the strokes become.
  const DrawingRig pad = BuildDrawingRig(scene, *race.drawPanel,
                                         {.zoneScale = 1, .ratingParent = race.panel, .ratingPosition = {0, 540},
                                          .perfectSystem = &perfect});
  pad.ApplyTo(drawing);
  // A car that goes nowhere gets "Draw again!" over the pad, then a way back to its checkpoint.
  WireStuckPrompt(scene, {.drawing = &drawing, .zone = pad.zone, .hint = pad.learn, .racePanel = race.panel});
  drawing.tracklayer = engine::LayerBit(layers.track) | engine::LayerBit(layers.props);  // the pits are props
  drawing.body = myRig.root;
  drawing.rbs = myRig.rbs;
  drawing.meshGen = myRig.meshGen;
  drawing.mySpline = myRig.meshGen->GetComponent<engine::Spline>();
  // New nodes are copies of one of the rig's own, kept aside so the shape's retirement never
  // touches it.
  drawing.collider = &scene.Instantiate(*myRig.nodes.front(), &templates);
  drawing.wheel1 = myRig.wheel1;
  drawing.wheel2 = myRig.wheel2;
  drawing.hyro1 = myRig.hyro1;
  drawing.hyro2 = myRig.hyro2;
  drawing.ps = myRig.ps;
  AttachPresetLooks(scene, myRig, drawing);
  drawing.ps1 = &myRig.ps1->Object();
  drawing.ps2 = &myRig.ps2->Object();
  Search search = BuildSearch(scene, canvas);
  Learn learn = BuildLearn(scene, canvas);
  SceneObject& win = BuildWin(scene, canvas, unlocked);
  SceneObject& prizeWindow = BuildPrizeWindow(scene, canvas, unlocked);
  SceneObject& lose = BuildLose(scene, canvas, admins);
  const BestRunParts bestRun =
      AttachBestRun(scene, myRig, {.race = race.panel, .levelCard = menu.panel->FindDescendant("Level Card"),
                                   .winCard = win.FindChild("Card"), .loseCard = lose.FindChild("Card")});
  SceneObject& unlock = BuildUnlock(scene, canvas, admins, unlocked);
  PageSystem* pages = nullptr;
  SceneObject& shop = BuildShop(scene, canvas, admins, customize, pages);
  SceneObject& cars = BuildCars(scene, canvas, *menu.panel, customize);
  SceneObject& missions = BuildMissions(scene, canvas, missionsSystem, admins);
  progression_ui::BuildMissionsWarning(scene, *menu.missionsButton, missionsSystem);
  // Keys between the wallet and the haptics switch; the chests open over the win window.
  progression_ui::BuildMenuKeys(scene, *menu.panel, gift, {0, 865});
  SceneObject& giftWindow = progression_ui::BuildGiftWindow(scene, canvas, gift);
  // The wallet's counter sits over every window so the coins of a payout are seen landing in it.
  const auto counter = progression_ui::BuildMoneyCounter(scene, canvas, economy, &missionsSystem, {0, 1}, {210, -95});
  auto& walletView = canvas.AddComponent<WalletView>();
  walletView.counter = counter.counter;
  walletView.racePanel = race.panel;
  walletView.windows = {&win, &prizeWindow, &unlock, &giftWindow};
  walletView.raceTop = race.panel->FindChild("Progress Card");
  // What keeps this run from being an ordinary one (a save not kept, a level that did not load),
  // on the menu, where the player looks before a race.
  BuildNoticeBanner(scene, *menu.panel);

  // Beside the drawing zone, the chosen ready-made car in one press (the T key does the same);
  // shown only with a car chosen, which the menu may change up to the start.
  Button& usePreset = Pill(scene, "Use My Car", *race.panel,
                                 {.size = {320, 100}, .anchored = true, .anchor = {0.5f, 0},
                                  .anchoredPosition = {300, 1000}},
                                 {}, kPurple, "USE MY CAR", 44);
  usePreset.Bind(drawing, "DrawPreset");
  usePreset.Object().SetActive(false);
  // The player's car puts on the chosen wheels as the race starts (choosing in the shop does not
  // change the car), once: every copy stays on the holder.
  menu.panel->FindDescendant("Start Button")->GetComponent<Button>()->onClick =
      [shop = &customize, usePreset = &usePreset.Object(), dressed = false](Button& start) mutable {
        usePreset->SetActive(start.GetRuntime().GetStore().GetInt(keys::kPreset) != 0);
        if (dressed) return;
        shop->SpawnWheel();
        dressed = true;
      };

  BuildLevelSelect(scene, {.canvas = &canvas, .menu = menu.panel,
                           .startButton = menu.panel->FindDescendant("Start Button")->GetComponent<Button>(),
                           .winPanel = &win, .winCard = win.FindChild("Card"), .loseCard = lose.FindChild("Card"),
                           .ghost = bestRun.ghost, .raceLevel = levelSelectRace});

  // The cars button opens the ready-made cars in place of the menu.
  SceneObject* carsPanel = &cars;
  SceneObject* menuPanel = menu.panel;
  menu.presetButton->GetComponent<Button>()->onClick = [carsPanel, menuPanel](Button&) {
    carsPanel->SetActive(true);
    menuPanel->SetActive(false);
  };

  // --- the game manager --------------------------------------------------------------------------
  FillGameManager(admins, {.menu = menu, .search = search, .race = race, .learn = learn, .unlocked = &unlocked,
                           .unlockPanel = &unlock, .winPanel = &win, .losePanel = &lose, .shopPanel = &shop,
                           .missionsPanel = &missions, .my = &my, .bot = &bot, .nickNames = LoadNickNames(scene)});
  ConnectProgression({.admins = &admins, .levels = &levelSystem, .unlocked = &unlocked, .gift = &gift, .shop = &customize});
  // The name over the rival's car repeats the one the search gave the race panel.
  auto& echo = canvas.AddComponent<NameEcho>();
  echo.source = race.nickNameBot;
  echo.target = botParts.nickLabel;
  WireRivalView(scene, canvas, {.camera = &camera, .player = &my.Object(), .rival = &bot.Object(),
                                .nick = botParts.nickLabel, .racePanel = race.panel, .below = race.drawPanel,
                                .above = race.panel->FindChild("Progress Card")});
  // The race panel shows both cars' progress and the player's read-outs.
  my.slider = race.mySlider;
  bot.slider = race.botSlider;
  for (SceneObject* w : {&my.carSpeed->Object(), &my.airTimeText->Object(), my.winnerText}) w->SetParent(race.panel, false);

  // Kept for its instance; nothing reads its references, so none is filled.
  scene.CreateObject("UI Controller").AddComponent<UIController>();

  // Escape or the race panel's pause button: resume, restart or back to the menu.
  PauseMenu& pause = BuildPauseWindow(scene, canvas, *race.panel);
  AddGhostPauseRow(scene, pause, bestRun.ghost);
  if (levelSelectRace) RouteLevelSelectPause(scene, pause);
  // The adverts cover everything but the coins, which land after a video's reward.
  AdsScreen& adsScreen = BuildAdsScreen(scene, canvas);
  // The tile goes to the free strip left of the preset preview, and only the bare menu shows it.
  if (auto* rect = adsScreen.crossPromo->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {110, -130};
  auto& promoView = canvas.AddComponent<PromoView>();
  promoView.menu = menu.panel;
  promoView.covers = {&missions, &shop, &cars};
  BuildSettingsWindow(scene, canvas, *menu.panel);
  // Last child of the canvas: flying coins draw over every window.
  progression_ui::BuildCoinTemplate(scene, canvas, missionsSystem);
  (void)camera;
  (void)learn;

  // Last, so its late step hears everything the frame did.
  scene.CreateObject("Sound").AddComponent<SoundDirector>().drawing = &drawing;

  scene.EndAssembly();
}
