// What follows a won race, in the real level scene: the win window's payout buttons, the level
// prize window, the milestone unlock window, the gift window and the reloads, each reached with
// the S development key and pressed through the canvas like a finger would.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/fx/camera.h"
#include "engine/fx/particle_effect.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/core/saved_keys.h"
#include "game/flow/admins.h"
#include "game/progression/customize_system.h"
#include "game/progression/economy.h"
#include "game/progression/gift_system.h"
#include "game/progression/unlocked_system.h"
#include "game/scene/level_scene.h"
#include "game/scene/win_line.h"
#include "game/services/local_ad_service.h"
#include "game/ui/kit.h"
#include "tests/game/flow/flow_fixture.h"
#include "tests/support/test_runtime.h"

namespace {

using testing_support::TestRuntime;

// Level indices of the shipped content (content/progression.json).
constexpr int kPlainLevel = 0;      // no prize, doubled claim
constexpr int kWheelLevel = 1;      // a wheel prize, doubled claim
constexpr int kFivefoldLevel = 2;   // no prize, fivefold claim
constexpr int kPresetLevel = 3;     // a preset prize, doubled claim
constexpr int kWheelX5Level = 4;    // a wheel prize, fivefold claim
// The first milestone item is for the level shown as 3: due once "fakelevel" reaches 4.
constexpr int kBeforeMilestone = 3;

engine::SceneObject* ActiveNamed(engine::Scene& scene, std::string_view name) {
  std::vector<engine::Button*> buttons;
  scene.FindComponents(buttons, true);
  for (auto* b : buttons)
    if (b->Object().Name() == name) return &b->Object();
  return nullptr;
}

// A finger on the middle of the object's rectangle, down one frame and up the next. The object
// may be gone after the release (a reload).
void PressOnScreen(TestRuntime& rt, engine::SceneObject& o) {
  const glm::vec2 at = engine::ScreenRect(o).Center();
  flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerDown(at); });
  flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerUp(at); });
}

// Presses the active button of that name; fails the test when there is none.
::testing::AssertionResult Press(TestRuntime& rt, std::string_view name) {
  engine::SceneObject* o = ActiveNamed(rt.Scene(), name);
  if (!o) return ::testing::AssertionFailure() << "no active button \"" << name << "\"";
  PressOnScreen(rt, *o);
  return ::testing::AssertionSuccess();
}

// The car drives on past a win and would go on picking up coins; with the track's coins gone the
// wallet moves by the payouts alone.
void ClearTheTracksCoins(engine::SceneObject& o) {
  if (o.CompareTag("coins")) o.SetActive(false);
  for (engine::SceneObject* c : o.Children()) ClearTheTracksCoins(*c);
}

struct Saved {
  int level = kPlainLevel;
  int keysHeld = 0;
  int fakeLevel = 1;
};

// A scene past the tutorial, raced until the S key's win window shows. Returns the balance then.
int WinWithTheSKey(TestRuntime& rt, Saved s) {
  rt.Store().SetInt(keys::kLearn, 1);
  rt.Store().SetText(keys::kName, "Tester");
  rt.Store().SetInt(keys::kLevel, s.level);
  rt.Store().SetInt(keys::kFakeLevel, s.fakeLevel);
  rt.Store().SetInt(keys::kKeys, s.keysHeld);
  rt.Runtime().LoadScene();
  rt.Run(2);
  for (engine::SceneObject* root : rt.Scene().Roots()) ClearTheTracksCoins(*root);
  EXPECT_TRUE(Press(rt, "Start Button"));
  EXPECT_TRUE(flow_test::RunUntil(rt, [] { return Admins::ads->gamePanel->ActiveInScene(); }, 5));
  flow_test::Tap(rt, engine::Key::S);
  EXPECT_TRUE(flow_test::RunUntil(rt, [] { return Admins::ads->winPanel->ActiveInScene(); }, 1.5));
  EXPECT_EQ(rt.Store().GetInt(keys::kFakeLevel), s.fakeLevel + 1);
  // The advertising service is ready and the win window's pop has settled.
  rt.Run(45);
  return rt.Store().GetInt(keys::kMoney);
}

