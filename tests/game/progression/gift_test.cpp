/*
 * Plays through the gift window: keys are held, chests are opened through their buttons, and the
 * results are read back from the store and the widgets. Fixture saves a number of keys, reloads
 * the scene so that the gift system reads them, and runs a frame. Adverts are played by
 * ScriptedAds, which answers at its next update, so tests run a frame or two between asking for a
 * video and checking the outcome. The prize kind is fixed by each scene, which leaves only the
 * amount or the wheel to chance.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/core/saved_keys.h"
#include "game/flow/admins.h"
#include "game/progression/customize_system.h"
#include "game/progression/gift_system.h"
#include "game/progression/gift_ui.h"
#include "game/scene/progression_hand_backs.h"
#include "game/services/ad_service.h"
#include "game/services/my_ads_manager.h"
#include "tests/game/progression/progression_fixture.h"

namespace {

using progression_test::FlyingCoins;
using testing_support::TestRuntime;

// A rewarded video that ends, at the next update, the way the test says.
class ScriptedAds : public AdService {
 public:
  // Read when the video ends and not when it is shown, so a test may set it at any time before the
  // next frame.
  bool rewarded = true;
  int videosShown = 0;
  void SubscribeInitialised(InitHandler) override {}
  void ShowBanner() override {}
  void ShowCrossPromo() override {}
  void HideCrossPromo() override {}
  void ShowInterstitial(bool) override {}
  bool IsRewardedVideoAvailable() const override { return true; }
  // Only keeps the handler; calling it right away would hide mistakes that appear when the answer
  // comes later. A second request before the next update replaces the first.
  void ShowRewardedVideo(RewardHandler handler) override {
    ++videosShown;
    pending_ = std::move(handler);
  }
  void ShowPrivacySettings(CloseHandler) override {}
  void CancelHandlers() override { pending_ = nullptr; }
  void Update(double) override {
    // The member is emptied before the call, so a handler runs once, and one that asks for another
    // video leaves its new request in place for the next update.
    if (auto handler = std::exchange(pending_, nullptr)) handler(rewarded);
  }

 private:
  RewardHandler pending_;
};

struct GiftScene {
  int prizeKind = 1;  ///< > 0 money, <= 0 wheel skins
};

// The returned function runs again at every scene reload. It holds ads by reference, so that
// object must outlive the runtime, and options by value, because the parameter is gone by then.
std::function<void(engine::Scene&)> Assembly(ScriptedAds& ads, GiftScene options = {}) {
  progression_test::Scene scene;
  scene.extra = [&ads, options](engine::Scene& s, engine::SceneObject& canvas) {
    engine::SceneObject& systems = s.CreateObject("GiftSystems");
    auto& admins = systems.AddComponent<Admins>();
    systems.AddComponent<MyAdsManager>().service = &ads;
    // The shop's first page: a button per wheel, shown once the wheel is owned.
    auto& shop = systems.AddComponent<CustomizeSystem>();
    engine::SceneObject& page = s.CreateObject("ShopPage", &canvas);
    // The page stays hidden, as it is while the chests are open, so a wheel shown in a chest has
    // to be visible independently of it.
    page.SetActive(false);
    for (int id = 0; id < CustomizeSystem::kWheelCount; ++id) {
      engine::SceneObject& b = s.CreateObject("Wheel" + std::to_string(id), &page);
      b.AddComponent<engine::RectTransform>(engine::RectDef{.size = {180, 180}});
      // Three columns, 200 apart: wheel 4 sits at 200. A picture copied into a chest must lose
      // this offset.
      b.SetLocalPosition({static_cast<float>(id % 3) * 200, 0, 0});
      auto& image = b.AddComponent<engine::Image>(engine::ImageDef{.sprite = "builtin/circle"});
      b.AddComponent<engine::Button>();
      b.SetActive(false);
      // Added in id order, so the index in this list is the wheel's id.
      shop.buttons.push_back(&image);
    }
    auto& gift = systems.AddComponent<GiftSystem>();
    // A list with one entry makes every chest draw the same kind of prize.
    gift.prizes = {options.prizeKind};
    ConnectProgression({.admins = &admins, .gift = &gift, .shop = &shop});
    progression_ui::BuildGiftWindow(s, canvas, gift);
    progression_ui::BuildMenuKeys(s, canvas, gift, {0, -800});
  };
  return progression_test::Assembly(scene);
}

GiftSystem& Gift() { return *GiftSystem::instance; }

// Slots fill from the left: with 2 filled the first two show the key and the last one noKey.
void ExpectSlots(const std::vector<engine::Image*>& slots, int filled) {
  ASSERT_EQ(slots.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(slots[i]->sprite, i < filled ? Gift().key : Gift().noKey) << "slot " << i;
}

/// Opens chest `id` as the player does: through its button, only when it reacts.
void Tap(int id) {
  auto* button = Gift().buttons[id]->Object().GetComponent<engine::Button>();
  if (button->IsInteractable()) button->Click();
}

struct Fixture {
  // Declared before rt so that it is built first and destroyed last; the scene keeps a pointer to
  // it.
  ScriptedAds ads;
  TestRuntime rt;
  explicit Fixture(int keysHeld, GiftScene options = {}) : rt(Assembly(ads, options)) {
    rt.Store().SetInt(keys::kKeys, keysHeld);
    // The keys are saved after the first scene was made, so it takes a reload for the gift system
    // to start with them.
    rt.Runtime().LoadScene();
    rt.Run(1);
  }
};

TEST(Gift, FreshStateOffersTheVideoInsteadOfKeys) {
  ScriptedAds ads;
  TestRuntime rt(Assembly(ads));
  rt.Run(1);
  EXPECT_EQ(Gift().GetKeys(), 0);
  ExpectSlots(Gift().keysMenu, 0);
  EXPECT_FALSE(Gift().giftWindow->ActiveSelf());
  Gift().WindowOn();
  EXPECT_TRUE(Gift().giftWindow->ActiveSelf());
  EXPECT_TRUE(Gift().adButton->ActiveSelf());
  EXPECT_FALSE(Gift().keysButon->ActiveSelf());
}

TEST(Gift, KeysStopAtThree) {
  Fixture f(0);
  for (int i = 1; i <= 4; ++i) {
    Gift().KeyPlus();
    // The fourth key changes nothing: min(4, 3) is 3.
    EXPECT_EQ(f.rt.Store().GetInt(keys::kKeys), std::min(i, 3));
  }
  ExpectSlots(Gift().keysMenu, 0);  // a key picked up in a race shows from the next scene
  f.rt.Runtime().LoadScene();
  f.rt.Run(1);
  ExpectSlots(Gift().keysMenu, 3);
  Gift().KeyPlus();
  EXPECT_EQ(Gift().GetKeys(), 3);
  EXPECT_EQ(f.rt.Store().GetInt(keys::kKeys), 3);
}

TEST(Gift, KKeyAddsAKeyAndRedrawsTheSlots) {
  Fixture f(1);
  engine::Input& input = f.rt.Runtime().GetInput();
  input.BeginFrame();
  input.FeedKeyDown(engine::Key::K);
  f.rt.Runtime().Frame(1.0 / 60.0);
  f.rt.Run(3);  // held: one key per press, not per frame
  EXPECT_EQ(f.rt.Store().GetInt(keys::kKeys), 2);
  ExpectSlots(Gift().keysMenu, 2);
  ExpectSlots(Gift().keys, 2);
}

TEST(Gift, ThreeMoneyChestsSpendTheKeysAndOfferTheVideo) {
  Fixture f(3);
  Gift().WindowOn();
  EXPECT_TRUE(Gift().keysButon->ActiveSelf());
  EXPECT_FALSE(Gift().adButton->ActiveSelf());
  ExpectSlots(Gift().keys, 3);
  for (int n = 0; n < 3; ++n) {
    // Opens chests 0, 2 and 4, leaving 1 unopened for the check at the end.
    const int chest = 2 * n;
    const int before = f.rt.Store().GetInt(keys::kMoney);
    // No frame runs between the chests, so earlier coins are still in the air and only the
    // difference belongs to this one.
    const int coinsBefore = FlyingCoins(f.rt.Scene());
    Tap(chest);
    const int paid = f.rt.Store().GetInt(keys::kMoney) - before;
    EXPECT_GE(paid, 20);
    EXPECT_LE(paid, 99);
    EXPECT_EQ(FlyingCoins(f.rt.Scene()) - coinsBefore, 6);
    // The keys left go 2, 1, 0.
    EXPECT_EQ(f.rt.Store().GetInt(keys::kKeys), 2 - n);
    engine::Image& opened = *Gift().buttons[chest];
    EXPECT_EQ(opened.sprite, Gift().white);
    EXPECT_FALSE(opened.Object().GetComponent<engine::Button>()->IsInteractable());
    // The prize tag shows what was paid.
    engine::SceneObject* tag = opened.Object().FindChild("PrizeTemplate");
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(tag->ActiveSelf());
    EXPECT_EQ(tag->Child(0)->GetComponent<engine::Label>()->Text(), std::to_string(paid));
  }
  EXPECT_TRUE(Gift().adButton->ActiveSelf());
  EXPECT_FALSE(Gift().keysButon->ActiveSelf());

  const int money = f.rt.Store().GetInt(keys::kMoney);
  Tap(1);  // no keys left: ignored
  // Calls the prize code directly, past the button's own guard, so the check for keys inside it is
  // tested too.
  Gift().PrizeSelect(0);  // an opened chest, even called directly without keys
  EXPECT_EQ(f.rt.Store().GetInt(keys::kMoney), money);
  EXPECT_EQ(Gift().opens, 3);
  EXPECT_EQ(Gift().buttons[1]->sprite, progression_ui::kChestSprite);
}

TEST(Gift, VideoRefillsOnlyWhenWatched) {
  Fixture f(1);
  Gift().WindowOn();
  f.ads.rewarded = false;
  Gift().adButton->GetComponent<engine::Button>()->Click();
  // Lets the scripted video end. A declined one must neither add a key nor take the one that is
  // left.
  f.rt.Run(2);
  EXPECT_EQ(f.ads.videosShown, 1);
  EXPECT_EQ(Gift().GetKeys(), 1);
  EXPECT_EQ(f.rt.Store().GetInt(keys::kKeys), 1);
  ExpectSlots(Gift().keys, 1);

  f.ads.rewarded = true;
  Gift().KeysReset();  // keys were left: still three
  f.rt.Run(2);
  EXPECT_EQ(f.rt.Store().GetInt(keys::kKeys), 3);
  ExpectSlots(Gift().keys, 3);

  // Spends all three keys, which brings the offer back before the failed video is tried.
  Tap(0), Tap(1), Tap(2);
  EXPECT_TRUE(Gift().adButton->ActiveSelf());
  f.ads.rewarded = false;
  Gift().KeysReset();
  f.rt.Run(2);
  EXPECT_TRUE(Gift().adButton->ActiveSelf());  // a failed video leaves the offer up
  EXPECT_EQ(f.rt.Store().GetInt(keys::kKeys), 0);
}

TEST(Gift, TheNinthChestReloadsOneSecondLater) {
  Fixture f(3);
  Gift().WindowOn();
  for (int round = 0; round < 3; ++round) {
    // The rounds open chests 0 to 2, 3 to 5 and 6 to 8, so each is opened once.
    for (int i = 0; i < 3; ++i) Tap(3 * round + i);
    if (round < 2) {
      EXPECT_TRUE(Gift().adButton->ActiveSelf());
      // Refills the keys through a watched video, as rewarded is true by default; the frame below
      // delivers the answer.
      Gift().KeysReset();
      f.rt.Run(1);
      EXPECT_EQ(Gift().GetKeys(), 3);
    }
  }
  EXPECT_EQ(Gift().opens, 9);
  EXPECT_FALSE(Gift().adButton->ActiveSelf());  // no offer after the ninth
  // Taken right after the ninth chest, as the start of the one second wait. The loop below gives
  // up after 2 s, so a reload that never comes fails the count instead of hanging.
  const double opened = f.rt.Clock().Time();
  while (f.rt.Runtime().ReloadCount() == 0 && f.rt.Clock().Time() - opened < 2) f.rt.Run(1);
  EXPECT_EQ(f.rt.Runtime().ReloadCount(), 1u);
  // A frame and a half of tolerance, since the reload can only be seen at a frame's end.
  EXPECT_NEAR(f.rt.Clock().Time() - opened, 1.0, 1.5 / 60);
}

TEST(Gift, WheelChestsUnlockAWheelAndPayMoneyOnceThePageIsOwned) {
  Fixture f(3, {.prizeKind = 0});
  Gift().WindowOn();
  Tap(4);
  // Wheel zero is owned from the start and is left out; the count must be one, and wheel then
  // holds the id of the prize.
  int owned = 0, wheel = -1;
  for (int id = 0; id < CustomizeSystem::kWheelsPerPage; ++id)
    if (f.rt.Store().GetInt(keys::Numbered(keys::kWheelOwnedPrefix, id)) == 1 && id != 0) ++owned, wheel = id;
  ASSERT_EQ(owned, 1);
  EXPECT_EQ(f.rt.Store().GetInt(keys::kMoney), 0);
  engine::SceneObject& chest = Gift().buttons[4]->Object();
  ASSERT_EQ(chest.ChildCount(), 1u);
  engine::SceneObject& picture = *chest.Child(0);
  // The picture is a copy of the shop's button and keeps its name, which ties it to the wheel just
  // stored as owned.
  EXPECT_EQ(picture.Name(), "Wheel" + std::to_string(wheel));
  EXPECT_TRUE(picture.ActiveInScene());
  EXPECT_FALSE(picture.GetComponent<engine::Button>()->Enabled());  // a picture, not the shop's button
  // Centred in the chest, whatever column the wheel has in the shop.
  EXPECT_EQ(picture.LocalPosition(), glm::vec3(0));

  // Every first-page wheel owned: the chest pays a money prize instead of an empty copy.
  for (int id = 0; id < CustomizeSystem::kWheelsPerPage; ++id)
    f.rt.Store().SetInt(keys::Numbered(keys::kWheelOwnedPrefix, id), 1);
  // There is no reload after the keys are written, so the chest has to look at ownership when it
  // is opened and not rely on what was true at start-up.
  Tap(5);
  const int paid = f.rt.Store().GetInt(keys::kMoney);
  EXPECT_GE(paid, 20);
  EXPECT_LE(paid, 99);
  EXPECT_NE(Gift().buttons[5]->Object().FindChild("PrizeTemplate"), nullptr);
  // Both chests cost a key, the one that fell back to money included: 3 - 2 = 1.
  EXPECT_EQ(f.rt.Store().GetInt(keys::kKeys), 1);
}

}  // namespace

namespace {

TEST(Gift, OnceTheKeysAreSpentTheCloseControlLeadsOn) {
  // One key, so a single tap is enough to run out.
  Fixture f(1);
  Gift().WindowOn();
  ASSERT_NE(Gift().closeButton, nullptr);
  EXPECT_FALSE(Gift().closeButton->ActiveSelf()) << "a key left: the chests first";
  Tap(0);
  EXPECT_TRUE(Gift().closeButton->ActiveInScene());
  // The video declined or failed: the way out stays.
  f.ads.rewarded = false;
  Gift().KeysReset();
  f.rt.Run(2);
  EXPECT_TRUE(Gift().closeButton->ActiveInScene());
  Gift().closeButton->GetComponent<engine::Button>()->Click();
  // Closing also takes the video offer away, so no refill can be asked for while the reload is
  // pending.
  EXPECT_FALSE(Gift().adButton->ActiveSelf());
  // Measured from the click, with the same 2 s limit as after the ninth chest.
  const double closed = f.rt.Clock().Time();
  while (f.rt.Runtime().ReloadCount() == 0 && f.rt.Clock().Time() - closed < 2) f.rt.Run(1);
  EXPECT_EQ(f.rt.Runtime().ReloadCount(), 1u) << "the game goes on as after the last chest";
}

}  // namespace
