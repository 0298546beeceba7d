// The shop's roulettes, selection and free unlocks, on a small scene built with the shop's own
// builders (the widgets the roulettes flash are the real ones).
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/core/saved_keys.h"
#include "game/progression/customize_system.h"
#include "game/progression/economy.h"
#include "game/progression/shop_ui.h"
#include "tests/support/test_runtime.h"

namespace {

// Builds the least the shop needs: a wallet to pay from, a canvas with two wheel pages and a
// preset grid, and the wheel skin templates. The shop component comes before the builders because
// they take it as an argument.
void AssembleShop(engine::Scene& scene) {
  scene.CreateObject("Wallet").AddComponent<Economy>();
  engine::SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::SceneObject& page1 = scene.CreateObject("Page1", &canvas);
  engine::SceneObject& page2 = scene.CreateObject("Page2", &canvas);
  engine::SceneObject& cars = scene.CreateObject("Cars", &canvas);
  auto& shop = scene.CreateObject("Shop").AddComponent<CustomizeSystem>();
  BuildWheelPages(scene, page1, page2, shop);
  BuildPresetGrid(scene, cars, shop);
  BuildWheelSkinTemplates(scene, shop, 0.75f);
  // Four empty holders for the wheels. The bot's two are filled at start-up, the player's when
  // SpawnWheel is called.
  shop.firstWheel = &scene.CreateObject("Holder1");
  shop.secondWheel = &scene.CreateObject("Holder2");
  shop.firsWheelBot = &scene.CreateObject("BotHolder1");
  shop.secondWheelBot = &scene.CreateObject("BotHolder2");
}

// Building the fixture runs no frame, so a test can write saved values first and then call Start
// to have the shop read them.
struct Shop : ::testing::Test {
  testing_support::TestRuntime rt{AssembleShop, 7};
  // Looks the instance up on each call, so it still finds the right shop after a scene reload has
  // replaced the old one.
  CustomizeSystem& C() { return *CustomizeSystem::instance; }
  // Reads the saved balance and not the wallet's own, so every money check also proves that the
  // change was saved.
  int Money() { return rt.Store().GetInt(keys::kMoney); }
  // Pays in the difference through the wallet, which keeps its balance and the saved one in step:
  // going from 499 to 500 adds 1. The tests call it after Start.
  void SetMoney(int m) { Economy::instance->PlusMoney(m - Economy::instance->GetMoney()); }
  bool Owned(int id) { return rt.Store().GetInt(keys::Numbered(keys::kWheelOwnedPrefix, id)) == 1; }
  // A page is nine wheels, so first is 0 or 9. On a fresh save the first page already counts 1,
  // for wheel zero.
  int OwnedOnPage(int first) {
    int n = 0;
    for (int id = first; id < first + 9; ++id) n += Owned(id);
    return n;
  }
  void Start() { rt.Run(1); }
};

TEST_F(Shop, FreshSaveOwnsOnlyWheelZeroAndPresetZero) {
  Start();
  EXPECT_TRUE(Owned(0));
  EXPECT_EQ(C().wheelId, 0);
  EXPECT_EQ(C().presetId, 0);
  EXPECT_TRUE(C().buttons[0]->Object().ActiveSelf());
  EXPECT_TRUE(C().choseBgs[0]->Object().ActiveSelf());
  // The two grids show ownership in opposite ways: a wheel's button appears once it is owned,
  // while a preset's text is visible as long as it is locked.
  for (int id = 1; id < CustomizeSystem::kWheelCount; ++id) EXPECT_FALSE(C().buttons[id]->Object().ActiveSelf()) << id;
  for (int id = 1; id < CustomizeSystem::kPresetCount; ++id) EXPECT_TRUE(C().textPresets[id]->Object().ActiveSelf()) << id;
  // Both cars are dressed: the opponent at start, the player when asked.
  EXPECT_EQ(C().firsWheelBot->ChildCount(), 1u);
  EXPECT_EQ(C().secondWheelBot->ChildCount(), 1u);
  EXPECT_TRUE(C().firsWheelBot->Child(0)->ActiveSelf());
  C().SpawnWheel();
  EXPECT_EQ(C().firstWheel->ChildCount(), 1u);
  // The spawned copy keeps its template's name, which is how the skin is recognised here.
  EXPECT_EQ(C().firstWheel->Child(0)->Name(), C().wheels[0]->Name());
}

TEST_F(Shop, RouletteNeedsFiveHundredAndSpinsToZero) {
  Start();
  // One below the price: nothing is charged, no wheel is won and the roulette stays ready.
  SetMoney(499);
  C().UnlockRandom();
  EXPECT_EQ(Money(), 499);
  EXPECT_TRUE(C().canUnlock);
  EXPECT_EQ(OwnedOnPage(0), 1);

  SetMoney(500);
  C().UnlockRandom();
  EXPECT_EQ(Money(), 0);
  EXPECT_FALSE(C().canUnlock);
  // The prize is saved before a single flash.
  const int prize = C().chose;
  // Wheel zero is owned from the start, so the draw can only give 1 to 8.
  EXPECT_GE(prize, 1);
  EXPECT_LE(prize, 8);
  EXPECT_TRUE(Owned(prize));
  EXPECT_EQ(C().wheelId, 0);

  // Eight locked candidates: (2 * 8 + 1) * 0.2 s + 1 s, then the prize is selected.
  rt.RunGameSeconds(4.3);
  // The sum is 17 * 0.2 + 1 = 4.4 s, so the roulette must still be running at 4.3 and be over at
  // 4.5.
  EXPECT_FALSE(C().canUnlock);
  rt.RunGameSeconds(0.2);
  EXPECT_TRUE(C().canUnlock);
  EXPECT_EQ(C().wheelId, prize);
  EXPECT_EQ(rt.Store().GetInt(keys::kWheel), prize);
  EXPECT_TRUE(C().buttons[prize]->Object().ActiveSelf());
  EXPECT_TRUE(C().choseBgs[prize]->Object().ActiveSelf());
  EXPECT_FALSE(C().choseBgs[0]->Object().ActiveSelf());
  // The flashes change these sprites, so each one, the prize's included, has to be back to the
  // unknown picture at the end.
  for (int id = 0; id < CustomizeSystem::kWheelCount; ++id) EXPECT_EQ(C().images[id]->sprite, C().spriteUnknown) << id;
}

// A SPIN button shows whether a press would start its roulette: greyed and still below the price,
// while a roulette runs and once its page is all owned; live otherwise.
TEST_F(Shop, ASpinButtonIsLiveOnlyWhenItsRouletteCanRun) {
  Start();
  ASSERT_EQ(C().spinButtons.size(), 2u);
  engine::Button& first = *C().spinButtons[0];
  engine::Button& second = *C().spinButtons[1];
  SetMoney(499);
  // The buttons follow the shop's state on a frame, so one is run after each change before looking
  // at them.
  rt.Run(1);
  EXPECT_FALSE(first.interactable);
  EXPECT_FALSE(second.interactable);
  // Pays for two spins. After one, exactly 500 is left, which shows that the price itself is
  // enough.
  SetMoney(1000);
  rt.Run(1);
  EXPECT_TRUE(first.interactable);
  EXPECT_TRUE(second.interactable);

  first.Click();
  rt.Run(1);
  EXPECT_FALSE(first.interactable) << "a roulette runs";
  EXPECT_FALSE(second.interactable) << "one roulette at a time";
  rt.RunGameSeconds(5);
  ASSERT_TRUE(C().canUnlock);
  EXPECT_TRUE(first.interactable) << "500 left";

  // Fills the second page, 9 to 17, without spending, so the first button stays live with its 500.
  for (int id = 9; id < 18; ++id) C().UnlockFree(id);
  rt.Run(1);
  EXPECT_FALSE(second.interactable) << "every wheel of the second page is owned";
  EXPECT_TRUE(first.interactable);
}

TEST_F(Shop, APressDuringAnySpinChargesNothingAndKeepsTheCandidates) {
  Start();
  // Enough for four spins, so the refusals below cannot come from a lack of money.
  SetMoney(2000);
  C().UnlockRandom();
  // A copy, not a reference, so a later press that refilled the list would show as a difference.
  const std::vector<int> candidates = C().random;
  rt.RunGameSeconds(0.5);
  C().UnlockRandom();
  C().UnlockRandom2ndPage();
  C().UnlockRandomPreset();
  EXPECT_EQ(Money(), 1500);
  EXPECT_EQ(C().random, candidates);
  // Wheel zero and the one prize already won.
  EXPECT_EQ(OwnedOnPage(0), 2);
  EXPECT_EQ(OwnedOnPage(9), 0);
  EXPECT_EQ(C().chosePreset, 0);

  // And the other way round: a running preset roulette keeps the wheel roulettes out.
  rt.RunGameSeconds(6);
  // By now 6.5 s have passed since the wheel spin began, more than its 4.4 s, so this roulette may
  // start. It is free, which is why the balance stays at 1500.
  C().UnlockRandomPreset();
  ASSERT_TRUE(C().Spinning());
  C().UnlockRandom2ndPage();
  EXPECT_EQ(Money(), 1500);
  EXPECT_EQ(OwnedOnPage(9), 0);
}

TEST_F(Shop, AFullPageRefunds) {
  // Written before Start, so the shop comes up with the whole second page owned and nothing left
  // to draw there.
  for (int id = 9; id < 18; ++id) rt.Store().SetInt(keys::Numbered(keys::kWheelOwnedPrefix, id), 1);
  Start();
  SetMoney(700);
  C().UnlockRandom2ndPage();
  EXPECT_EQ(Money(), 700);
  EXPECT_TRUE(C().canUnlock);
  C().UnlockRandom();  // the first page still has prizes
  EXPECT_EQ(Money(), 200);
}

TEST_F(Shop, AReloadMidSpinKeepsThePrizeUnselected) {
  Start();
  SetMoney(500);
  C().UnlockRandom();
  const int prize = C().chose;
  rt.RunGameSeconds(1);
  // One second into the 4.4 s spin. The prize was stored at the press, but selecting it belongs to
  // the end of the spin, which the old scene never reaches.
  rt.Runtime().LoadScene();
  rt.Run(1);
  EXPECT_TRUE(Owned(prize));
  EXPECT_EQ(C().wheelId, 0);
  EXPECT_TRUE(C().buttons[prize]->Object().ActiveSelf());
  EXPECT_TRUE(C().canUnlock);
}

TEST_F(Shop, SelectionObeysOwnership) {
  Start();
  C().SelectWheel(5);  // locked
  EXPECT_EQ(C().wheelId, 0);
  // A refused selection must not even write the key with its old value.
  EXPECT_FALSE(rt.Store().HasKey(keys::kWheel));
  C().SelectPreset(3);  // locked
  EXPECT_EQ(C().presetId, 0);
  C().UnlockPreset(3);
  C().SelectPreset(3);
  EXPECT_EQ(C().presetId, 3);
  EXPECT_EQ(rt.Store().GetInt(keys::kPreset), 3);
  EXPECT_TRUE(C().choseBgsPresets[3]->Object().ActiveSelf());
  C().SelectPreset(0);  // always available
  EXPECT_EQ(C().presetId, 0);
  EXPECT_EQ(rt.Store().GetInt(keys::kPreset), 0);
  EXPECT_FALSE(C().choseBgsPresets[3]->Object().ActiveSelf());
  EXPECT_TRUE(C().choseBgsPresets[0]->Object().ActiveSelf());
}

TEST_F(Shop, PresetRouletteIsFreeSavesFirstAndSelectsItsPrize) {
  Start();
  C().UnlockRandomPreset();
  const int prize = C().chosePreset;
  // Zero would mean that no preset was drawn, and the checks below use the prize as an index.
  ASSERT_GE(prize, 1);
  EXPECT_EQ(rt.Store().GetInt(keys::Numbered(keys::kPresetOwnedPrefix, prize)), 1);
  EXPECT_EQ(C().presetId, 0);
  rt.RunGameSeconds(5);  // 8 candidates: 4.6 s
  EXPECT_FALSE(C().Spinning());
  EXPECT_EQ(C().presetId, prize);
  EXPECT_FALSE(C().textPresets[prize]->Object().ActiveSelf());
  EXPECT_EQ(Money(), 0);
}

TEST_F(Shop, FreeUnlocksForTheChestAndThePrizes) {
  // With wheel zero owned from the start, this leaves 8 as the only locked wheel on the first
  // page, so the random draw has one possible result.
  for (int id = 1; id < 8; ++id) rt.Store().SetInt(keys::Numbered(keys::kWheelOwnedPrefix, id), 1);
  Start();
  const auto last = C().UnlockRandomFree();
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(*last, 8);
  EXPECT_TRUE(C().buttons[8]->Object().ActiveSelf());
  EXPECT_EQ(C().wheelId, 0);
  // The first page is now full, so nothing is given, although the second page still has locked
  // wheels. UnlockFree takes an id and reaches that page.
  EXPECT_FALSE(C().UnlockRandomFree().has_value());
  C().UnlockFree(15);
  EXPECT_TRUE(Owned(15));
  EXPECT_TRUE(C().buttons[15]->Object().ActiveSelf());
}

}  // namespace
