// The real level scene, headless: from the start button through the countdown, the player's rig
// car drives the first level to its finish, calls the game manager's win, and the camera and the
// crown follow it on the way.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/saved_keys.h"
#include "game/flow/admins.h"
#include "game/scene/level_scene.h"
#include "game/vehicle/car.h"
#include "game/vehicle/crown.h"
#include "support/test_runtime.h"

namespace {

TEST(LevelRace, ThePlayersCarDrivesTheFirstLevelToItsWin) {
  // Seed 2: an opponent the default car beats here (with some stored strokes the opponent is faster).
  testing_support::TestRuntime rt(AssembleLevelScene, 2);
  rt.Store().SetInt(keys::kLearn, 1);
  rt.Store().SetText(keys::kName, "Tester");
  rt.Store().SetInt(keys::kFakeLevel, 3);
  rt.Runtime().LoadScene();
  rt.Run(1);
  Admins* a = Admins::ads;
  std::vector<engine::Button*> buttons;
  rt.Scene().FindComponents(buttons);
  for (auto* b : buttons)
    if (b->Object().Name() == "Start Button") b->Click();
  rt.RunGameSeconds(2.0);
  ASSERT_EQ(a->timer->Text(), "Draw!");
  a->alredyDraw = true;  // the first stroke: the countdown runs, then the motors
  rt.RunGameSeconds(3.0);
  ASSERT_TRUE(a->my->oneEngine);
  ASSERT_TRUE(a->_start);

  engine::SceneObject& car = a->my->Object();
  const engine::SceneObject* camera = rt.Scene().Find("Main Camera");
  ASSERT_NE(camera, nullptr);
  const float cameraOffset = camera->Position().x - car.Position().x;
  double raced = 0;
  while (a->my->Working() && raced < 90) {
    rt.Run(1);
    raced += 1.0 / 60;
    ASSERT_NEAR(camera->Position().x - car.Position().x, cameraOffset, 1e-3) << "the camera follows rigidly in x";
  }
  std::printf("[ race     ] level1 in the level scene: %.2f s\n", raced);
  EXPECT_FALSE(a->my->Working()) << "never finished";
  EXPECT_GT(raced, 15);
  EXPECT_TRUE(a->win);
  EXPECT_TRUE(a->my->winnerText->ActiveInScene());
  ASSERT_NE(Crown::instance, nullptr);
  EXPECT_NE(Crown::instance->Leader(), nullptr);
  rt.RunGameSeconds(4.0);
  EXPECT_TRUE(a->winPanel->ActiveInScene()) << "the win window opens 3.5 s after the finish";
}

}  // namespace
