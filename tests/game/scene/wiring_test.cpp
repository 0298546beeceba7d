// The level scene's wiring of the wallet, missions and chests (and, below, the shop, adverts and
// drawing): the real assembly, headless, through the buttons and the game manager's own calls.
#include <gtest/gtest.h>

#include "engine/geometry/spline.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/core/race_events.h"
#include "game/core/saved_keys.h"
#include "game/drawing/drawing.h"
#include "game/flow/admins.h"
#include "game/flow/level_system.h"
#include "game/progression/coin_fly.h"
#include "game/progression/economy.h"
#include "game/progression/gift_system.h"
#include "game/progression/customize_system.h"
#include "game/progression/missions.h"
#include "game/progression/unlocked_system.h"
#include "game/scene/level_scene.h"
#include "game/vehicle/car.h"
#include "game/services/local_ad_service.h"
#include "game/services/my_ads_manager.h"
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
void PastTheTutorial(TestRuntime& rt, int money = 0, int keysHeld = 0, int level = 0) {
  rt.Store().SetInt(keys::kLearn, 1);
  rt.Store().SetInt(keys::kLevel, level);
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

// What the cars report reaches the wallet, the chest's keys and the missions before the frame ends.
TEST(Wiring, TheCarsEventsReachWalletKeysAndMissionsWithinTheFrame) {
  TestRuntime rt(AssembleLevelScene);
  PastTheTutorial(rt, 5, 1);
  ReachTheRace(rt);
  const int boosts = rt.Store().GetInt(keys::Numbered(keys::kMissionCountPrefix, 2));
  const int air = rt.Store().GetInt(keys::Numbered(keys::kMissionCountPrefix, 1));
  RaceEvents& events = rt.Scene().System<RaceEvents>();
  for (bool mine : {true, false}) {
    events.Push({.kind = RaceEventKind::Coin, .myCar = mine});
    events.Push({.kind = RaceEventKind::Key, .myCar = mine});
    events.Push({.kind = RaceEventKind::Booster, .myCar = mine});
  }
  events.Push({.kind = RaceEventKind::AirTick, .myCar = true});
  rt.Run(1);
  EXPECT_EQ(rt.Store().GetInt(keys::kMoney), 6) << "the opponent's coin pays nothing";
  EXPECT_EQ(rt.Store().GetInt(keys::kKeys), 2);
  EXPECT_EQ(GiftSystem::instance->keysCount, 2);
  EXPECT_EQ(rt.Store().GetInt(keys::Numbered(keys::kMissionCountPrefix, 2)), boosts + 2) << "both cars' boosts count";
  EXPECT_EQ(rt.Store().GetInt(keys::Numbered(keys::kMissionCountPrefix, 1)), air + 1);

  // The player's finish as the car reports it: the manager's Win, then the win window 3.5 s on.
  events.Push({.kind = RaceEventKind::Finished, .myCar = true});
  rt.Run(1);
  EXPECT_TRUE(Admins::ads->win);
  EXPECT_FALSE(Admins::ads->drawPanel->ActiveSelf());
  rt.RunGameSeconds(Car::kWinDelay + 0.1);
  EXPECT_TRUE(Admins::ads->winPanel->ActiveInScene());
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
  engine::SceneObject* progress = Admins::ads->gamePanel->FindChild("Progress Card");
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->ActiveInScene());

  Admins::ads->Win(0.5f);
  ASSERT_TRUE(flow_test::RunUntil(rt, [] { return Admins::ads->winPanel->ActiveSelf(); }, 2));
  rt.Run(1);
  EXPECT_TRUE(counter->ActiveInScene());
  EXPECT_FALSE(progress->ActiveSelf()) << "it gives up its place to the counter, which would cover it";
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
  engine::Button* payout = ButtonNamed(rt.Scene(), "No Thanks", true);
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

// Plays to the win window.
void WinTheRace(TestRuntime& rt) {
  ReachTheRace(rt);
  Admins::ads->Win(0.5f);
  ASSERT_TRUE(flow_test::RunUntil(rt, [] { return Admins::ads->winPanel->ActiveSelf(); }, 2));
}

UnlockedSystem* Unlocks() { return Admins::ads ? Admins::ads->unlockedSystem : nullptr; }

// The fivefold claim is decided from the level the level system chose, so the unlocks must start
// after it: level index 2 offers it (content/progression.json), index 1 does not.
TEST(Wiring, TheWinWindowOffersTheFivefoldClaimOnItsLevelsOnly) {
  const struct { int level; bool x5; } cases[] = {{1, false}, {2, true}, {4, true}};
  for (const auto& c : cases) {
    TestRuntime rt(AssembleLevelScene);
    PastTheTutorial(rt, 0, 0, c.level);
    WinTheRace(rt);
    UnlockedSystem* u = Unlocks();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->x5Claim->ActiveInScene(), c.x5) << "level " << c.level;
    EXPECT_EQ(u->x2Claim->ActiveInScene(), !c.x5) << "level " << c.level;
    EXPECT_TRUE(u->claim->ActiveInScene());
    EXPECT_TRUE(u->claim->IsDescendantOf(Admins::ads->winPanel));
    EXPECT_EQ(ButtonNamed(rt.Scene(), "Continue"), nullptr) << "the claims replace the plain continue";
  }
}