bool VideosAvailable() { return LocalAdService::Shared().Available(); }

// Runs until the rewarded video on screen has been watched to the end.
void WatchTheVideo(TestRuntime& rt) {
  ASSERT_TRUE(flow_test::RunUntil(
      rt, [] { return LocalAdService::Shared().OnScreen() == LocalAdService::Overlay::Video; }, 1));
  ASSERT_TRUE(flow_test::RunUntil(
      rt, [] { return LocalAdService::Shared().OnScreen() == LocalAdService::Overlay::None; }, 6));
  rt.Run(2);  // the service calls back on the main thread at its next update
}

// True when nothing was reloaded before `before` seconds and the reload came by `by`, both
// counted from now.
::testing::AssertionResult ReloadsBetween(TestRuntime& rt, double before, double by) {
  const uint64_t reloads = rt.Runtime().ReloadCount();
  rt.RunGameSeconds(before);
  if (rt.Runtime().ReloadCount() != reloads) return ::testing::AssertionFailure() << "reloaded before " << before << " s";
  const bool reloaded =
      flow_test::RunUntil(rt, [&] { return rt.Runtime().ReloadCount() != reloads; }, by - before);
  if (!reloaded) return ::testing::AssertionFailure() << "no reload by " << by << " s";
  return ::testing::AssertionSuccess();
}

// --- the win window's line says what was won -----------------------------------------------------

TEST(ResultFlow, TheWinLineNamesTheRivalOnlyWhenOneRaced) {
  for (const auto& [room, line] : {std::pair{0, WinLine::kBeatTheRival}, std::pair{4, WinLine::kFinishedAlone}}) {
    SCOPED_TRACE(room);
    TestRuntime rt(AssembleLevelScene);
    rt.Store().SetInt(keys::kFakeRoom, room);  // the fifth level of a room has no rival
    WinWithTheSKey(rt, {});
    engine::SceneObject* text = Admins::ads->winPanel->FindDescendant("Line");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<engine::Label>()->Text(), line);
  }
}

// --- behind the win window the world comes to rest; the window itself goes on ---------------------

// What the world shows: every active mesh's pose, the camera's, and the live particles.
struct WorldPicture {
  std::vector<glm::mat4> meshes;
  glm::mat4 camera{1};
  int particles = 0;
  bool operator==(const WorldPicture&) const = default;
};

WorldPicture Picture(engine::Scene& scene) {
  WorldPicture p;
  std::vector<engine::MeshRenderer*> meshes;
  scene.FindComponents(meshes, true);
  for (auto* m : meshes) p.meshes.push_back(m->Object().WorldMatrix());
  if (const engine::Camera* cam = engine::Camera::Main(scene)) p.camera = cam->Object().WorldMatrix();
  std::vector<engine::ParticleEffect*> effects;
  scene.FindComponents(effects, true);
  for (auto* e : effects) p.particles += e->AliveCount();
  return p;
}

