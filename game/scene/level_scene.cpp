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
#include "game/scene/level_wiring.h"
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

namespace {

// What the steps of the assembly build and hand to the later ones, in the order they are made.
struct Parts {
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

// Camera, light, sky; the switched-off holder of templates; the rooms.
void BuildWorldAndRooms(Parts& p) {
  p.world = BuildWorld(p.scene);
  p.templates = &p.scene.CreateObject("Templates");
  p.templates->SetActive(false);
  BuildRooms(p.scene, *p.templates, *p.world.gradient);
}

// Both cars wait inactive until the race set-up (the level system puts them on the start); the
// opponent and the leader's crown.
void BuildCarsAndCrown(Parts& p) {
  p.myRig = BuildCarRig(p.scene, {.myCar = true, .position = kCarDrop, .bodyColor = {0.13f, 0.16f, 0.36f, 1}});
  // The rival's body in its own colour and a little see-through, so the two cars sharing one side
  // view never read as one.
  p.botRig = BuildCarRig(p.scene, {.myCar = false, .position = kCarDrop + vec3(0, 0, 2),
                                   .bodyColor = {0.80f, 0.14f, 0.22f, 0.62f}, .progressColor = kRed});
  p.myRig.root->SetActive(false);
  p.botRig.root->SetActive(false);
  // The opponent builds its shapes from the stored strokes, in its own lane.
  p.botParts = AttachBot(p.scene, p.botRig);
  p.crown = &BuildCrown(p.scene, kCarDrop);
  // The drawing and the opponent bring anchors of their own when they set up.
  p.crown->GetComponent<Crown>()->crownPosMy = p.myRig.crownPos;
  p.crown->GetComponent<Crown>()->crownPosBot = p.botRig.crownPos;
}

// Wallet, missions, chest, adverts, shop, rating, stored strokes and the drawing.
void BuildSystems(Parts& p) {
  SceneObject& systems = p.scene.CreateObject("Systems");
  // The wallet first: missions and chests credit it from their first frame.
  p.economy = &systems.AddComponent<Economy>();
  p.missionsSystem = &systems.AddComponent<Missions>();
  p.missionsSystem->missions = progression_ui::DefaultMissions();
  p.gift = &systems.AddComponent<GiftSystem>();
  // The process-wide local service (INKRACE_ADS=none switches its adverts off).
  p.adsManager = &systems.AddComponent<MyAdsManager>();
  CustomizeSystem& customize = *(p.customize = &systems.AddComponent<CustomizeSystem>());
  BuildWheelSkinTemplates(p.scene, customize, CarRigDef{}.wheelRadius);
  customize.firstWheel = p.myRig.wheelHolder1;
  customize.secondWheel = p.myRig.wheelHolder2;
  customize.firsWheelBot = p.botRig.wheelHolder1;
  customize.secondWheelBot = p.botRig.wheelHolder2;
  p.perfect = &systems.AddComponent<PerfectSystem>();
  // Stored strokes: the opponent's shapes and the presets the player's car can take.
  SaveLoad* strokes = p.strokes = &systems.AddComponent<SaveLoad>();
  p.drawing = &p.scene.CreateObject("Drawing").AddComponent<Drawing>();
  p.drawing->loadPreset = [strokes](int preset) { return strokes->LoadPresets(preset); };
  p.drawing->SetEnabled(false);
  p.botParts.bot->drawing = p.drawing;
}

// The level system with the level builder that lays the track and puts cars, camera and crown on
// its start; the roadside setting and the camera's follow after it; the unlocks.
void BuildLevelSystem(Parts& p) {
  LevelSystem& levelSystem = *(p.levelSystem = &p.scene.CreateObject("Level System").AddComponent<LevelSystem>());
  levelSystem.my = &p.My().Object();
  levelSystem.bot = &p.Bot().Object();
  levelSystem.drawing = p.drawing;
  SceneObject* myObject = &p.My().Object();
  SceneObject* botObject = &p.Bot().Object();
  SceneObject* cameraPtr = p.world.cameraObject;
  SceneObject* crownPtr = p.crown;
  auto levelIdea = p.levelIdea;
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
  p.scene.CreateObject("Setting").AddComponent<SettingSystem>().roomBackPrefab = []() -> SceneObject* {
    RoomS* rooms = RoomS::instance;
    if (!rooms || rooms->roomInfos.empty()) return nullptr;
    return rooms->roomInfos[static_cast<size_t>(std::max(0, rooms->roomID)) % rooms->roomInfos.size()].backPrefab;
  };
  // Started after the level system, so it keeps the offset the level start gives car and camera.
  p.world.cameraObject->AddComponent<CameraFollow>().targetPos = myObject;
  // After the level system too: the level index it reads at its start decides the prize and the
  // fivefold claim. After the shop, whose start rebuilds what is owned.
  p.unlocked = &p.scene.CreateObject("Unlocks").AddComponent<UnlockedSystem>();
  p.unlocked->LoadContent(p.scene.GetRuntime().GetContent());
}

// The canvas every window hangs from, and the game manager (filled once every window is built).
void BuildCanvasAndManager(Parts& p) {
  p.canvas = &p.scene.CreateObject("Canvas");
  p.canvas->AddComponent<engine::Canvas>();
  p.admins = &p.scene.CreateObject("Admins").AddComponent<Admins>();
}

// The menu, with the level's line on its level card and the privacy button.
void BuildMenuScreen(Parts& p) {
  engine::Scene& scene = p.scene;
  p.menu = BuildMenu(scene, *p.canvas, *p.admins);
  if (SceneObject* card = p.LevelCard()) {
    *p.levelIdea = &Text(Node(scene, "Level Idea", *card, {.size = {900, 96}}, {0, -212}), "", 40, kWhite, kInk, 4);
    (*p.levelIdea)->wrap = true;
    (*p.levelIdea)->shrinkToFit = true;
  }
  // The privacy and consent screen, next to the haptics switch.
  SceneObject& privacy = Node(scene, "Privacy Button", *p.menu.panel,
                              {.size = {110, 110}, .anchored = true, .anchor = {1, 1}, .anchoredPosition = {-250, -95}});
  Card(privacy, kWhite, 55);
  privacy.AddComponent<Button>().Bind(*p.adsManager, "PrivacyPolicy");
  Text(Node(scene, "Info", privacy, {.size = {80, 80}}), "i", 66, kInk);
}

// The drawing's references into the player's car rig: the body its strokes become.
void WireDrawing(Parts& p) {
  Drawing& drawing = *p.drawing;
  const CarRig& rig = p.myRig;
  drawing.tracklayer = engine::LayerBit(p.layers.track) | engine::LayerBit(p.layers.props);  // the pits are props
  drawing.body = rig.root;
  drawing.rbs = rig.rbs;
  drawing.meshGen = rig.meshGen;
  drawing.mySpline = rig.meshGen->GetComponent<engine::Spline>();
  // New nodes are copies of one of the rig's own, kept aside so the shape's retirement never
  // touches it.
  drawing.collider = &p.scene.Instantiate(*rig.nodes.front(), p.templates);
  drawing.wheel1 = rig.wheel1;
  drawing.wheel2 = rig.wheel2;
  drawing.hyro1 = rig.hyro1;
  drawing.hyro2 = rig.hyro2;
  drawing.ps = rig.ps;
  AttachPresetLooks(p.scene, p.myRig, drawing);
  drawing.ps1 = &rig.ps1->Object();
  drawing.ps2 = &rig.ps2->Object();
}

// The race panel with the drawing pad in its zone and the stuck prompt over it.
void BuildRaceScreen(Parts& p) {
  p.race = BuildRace(p.scene, *p.canvas);
  // The drawing pad in the race panel's zone (already in stroke units).
  const DrawingRig pad = BuildDrawingRig(p.scene, *p.race.drawPanel,
                                         {.zoneScale = 1, .ratingParent = p.race.panel, .ratingPosition = {0, 540},
                                          .perfectSystem = p.perfect});
  pad.ApplyTo(*p.drawing);
  // A car that goes nowhere gets "Draw again!" over the pad, then a way back to its checkpoint.
  WireStuckPrompt(p.scene, {.drawing = p.drawing, .zone = pad.zone, .hint = pad.learn, .racePanel = p.race.panel});
  WireDrawing(p);
}

// The search, the tutorial card, the win, prize, loss and unlock windows and the best run's views.
void BuildResultWindows(Parts& p) {
  engine::Scene& scene = p.scene;
  SceneObject& canvas = *p.canvas;
  p.search = BuildSearch(scene, canvas);
  p.learn = BuildLearn(scene, canvas);
  p.win = &BuildWin(scene, canvas, *p.unlocked);
  p.prizeWindow = &BuildPrizeWindow(scene, canvas, *p.unlocked);
  p.lose = &BuildLose(scene, canvas, *p.admins);
  p.bestRun = AttachBestRun(scene, p.myRig, {.race = p.race.panel, .levelCard = p.LevelCard(),
                                             .winCard = p.win->FindChild("Card"), .loseCard = p.lose->FindChild("Card")});
  p.unlock = &BuildUnlock(scene, canvas, *p.admins, *p.unlocked);
}

// The shop, the ready-made cars, the missions (with the menu's badge), the keys and the chests.
void BuildShopScreens(Parts& p) {
  engine::Scene& scene = p.scene;
  SceneObject& canvas = *p.canvas;
  PageSystem* pages = nullptr;
  p.shop = &BuildShop(scene, canvas, *p.admins, *p.customize, pages);
  p.cars = &BuildCars(scene, canvas, *p.menu.panel, *p.customize);
  p.missions = &BuildMissions(scene, canvas, *p.missionsSystem, *p.admins);
  progression_ui::BuildMissionsWarning(scene, *p.menu.missionsButton, *p.missionsSystem);
  // Keys between the wallet and the haptics switch; the chests open over the win window.
  progression_ui::BuildMenuKeys(scene, *p.menu.panel, *p.gift, {0, 865});
  p.giftWindow = &progression_ui::BuildGiftWindow(scene, canvas, *p.gift);
}

// The wallet's counter over every window, so the coins of a payout are seen landing in it, and
// the notice of what keeps this run from being an ordinary one.
void BuildWalletAndNotice(Parts& p) {
  const auto counter =
      progression_ui::BuildMoneyCounter(p.scene, *p.canvas, *p.economy, p.missionsSystem, {0, 1}, {210, -95});
  auto& walletView = p.canvas->AddComponent<WalletView>();
  walletView.counter = counter.counter;
  walletView.racePanel = p.race.panel;
  walletView.windows = {p.win, p.prizeWindow, p.unlock, p.giftWindow};
  walletView.raceTop = p.race.panel->FindChild("Progress Card");
  // A save not kept, a level that did not load: on the menu, where the player looks before a race.
  BuildNoticeBanner(p.scene, *p.menu.panel);
}

// Beside the drawing zone, the chosen ready-made car in one press (the T key does the same);
// shown only with a car chosen, which the menu may change up to the start.
void WireUsePreset(Parts& p) {
  Button& usePreset = Pill(p.scene, "Use My Car", *p.race.panel,
                           {.size = {320, 100}, .anchored = true, .anchor = {0.5f, 0}, .anchoredPosition = {300, 1000}},
                           {}, kPurple, "USE MY CAR", 44);
  usePreset.Bind(*p.drawing, "DrawPreset");
  usePreset.Object().SetActive(false);
  p.usePreset = &usePreset;
  // The player's car puts on the chosen wheels as the race starts (choosing in the shop does not
  // change the car), once: every copy stays on the holder.
  p.StartButton()->onClick = [shop = p.customize, usePreset = &usePreset.Object(), dressed = false](Button& start) mutable {
    usePreset->SetActive(start.GetRuntime().GetStore().GetInt(keys::kPreset) != 0);
    if (dressed) return;
    shop->SpawnWheel();
    dressed = true;
  };
}

// The level select page, and the cars button that opens the ready-made cars in place of the menu.
void WireMenuPages(Parts& p) {
  BuildLevelSelect(p.scene, {.canvas = p.canvas, .menu = p.menu.panel, .startButton = p.StartButton(),
                             .winPanel = p.win, .winCard = p.win->FindChild("Card"),
                             .loseCard = p.lose->FindChild("Card"), .ghost = p.bestRun.ghost,
                             .raceLevel = p.levelSelectRace});
  SceneObject* carsPanel = p.cars;
  SceneObject* menuPanel = p.menu.panel;
  p.menu.presetButton->GetComponent<Button>()->onClick = [carsPanel, menuPanel](Button&) {
    carsPanel->SetActive(true);
    menuPanel->SetActive(false);
  };
}

// The game manager's fields, progression's hand-backs, and the race panel's views of the cars.
void WireGameManager(Parts& p) {
  Car& my = p.My();
  Car& bot = p.Bot();
  FillGameManager(*p.admins, {.menu = p.menu, .search = p.search, .race = p.race, .learn = p.learn,
                              .unlocked = p.unlocked, .unlockPanel = p.unlock, .winPanel = p.win, .losePanel = p.lose,
                              .shopPanel = p.shop, .missionsPanel = p.missions, .my = &my, .bot = &bot,
                              .nickNames = LoadNickNames(p.scene)});
  ConnectProgression({.admins = p.admins, .levels = p.levelSystem, .unlocked = p.unlocked, .gift = p.gift,
                      .shop = p.customize});
  // The name over the rival's car repeats the one the search gave the race panel.
  auto& echo = p.canvas->AddComponent<NameEcho>();
  echo.source = p.race.nickNameBot;
  echo.target = p.botParts.nickLabel;
  WireRivalView(p.scene, *p.canvas, {.camera = p.world.camera, .player = &my.Object(), .rival = &bot.Object(),
                                     .nick = p.botParts.nickLabel, .racePanel = p.race.panel,
                                     .below = p.race.drawPanel, .above = p.race.panel->FindChild("Progress Card")});
  // The race panel shows both cars' progress and the player's read-outs.
  my.slider = p.race.mySlider;
  bot.slider = p.race.botSlider;
  for (SceneObject* w : {&my.carSpeed->Object(), &my.airTimeText->Object(), my.winnerText}) w->SetParent(p.race.panel, false);
  // Kept for its instance; nothing reads its references, so none is filled.
  p.scene.CreateObject("UI Controller").AddComponent<UIController>();
}

// Over the windows: the pause window, the adverts, the settings and, last, the flying coins.
void BuildOverlays(Parts& p) {
  engine::Scene& scene = p.scene;
  SceneObject& canvas = *p.canvas;
  // Escape or the race panel's pause button: resume, restart or back to the menu.
  p.pause = &BuildPauseWindow(scene, canvas, *p.race.panel);
  AddGhostPauseRow(scene, *p.pause, p.bestRun.ghost);
  if (p.levelSelectRace) RouteLevelSelectPause(scene, *p.pause);
  // The adverts cover everything but the coins, which land after a video's reward.
  AdsScreen& adsScreen = BuildAdsScreen(scene, canvas);
  // The tile goes to the free strip left of the preset preview, and only the bare menu shows it.
  if (auto* rect = adsScreen.crossPromo->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {110, -130};
  auto& promoView = canvas.AddComponent<PromoView>();
  promoView.menu = p.menu.panel;
  promoView.covers = {p.missions, p.shop, p.cars};
  BuildSettingsWindow(scene, canvas, *p.menu.panel);
  // Last child of the canvas: flying coins draw over every window.
  progression_ui::BuildCoinTemplate(scene, canvas, *p.missionsSystem);
}

// Last, so its late step hears everything the frame did.
void BuildSound(Parts& p) { p.scene.CreateObject("Sound").AddComponent<SoundDirector>().drawing = p.drawing; }

// Created after everything else, so it starts last: what the assembly and the start-time
// hand-overs must have wired is all there.
void CheckWiringAtStart(Parts& p) {
  p.scene.CreateObject("Wiring Check").AddComponent<LevelWiringCheck>().wiring =
      LevelWiring{.admins = p.admins, .levels = p.levelSystem, .drawing = p.drawing, .opponent = p.botParts.bot,
                  .my = &p.My(), .bot = &p.Bot(), .unlocked = p.unlocked, .gift = p.gift, .shop = p.customize,
                  .rating = p.perfect, .missions = p.missionsSystem, .economy = p.economy};
}

}  // namespace

void AssembleLevelScene(engine::Scene& scene) {
  scene.BeginAssembly();
  Parts p{.scene = scene};
  // A race from the level select runs on a scratch store positioned at its level.
  p.levelSelectRace = level_select_race::Prepare(scene.GetRuntime());
  // Lanes, track, props and debris; the car rigs use the same lane layers.
  p.layers = scene_kit::SetUpLayers(scene);

  BuildWorldAndRooms(p);
  BuildCarsAndCrown(p);
  BuildSystems(p);
  BuildLevelSystem(p);
  BuildCanvasAndManager(p);
  BuildMenuScreen(p);
  BuildRaceScreen(p);
  BuildResultWindows(p);
  BuildShopScreens(p);
  BuildWalletAndNotice(p);
  WireUsePreset(p);
  WireMenuPages(p);
  WireGameManager(p);
  BuildOverlays(p);
  BuildSound(p);
  CheckWiringAtStart(p);

  scene.EndAssembly();
}