TEST(Wiring, APrizeLevelOpensThePrizeWindowAfterThePayoutAndItsButtonGrantsTheWheel) {
  TestRuntime rt(AssembleLevelScene);
  PastTheTutorial(rt, 0, 0, 1);  // level index 1 gives a wheel
  UnlockedSystem* u = Unlocks();
  ASSERT_EQ(u->PreparedPrize(), Opens::wheel);
  const int wheel = u->UnlockId();
  EXPECT_EQ(u->prize->sprite, CustomizeSystem::instance->buttons[wheel]->sprite);
  WinTheRace(rt);
  ButtonNamed(rt.Scene(), "No Thanks", true)->Click();
  EXPECT_EQ(rt.Store().GetInt(keys::kMoney), UnlockedSystem::kPlainMoney);
  ASSERT_TRUE(flow_test::RunUntil(rt, [&] { return u->openWindow->ActiveInScene(); }, 3));
  EXPECT_TRUE(u->openWindow->IsDescendantOf(rt.Scene().Find("Canvas")));
  ASSERT_NE(ButtonNamed(rt.Scene(), "Take It", true), nullptr);
  // What the button calls; outside a frame the hand-over to the game manager may reload at once,
  // so the saved state is what is checked.
  u->UnlockReward();
  EXPECT_EQ(rt.Store().GetInt("wh" + std::to_string(wheel)), 1);
}

TEST(Wiring, BothCarsWearWheelSkinsAndThePresetGridDrivesTheMenuPreview) {
  TestRuntime rt(AssembleLevelScene);
  rt.Store().SetInt("wh3", 1);
  rt.Store().SetInt("pr5", 1);
  rt.Store().SetInt(keys::kWheel, 3);
  PastTheTutorial(rt);
  CustomizeSystem* shop = CustomizeSystem::instance;
  ASSERT_NE(shop, nullptr);
  ASSERT_EQ(shop->wheels.size(), 18u);
  EXPECT_EQ(shop->wheelId, 3);
  for (engine::SceneObject* holder : {shop->firsWheelBot, shop->secondWheelBot}) {
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Children().size(), 1u);
  }
  EXPECT_TRUE(shop->firstWheel->IsDescendantOf(&Admins::ads->my->Object()));
  EXPECT_TRUE(shop->firsWheelBot->IsDescendantOf(&Admins::ads->bot->Object()));
  ASSERT_EQ(shop->buttons.size(), 18u);
  ASSERT_EQ(shop->imagesPresets.size(), 9u);

  // The cars window's preset 5 shows on the menu once chosen.
  ButtonNamed(rt.Scene(), "Preset Button")->Click();
  shop->SelectPreset(5);
  EXPECT_EQ(rt.Store().GetInt(keys::kPreset), 5);
  EXPECT_TRUE(Admins::ads->carsPreset[5]->ActiveSelf());
  EXPECT_EQ(Admins::ads->preset->sprite, Admins::ads->havePreset);
  ButtonNamed(rt.Scene(), "Close", true)->Click();

  // The chosen wheels go on the player's car as the race starts, once however often start is hit.
  EXPECT_TRUE(shop->firstWheel->Children().empty());
  ButtonNamed(rt.Scene(), "Start Button")->Click();
  ButtonNamed(rt.Scene(), "Start Button")->Click();
  for (engine::SceneObject* holder : {shop->firstWheel, shop->secondWheel}) {
    ASSERT_EQ(holder->Children().size(), 1u);
    EXPECT_EQ(holder->Children()[0]->Name(), shop->wheels[3]->Name());
  }
}

