// Checkpoints and respawn on a level of three checkpoints and two cars with bodies.
#include "game/flow/level_info.h"

#include <gtest/gtest.h>

#include "engine/fx/animation.h"
#include "engine/physics/rigid_body.h"
#include "game/flow/level_skeleton.h"
#include "game/opponent/bot.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using flow_test::Step;
using testing_support::TestRuntime;

struct Level {
  LevelInfo* info = nullptr;
  engine::SceneObject* my = nullptr;
  engine::SceneObject* bot = nullptr;
};

// Checkpoints at x = 0, 40, 80 (y = 2); the cars float (no gravity) so positions stay put.
TestRuntime MakeLevel(Level& level) {
  return TestRuntime([&level](engine::Scene& s) {
    LevelData data;
    data.file = "test";
    data.finish = {120, 0};
    data.checkpoints = {{0, 2}, {40, 2}, {80, 2}};
    engine::SceneObject& root = BuildLevelSkeleton(s, data);
    level.info = root.GetComponent<LevelInfo>();
    level.my = &s.CreateObject("MyCar");
    level.my->SetPosition({-20, 5, 0});
    level.my->AddComponent<engine::RigidBody>(engine::RigidBodyDef{.gravityScale = 0});
    level.bot = &s.CreateObject("BotCar");
    level.bot->SetPosition({-20, 5, 2});
    level.bot->AddComponent<engine::RigidBody>(engine::RigidBodyDef{.gravityScale = 0});
    s.CreateObject("Opponent").AddComponent<Bot>();
    level.info->my = level.my;
    level.info->bot = level.bot;
  });
}

void MoveTo(engine::SceneObject* car, float x) {
  const glm::vec3 p = car->Position();
  car->SetPosition({x, p.y, p.z});
}

TEST(LevelInfoTest, ChecksAreBuiltAndTheFirstMarkerHidden) {
  Level level;
  TestRuntime rt = MakeLevel(level);
  Step(rt);
  LevelInfo& li = *level.info;
  ASSERT_EQ(li.checks.size(), 3u);
  ASSERT_EQ(li.anims.size(), 3u);
  for (auto* a : li.anims) EXPECT_NE(a, nullptr);
  EXPECT_FALSE(li.checks[0]->Child(0)->ActiveSelf());
  EXPECT_TRUE(li.checks[1]->Child(0)->ActiveSelf());
  EXPECT_EQ(li.currentCheck, li.checks[0]);
  EXPECT_EQ(li.botCheck, li.checks[0]);
}

TEST(LevelInfoTest, PassedEightUnitsBeforeAndOnePerFrame) {
  Level level;
  TestRuntime rt = MakeLevel(level);
  Step(rt);
  LevelInfo& li = *level.info;
  MoveTo(level.my, -8);  // exactly 8 before the first: not yet
  Step(rt);
  EXPECT_EQ(li.checkPointID, 0);
  MoveTo(level.my, -7.99f);
  Step(rt);
  EXPECT_EQ(li.checkPointID, 1);
  EXPECT_EQ(li.currentCheck, li.checks[0]);

  MoveTo(level.my, 75);  // past the second and the third's line at once
  Step(rt);
  EXPECT_EQ(li.checkPointID, 2);
  EXPECT_EQ(li.currentCheck, li.checks[1]);
  EXPECT_TRUE(li.anims[1]->IsPlaying());
  EXPECT_FALSE(li.anims[2]->IsPlaying());
  Step(rt);
  EXPECT_EQ(li.checkPointID, 3);
  EXPECT_EQ(li.currentCheck, li.checks[2]);
  EXPECT_TRUE(li.anims[2]->IsPlaying());
  MoveTo(level.my, 500);
  Step(rt);
  EXPECT_EQ(li.checkPointID, 3);  // nothing after the last
  EXPECT_EQ(li.botChekID, 0);     // the cars are tracked apart
}

TEST(LevelInfoTest, OpponentPassesSilently) {
  Level level;
  TestRuntime rt = MakeLevel(level);
  Step(rt);
  LevelInfo& li = *level.info;
  for (auto* a : li.anims) a->Stop();
  MoveTo(level.bot, 33);
  Step(rt);
  Step(rt);
  EXPECT_EQ(li.botChekID, 2);
  EXPECT_EQ(li.botCheck, li.checks[1]);
  for (auto* a : li.anims) EXPECT_FALSE(a->IsPlaying());
  EXPECT_EQ(li.checkPointID, 0);
}

TEST(LevelInfoTest, RespawnPutsTheCarThreeUnitsAboveItsCheckpointStopped) {
  Level level;
  TestRuntime rt = MakeLevel(level);
  Step(rt);
  LevelInfo& li = *level.info;
  auto* body = level.my->GetComponent<engine::RigidBody>();
  body->SetVelocity({12, -3, 0});
  body->SetAngularVelocity({0, 0, 2});
  li.Respawn();  // nothing passed yet: the first checkpoint
  EXPECT_EQ(level.my->Position(), glm::vec3(0, 5, 0));
  EXPECT_EQ(body->Velocity(), glm::vec3(0));
  EXPECT_FLOAT_EQ(body->AngularVelocity().z, 0.0f);

  MoveTo(level.my, 45);
  Step(rt);
  Step(rt);
  ASSERT_EQ(li.currentCheck, li.checks[1]);
  Step(rt, [](engine::Input& in) { in.FeedKeyDown(engine::Key::M); });
  EXPECT_EQ(level.my->Position(), glm::vec3(40, 5, 0));
  EXPECT_EQ(li.checkPointID, 2);  // a respawn does not take checkpoints back

  MoveTo(level.bot, 10);
  Step(rt);
  li.RespawnBot();
  EXPECT_EQ(level.bot->Position(), glm::vec3(0, 5, 2));  // stays in its own lane
  // Each car's put-backs are counted on their own (the race runner reports them).
  EXPECT_EQ(li.Respawns(), 2);
  EXPECT_EQ(li.BotRespawns(), 1);
}

}  // namespace
