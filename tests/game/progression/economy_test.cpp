/*
 * Checks the wallet and the coin burst on scenes from the shared progression fixture. Two values
 * are followed side by side: the saved balance, which changes at once, and the text on the
 * counter, which can wait until a coin lands. Tests that need a certain balance write it to the
 * store and reload the scene, since the wallet takes it over at start-up. The burst tests advance
 * the runtime's own clock, so their timings do not depend on the machine.
 */
#include <gtest/gtest.h>

#include "game/core/saved_keys.h"
#include "tests/game/progression/progression_fixture.h"

namespace {

using progression_test::Assembly;
using progression_test::FlyingCoins;
using progression_test::Shown;
using testing_support::TestRuntime;

TEST(Economy, StartsFromTheSavedBalanceAndSavesEveryChange) {
  TestRuntime rt(Assembly());
  rt.Run(1);
  EXPECT_EQ(Economy::instance->GetMoney(), 0);
  EXPECT_EQ(Shown(), "0");

  Economy::instance->PlusMoney(500);
  EXPECT_EQ(rt.Store().GetInt(keys::kMoney), 500);
  Economy::instance->PlusMoney(-500);
  EXPECT_EQ(rt.Store().GetInt(keys::kMoney), 0);
  EXPECT_EQ(Shown(), "0");

  Economy::instance->PlusMoneyDontUpdate(70);
  EXPECT_EQ(rt.Store().GetInt(keys::kMoney), 70);
  EXPECT_EQ(Shown(), "0");  // a burst's coins show it when they land

  // The new scene starts from the saved 70, so the counter catches up even though no coin ever
  // landed.
  rt.Runtime().LoadScene();
  EXPECT_EQ(Economy::instance->GetMoney(), 70);
  EXPECT_EQ(Shown(), "70");
}

// A balance at the top of an int stays there when a coin lands; a negative one read back is 0.
TEST(Economy, BalanceSaturatesAndAbsurdSavedBalancesReadSane) {
  TestRuntime rt(Assembly());
  // The largest value a 32-bit int holds; a plain addition would overflow.
  rt.Store().SetInt(keys::kMoney, 2147483647);
  rt.Runtime().LoadScene();
  rt.Run(1);
  Economy::instance->PlusMoney(1);
  Economy::instance->PlusMoneyDontUpdate(500);
  EXPECT_EQ(rt.Store().GetInt(keys::kMoney), 2147483647);
  EXPECT_EQ(Shown(), "2147483647");

  rt.Store().SetInt(keys::kMoney, -40);
  rt.Runtime().LoadScene();
  rt.Run(1);
  EXPECT_EQ(Economy::instance->GetMoney(), 0);
  // Gives 1 and not -39, so the negative balance was really dropped and not just hidden.
  Economy::instance->PlusMoney(1);
  EXPECT_EQ(rt.Store().GetInt(keys::kMoney), 1);
}

TEST(Economy, HoldingMAddsTenEveryFrame) {
  TestRuntime rt(Assembly());
  rt.Run(1);
  engine::Input& input = rt.Runtime().GetInput();
  // Thirty frames at ten each make 300. The key goes down in the first frame only and counts as
  // held after that.
  for (int i = 0; i < 30; ++i) {
    input.BeginFrame();
    if (i == 0) input.FeedKeyDown(engine::Key::M);
    rt.Runtime().Frame(1.0 / 60.0);
  }
  input.BeginFrame();
  input.FeedKeyUp(engine::Key::M);
  // Neither the frame of the release nor the five after it may add anything, or the total would
  // pass 300.
  rt.Runtime().Frame(1.0 / 60.0);
  rt.Run(5);
  EXPECT_EQ(rt.Store().GetInt(keys::kMoney), 300);
  EXPECT_EQ(Shown(), "300");
}

// The burst credits at once; the number on the counter waits for the first coin, which cannot
// land before 0.8 s even when the burst starts on the counter itself.
TEST(CoinBurst, CreditsAtOnceAndShowsWhenTheFirstCoinLands) {
  for (bool onCounter : {false, true}) {
    SCOPED_TRACE(onCounter ? "spawned on the counter" : "spawned mid-screen");
    TestRuntime rt(Assembly());
    rt.Store().SetInt(keys::kMoney, 10);
    rt.Runtime().LoadScene();
    rt.Run(2);
    const glm::vec3 from = onCounter ? Missions::instance->moneyPos->Position() : glm::vec3(270, 300, 0);
    const double spawnedAt = rt.Clock().Time();
    Missions::instance->CoinsSpawn(from, 6, 40);
    EXPECT_EQ(rt.Store().GetInt(keys::kMoney), 50);
    EXPECT_EQ(Shown(), "10");
    EXPECT_EQ(FlyingCoins(rt.Scene()), 6);

    const engine::SceneObject& counter = *Economy::instance->moneyGO;
    const float rest = counter.LocalScale().x;
    double shownAt = -1;
    float biggest = rest;
    // Ends when the last coin is gone, or after 5 s, so a coin that never lands fails the test
    // instead of hanging it.
    while (rt.Clock().Time() - spawnedAt < 5 && FlyingCoins(rt.Scene()) > 0) {
      rt.Run(1);
      biggest = std::max(biggest, counter.LocalScale().x);
      if (shownAt < 0 && Shown() == "50") shownAt = rt.Clock().Time() - spawnedAt;
    }
    EXPECT_EQ(FlyingCoins(rt.Scene()), 0);
    ASSERT_GE(shownAt, 0) << "no coin landed";
    // The small allowance covers rounding in the summed frame times.
    EXPECT_GE(shownAt, 0.8 - 1e-6);
    EXPECT_LT(shownAt, 1.2);
    EXPECT_GT(biggest, rest + 0.29f);  // each landing pulses the counter
    rt.RunGameSeconds(2);
    EXPECT_NEAR(counter.LocalScale().x, rest, 1e-3);  // and it eases back to rest
    EXPECT_EQ(Economy::instance->GetMoney(), 50);
  }
}

TEST(CoinBurst, ScattersAroundItsStartBeforeFlying) {
  TestRuntime rt(Assembly());
  rt.Run(2);
  const glm::vec3 from{300, 400, 0};
  Missions::instance->CoinsSpawn(from, 22, 100);
  std::vector<CoinFly*> coins;
  rt.Scene().FindComponents(coins, true);
  ASSERT_EQ(coins.size(), 22u);
  bool spread = false;
  for (CoinFly* c : coins) {
    EXPECT_LE(std::abs(c->pos.x - from.x), 150.0f);
    EXPECT_LE(std::abs(c->pos.y - from.y), 150.0f);
    EXPECT_EQ(c->target, Missions::instance->moneyPos->Position());
    // One coin away from the first is enough to show that they do not all start on the same spot.
    spread |= c->pos != coins[0]->pos;
  }
  EXPECT_TRUE(spread);
  // Stays below the 0.8 s before which no coin can land, so the pointers collected above are still
  // valid.
  rt.RunGameSeconds(0.7);
  for (CoinFly* c : coins) EXPECT_LT(glm::length(c->Object().Position() - c->pos), 5.0f);  // eased near
}

TEST(CoinBurst, ReloadMidFlightKeepsTheWholeReward) {
  TestRuntime rt(Assembly());
  rt.Run(2);
  Missions::instance->CoinsSpawn({100, 100, 0}, 8, 40);
  // Ten frames are far too few for a landing, so the 40 can only come from the credit made at the
  // spawn.
  rt.Run(10);
  rt.Runtime().LoadScene();
  rt.Run(1);
  EXPECT_EQ(Economy::instance->GetMoney(), 40);
  EXPECT_EQ(Shown(), "40");
}

}  // namespace
