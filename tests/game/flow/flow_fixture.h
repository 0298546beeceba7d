#pragma once
// A small level scene for the flow tests: the game manager with every panel and widget it
// touches, the level and room selectors, the two cars and the progression components the flow calls. The real
// assembly builds far more (looks, track, drawing); these tests need only the objects the flow
// reads and writes, found again through the static instances after every reload.
#include <functional>
#include <string>

#include "engine/fx/background_gradient.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/text_field.h"
#include "game/drawing/drawing.h"
#include "game/drawing/perfect_system.h"
#include "game/flow/admins.h"
#include "game/flow/level_info.h"
#include "game/flow/level_system.h"
#include "game/flow/room_s.h"
#include "game/progression/gift_system.h"
#include "game/progression/missions.h"
#include "game/progression/unlocked_system.h"
#include "game/vehicle/car.h"
#include "game/vehicle/crown.h"
#include "tests/support/test_runtime.h"

namespace flow_test {

/// Number of nicknames in the fixture's list (element 0 unused, as in the game's list).
inline constexpr int kNickCount = 50;

inline std::string Nick(int i) { return "nick" + std::to_string(i); }

struct FixtureOptions {
  bool rooms = true;  ///< load content/rooms.json into RoomS
};

inline void AssembleFlowScene(engine::Scene& scene, FixtureOptions options = {}) {
  auto object = [&](const char* name, engine::SceneObject* parent, bool active = true) {
    engine::SceneObject& o = scene.CreateObject(name, parent);
    o.SetActive(active);
    return &o;
  };
  auto label = [&](const char* name, engine::SceneObject* parent) {
    return &object(name, parent)->AddComponent<engine::Label>();
  };
  auto image = [&](const char* name, engine::SceneObject* parent, bool active = true) {
    return &object(name, parent, active)->AddComponent<engine::Image>();
  };

  engine::SceneObject* manager = object("Manager", nullptr);
  auto& a = manager->AddComponent<Admins>();
  engine::SceneObject* canvas = object("Canvas", nullptr);

  a.mainPanel = object("MainPanel", canvas);
  a.searchPanel = object("SearchPanel", canvas, false);
  a.gamePanel = object("GamePanel", canvas, false);
  a.drawPanel = object("DrawPanel", canvas, false);
  a.winPanel = object("WinPanel", canvas, false);
  a.losePanel = object("LosePanel", canvas, false);
  a.unlockPanel = object("UnlockPanel", canvas, false);
  a.carShopPanel = object("CarShopPanel", canvas, false);
  a.missionsPanel = object("MissionsPanel", canvas, false);

  a.inputField = &object("NameField", a.mainPanel)->AddComponent<engine::TextField>();
  a.currentLevel = label("CurrentLevel", a.mainPanel);
  a.nextLevel = label("NextLevel", a.mainPanel);
  a.lvl = label("LevelCaption", a.mainPanel);
  a.taptikImage = image("Taptik", a.mainPanel);
  a.taptikOn = "builtin/check";
  a.taptikOff = "builtin/cross";
  a.preset = image("PresetButton", a.mainPanel);
  a.preset->sprite = "builtin/rounded";
  a.havePreset = "builtin/star";
  for (int i = 0; i < 9; ++i) a.carsPreset.push_back(object("PresetPreview", a.mainPanel, false));
  a.point = "builtin/ring";
  for (int i = 0; i < 5; ++i) a.img.push_back(&image("RoomDot", a.mainPanel, false)->Object());

  a.myName = label("MyName", a.searchPanel);
  a.botName = label("BotName", a.searchPanel);
  a.flag = image("Flag", a.searchPanel, false);
  a.flag2 = image("Flag2", a.searchPanel);
  for (int i = 0; i < 3; ++i) a.points.push_back(image("Dot", a.searchPanel));
  for (int i = 0; i < 8; ++i) a.flags.push_back("builtin/flag/" + std::to_string(i));
  for (int i = 0; i < kNickCount; ++i) a.nickNames.push_back(Nick(i));

  a.timer = label("Timer", a.gamePanel);
  a.timer->Object().SetActive(false);
  a.startText = image("StartText", a.gamePanel, false);
  a.nickNameBot = label("NickNameBot", a.gamePanel);

  a.learnPanel = object("LearnPanel", a.gamePanel, false);
  a.huge = object("Huge", a.learnPanel);
  a.small = object("Small", a.learnPanel, false);
  a.done = object("Done", a.learnPanel, false);

  a.unlockedSystem = &manager->AddComponent<UnlockedSystem>();
  manager->AddComponent<Missions>();
  manager->AddComponent<GiftSystem>();
  manager->AddComponent<PerfectSystem>();
  auto& crown = manager->AddComponent<Crown>();
  crown.crown = object("Crown", nullptr, false);

  engine::SceneObject* myCar = object("MyCar", nullptr, false);
  engine::SceneObject* botCar = object("BotCar", nullptr, false);
  botCar->SetPosition({0, 0, 2});
  a.my = &myCar->AddComponent<Car>();
  a.bot = &botCar->AddComponent<Car>();

  auto& levels = manager->AddComponent<LevelSystem>();
  levels.my = myCar;
  levels.bot = botCar;
  levels.drawing = &object("Drawing", nullptr)->AddComponent<Drawing>();
  levels.drawing->SetEnabled(false);

  auto& rooms = manager->AddComponent<RoomS>();
  rooms.gradientBackground = &object("Background", nullptr)->AddComponent<engine::BackgroundGradient>();
  if (options.rooms) {
    auto list = RoomInfo::LoadList(scene.GetRuntime().GetContent());
    if (list) rooms.roomInfos = *list;
  }
}

/// One frame of 1/60 s; `feed` adds this frame's input events.
inline void Step(testing_support::TestRuntime& rt, const std::function<void(engine::Input&)>& feed = {}) {
  engine::Input& input = rt.Runtime().GetInput();
  input.BeginFrame();
  if (feed) feed(input);
  rt.Runtime().Frame(1.0 / 60.0);
}

/// A key pressed for one frame and released on the next.
inline void Tap(testing_support::TestRuntime& rt, engine::Key key) {
  Step(rt, [&](engine::Input& in) { in.FeedKeyDown(key); });
  Step(rt, [&](engine::Input& in) { in.FeedKeyUp(key); });
}

/// Runs frames until `done` holds or `seconds` of game time pass; true when it held.
inline bool RunUntil(testing_support::TestRuntime& rt, const std::function<bool()>& done, double seconds) {
  const double end = rt.Clock().Time() + seconds;
  while (rt.Clock().Time() < end) {
    Step(rt);
    if (done()) return true;
  }
  return done();
}

}  // namespace flow_test