// A locked car shows a badge over its name and a veiled picture; the shop hides the badge's label
// on unlock, and the veil and padlock must go with it.
TEST(Wiring, AnUnlockedReadyMadeCarLosesItsWholeLock) {
  TestRuntime rt(AssembleLevelScene);
  rt.Store().SetInt("pr5", 1);
  PastTheTutorial(rt);
  CustomizeSystem* shop = CustomizeSystem::instance;
  ButtonNamed(rt.Scene(), "Preset Button")->Click();
  auto veilShown = [&](int id) {
    engine::SceneObject* veil = shop->textPresets[id]->Object().FindDescendant("Veil");
    return veil && veil->ActiveInScene();
  };
  EXPECT_FALSE(veilShown(5));
  EXPECT_FALSE(shop->textPresets[5]->Object().ActiveInScene());
  EXPECT_TRUE(veilShown(3));
  EXPECT_TRUE(shop->textPresets[3]->Object().ActiveInScene());
  EXPECT_EQ(shop->textPresets[3]->Text(), "LOCKED");
  shop->UnlockPreset(3);
  shop->CheckTexts();  // as the preset roulette's end and the next start do
  EXPECT_FALSE(veilShown(3));
  EXPECT_TRUE(veilShown(4));
}

// The race's "use my car" button: there only with a ready-made car chosen, a press puts that
// car's stroke on the player's car like the T key, and after the finish it is gone.
TEST(Wiring, TheUseMyCarButtonShowsWithAChosenCarAndBuildsIt) {
  for (const int preset : {0, 2}) {
    SCOPED_TRACE("preset " + std::to_string(preset));
    TestRuntime rt(AssembleLevelScene);
    rt.Store().SetInt("pr2", 1);
    PastTheTutorial(rt);
    CustomizeSystem::instance->SelectPreset(preset);  // chosen in the menu, after the scene started
    ReachTheRace(rt);
    Admins& a = *Admins::ads;
    ASSERT_TRUE(flow_test::RunUntil(rt, [&] { return a.canDraw && LevelSystem::instance->drawing->IsActiveAndEnabled(); }, 3));
    engine::Button* use = ButtonNamed(rt.Scene(), "Use My Car");
    ASSERT_NE(use, nullptr);
    EXPECT_TRUE(use->Object().IsDescendantOf(a.gamePanel));
    EXPECT_EQ(use->Object().ActiveInScene(), preset != 0);
    if (preset == 0) continue;
    Drawing& d = *LevelSystem::instance->drawing;
    EXPECT_FALSE(a.alredyDraw);
    // A finger on the button, which sits clear of the drawing pad.
    const glm::vec2 at = engine::ScreenRect(use->Object()).Center();
    EXPECT_FALSE(engine::ScreenRect(*a.drawPanel).Contains(at));
    flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerDown(at); });
    flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerUp(at); });
    EXPECT_EQ(use->ClickCount(), 1);
    EXPECT_TRUE(a.alredyDraw) << "the stroke releases the countdown";
    EXPECT_GE(d.curentCarPoints.size(), 3u);
    EXPECT_GT(std::abs(d.wheel2->Position().x - d.wheel1->Position().x), 2.0f) << "wheels at the stroke's ends";

    // Once the car has crossed the line the button goes, and the T key builds nothing any more.
    ASSERT_TRUE(flow_test::RunUntil(rt, [&] { return !a.my->Working(); }, 120));
    rt.Run(1);
    EXPECT_FALSE(use->Object().ActiveInScene());
    d.pointsToLR.clear();
    flow_test::Tap(rt, engine::Key::T);
    EXPECT_TRUE(d.pointsToLR.empty()) << "a car rebuilt after its finish";
  }
}