TEST(ResultFlow, BehindTheWinWindowTheWorldComesToRestWhileItsPayoutStillFliesAndCounts) {
  for (int preset : {0, 2}) {  // a drawn car, and a ready-made one with its streak effect
    SCOPED_TRACE(preset);
    TestRuntime rt(AssembleLevelScene);
    if (preset) {
      rt.Store().SetInt(keys::kPreset, preset);
      rt.Store().SetInt(keys::Numbered(keys::kPresetOwnedPrefix, preset), 1);
    }
    WinWithTheSKey(rt, {});
    rt.RunGameSeconds(RaceRest::kSettleTime + 1);  // settled, and the last particles faded
    EXPECT_TRUE(Admins::ads->Rest().Held(Admins::ads->my));
    const WorldPicture still = Picture(rt.Scene());
    EXPECT_GT(still.meshes.size(), 10u);
    EXPECT_EQ(still.particles, 0);
    rt.RunGameSeconds(1);
    EXPECT_TRUE(Picture(rt.Scene()) == still) << "the world is one still picture";

    Economy* wallet = Economy::instance;
    ASSERT_NE(wallet, nullptr);
    ASSERT_NE(wallet->money, nullptr);
    const std::string shown(wallet->money->Text());
    ASSERT_TRUE(Press(rt, "No Thanks"));
    bool pulsed = false;
    for (int i = 0; i < 110; ++i) {  // the reload comes 2 s after the press
      rt.Run(1);
      pulsed = pulsed || (wallet->moneyGO && wallet->moneyGO->LocalScale() != wallet->startScale);
    }
    EXPECT_NE(std::string(wallet->money->Text()), shown) << "the coins landed and were counted";
    EXPECT_TRUE(pulsed) << "the counter pulses as they land";
  }
}

TEST(ResultFlow, TheWinnersLabelGoesOnceTheWinCardHasPoppedInOverIt) {
  TestRuntime rt(AssembleLevelScene);
  rt.Store().SetInt(keys::kLearn, 1);
  rt.Store().SetText(keys::kName, "Tester");
  rt.Runtime().LoadScene();
  rt.Run(2);
  ASSERT_TRUE(Press(rt, "Start Button"));
  ASSERT_TRUE(flow_test::RunUntil(rt, [] { return Admins::ads->gamePanel->ActiveInScene(); }, 5));
  engine::SceneObject* winner = Admins::ads->my->winnerText;
  ASSERT_NE(winner, nullptr);
  winner->SetActive(true);  // as the car shows it over the line
  flow_test::Tap(rt, engine::Key::S);
  ASSERT_TRUE(flow_test::RunUntil(rt, [] { return Admins::ads->winPanel->ActiveInScene(); }, 1.5));
  EXPECT_TRUE(winner->ActiveSelf()) << "still seen round the card as it pops in";
  rt.RunGameSeconds(ui::kPopTime + 1.0 / 30);
  EXPECT_FALSE(winner->ActiveSelf());
}

// --- a payout button on a prize level: the prize window 2 s later, its button ends in a reload ---

TEST(ResultFlow, APayoutOnAPrizeLevelOpensThePrizeWindowWhoseButtonGrantsAndReloads) {
  const struct {
    int level;
    const char* button;
    int money;
    Opens kind;
  } cases[] = {
      {kWheelLevel, "No Thanks", UnlockedSystem::kPlainMoney, Opens::wheel},
      {kPresetLevel, "Claim X2", UnlockedSystem::kX2Money, Opens::preset},
      {kWheelX5Level, "Claim X5", UnlockedSystem::kX5Money, Opens::wheel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " on level " + std::to_string(c.level));
    const bool video = std::string(c.button) != "No Thanks";
    if (video && !VideosAvailable()) continue;  // INKRACE_ADS=none: no video claim can pay
    TestRuntime rt(AssembleLevelScene);
    const int before = WinWithTheSKey(rt, {.level = c.level});
    ASSERT_TRUE(Admins::ads->winPanel->ActiveInScene());
    UnlockedSystem* u = Admins::ads->unlockedSystem;
    ASSERT_EQ(u->PreparedPrize(), c.kind);
    const int prizeId = u->UnlockId();
    const std::string ownedKey = keys::Numbered(
        c.kind == Opens::wheel ? keys::kWheelOwnedPrefix : keys::kPresetOwnedPrefix, prizeId);
    EXPECT_NE(rt.Store().GetInt(ownedKey), 1) << "the prize is one still locked";

    ASSERT_TRUE(Press(rt, c.button));
    if (video) WatchTheVideo(rt);
    EXPECT_EQ(rt.Store().GetInt(keys::kMoney) - before, c.money);
    EXPECT_EQ(ActiveNamed(rt.Scene(), c.button), nullptr) << "pressed once, it is gone";
    rt.RunGameSeconds(1.9);
    EXPECT_FALSE(u->openWindow->ActiveInScene()) << "not before 2 s";
    ASSERT_TRUE(flow_test::RunUntil(rt, [&] { return u->openWindow->ActiveInScene(); }, 0.2));
    EXPECT_EQ(rt.Runtime().ReloadCount(), 0u) << "a prize level does not reload after its payout";

    const uint64_t reloads = rt.Runtime().ReloadCount();
    ASSERT_TRUE(Press(rt, "Take It"));
    EXPECT_EQ(rt.Runtime().ReloadCount(), reloads + 1) << "fewer than three keys: reloaded at once";
    EXPECT_EQ(rt.Store().GetInt(ownedKey), 1);
    EXPECT_EQ(rt.Store().GetInt(keys::kMoney) - before, c.money) << "paid once";
    rt.Run(2);
    EXPECT_FALSE(Admins::ads->winPanel->ActiveSelf()) << "a new scene opens on the menu";
    EXPECT_TRUE(Admins::ads->mainPanel->ActiveInScene());
  }
}

