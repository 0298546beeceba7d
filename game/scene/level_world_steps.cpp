#include "game/scene/level_parts.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/fx/background_gradient.h"
#include "engine/fx/camera.h"
#include "engine/fx/light.h"
#include "engine/resources/content.h"
#include "engine/ui/canvas.h"
#include "game/drawing/drawing.h"
#include "game/drawing/perfect_system.h"
#include "game/flow/admins.h"
#include "game/flow/level_data.h"
#include "game/flow/level_system.h"
#include "game/flow/room_s.h"
#include "game/opponent/bot.h"
#include "game/opponent/save_load.h"
#include "game/progression/customize_system.h"
#include "game/progression/economy.h"
#include "game/progression/gift_system.h"
#include "game/progression/missions.h"
#include "game/progression/progression_ui.h"
#include "game/progression/shop_ui.h"
#include "game/progression/unlocked_system.h"
#include "game/props/setting_system.h"
#include "game/scene/crown_look.h"
#include "game/scene/finish_area.h"
#include "game/scene/level_builder.h"
#include "game/scene/level_wiring.h"
#include "game/scene/room_decor.h"
#include "game/scene/sound_director.h"
#include "game/services/my_ads_manager.h"
#include "game/vehicle/camera_follow.h"
#include "game/vehicle/car.h"
#include "game/vehicle/crown.h"

namespace level_steps {
namespace {

using glm::vec3;
using namespace scene_kit;

// Where the camera sits relative to the player's start: ahead so the road in front shows, and low
// enough that the car rides in the band between the progress card and the drawing pad's top, at
// about two thirds of the screen's height. The canvas fits its 1080 x 1920 layout into any window
// and the lens's field of view is vertical, so that band sits at the same heights in portrait and
// landscape, and lower still on phones taller than 9:16 (race_view_test checks the sizes).
constexpr vec3 kCameraOffset{3.0f, -6.5f, -40.0f};
constexpr vec3 kCarDrop{0, 3.5f, 0};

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

// Camera, light, sky; the switched-off holder of templates; the rooms.
void BuildWorldAndRooms(LevelParts& p) {
  p.world = BuildWorld(p.scene);
  p.templates = &p.scene.CreateObject("Templates");
  p.templates->SetActive(false);
  BuildRooms(p.scene, *p.templates, *p.world.gradient);
}

// Both cars wait inactive until the race set-up (the level system puts them on the start); the
// opponent and the leader's crown.
void BuildCarsAndCrown(LevelParts& p) {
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
void BuildSystems(LevelParts& p) {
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
void BuildLevelSystem(LevelParts& p) {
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
void BuildCanvasAndManager(LevelParts& p) {
  p.canvas = &p.scene.CreateObject("Canvas");
  p.canvas->AddComponent<engine::Canvas>();
  p.admins = &p.scene.CreateObject("Admins").AddComponent<Admins>();
}

// Last, so its late step hears everything the frame did.
void BuildSound(LevelParts& p) { p.scene.CreateObject("Sound").AddComponent<SoundDirector>().drawing = p.drawing; }

// Created after everything else, so it starts last: what the assembly and the start-time
// hand-overs must have wired is all there.
void CheckWiringAtStart(LevelParts& p) {
  p.scene.CreateObject("Wiring Check").AddComponent<LevelWiringCheck>().wiring =
      LevelWiring{.admins = p.admins, .levels = p.levelSystem, .drawing = p.drawing, .opponent = p.botParts.bot,
                  .my = &p.My(), .bot = &p.Bot(), .unlocked = p.unlocked, .gift = p.gift, .shop = p.customize,
                  .rating = p.perfect, .missions = p.missionsSystem, .economy = p.economy};
}

}  // namespace level_steps
