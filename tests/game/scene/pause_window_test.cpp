// The pause window in the real level scene: Escape or the pause button stops the race and the
// rows resume it, restart the level or go back to the menu.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/core/saved_keys.h"
#include "game/flow/admins.h"
#include "game/scene/level_scene.h"
#include "game/scene/pause_window.h"
#include "game/services/local_ad_service.h"
#include "game/vehicle/car.h"
#include "tests/game/flow/flow_fixture.h"
#include "tests/support/test_runtime.h"

namespace {

using testing_support::TestRuntime;

// Compares each root itself before searching below it, in root order, and returns the first match
// or null. Switched-off objects can be found too, which the checks for hidden windows need.
engine::SceneObject* Find(engine::Scene& scene, std::string_view name) {
  for (engine::SceneObject* root : scene.Roots())
    if (engine::SceneObject* o = root->Name() == name ? root : root->FindDescendant(name)) return o;
  return nullptr;
}

// Goes through pointer input rather than calling Click, so the button has to be where the player
// would touch it. The position is read once and used for both events, which are fed in separate
// steps so that the press and the release are seen one after the other. A failed ASSERT leaves
// only this helper, and the calling test goes on.
void Press(TestRuntime& rt, std::string_view name) {
  engine::SceneObject* o = Find(rt.Scene(), name);
  ASSERT_NE(o, nullptr) << name;
  ASSERT_TRUE(o->ActiveInScene()) << name;
  const glm::vec2 at = engine::ScreenRect(*o).Center();
  flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerDown(at); });
  flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerUp(at); });
}

// A race past the tutorial, two seconds after "GO!" (the cars keep the rig's own shape: the race
// only has to run).
void ToRace(TestRuntime& rt) {
  // Both values are stored before the load so that the new scene starts from them. As the scene is
  // loaded here, this can be called again in the same test, whatever state the last race was left
  // in.
  rt.Store().SetInt(keys::kLearn, 1);
  rt.Store().SetText(keys::kName, "Tester");
  rt.Runtime().LoadScene();
  rt.Run(2);
  EXPECT_FALSE(Find(rt.Scene(), "Pause Button")->ActiveInScene()) << "no pause on the menu";
  Press(rt, "Start Button");
  // Waits for the state itself instead of a fixed number of frames, and fails if it does not come
  // within the limit. The manager is looked up again at each poll.
  ASSERT_TRUE(flow_test::RunUntil(rt, [] { return Admins::ads->timer->Object().ActiveInScene(); }, 6));
  Admins::ads->alredyDraw = true;  // what a first stroke sets: the countdown runs
  ASSERT_TRUE(flow_test::RunUntil(rt, [] { return Admins::ads->_start; }, 6));
  rt.RunGameSeconds(2);
}

TEST(PauseWindow, LeavingARaceForTheAdvertisedGamesPagePausesIt) {
  // Checked before the runtime is built, since without adverts there is nothing here to test.
  if (!LocalAdService::Shared().Available()) GTEST_SKIP() << "INKRACE_ADS=none: no banner to press";
  TestRuntime rt(AssembleLevelScene);
  ToRace(rt);
  PauseMenu* menu = rt.Scene().FindComponent<PauseMenu>();
  // The race must be running before the banner is used, otherwise the pause found later could have
  // come from somewhere else.
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(menu->Paused());
  engine::SceneObject* banner = Find(rt.Scene(), "Banner");
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(banner->ActiveInScene());
  engine::SceneObject* play = banner->FindDescendant("Get");
  ASSERT_NE(play, nullptr);
  play->GetComponent<engine::Button>()->Click();
  rt.Run(1);
  EXPECT_EQ(LocalAdService::Shared().OnScreen(), LocalAdService::Overlay::Promo);
  EXPECT_TRUE(menu->Paused()) << "the race waits for the player's return";
  // Back leaves the page; it does not resume the race hidden under it.
  flow_test::Tap(rt, engine::Key::Escape);
  rt.Run(1);
  EXPECT_EQ(LocalAdService::Shared().OnScreen(), LocalAdService::Overlay::None);
  EXPECT_TRUE(menu->Paused()) << "back in the game, the pause window is where to go on from";
  EXPECT_TRUE(Find(rt.Scene(), "Pause Window")->ActiveInScene());
}

TEST(PauseWindow, EscapeStopsTheRaceAndResumeGivesItBack) {
  TestRuntime rt(AssembleLevelScene);
  ToRace(rt);
  PauseMenu* menu = rt.Scene().FindComponent<PauseMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(Find(rt.Scene(), "Pause Button")->ActiveInScene());
  flow_test::Tap(rt, engine::Key::Escape);
  ASSERT_TRUE(menu->Paused());
  EXPECT_TRUE(Find(rt.Scene(), "Pause Window")->ActiveInScene());
  EXPECT_DOUBLE_EQ(rt.Clock().TimeScale(), 0);
  EXPECT_FALSE(Admins::ads->canDraw) << "a press on the pad under the window draws nothing";
  // Taken once the pause is confirmed. Sixty more frames run with a time scale of 0, so the
  // position and the game clock can be compared exactly. Input is still handled in those frames,
  // or Resume could not be pressed.
  const glm::vec3 at = Admins::ads->bot->Object().Position();
  const double time = rt.Clock().Time();
  rt.Run(60);
  EXPECT_EQ(Admins::ads->bot->Object().Position(), at) << "the rival stands still";
  EXPECT_DOUBLE_EQ(rt.Clock().Time(), time);

  Press(rt, "Resume");
  EXPECT_FALSE(menu->Paused());
  EXPECT_FALSE(Find(rt.Scene(), "Pause Window")->ActiveSelf());
  EXPECT_DOUBLE_EQ(rt.Clock().TimeScale(), 1);
  EXPECT_TRUE(Admins::ads->canDraw);
  rt.Run(30);
  // A gain of more than one unit shows that the rival is really driving again: from x = 50 it has
  // to pass 51.
  EXPECT_GT(Admins::ads->bot->Object().Position().x, at.x + 1);

  // The pause button does the same, and Escape closes the window again.
  Press(rt, "Pause Button");
  EXPECT_TRUE(menu->Paused());
  flow_test::Tap(rt, engine::Key::Escape);
  EXPECT_FALSE(menu->Paused());
}

TEST(PauseWindow, MenuGoesBackToTheMenuAndRestartRacesTheLevelAgain) {
  TestRuntime rt(AssembleLevelScene);
  ToRace(rt);
  // Read during the race, so that both ways out can be compared with the same number.
  const int level = rt.Store().GetInt(keys::kLevel);
  Press(rt, "Pause Button");
  Press(rt, "Menu");
  rt.Run(2);
  EXPECT_TRUE(Admins::ads->mainPanel->ActiveInScene());
  EXPECT_FALSE(Admins::ads->gamePanel->ActiveInScene());
  // The pause had set the scale to 0; leaving by this row has to restore it, or the menu would
  // stand still.
  EXPECT_DOUBLE_EQ(rt.Clock().TimeScale(), 1);
  EXPECT_EQ(rt.Store().GetInt(keys::kLevel), level) << "a race left is neither won nor lost";

  // Loads the scene afresh, so the Restart half does not depend on how the menu was reached.
  ToRace(rt);
  Press(rt, "Pause Button");
  Press(rt, "Restart");
  rt.Run(3);
  EXPECT_FALSE(Admins::ads->mainPanel->ActiveInScene()) << "the level starts again without the menu";
  EXPECT_TRUE(Admins::ads->searchPanel->ActiveInScene());
  EXPECT_EQ(rt.Store().GetInt(keys::kLevel), level);
}

}  // namespace
