// The real level scene, headless: every field the game manager reads is filled, the windows open
// from their buttons, the start path reaches the race, and a reload builds it all again.
#include <gtest/gtest.h>

#include <functional>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/fx/animation.h"
#include "engine/fx/background_gradient.h"
#include "engine/fx/camera.h"
#include "engine/fx/particle_effect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_library.h"
#include "engine/ui/text_field.h"
#include "game/core/saved_keys.h"
#include "game/drawing/drawing.h"
#include "game/flow/admins.h"
#include "game/flow/level_info.h"
#include "game/flow/level_system.h"
#include "game/flow/page_system.h"
#include "game/flow/room_s.h"
#include "game/flow/ui_controller.h"
#include "game/progression/customize_system.h"
#include "game/opponent/bot.h"
#include "game/scene/level_scene.h"
#include "game/scene/preset_looks.h"
#include "game/scene/settings_window.h"
#include "game/services/local_ad_service.h"
#include "engine/geometry/material.h"
#include "engine/geometry/mesh_renderer.h"
#include "game/vehicle/car.h"
#include "game/vehicle/crown.h"
#include "tests/support/test_runtime.h"

namespace {

using testing_support::TestRuntime;

// Returns the first match, or null when there is none. Several windows have a button named
// "Close", so the tests look those up under their own window instead of through this search.
engine::Button* ButtonNamed(engine::Scene& scene, std::string_view name) {
  std::vector<engine::Button*> buttons;
  scene.FindComponents(buttons);
  for (auto* b : buttons)
    if (b->Object().Name() == name) return b;
  return nullptr;
}

TEST(LevelScene, EveryFieldOfTheGameManagerIsFilled) {
  // Created before the runtime, so it also catches what is logged while the scene is assembled.
  engine::LogCapture log;
  TestRuntime rt(AssembleLevelScene);
  rt.Run(2);
  Admins* a = Admins::ads;
  ASSERT_NE(a, nullptr);
  // The fields have different types, so they are compared as plain addresses and a failure gives
  // only the position in this list: "field #3" is learnPanel. A field added in the middle shifts
  // the numbers after it.
  const void* fields[] = {a->taptikImage, a->flag,         a->flag2,        a->learnPanel,   a->done,
                          a->huge,        a->small,        a->preset,       a->unlockedSystem, a->inputField,
                          a->myName,      a->botName,      a->currentLevel, a->nextLevel,    a->timer,
                          a->startText,   a->nickNameBot,  a->mainPanel,    a->unlockPanel,  a->searchPanel,
                          a->gamePanel,   a->winPanel,     a->losePanel,    a->drawPanel,    a->carShopPanel,
                          a->missionsPanel, a->lvl,        a->chosee,       a->my,           a->bot,
                          a->last};
  for (size_t i = 0; i < std::size(fields); ++i) EXPECT_NE(fields[i], nullptr) << "field #" << i;
  EXPECT_EQ(a->points.size(), 3u);
  EXPECT_EQ(a->img.size(), 5u);
  EXPECT_EQ(a->carsPreset.size(), 9u);
  EXPECT_EQ(a->nickNames.size(), 61u);
  EXPECT_GE(a->flags.size(), 8u);
  // The right size does not prove that a list was filled, so its entries are checked one by one as
  // well.
  for (auto* p : a->points) EXPECT_NE(p, nullptr);
  for (auto* p : a->img) EXPECT_NE(p, nullptr);
  for (auto* p : a->carsPreset) EXPECT_NE(p, nullptr);

  // Every sprite the manager hands out exists (a builtin or one of our PNGs).
  const engine::Content& content = rt.Runtime().GetContent();
  std::vector<std::string> sprites = {a->havePreset, a->taptikOn, a->taptikOff, a->point};
  sprites.insert(sprites.end(), a->flags.begin(), a->flags.end());
  std::vector<engine::Image*> images;
  rt.Scene().FindComponents(images);
  // Images without a sprite name are left out, as they have nothing to look up. The others join
  // the manager's own names, so a misspelt file name in the scene fails here and is printed.
  for (auto* im : images)
    if (!im->sprite.empty()) sprites.push_back(im->sprite);
  for (const auto& s : sprites) EXPECT_TRUE(engine::SpriteLibrary::Find(content, s).has_value()) << s;

  // The level was built from a shipped file and the cars wait for the race set-up.
  ASSERT_NE(LevelSystem::instance, nullptr);
  LevelInfo* li = LevelSystem::instance->li;
  ASSERT_NE(li, nullptr);
  EXPECT_NE(li->finish, nullptr);
  // The level holds scene objects and the manager holds components, so the comparison goes through
  // the component's owner. It proves that both work on the same two cars rather than on copies.
  EXPECT_EQ(li->my, &a->my->Object());
  EXPECT_EQ(li->bot, &a->bot->Object());
  EXPECT_FALSE(a->my->Object().ActiveSelf());
  EXPECT_FALSE(a->bot->Object().ActiveSelf());
  ASSERT_NE(Crown::instance, nullptr);
  EXPECT_FALSE(Crown::instance->crown->ActiveSelf());
  ASSERT_NE(UIController::instance, nullptr);
  // The room's sky is on, the camera sees the start, the menu shows the first-run numbers.
  ASSERT_NE(RoomS::instance, nullptr);
  EXPECT_FALSE(RoomS::instance->roomInfos.empty());
  EXPECT_FALSE(engine::BackgroundGradient::Current(rt.Scene())->GetGradient().keys.empty());
  EXPECT_NE(engine::Camera::Main(rt.Scene()), nullptr);
  // Nothing has been saved in this test, so these are the values of a first run: level 1 now,
  // level 2 next, and only the first of the two progress images checked here switched on.
  EXPECT_EQ(a->lvl->Text(), "LEVEL 1");
  EXPECT_EQ(a->currentLevel->Text(), "1");
  EXPECT_EQ(a->nextLevel->Text(), "2");
  EXPECT_TRUE(a->img[0]->ActiveSelf());
  EXPECT_FALSE(a->img[1]->ActiveSelf());
  EXPECT_EQ(a->last->GetComponent<engine::Image>()->sprite, a->point);
  // The missing first letter lets one search match both "Error" and "error".
  for (const auto& line : log.Lines()) EXPECT_EQ(line.find("rror"), std::string::npos) << line;
}

TEST(LevelScene, TheDrawingZoneMeasuresInDrawingBoxUnits) {
  TestRuntime rt(AssembleLevelScene);
  rt.Run(1);
  engine::SceneObject* zone = Admins::ads->drawPanel;
  engine::SceneObject* paint = zone->FindDescendant("Paint");
  ASSERT_NE(paint, nullptr);
  // A pointer at the zone's corner lands on the box's corner in the probe's local position.
  const engine::ScreenRectangle rect = engine::ScreenRect(*zone);
  // Setting the world position and reading back the local one runs the zone's conversion from
  // screen to drawing box. With the origin at the zone's centre, a corner at (60, 47) means a box
  // of 120 by 94 units.
  paint->SetPosition({rect.max.x, rect.max.y, 0});
  EXPECT_NEAR(paint->LocalPosition().x, 60, 0.01f);
  EXPECT_NEAR(paint->LocalPosition().y, 47, 0.01f);
  // About 900 x 700 canvas units, at the bottom half of the screen.
  auto* canvas = engine::CanvasOf(*zone);
  ASSERT_NE(canvas, nullptr);
  // Dividing by the scale factor turns window pixels into canvas units: at a factor of 0.5, a zone
  // 450 pixels wide measures 900. Against the 120 by 94 box this is 7.5 canvas units per box unit
  // on both axes (900 / 120 and 705 / 94), so strokes are not stretched.
  const glm::vec2 size = rect.Size() / canvas->ScaleFactor();
  EXPECT_NEAR(size.x, 900, 1);
  EXPECT_NEAR(size.y, 705, 1);
  // Screen y grows upwards, so the zone's top edge has to stay under half the window height.
  EXPECT_LT(rect.max.y, canvas->WindowSize().y * 0.5f);
}

TEST(LevelScene, MenuButtonsOpenTheirWindows) {
  TestRuntime rt(AssembleLevelScene);
  rt.Run(1);
  Admins* a = Admins::ads;
  engine::Scene& scene = rt.Scene();

  // The shop's pages are built where the page system keeps them: nothing moves on the first open.
  auto* pages = a->carShopPanel->GetComponentInChildren<PageSystem>();
  ASSERT_NE(pages, nullptr);
  // Recorded before the shop is first opened and later compared exactly, so even a small
  // correction by the page system on opening would fail.
  const glm::vec3 page1Built = pages->page1->Position(), page2Built = pages->page2->Position();
  // The parts of this test share one scene, so each has to close its window and give the menu back
  // before the next one begins.
  ButtonNamed(scene, "Shop Button")->Click();
  EXPECT_TRUE(a->carShopPanel->ActiveSelf());
  EXPECT_FALSE(a->mainPanel->ActiveSelf());
  rt.Run(2);
  EXPECT_EQ(pages->page1->Position(), page1Built);
  EXPECT_EQ(pages->page2->Position(), page2Built);
  a->carShopPanel->FindDescendant("Close")->GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(a->carShopPanel->ActiveSelf());
  EXPECT_TRUE(a->mainPanel->ActiveSelf());

  // The shop's second page slides in; the cars button opens the ready-made cars' own window.
  a->ShopSwitch();
  // ShopSwitch is a toggle: the call above opens the shop and the one after the slide closes it
  // again.
  pages->page1On = false;
  rt.Run(14);
  // The comparison is exact, so within 14 frames the slide has to land on its target and not
  // merely come close to it.
  EXPECT_EQ(pages->page2->LocalPosition().x, 0);
  a->ShopSwitch();
  ButtonNamed(scene, "Preset Button")->Click();
  engine::SceneObject* cars = scene.Find("Cars Panel");
  ASSERT_NE(cars, nullptr);
  EXPECT_TRUE(cars->ActiveSelf());
  EXPECT_FALSE(a->mainPanel->ActiveSelf());
  cars->FindDescendant("Close")->GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(cars->ActiveSelf());
  EXPECT_TRUE(a->mainPanel->ActiveSelf());

  ButtonNamed(scene, "Missions Button")->Click();
  EXPECT_TRUE(a->missionsPanel->ActiveSelf());
  a->missionsPanel->FindDescendant("Close")->GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(a->missionsPanel->ActiveSelf());

  ButtonNamed(scene, "Taptik Button")->Click();
  // The saved flag is inverted: after one click the picture shows the off state while the stored
  // value is 1.
  EXPECT_EQ(a->taptikImage->sprite, a->taptikOff);
  EXPECT_EQ(rt.Store().GetInt(keys::kTaptik), 1);

  // A name typed into the field is saved when the edit ends.
  a->inputField->SetText("Zed");
  a->inputField->Focus();
  a->inputField->Unfocus();
  EXPECT_EQ(rt.Store().GetText(keys::kName), "Zed");
}

TEST(LevelScene, UnderAWindowTheMenusIdleAnimationsRestAndGoOnFromWhereTheyStopped) {
  const struct {
    const char* button;
    // Each window is closed through its own owner, so the closer gets both the manager and the
    // scene and uses the one it needs.
    std::function<void(Admins&, engine::Scene&)> close;
  } cases[] = {
      {"Missions Button", [](Admins& a, engine::Scene&) { a.MissionsSwitch(); }},
      {"Settings Button", [](Admins&, engine::Scene& s) { s.FindComponent<SettingsWindow>()->Switch(); }},
      {"Privacy Button", [](Admins&, engine::Scene&) { LocalAdService::Shared().ClosePrivacy(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    TestRuntime rt(AssembleLevelScene);
    Admins* a = Admins::ads;
    // Asserted first because poses reads both entries by index.
    ASSERT_EQ(a->menuAnimations.size(), 2u);
    // Takes the scales of the three animated items at the moment of the call. Two results differ
    // as soon as one item has moved, while equality needs all three to be still.
    auto poses = [&] {
      return std::vector<glm::vec3>{a->menuAnimations[0]->Object().LocalScale(),
                                    a->menuAnimations[1]->Object().LocalScale(), a->last->LocalScale()};
    };
    rt.Run(20);
    const auto bare = poses();
    rt.Run(10);
    ASSERT_NE(poses(), bare) << "on the bare menu they play";

    engine::Button* open = ButtonNamed(rt.Scene(), c.button);
    ASSERT_NE(open, nullptr);
    open->Click();
    // The resting pose is taken one frame after the click, so the frame that handles the opening
    // is not counted as movement under the window.
    rt.Run(1);
    const auto rest = poses();
    rt.Run(60);
    EXPECT_EQ(poses(), rest) << "still under the window";

    c.close(*a, rt.Scene());
    rt.Run(1);
    const auto next = poses();
    // One frame of normal progress fits in 0.02, a restart or a skip over the waiting time should
    // not. An item resting at 1.05 must be between 1.03 and 1.07 here.
    for (size_t i = 0; i < next.size(); ++i) EXPECT_NEAR(next[i].x, rest[i].x, 0.02f) << "no jump: item " << i;
    rt.Run(10);
    EXPECT_NE(poses(), rest) << "playing again";
  }
}

TEST(LevelScene, StartLeadsThroughTheSearchIntoTheRace) {
  TestRuntime rt(AssembleLevelScene);
  // The scene already exists when this is stored, so it is loaded again to be built from the new
  // value.
  rt.Store().SetInt(keys::kLearn, 1);  // past the tutorial: an ordinary race with a rival
  rt.Runtime().LoadScene();
  rt.Run(1);
  // Taken after the reload, which builds a new manager; a pointer kept from before would belong to
  // the old scene.
  Admins* a = Admins::ads;
  ButtonNamed(rt.Scene(), "Start Button")->Click();
  rt.Run(1);
  EXPECT_TRUE(a->searchPanel->ActiveInScene());
  EXPECT_FALSE(a->mainPanel->ActiveSelf());
  rt.RunGameSeconds(2.0);
  EXPECT_FALSE(a->searchPanel->ActiveSelf());
  EXPECT_TRUE(a->gamePanel->ActiveInScene());
  EXPECT_TRUE(a->drawPanel->ActiveInScene());
  EXPECT_TRUE(a->flag->Object().ActiveSelf());
  EXPECT_EQ(a->flag2->sprite, a->flag->sprite);
  EXPECT_FALSE(a->nickNameBot->Text().empty());
  EXPECT_TRUE(a->my->Object().ActiveInScene());
  EXPECT_TRUE(a->bot->Object().ActiveInScene());
  EXPECT_EQ(a->timer->Text(), "Draw!");

  // Every conversion, the rival's and the player's, plays its puff where the new body sits.
  Bot* bot = a->bot->Object().GetComponent<Bot>();
  ASSERT_NE(bot, nullptr);
  ASSERT_NE(bot->ps, nullptr);
  EXPECT_GT(bot->ps->EmittedCount(), 0u) << "the rival's first shape";
  Drawing* drawing = LevelSystem::instance->drawing;
  ASSERT_NE(drawing->ps, nullptr);
  // The two effects have to be separate objects. At this point the rival's has already emitted and
  // the player's has not, so the count after Draw belongs to the player's own conversion.
  EXPECT_NE(drawing->ps, bot->ps);
  EXPECT_EQ(drawing->ps->EmittedCount(), 0u);
  // A symmetric arch in drawing-box units, well inside the limits of 60 and 47. The points are
  // handed over directly, so no pointer input takes part.
  drawing->pointsToLR = {{-40, -20}, {-25, -5}, {-10, 2}, {10, 2}, {25, -5}, {40, -20}};
  drawing->Draw();
  EXPECT_TRUE(drawing->ps->IsEmitting());
  // Checked before any further frame, while the new body is still where Draw put it. The particle
  // count is read later because particles appear only as frames run.
  EXPECT_LT(glm::distance(drawing->ps->Object().Position(), drawing->body->Position()), 1e-3f);
  rt.Run(2);
  EXPECT_GT(drawing->ps->EmittedCount(), 0u);
}

// Objects of the scene but the opponent's wheel skins, a random pick of differently built looks.
size_t ObjectsButTheRivalsSkins(const engine::Scene& scene) {
  size_t n = scene.ObjectCount();
  // A std::function, because the lambda calls itself by name. The object passed in is not counted:
  // a holder with two children, one of which has three of its own, gives 5. Subtracting that
  // leaves the holder in the total.
  std::function<size_t(const engine::SceneObject&)> below = [&](const engine::SceneObject& o) {
    size_t k = 0;
    for (const engine::SceneObject* c : o.Children()) k += 1 + below(*c);
    return k;
  };
  // Read from the current instance, so this may be called only once the scene has been built.
  const CustomizeSystem* shop = CustomizeSystem::instance;
  for (const engine::SceneObject* holder : {shop->firsWheelBot, shop->secondWheelBot})
    if (holder) n -= below(*holder);
  return n;
}

TEST(LevelScene, AChosenPresetRacesInItsOwnLook) {
  // The first index, one from the middle and the last of the nine.
  for (int preset : {0, 3, 8}) {
    TestRuntime rt(AssembleLevelScene);
    rt.Store().SetInt(keys::kPreset, preset);
    rt.Runtime().LoadScene();
    rt.Run(1);
    LevelSystem::instance->Go();
    rt.Run(1);
    Drawing& d = *LevelSystem::instance->drawing;
    // One look and one material for every preset index the shop can save.
    ASSERT_EQ(d.carsPreset.size(), 9u);
    ASSERT_EQ(d.cars_m.size(), 9u);
    ASSERT_NE(d.mr, nullptr);
    EXPECT_EQ(d.mr->material, d.cars_m[static_cast<size_t>(preset)]) << preset;
    // Index 0 stands for no ready-made look, so its colour is not compared with a preset's.
    if (preset > 0) {
      EXPECT_EQ(d.mr->material->color, PresetBodyColor(preset)) << preset;
    }
    // For preset 3 only look 3 may be visible. For preset 0 all nine must be hidden, look 0
    // included, which is why the index match alone is not enough.
    for (int k = 0; k < 9; ++k)
      EXPECT_EQ(d.carsPreset[static_cast<size_t>(k)]->ActiveInScene(), preset != 0 && k == preset) << preset << " look " << k;
  }
}

TEST(LevelScene, AReloadBuildsTheSceneAgain) {
  TestRuntime rt(AssembleLevelScene);
  rt.Run(2);
  // Both counts are taken after two frames, so objects created on the first frames are in both. A
  // higher second count would mean leftovers of the old scene, a lower one something not rebuilt.
  const size_t objects = ObjectsButTheRivalsSkins(rt.Scene());
  rt.Runtime().LoadScene();
  rt.Run(2);
  ASSERT_NE(Admins::ads, nullptr);
  EXPECT_EQ(ObjectsButTheRivalsSkins(rt.Scene()), objects);
  EXPECT_NE(LevelSystem::instance->li, nullptr);
}

}  // namespace
