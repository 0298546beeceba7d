// The level scene's wiring of the wallet, missions and chests (and, below, the shop, adverts and
// drawing): the real assembly, headless, through the buttons and the game manager's own calls.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/core/saved_keys.h"
#include "game/flow/admins.h"
#include "game/progression/coin_fly.h"
#include "game/progression/economy.h"
#include "game/progression/gift_system.h"
#include "game/progression/missions.h"
#include "game/scene/level_scene.h"
#include "tests/game/flow/flow_fixture.h"
#include "tests/support/test_runtime.h"

namespace {

using testing_support::TestRuntime;

engine::Button* ButtonNamed(engine::Scene& scene, std::string_view name, bool activeOnly = false) {
  std::vector<engine::Button*> buttons;
  scene.FindComponents(buttons, activeOnly);
  for (auto* b : buttons)
    if (b->Object().Name() == name) return b;
  return nullptr;
}

// A fresh scene past the tutorial with the given wallet and keys.
void PastTheTutorial(TestRuntime& rt, int money = 0, int keysHeld = 0) {
  rt.Store().SetInt(keys::kLearn, 1);
  rt.Store().SetInt(keys::kMoney, money);
  rt.Store().SetInt(keys::kKeys, keysHeld);
  rt.Runtime().LoadScene();
  rt.Run(2);
}

// Start, search, race: the race is on once `_start` holds.
void ReachTheRace(TestRuntime& rt) {
  ButtonNamed(rt.Scene(), "Start Button")->Click();
  ASSERT_TRUE(flow_test::RunUntil(rt, [] { return Admins::ads->gamePanel->ActiveInScene(); }, 5));
}

TEST(Wiring, TheWalletCounterShowsTheSavedBalanceInTheMenuAndHidesDuringTheRace) {
  TestRuntime rt(AssembleLevelScene);
  PastTheTutorial(rt, 730);
  ASSERT_NE(Economy::instance, nullptr);
  engine::SceneObject* counter = Economy::instance->moneyGO;
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(Economy::instance->money->Text(), "730");
  EXPECT_TRUE(counter->ActiveInScene());
  // Not under the menu: it must outlive the menu for the coins of a payout.
  EXPECT_FALSE(counter->IsDescendantOf(Admins::ads->mainPanel));

  ReachTheRace(rt);
  rt.Run(1);
  EXPECT_FALSE(counter->ActiveInScene()) << "the progress card owns the top of the race screen";

  Admins::ads->Win(0.5f);
  ASSERT_TRUE(flow_test::RunUntil(rt, [] { return Admins::ads->winPanel->ActiveSelf(); }, 2));
  rt.Run(1);
  EXPECT_TRUE(counter->ActiveInScene());
}

TEST(Wiring, MissionsWindowAndWarningAreTheMissionsOwn) {
  TestRuntime rt(AssembleLevelScene);
  PastTheTutorial(rt);
  Missions* m = Missions::instance;
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->missions.size(), 3u);
  for (const MissionsList& entry : m->missions) {
    EXPECT_NE(entry.missionT, nullptr);
    EXPECT_NE(entry.progressBar, nullptr);
  }
  ASSERT_NE(m->warning, nullptr);
  EXPECT_EQ(m->warning->Parent()->Name(), "Missions Button");
  EXPECT_TRUE(m->warning->IsDescendantOf(Admins::ads->mainPanel));
  EXPECT_TRUE(m->mainRewardWindow->IsDescendantOf(Admins::ads->missionsPanel));
  EXPECT_EQ(m->triggers.size(), 5u);
  // The coin template is the canvas's last child, so coins fly over every window.
  ASSERT_NE(m->coin, nullptr);
  ASSERT_NE(m->canvas, nullptr);
  EXPECT_EQ(m->canvas->Children().back(), m->coin);
  EXPECT_NE(m->coin->GetComponent<CoinFly>(), nullptr);
  EXPECT_TRUE(m->moneyPos->IsDescendantOf(Economy::instance->moneyGO));
}

TEST(Wiring, AWinWithThreeKeysPaysIntoTheCounterAndOpensTheChests) {
  TestRuntime rt(AssembleLevelScene);
  PastTheTutorial(rt, 100, 3);
  GiftSystem* gift = GiftSystem::instance;
  ASSERT_NE(gift, nullptr);
  ASSERT_EQ(gift->keysMenu.size(), 3u);
  for (auto* k : gift->keysMenu) EXPECT_EQ(k->sprite, gift->key);
  ASSERT_EQ(gift->buttons.size(), 9u);
  EXPECT_FALSE(gift->giftWindow->ActiveSelf());

  ReachTheRace(rt);
  Admins::ads->Win(0.5f);
  ASSERT_TRUE(flow_test::RunUntil(rt, [] { return Admins::ads->winPanel->ActiveSelf(); }, 2));
  engine::Button* payout = ButtonNamed(rt.Scene(), "Continue", true);
  if (!payout) payout = ButtonNamed(rt.Scene(), "NoThanks", true);
  ASSERT_NE(payout, nullptr);
  payout->Click();
  EXPECT_EQ(rt.Store().GetInt(keys::kMoney), 140) << "credited at once";
  ASSERT_TRUE(flow_test::RunUntil(rt, [&] { return gift->giftWindow->ActiveInScene(); }, 4));
  EXPECT_EQ(Economy::instance->money->Text(), "140");
  EXPECT_TRUE(Economy::instance->moneyGO->ActiveInScene());

  // A chest of the window spends a key.
  gift->buttons[4]->Object().GetComponent<engine::Button>()->Click();
  EXPECT_EQ(rt.Store().GetInt(keys::kKeys), 2);
}

}  // namespace
