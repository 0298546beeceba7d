// Level-progress unlocks on a small scene: wallet, coin bursts, the shop, the advertising adapter
// over a local service, and the win window's claims built by their own builders.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/core/saved_keys.h"
#include "game/flow/level_system.h"
#include "game/progression/customize_system.h"
#include "game/progression/economy.h"
#include "game/progression/missions.h"
#include "game/progression/shop_ui.h"
#include "game/progression/unlocked_system.h"
#include "game/services/local_ad_service.h"
#include "game/services/my_ads_manager.h"
#include "tests/support/test_runtime.h"

namespace {

// What one level offers. opens is indexed by the level: 0 gives nothing, 1 a wheel, 2 a preset,
// and a level past the end gives nothing. x5Levels lists the levels with the fivefold claim. The
// ad service is not owned and must outlive the scene that points to it.
struct LevelSetup {
  int levelId = 0;
  LocalAdService* ads = nullptr;
  std::vector<Opens> opens{Opens::none, Opens::wheel, Opens::preset};
  std::vector<int> x5Levels{1};
};

// Set anew by each assembly, a reload included. The object belongs to the scene, so the pointer is
// good for the latest one.
engine::SceneObject* gCoinLayer = nullptr;

void Assemble(engine::Scene& scene, const LevelSetup& setup) {
  scene.CreateObject("Wallet").AddComponent<Economy>();
  engine::SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  auto& missions = scene.CreateObject("Missions").AddComponent<Missions>();
  missions.canvas = gCoinLayer = &scene.CreateObject("Coins", &canvas);
  missions.coin = &scene.CreateObject("Coin", &canvas);
  missions.coin->AddComponent<engine::RectTransform>();
  missions.coin->SetActive(false);
  auto& shop = scene.CreateObject("Shop").AddComponent<CustomizeSystem>();
  // The shop's buttons have to exist, because the prize window shows the sprite of the button with
  // the prize's id.
  BuildWheelPages(scene, scene.CreateObject("Page1", &canvas), scene.CreateObject("Page2", &canvas), shop);
  BuildPresetGrid(scene, scene.CreateObject("Cars", &canvas), shop);
  auto& level = scene.CreateObject("Level System").AddComponent<LevelSystem>();
  level.levelId = setup.levelId;
  level.SetEnabled(false);  // no track: only its level index is read
  scene.CreateObject("Ads").AddComponent<MyAdsManager>().service = setup.ads;

  auto& u = scene.CreateObject("Unlocked").AddComponent<UnlockedSystem>();
  u.levelIndex = [&level] { return level.levelId; };  // as the scene assembly connects it
  u.opens = setup.opens;
  u.wheels = {10, 12};
  u.presets = {2, 4};
  u.x5Levels = setup.x5Levels;
  u.items = {{.numLevel = 4, .unlcokItem = "items/gold_cup"}, {.numLevel = 9, .unlcokItem = "items/crown"}};
  engine::SceneObject& win = scene.CreateObject("Win Card", &canvas);
  win.AddComponent<engine::RectTransform>(engine::RectDef{.size = {900, 980}});
  BuildWinClaims(scene, win, u);
  BuildPrizeWindow(scene, canvas, u);
  BuildMilestoneItem(scene, scene.CreateObject("Unlock Card", &canvas), u);
}

// rt is declared last, so it is destroyed first, while the ad service and the setup that its scene
// uses still exist. U looks the component up by name on each call and so stays right after a
// reload.
struct Unlocks : ::testing::Test {
  std::filesystem::path consent = std::filesystem::temp_directory_path() / "inkrace_unlocks_consent.json";
  LocalAdService ads{{.available = true, .consentFile = consent, .initDelay = 0}};
  LevelSetup setup{.ads = &ads};
  std::unique_ptr<testing_support::TestRuntime> rt;