TEST(ResultFlow, ThePrizeWindowsButtonWithThreeKeysOpensTheGiftWindowInstead) {
  TestRuntime rt(AssembleLevelScene);
  WinWithTheSKey(rt, {.level = kWheelLevel, .keysHeld = 3});
  UnlockedSystem* u = Admins::ads->unlockedSystem;
  ASSERT_TRUE(Press(rt, "No Thanks"));
  ASSERT_TRUE(flow_test::RunUntil(rt, [&] { return u->openWindow->ActiveInScene(); }, 2.2));
  ASSERT_TRUE(Press(rt, "Take It"));
  EXPECT_FALSE(u->openWindow->ActiveSelf());
  EXPECT_TRUE(GiftSystem::instance->giftWindow->ActiveInScene());
  rt.RunGameSeconds(3);
  EXPECT_EQ(rt.Runtime().ReloadCount(), 0u) << "the chests wait for the player";
}

// --- a milestone item due: the unlock window in place of the reload --------------------------

TEST(ResultFlow, ADueMilestoneShowsTheUnlockWindowWhoseButtonLeadsOnByTheKeys) {
  const struct {
    int level;
    int keysHeld;
    bool gift;
  } cases[] = {{kPlainLevel, 0, false}, {kPlainLevel, 3, true}, {kWheelLevel, 0, false}, {kWheelLevel, 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", keys " + std::to_string(c.keysHeld));
    TestRuntime rt(AssembleLevelScene);
    WinWithTheSKey(rt, {.level = c.level, .keysHeld = c.keysHeld, .fakeLevel = kBeforeMilestone});
    Admins* a = Admins::ads;
    UnlockedSystem* u = a->unlockedSystem;
    ASSERT_TRUE(Press(rt, "No Thanks"));
    if (u->PreparedPrize() != Opens::none) {
      // The prize comes first; its button hands over to the reload that the milestone stops.
      ASSERT_TRUE(flow_test::RunUntil(rt, [&] { return u->openWindow->ActiveInScene(); }, 2.2));
      ASSERT_TRUE(Press(rt, "Take It"));
    } else {
      rt.RunGameSeconds(1.9);
      EXPECT_FALSE(a->unlockPanel->ActiveSelf()) << "not before 2 s";
      rt.RunGameSeconds(0.2);
    }
    EXPECT_TRUE(a->unlockPanel->ActiveInScene());
    EXPECT_FALSE(a->winPanel->ActiveSelf());
    EXPECT_FALSE(GiftSystem::instance->giftWindow->ActiveSelf()) << "the milestone shows before the chests";
    EXPECT_EQ(rt.Runtime().ReloadCount(), 0u);
    EXPECT_EQ(u->img->sprite, u->items[0].unlcokItem);
    EXPECT_EQ(rt.Store().GetInt(keys::UnlockItem(0)), 1) << "recorded as shown";

    ASSERT_TRUE(Press(rt, "Great"));
    if (c.gift) {
      EXPECT_EQ(rt.Runtime().ReloadCount(), 0u);
      EXPECT_FALSE(a->unlockPanel->ActiveSelf());
      EXPECT_TRUE(GiftSystem::instance->giftWindow->ActiveInScene());
    } else {
      ASSERT_EQ(rt.Runtime().ReloadCount(), 1u);
      rt.Run(2);
      // Shown once: the next reload of the same saved state goes through.
      EXPECT_FALSE(Admins::ads->unlockPanel->ActiveSelf());
      flow_test::Tap(rt, engine::Key::R);
      EXPECT_EQ(rt.Runtime().ReloadCount(), 2u);
    }
  }
}

