// The stuck car's help in the real level scene: "Draw again!" after some seconds without
// headway, then the checkpoint button; a car that drives never sees either.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/core/saved_keys.h"
#include "game/drawing/drawing.h"
#include "game/drawing/stuck_help.h"
#include "game/flow/admins.h"
#include "game/flow/level_info.h"
#include "game/flow/level_system.h"
#include "game/scene/level_scene.h"
#include "game/vehicle/car.h"
#include "tests/game/flow/flow_fixture.h"
#include "tests/support/test_runtime.h"

namespace {

using testing_support::TestRuntime;

struct StuckRace {
  TestRuntime rt{AssembleLevelScene};
  StuckHelp* help = nullptr;
  engine::SceneObject* prompt = nullptr;
  engine::SceneObject* button = nullptr;
  engine::SceneObject* hint = nullptr;

  StuckRace() {
    rt.Store().SetInt(keys::kLearn, 1);
    rt.Store().SetText(keys::kName, "Tester");
    rt.Runtime().LoadScene();
    rt.Run(2);
    Object("Start Button")->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(flow_test::RunUntil(rt, [] { return Admins::ads->timer->Object().ActiveInScene(); }, 6));
    rt.Run(2);
    help = rt.Scene().FindComponent<StuckHelp>();
    prompt = Object("Draw Again");
    button = Object("Back To Checkpoint");
    hint = Object("Learn");
  }
  engine::SceneObject* Object(std::string_view name) {
    for (engine::SceneObject* root : rt.Scene().Roots())
      if (engine::SceneObject* o = root->Name() == name ? root : root->FindDescendant(name)) return o;
    return nullptr;
  }
  // A stroke drawn with the finger through the pad (zone-local points).
  void Draw(const std::vector<glm::vec2>& points) {
    engine::SceneObject* zone = Object("ZoneDraw");
    auto screen = [&](glm::vec2 p) { return glm::vec2(zone->TransformPoint({p, 0})); };
    flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerDown(screen(points.front())); });
    for (glm::vec2 p : points) flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerMove(screen(p)); });
    flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerUp(screen(points.back())); });
  }
  void WaitForTheRace() { ASSERT_TRUE(flow_test::RunUntil(rt, [] { return Admins::ads->_start; }, 6)); }
};

// A U: both wheels up in the air, the body on the ground. It goes nowhere.
std::vector<glm::vec2> U() {
  std::vector<glm::vec2> p;
  for (int y = 40; y > -40; y -= 5) p.push_back({-40, static_cast<float>(y)});
  for (int x = -40; x < 40; x += 5) p.push_back({static_cast<float>(x), -40});
  for (int y = -40; y <= 40; y += 5) p.push_back({40, static_cast<float>(y)});
  return p;
}

std::vector<glm::vec2> Arch() {
  std::vector<glm::vec2> p;
  for (int i = 0; i <= 24; ++i) {
    const float t = i / 24.0f;
    p.push_back({-40 + 80 * t, -30 + 30 * std::sin(t * 3.14159265f)});
  }
  return p;
}

TEST(StuckHelp, AStuckCarIsPromptedThenOfferedItsCheckpoint) {
  StuckRace s;
  ASSERT_NE(s.help, nullptr);
  ASSERT_NE(s.prompt, nullptr);
  ASSERT_NE(s.button, nullptr);
  s.Draw(U());
  s.WaitForTheRace();
  s.rt.RunGameSeconds(StuckHelp::kPromptSeconds - 0.5);
  EXPECT_FALSE(s.prompt->ActiveSelf()) << "too early";
  s.rt.RunGameSeconds(1);
  EXPECT_TRUE(s.prompt->ActiveInScene());
  EXPECT_TRUE(s.hint->ActiveSelf()) << "the drawing hint comes back";
  EXPECT_FALSE(s.hint->FindChild("Words")->ActiveSelf()) << "the prompt takes the words' place";
  EXPECT_FALSE(s.button->ActiveSelf());
  s.rt.RunGameSeconds(StuckHelp::kButtonSeconds - StuckHelp::kPromptSeconds);
  EXPECT_TRUE(s.button->ActiveInScene());

  // The button, pressed on the screen, puts the car back 3 units over its last checkpoint.
  LevelInfo* li = LevelSystem::instance->li;
  const glm::vec3 check = li->currentCheck->Position();
  const glm::vec2 at = engine::ScreenRect(*s.button).Center();
  flow_test::Step(s.rt, [&](engine::Input& in) { in.FeedPointerDown(at); });
  flow_test::Step(s.rt, [&](engine::Input& in) { in.FeedPointerUp(at); });
  EXPECT_EQ(li->Respawns(), 1);
  EXPECT_NEAR(Admins::ads->my->Object().Position().x, check.x, 0.5f);
  EXPECT_FALSE(s.prompt->ActiveSelf());
  EXPECT_FALSE(s.button->ActiveSelf());
  EXPECT_FALSE(s.hint->ActiveSelf());
  EXPECT_TRUE(s.hint->FindChild("Words")->ActiveSelf());
}

TEST(StuckHelp, ANewStrokeClearsThePromptAndADrivingCarNeverSeesIt) {
  StuckRace s;
  s.Draw(U());
  s.WaitForTheRace();
  s.rt.RunGameSeconds(StuckHelp::kPromptSeconds + 0.5);
  ASSERT_TRUE(s.prompt->ActiveSelf());
  s.Draw(Arch());
  EXPECT_FALSE(s.prompt->ActiveSelf());
  // The arch drives: no help for the rest of the race's first 20 s, nor any respawn from it.
  const int respawns = LevelSystem::instance->li->Respawns();
  for (double t0 = s.rt.Clock().Time(); s.rt.Clock().Time() - t0 < 20;) {
    s.rt.Run(1);
    ASSERT_FALSE(s.prompt->ActiveSelf()) << "at " << s.rt.Clock().Time() - t0 << " s";
    if (!Admins::ads->_start) break;
  }
  EXPECT_GT(Admins::ads->my->Object().Position().x, 100);
  EXPECT_EQ(LevelSystem::instance->li->Respawns(), respawns);
}

// A car on its back is put back on its wheels by the button's operation (the press on the screen
// is the test above): the shape stands as it was drawn, and drives on.
TEST(StuckHelp, BackToCheckpointPutsACarOnItsBackBackOnItsWheels) {
  StuckRace s;
  engine::SceneObject& car = Admins::ads->my->Object();
  s.Draw(Arch());
  const float drawnAngle = car.EulerAngles().z;  // the shape is built on the finger's release
  s.WaitForTheRace();
  s.rt.RunGameSeconds(0.5);
  car.SetEulerAngles(car.EulerAngles() + glm::vec3(0, 0, 180));
  s.rt.Run(1);
  s.help->BackToCheckpoint();
  ASSERT_EQ(LevelSystem::instance->li->Respawns(), 1);
  EXPECT_NEAR(std::remainder(car.EulerAngles().z - drawnAngle, 360.0f), 0, 5);
  Drawing* drawing = LevelSystem::instance->drawing;
  for (engine::SceneObject* wheel : {drawing->wheel1, drawing->wheel2})
    EXPECT_LT(wheel->Position().y, car.Position().y) << "the wheels under the arch";
  const float from = car.Position().x;
  s.rt.RunGameSeconds(3);
  EXPECT_GT(car.Position().x, from + 20) << "the car drives on from its checkpoint";
}

}  // namespace