TEST(Wiring, ADoubledClaimPaysOnlyAfterTheVideoWatchedToTheEnd) {
  if (!LocalAdService::Shared().Available()) GTEST_SKIP() << "INKRACE_ADS=none";
  TestRuntime rt(AssembleLevelScene);
  PastTheTutorial(rt, 0, 0, 3);  // no prize, no fivefold claim
  WinTheRace(rt);
  ASSERT_NE(MyAdsManager::instance, nullptr);
  rt.Run(60);  // the service reports itself ready
  EXPECT_TRUE(MyAdsManager::instance->IsVideoReady());
  ButtonNamed(rt.Scene(), "Claim X2", true)->Click();
  rt.Run(60);
  EXPECT_EQ(LocalAdService::Shared().OnScreen(), LocalAdService::Overlay::Video);
  EXPECT_EQ(rt.Store().GetInt(keys::kMoney), 0) << "nothing before the end of the video";
  ASSERT_TRUE(flow_test::RunUntil(rt, [&] { return rt.Store().GetInt(keys::kMoney) > 0; }, 6));
  EXPECT_EQ(rt.Store().GetInt(keys::kMoney), UnlockedSystem::kX2Money);
  EXPECT_FALSE(Unlocks()->claim->ActiveSelf());
}

TEST(Wiring, TheCrossPromotionShowsOnTheBareMenuOnly) {
  if (!LocalAdService::Shared().Available()) GTEST_SKIP() << "INKRACE_ADS=none";
  TestRuntime rt(AssembleLevelScene);
  PastTheTutorial(rt);
  const LocalAdService& ads = LocalAdService::Shared();
  rt.Run(60);
  ASSERT_TRUE(ads.Initialised());
  EXPECT_TRUE(ads.CrossPromoShown());
  EXPECT_TRUE(ads.BannerShown());
  ButtonNamed(rt.Scene(), "Missions Button")->Click();
  rt.Run(2);
  EXPECT_FALSE(ads.CrossPromoShown()) << "over the missions window";
  Admins::ads->MissionsSwitch();
  rt.Run(2);
  EXPECT_TRUE(ads.CrossPromoShown());
  ReachTheRace(rt);
  rt.Run(2);
  EXPECT_FALSE(ads.CrossPromoShown()) << "beside the car";
  EXPECT_TRUE(ads.BannerShown());
}

// A finger on the real drawing pad: zone-local points turned into window pixels through the
// pad's own probe, fed one frame each.
struct Finger {
  TestRuntime& rt;
  Drawing& d;
  glm::vec2 Pixel(glm::vec2 local) const {
    const glm::vec3 w = d.paint->Parent()->TransformPoint({local, 0});
    return {w.x, w.y};
  }
  void Stroke(const std::vector<glm::vec2>& points) {
    flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerDown(Pixel(points.front())); });
    for (size_t i = 1; i < points.size(); ++i)
      flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerMove(Pixel(points[i])); });
    flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerUp(Pixel(points.back())); });
  }
};

size_t ActiveChildren(const engine::SceneObject& o) {
  size_t n = 0;
  for (const engine::SceneObject* c : o.Children()) n += c->ActiveSelf();
  return n;
}

std::vector<glm::vec2> Line(glm::vec2 from, glm::vec2 to, int points) {
  std::vector<glm::vec2> p;
  for (int i = 0; i < points; ++i) p.push_back(from + (to - from) * (static_cast<float>(i) / (points - 1)));
  return p;
}