// --- no milestone, fewer than three keys: the reload 2 s after the payout ---------------------

TEST(ResultFlow, WithoutMilestoneOrThreeKeysThePayoutReloadsTwoSecondsLater) {
  const struct {
    int level;
    int keysHeld;
    const char* button;
    int money;
  } cases[] = {
      {kPlainLevel, 0, "No Thanks", UnlockedSystem::kPlainMoney},
      {kPlainLevel, 2, "Claim X2", UnlockedSystem::kX2Money},
      {kFivefoldLevel, 1, "Claim X5", UnlockedSystem::kX5Money},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    const bool video = std::string(c.button) != "No Thanks";
    if (video && !VideosAvailable()) continue;
    TestRuntime rt(AssembleLevelScene);
    const int before = WinWithTheSKey(rt, {.level = c.level, .keysHeld = c.keysHeld});
    ASSERT_TRUE(Press(rt, c.button));
    if (video) {
      ASSERT_TRUE(flow_test::RunUntil(
          rt, [] { return LocalAdService::Shared().OnScreen() == LocalAdService::Overlay::Video; }, 1));
      // Paid when the video ends: the 2 s run from there.
      ASSERT_TRUE(flow_test::RunUntil(rt, [&] { return rt.Store().GetInt(keys::kMoney) > before; }, 6));
    }
    EXPECT_EQ(rt.Store().GetInt(keys::kMoney) - before, c.money);
    EXPECT_TRUE(ReloadsBetween(rt, 1.9, 2.1));
    EXPECT_EQ(rt.Store().GetInt(keys::kMoney) - before, c.money) << "paid once";
    EXPECT_EQ(rt.Store().GetInt(keys::kKeys), c.keysHeld);
  }
}

TEST(ResultFlow, AVideoClaimClosedEarlyPaysNothingAndTheWindowStays) {
  if (!VideosAvailable()) GTEST_SKIP() << "INKRACE_ADS=none";
  TestRuntime rt(AssembleLevelScene);
  const int before = WinWithTheSKey(rt, {.level = kPlainLevel});
  ASSERT_TRUE(Press(rt, "Claim X2"));
  ASSERT_TRUE(flow_test::RunUntil(
      rt, [] { return LocalAdService::Shared().OnScreen() == LocalAdService::Overlay::Video; }, 1));
  rt.RunGameSeconds(1);
  ASSERT_TRUE(Press(rt, "Close"));  // the overlay's own close button
  rt.RunGameSeconds(3);
  EXPECT_EQ(LocalAdService::Shared().OnScreen(), LocalAdService::Overlay::None);
  EXPECT_EQ(rt.Store().GetInt(keys::kMoney), before);
  EXPECT_EQ(rt.Runtime().ReloadCount(), 0u);
  EXPECT_TRUE(Admins::ads->winPanel->ActiveInScene());
  EXPECT_NE(ActiveNamed(rt.Scene(), "Claim X2"), nullptr) << "the claim may be tried again";
  ASSERT_TRUE(Press(rt, "No Thanks"));
  EXPECT_EQ(rt.Store().GetInt(keys::kMoney) - before, UnlockedSystem::kPlainMoney);
}