  void Build(int levelId) {
    setup.levelId = levelId;
    // The lambda reads setup when it runs, so a reload assembles from the current values. The
    // fixed seed 3 makes the drawn prize repeatable.
    rt = std::make_unique<testing_support::TestRuntime>([this](engine::Scene& s) { Assemble(s, setup); }, 3);
    rt->Run(2);
  }
  UnlockedSystem& U() { return *rt->Scene().Find("Unlocked")->GetComponent<UnlockedSystem>(); }
  int Money() { return rt->Store().GetInt(keys::kMoney); }
  int Coins() {
    int n = 0;
    for (auto* c : gCoinLayer->Children()) n += c->ActiveSelf() && c->Name() == "Coin";
    return n;
  }
  bool Owned(std::string_view prefix, int id) { return rt->Store().GetInt(keys::Numbered(prefix, id)) == 1; }
};

// Level 1 has both the fivefold claim and a wheel to give. The money comes with the end of the
// video, not with the click, and the prize window follows two seconds after the payout. The 200 is
// five times the plain payout of 40 that level 2 gives.
TEST_F(Unlocks, FivefoldClaimOnAPrizeLevelPays200In25CoinsThenOpensThePrize) {
  Build(1);
  EXPECT_TRUE(U().x5Claim->ActiveSelf());
  EXPECT_FALSE(U().x2Claim->ActiveSelf());
  ASSERT_EQ(U().PreparedPrize(), Opens::wheel);
  // The prize window shows a wheel that is still locked.
  const int prize = U().UnlockId();
  EXPECT_TRUE(prize == 10 || prize == 12);
  EXPECT_FALSE(Owned(keys::kWheelOwnedPrefix, prize));
  EXPECT_EQ(U().prize->sprite, CustomizeSystem::instance->buttons[prize]->sprite);
  EXPECT_EQ(U().prizeLine->Text(), "Yours to keep. Pick it in the SHOP!") << "wheels are picked in the shop";

  U().ClaimX5(U().x5Claim);
  EXPECT_EQ(Money(), 0);
  // Stops at the payout or after 360 frames, so a video that does not end fails the test and does
  // not hang it.
  for (int i = 0; i < 6 * 60 && Money() == 0; ++i) rt->Run(1);  // the video plays to its end
  EXPECT_EQ(Money(), 200);
  EXPECT_EQ(Coins(), 25);
  EXPECT_FALSE(U().x5Claim->ActiveSelf());
  EXPECT_FALSE(U().claim->ActiveSelf());
  // 1.9 s and then 2.05 s lie on either side of the two-second wait.
  rt->RunGameSeconds(1.9);
  EXPECT_FALSE(U().openWindow->ActiveSelf());
  rt->RunGameSeconds(0.15);
  EXPECT_TRUE(U().openWindow->ActiveSelf());

  U().UnlockReward();
  EXPECT_TRUE(Owned(keys::kWheelOwnedPrefix, prize));
  EXPECT_TRUE(CustomizeSystem::instance->buttons[prize]->Object().ActiveSelf());
  EXPECT_EQ(CustomizeSystem::instance->wheelId, 0);  // granted, not selected
  EXPECT_FALSE(U().openWindow->ActiveSelf());
}

// Without a video the payout comes at once, 40 in 8 coins, and the same wait follows. The preset
// is granted without being selected, so kPreset stays 0.
TEST_F(Unlocks, PlainPayoutOnAPrizeLevelOpensThePrizeWindowTwoSecondsLater) {
  Build(2);
  ASSERT_EQ(U().PreparedPrize(), Opens::preset);
  EXPECT_EQ(U().prizeLine->Text(), "Yours to keep. Pick it under CARS!");
  U().NoThanks(U().claim);
  EXPECT_EQ(Money(), 40);
  EXPECT_EQ(Coins(), 8);
  EXPECT_FALSE(U().x2Claim->ActiveSelf());
  rt->RunGameSeconds(1.9);
  EXPECT_FALSE(U().openWindow->ActiveSelf());
  rt->RunGameSeconds(0.15);
  EXPECT_TRUE(U().openWindow->ActiveSelf());
  const int prize = U().UnlockId();
  U().UnlockReward();
  EXPECT_TRUE(Owned(keys::kPresetOwnedPrefix, prize));
  EXPECT_EQ(rt->Store().GetInt(keys::kPreset), 0);
}

// Two ways to get no reward: the video is closed before its end, or there is none to play. Three
// seconds are longer than the two-second wait, so a window opened by mistake would be seen.
TEST_F(Unlocks, AFailedVideoChangesNothing) {
  for (bool available : {true, false}) {
    SCOPED_TRACE(available ? "closed early" : "no advert");
    LocalAdService local({.available = available, .consentFile = consent, .initDelay = 0});
    setup.ads = &local;
    Build(1);
    U().ClaimX5(U().x5Claim);
    ads.CloseVideo();
    local.CloseVideo();
    rt->RunGameSeconds(3);
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(U().x5Claim->ActiveSelf());
    EXPECT_TRUE(U().claim->ActiveSelf());
    EXPECT_FALSE(U().openWindow->ActiveSelf());
    EXPECT_FALSE(Owned(keys::kWheelOwnedPrefix, U().UnlockId()));
    // The scene points to this pass's own service, so it has to go before local does.
    rt.reset();
  }
}

// Two ways to have no prize: at level 1 both candidate wheels are owned already, and level 7 lies
// past the three entries of opens.
TEST_F(Unlocks, APrizeLevelWithNothingLeftToGiveOpensNoWindow) {
  for (int level : {1, 7}) {
    SCOPED_TRACE(level);
    Build(level);
    if (level == 1) {
      // Every candidate of the level owned already: the retry draws nothing.
      ASSERT_EQ(U().PreparedPrize(), Opens::wheel);
      for (int id : {10, 12}) rt->Store().SetInt(keys::Numbered(keys::kWheelOwnedPrefix, id), 1);
      // The prize is drawn at scene start, so the new ownership counts after a reload.
      rt->Runtime().LoadScene();
      rt->Run(2);
    }
    EXPECT_EQ(U().PreparedPrize(), Opens::none);
    U().NoThanks(U().claim);
    rt->RunGameSeconds(3);
    EXPECT_FALSE(U().openWindow->ActiveSelf());
    U().UnlockReward();
    EXPECT_FALSE(U().openWindow->ActiveSelf());
    int owned = 0;
    for (int id = 1; id < CustomizeSystem::kPresetCount; ++id) owned += Owned(keys::kPresetOwnedPrefix, id);
    EXPECT_EQ(owned, 0);
    rt.reset();
  }
}

// The item with numLevel 4 is due when kFakeLevel is 5, not yet at 4. Showing it saves its
// UnlockItem key, which is why both a second call and a call after a reload give false. The item
// for level 9 stays unmarked.
TEST_F(Unlocks, AMilestoneItemShowsOnceRightAfterItsLevel) {
  Build(0);
  rt->Store().SetInt(keys::kFakeLevel, 4);
  EXPECT_FALSE(U().CheckIn());
  rt->Store().SetInt(keys::kFakeLevel, 5);
  EXPECT_TRUE(U().CheckIn());
  EXPECT_EQ(U().img->sprite, "items/gold_cup");
  EXPECT_EQ(rt->Store().GetInt(keys::UnlockItem(0)), 1);
  EXPECT_FALSE(rt->Store().HasKey(keys::UnlockItem(1)));
  EXPECT_FALSE(U().CheckIn());
  rt->Runtime().LoadScene();  // a retry
  rt->Run(1);
  EXPECT_FALSE(U().CheckIn());
}

TEST_F(Unlocks, ContentOfTheShippedLevelsLoads) {
  Build(0);
  ASSERT_TRUE(U().LoadContent(rt->Runtime().GetContent()));
  EXPECT_EQ(U().opens.size(), 5u);  // one per shipped level
  EXPECT_EQ(U().opens[0], Opens::none);  // the tutorial is level 0 too: it gives nothing
  for (int id : U().wheels) EXPECT_TRUE(id >= 0 && id < CustomizeSystem::kWheelCount) << id;
  for (int id : U().presets) EXPECT_TRUE(id >= 1 && id < CustomizeSystem::kPresetCount) << id;
  // An item named items/gold_cup needs the picture sprites/items/gold_cup.png under the content
  // root.
  for (const auto& item : U().items) EXPECT_TRUE(std::filesystem::exists(rt->Runtime().GetContent().Root() / "sprites" / (item.unlcokItem + ".png"))) << item.unlcokItem;
}

}  // namespace
