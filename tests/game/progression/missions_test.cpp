/*
 * Plays the missions through their whole life, from counting towards a target to claiming rewards
 * and the main reward, and checks both the saved numbers and what the window shows. A test reaches
 * a state by calling the counting methods or by writing the store's keys directly, then reloads
 * the scene so the window is built from what was saved. At least one frame has to run after a
 * build or reload before the window is read. A reload replaces the scene's objects, so entries are
 * fetched anew through the static instance.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/core/saved_keys.h"
#include "tests/game/progression/progression_fixture.h"

namespace {

using progression_test::Assembly;
using progression_test::FlyingCoins;
using testing_support::TestRuntime;

// Targets and rewards that make each level easy to tell apart.
void Small(Missions& m) {
  for (MissionsList& e : m.missions) {
    e.countLevel1 = 3, e.countLevel2 = 4, e.countLevel3 = 6;
    e.rewardLevel1 = 11, e.rewardLevel2 = 22, e.rewardLevel3 = 33;
  }
}

TestRuntime SmallMissions() { return TestRuntime(Assembly({.tweak = Small})); }

// Looked up on each call, so it stays right after a reload. The index is also the number given to
// keys::Numbered for that mission, and its range is not checked.
MissionsList& Entry(int i) { return Missions::instance->missions[i]; }

int Int(TestRuntime& rt, std::string_view prefix, int id) { return rt.Store().GetInt(keys::Numbered(prefix, id)); }

// Runs on the shipped missions and not the small ones, so the expected numbers come from
// DefaultMissions and stay right when its targets or rewards are edited.
TEST(Missions, FreshStateShowsLevelOneOfEveryMission) {
  TestRuntime rt(Assembly());
  rt.Run(1);
  const std::vector<MissionsList> shipped = progression_ui::DefaultMissions();
  ASSERT_EQ(Missions::instance->missions.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const MissionsList& m = Entry(i);
    EXPECT_EQ(m.Count(), shipped[i].countLevel1);
    EXPECT_EQ(m.reward, shipped[i].rewardLevel1);
    EXPECT_EQ(m.progressBar->Value(), 0.0f);
    EXPECT_EQ(m.rewardText->Text(), std::to_string(shipped[i].rewardLevel1));
    EXPECT_EQ(m.rewardTextClaim->Text(), m.rewardText->Text());
    EXPECT_FALSE(m.rewardWindow->ActiveSelf());
    const std::string tail = std::to_string(m.Count()) + (i == 1 ? " seconds." : " times.");
    EXPECT_EQ(m.missionT->Text(), shipped[i].missionText + " " + tail);
  }
  EXPECT_FALSE(Missions::instance->warning->ActiveSelf());
  EXPECT_FALSE(Missions::instance->mainRewardWindow->ActiveSelf());
}

TEST(Missions, CompletingALevelSavesItAndWaitsForTheClaim) {
  TestRuntime rt = SmallMissions();
  rt.Run(1);
  Missions::instance->LevelPlus();
  Missions::instance->LevelPlus();
  EXPECT_EQ(Int(rt, keys::kMissionCountPrefix, 0), 2);
  EXPECT_FLOAT_EQ(Entry(0).progressBar->Value(), 2.0f / 3.0f);
  EXPECT_EQ(Entry(0).progressText->Text(), "2/3") << "the count beside the bar";
  EXPECT_EQ(Entry(1).progressText->Text(), "0/3");
  // The third call meets the target of 3. The saved level moves on to 1, the count goes back to 0
  // and the reward is marked as waiting, while the overlay stays hidden in this scene.
  Missions::instance->LevelPlus();
  EXPECT_EQ(Int(rt, keys::kMissionLevelPrefix, 0), 1);
  EXPECT_EQ(Int(rt, keys::kMissionCountPrefix, 0), 0);
  EXPECT_EQ(Int(rt, keys::kMissionRewardPrefix, 0), 1);
  EXPECT_FLOAT_EQ(Entry(0).progressBar->Value(), 1.0f);  // full until the next scene start
  EXPECT_EQ(Entry(0).progressText->Text(), "3/3");
  EXPECT_FALSE(Entry(0).rewardWindow->ActiveSelf());

  Missions::instance->LevelPlus();  // a waiting reward stops the count
  EXPECT_EQ(Int(rt, keys::kMissionLevelPrefix, 0), 1);
  EXPECT_EQ(Int(rt, keys::kMissionCountPrefix, 0), 0);
  EXPECT_EQ(Int(rt, keys::kMissionRewardPrefix, 0), 1);

  // The other missions count on their own entries.
  Missions::instance->AirTimePLus();
  Missions::instance->BoosterPlus();
  Missions::instance->BoosterPlus();
  EXPECT_EQ(Int(rt, keys::kMissionCountPrefix, 1), 1);
  EXPECT_EQ(Int(rt, keys::kMissionCountPrefix, 2), 2);
}

// The level moves on when it is completed, not when it is claimed. Three boosts finish the first
// level, so after the reload the entry already stands on the second one: the claim pays 22 and not
// 11, and the next target is 4.
TEST(Missions, TheClaimPaysTheNextLevelsReward) {
  TestRuntime rt = SmallMissions();
  rt.Run(1);
  for (int i = 0; i < 3; ++i) Missions::instance->BoosterPlus();
  rt.Runtime().LoadScene();
  rt.Run(1);
  MissionsList& m = Entry(2);
  EXPECT_TRUE(m.Claim());
  EXPECT_TRUE(m.rewardWindow->ActiveSelf());
  EXPECT_TRUE(Missions::instance->warning->ActiveSelf());
  EXPECT_EQ(m.rewardTextClaim->Text(), "22");
  EXPECT_EQ(m.Count(), 4);

  // Through the overlay's own button, as the player claims it.
  m.rewardWindow->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(rt.Store().GetInt(keys::kMoney), 22);
  EXPECT_EQ(Int(rt, keys::kMissionRewardPrefix, 2), 0);
  EXPECT_EQ(rt.Store().GetInt(keys::kTriggers), 1);
  EXPECT_FALSE(m.rewardWindow->ActiveSelf());
  EXPECT_EQ(FlyingCoins(rt.Scene()), Missions::kClaimCoins);
  EXPECT_EQ(Missions::instance->triggers[0]->sprite, Missions::instance->closeTrigger);
  EXPECT_EQ(Missions::instance->triggers[1]->sprite, Missions::instance->openTrigger);

  Missions::instance->BoosterPlus();  // counting again
  EXPECT_EQ(Int(rt, keys::kMissionCountPrefix, 2), 1);
}

TEST(Missions, EachClaimSaysWhatWasDoneAndTheNoticeGoesWithTheLast) {
  TestRuntime rt = SmallMissions();
  // Mission 0 finished its first level (3 wins); mission 2 a later one (level 3: 6 boost pads).
  for (auto [id, level] : {std::pair{0, 1}, std::pair{2, 5}}) {
    // Both keys are needed. The flag brings up the overlay, and the saved level, already one past
    // the finished one, tells which target to name: level 1 names the first, 3, and level 5 lies
    // past the end and names the last, 6.
    rt.Store().SetInt(keys::Numbered(keys::kMissionRewardPrefix, id), 1);
    rt.Store().SetInt(keys::Numbered(keys::kMissionLevelPrefix, id), level);
  }
  rt.Runtime().LoadScene();
  rt.Run(1);
  EXPECT_EQ(Entry(0).claimMissionT->Text(), Entry(0).missionText + " 3 times.");
  EXPECT_EQ(Entry(0).missionT->Text(), Entry(0).missionText + " 4 times.") << "the card under it shows the next level";
  EXPECT_EQ(Entry(2).claimMissionT->Text(), Entry(2).missionText + " 6 times.");

  Missions& missions = *Missions::instance;
  ASSERT_TRUE(missions.warning->ActiveSelf());
  // Claimed in reverse order, so a notice that followed just one entry would be caught.
  Entry(2).rewardWindow->GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(missions.warning->ActiveSelf()) << "a reward still waits";
  Entry(0).rewardWindow->GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(missions.warning->ActiveSelf()) << "nothing waits after the last claim";
}

// Levels from 2 on share the third target and reward, so a saved level of 7 still gives 6 and 33.
// The saved count of 2 is below the smallest target, 3, so no case completes a level.
TEST(Missions, SavedLevelPicksTargetAndReward) {
  const struct {
    int level, count, reward;
  } cases[] = {{0, 3, 11}, {1, 4, 22}, {2, 6, 33}, {7, 6, 33}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    TestRuntime rt = SmallMissions();
    rt.Store().SetInt(keys::Numbered(keys::kMissionLevelPrefix, 1), c.level);
    rt.Store().SetInt(keys::Numbered(keys::kMissionCountPrefix, 1), 2);
    rt.Runtime().LoadScene();
    rt.Run(1);
    EXPECT_EQ(Entry(1).Count(), c.count);
    EXPECT_EQ(Entry(1).reward, c.reward);
    EXPECT_FLOAT_EQ(Entry(1).progressBar->Value(), 2.0f / static_cast<float>(c.count));
    EXPECT_EQ(Entry(1).progressText->Text(), "2/" + std::to_string(c.count));
    EXPECT_EQ(Entry(1).missionT->Text(), Entry(1).missionText + " " + std::to_string(c.count) + " seconds.");
  }
}

// Each claim adds one to kTriggers, and the fifth opens the main reward. Writing just the waiting
// flag skips the counting and leaves mission 0 on its first level, so each claim pays 11, 55 in
// all.
TEST(Missions, TheFifthClaimOpensTheMainReward) {
  TestRuntime rt = SmallMissions();
  rt.Run(1);
  Missions& missions = *Missions::instance;
  ASSERT_EQ(missions.triggers.size(), 5u);
  for (int claim = 1; claim <= 5; ++claim) {
    rt.Store().SetInt(keys::Numbered(keys::kMissionRewardPrefix, 0), 1);  // a reward waits
    missions.CloseReward(0);
    EXPECT_EQ(rt.Store().GetInt(keys::kTriggers), claim);
    EXPECT_EQ(missions.mainRewardWindow->ActiveSelf(), claim == 5) << claim;
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(missions.triggers[i]->sprite, missions.closeTrigger);
  // The fifth claim opens the window and leaves its own mark on openTrigger, so four marks change
  // and not five.
  EXPECT_EQ(missions.triggers[4]->sprite, missions.openTrigger);
  EXPECT_EQ(rt.Store().GetInt(keys::kMainReward), 1);
  EXPECT_EQ(rt.Store().GetInt(keys::kMoney), 5 * 11);

  // Still waiting after a reload.
  rt.Runtime().LoadScene();
  rt.Run(1);
  ASSERT_TRUE(Missions::instance->mainRewardWindow->ActiveSelf());
  engine::Button* claim = Missions::instance->mainRewardWindow->FindDescendant("Claim")->GetComponent<engine::Button>();
  ASSERT_NE(claim, nullptr);
  const int before = FlyingCoins(rt.Scene());
  claim->Click();
  EXPECT_FALSE(Missions::instance->mainRewardWindow->ActiveSelf());
  EXPECT_EQ(rt.Store().GetInt(keys::kMoney), 5 * 11 + 100);
  EXPECT_EQ(FlyingCoins(rt.Scene()) - before, 22);
  // Taking the main reward starts the round over: its flag and the number of claims go to 0, and
  // the marks return to openTrigger.
  EXPECT_EQ(rt.Store().GetInt(keys::kMainReward), 0);
  EXPECT_EQ(rt.Store().GetInt(keys::kTriggers), 0);
  for (engine::Image* mark : Missions::instance->triggers) EXPECT_EQ(mark->sprite, Missions::instance->openTrigger);
}

}  // namespace