// --- no milestone, three keys: the gift window, nine chests, then ReloadDelay(1) --------------

TEST(ResultFlow, WithThreeKeysThePayoutOpensTheGiftWindowWhoseNinthChestReloadsASecondLater) {
  TestRuntime rt(AssembleLevelScene);
  WinWithTheSKey(rt, {.level = kPlainLevel, .keysHeld = 3});
  GiftSystem* gift = GiftSystem::instance;
  ASSERT_TRUE(Press(rt, "No Thanks"));
  rt.RunGameSeconds(1.9);
  EXPECT_FALSE(gift->giftWindow->ActiveSelf()) << "not before 2 s";
  ASSERT_TRUE(flow_test::RunUntil(rt, [&] { return gift->giftWindow->ActiveInScene(); }, 0.2));
  EXPECT_TRUE(gift->keysButon->ActiveInScene());
  EXPECT_FALSE(gift->adButton->ActiveSelf());
  EXPECT_FALSE(Admins::ads->winPanel->ActiveSelf()) << "under the chests' opaque backdrop";
  EXPECT_FALSE(Admins::ads->gamePanel->ActiveSelf());
  ASSERT_NE(Economy::instance, nullptr);
  EXPECT_TRUE(Economy::instance->moneyGO->ActiveInScene()) << "where the chests' coins land";

  int money = rt.Store().GetInt(keys::kMoney);
  auto openChests = [&](int first) {
    for (int i = first; i < first + 3; ++i) {
      engine::Button* chest = gift->buttons[i]->Object().GetComponent<engine::Button>();
      PressOnScreen(rt, chest->Object());
      EXPECT_FALSE(chest->IsInteractable()) << "chest " << i;
      EXPECT_EQ(gift->buttons[i]->sprite, gift->white) << "chest " << i;
      const int paid = rt.Store().GetInt(keys::kMoney) - money;
      EXPECT_TRUE(paid >= 20 && paid <= 99) << "chest " << i << " paid " << paid;
      money += paid;
    }
    EXPECT_EQ(rt.Store().GetInt(keys::kKeys), 0);
  };
  openChests(0);
  EXPECT_TRUE(gift->adButton->ActiveInScene()) << "out of keys: the video offer";
  EXPECT_FALSE(gift->keysButon->ActiveSelf());
  // An opened chest takes no second key.
  PressOnScreen(rt, gift->buttons[0]->Object());
  EXPECT_EQ(rt.Store().GetInt(keys::kMoney), money);
  EXPECT_EQ(gift->opens, 3);
  if (!VideosAvailable()) return;  // INKRACE_ADS=none: the offer is all there is

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("video " + std::to_string(round));
    PressOnScreen(rt, *gift->adButton);
    WatchTheVideo(rt);
    EXPECT_EQ(rt.Store().GetInt(keys::kKeys), 3);
    EXPECT_FALSE(gift->adButton->ActiveSelf());
    if (round == 1) {
      openChests(3);
      EXPECT_TRUE(gift->adButton->ActiveInScene());
      EXPECT_EQ(rt.Runtime().ReloadCount(), 0u);
    }
  }
  // The ninth chest: no more offer, the reload a second later.
  for (int i = 6; i < 8; ++i) PressOnScreen(rt, gift->buttons[i]->Object());
  engine::SceneObject& ninth = gift->buttons[8]->Object();
  const glm::vec2 at = engine::ScreenRect(ninth).Center();
  flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerDown(at); });
  const uint64_t reloads = rt.Runtime().ReloadCount();
  flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerUp(at); });
  EXPECT_EQ(gift->opens, 9);
  EXPECT_FALSE(gift->adButton->ActiveSelf());
  EXPECT_TRUE(ReloadsBetween(rt, 0.9, 1.1));
  EXPECT_EQ(rt.Runtime().ReloadCount(), reloads + 1);
  EXPECT_EQ(rt.Store().GetInt(keys::kKeys), 0);
}

}  // namespace