TEST(Wiring, AStrokeOnThePadBecomesThePlayersCarWhichDrivesAndTakesARedrawMidRace) {
  TestRuntime rt(AssembleLevelScene);
  PastTheTutorial(rt);
  ReachTheRace(rt);
  Admins& a = *Admins::ads;
  ASSERT_TRUE(flow_test::RunUntil(rt, [&] { return a.canDraw && LevelSystem::instance->drawing->IsActiveAndEnabled(); }, 3));
  Drawing& d = *LevelSystem::instance->drawing;
  ASSERT_NE(d.collider, nullptr);
  EXPECT_FALSE(d.collider->ActiveInScene()) << "the node template stays aside";
  EXPECT_FALSE(d.collider->IsDescendantOf(d.meshGen));
  ASSERT_NE(d.tracklayer, 0u);
  EXPECT_EQ(d.body, &a.my->Object());

  // A flat stroke 100 units long, a point every 10 units (the capture keeps those at least 3
  // apart): that many main nodes, the wheels on its ends about 10 world units apart.
  Finger finger{rt, d};
  finger.Stroke(Line({-50, -10}, {50, -10}, 11));
  const size_t n = d.curentCarPoints.size();
  ASSERT_GE(n, 10u);
  EXPECT_EQ(d.mySpline->NodeCount(), n);
  EXPECT_EQ(ActiveChildren(*d.meshGen), n + static_cast<size_t>(d.IntermediateNodes()))
      << "the rig's own shape is retired";
  EXPECT_NEAR(d.wheel1->Position().x, d.curentCarPoints.front()->Position().x, 0.05f);
  EXPECT_NEAR(d.wheel2->Position().x, d.curentCarPoints.back()->Position().x, 0.05f);
  EXPECT_NEAR(d.wheel2->Position().x - d.wheel1->Position().x, 10.0f, 1.1f);
  EXPECT_TRUE(a.alredyDraw);
  EXPECT_FLOAT_EQ(a.my->carFakeMass, 100.0f + static_cast<float>(n) + static_cast<float>(d.IntermediateNodes()));

  // The countdown lets the race go; the car rolls towards the finish.
  ASSERT_TRUE(flow_test::RunUntil(rt, [&] { return a._start; }, 5));
  const float startX = d.body->Position().x;
  rt.RunGameSeconds(3);
  const float movedX = d.body->Position().x;
  EXPECT_GT(movedX - startX, 10.0f) << "the drawn car drives";

  // Mid-race, an arch replaces the plank where the car is, with the same pool of nodes.
  std::vector<glm::vec2> arch;
  for (int i = 0; i <= 12; ++i) {
    const float t = static_cast<float>(i) / 12;
    arch.push_back({-40 + 80 * t, -20 + 40 * std::sin(t * 3.14159265f)});
  }
  const size_t nodesBefore = d.meshGen->Children().size();
  finger.Stroke(arch);
  const size_t m = d.curentCarPoints.size();
  ASSERT_GE(m, arch.size() - 1);
  EXPECT_EQ(ActiveChildren(*d.meshGen), m + static_cast<size_t>(d.IntermediateNodes()));
  EXPECT_LE(d.meshGen->Children().size(), std::max(nodesBefore, ActiveChildren(*d.meshGen)))
      << "idle nodes are reused before new ones are made";
  EXPECT_NEAR(d.wheel2->Position().x - d.wheel1->Position().x, 8.0f, 1.1f);
  EXPECT_GT(d.curentCarPoints[m / 2]->Position().y - d.wheel1->Position().y, 2.0f) << "an arch, not the plank";
  EXPECT_NEAR(0.5f * (d.wheel1->Position().x + d.wheel2->Position().x), movedX, 3.0f) << "redrawn where the car was";
  const float redrawnX = d.body->Position().x;
  rt.RunGameSeconds(2);
  EXPECT_GT(d.body->Position().x - redrawnX, 5.0f) << "the new shape drives on";
}

}  // namespace
