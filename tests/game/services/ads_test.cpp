// The local advertising service and the adapter over it: display conditions, rewarded videos,
// the failure paths with adverts switched off, and the consent file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/services/ads_ui.h"
#include "game/services/local_ad_service.h"
#include "game/services/my_ads_manager.h"
#include "tests/support/test_runtime.h"

namespace fs = std::filesystem;

namespace {

// Exercises the local advert service at three levels: by direct calls, through the buttons of its
// screen, and through MyAdsManager inside a scene. The service runs on time fed to Update, so a
// test sets up a state, advances the clock and then reads the overlay, the counters or the
// callback's result. The direct and screen tests feed that time by hand, whereas the adapter tests
// only run frames. Each fixture carries its own scratch directory, emptied before use and deleted
// afterwards, so a consent file left by one test cannot influence the next.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("inkrace_ads_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

struct AdService : ::testing::Test {
  TempDir dir;
  // Each call builds a new service over the same consent path. Calling it twice in one test
  // therefore acts like restarting the program, with only the file carried over.
  LocalAdService Make(bool available = true) {
    return LocalAdService({.available = available, .consentFile = dir.path / "ads_consent.json"});
  }
  // Advances in small steps so that timers expire part-way, as they would in play. The 1e-9
  // absorbs rounding: ten additions of 0.1 give slightly less than 1, and without the margin a run
  // of 1 s would take an eleventh step. Zero seconds makes no update at all.
  static void Run(LocalAdService& s, double seconds, double dt = 0.1) {
    for (double t = 0; t < seconds - 1e-9; t += dt) s.Update(dt);
  }
};

// No time passes between showing and closing, so the waits count from the show. The 59 s wait is
// refused, then the forced advert restarts the minute. At 59.5 s after it, 118.5 s have passed
// since the first one, so only the forced advert can be the reason for the refusal. Another 0.6 s
// makes 60.1 s and the next one is let through.
TEST_F(AdService, InterstitialAtMostOnceAMinuteUnlessForced) {
  LocalAdService s = Make();
  s.ShowInterstitial(false);
  EXPECT_EQ(s.InterstitialsShown(), 0);  // not initialised yet
  Run(s, 1);
  s.ShowInterstitial(false);
  EXPECT_EQ(s.OnScreen(), LocalAdService::Overlay::Interstitial);
  s.CloseInterstitial();
  Run(s, 59);
  s.ShowInterstitial(false);
  EXPECT_EQ(s.InterstitialsShown(), 1);
  EXPECT_EQ(s.OnScreen(), LocalAdService::Overlay::None);
  s.ShowInterstitial(true);  // forced: the condition is bypassed
  EXPECT_EQ(s.InterstitialsShown(), 2);
  s.CloseInterstitial();
  Run(s, 59.5);
  s.ShowInterstitial(false);  // the forced one counted: still under a minute
  EXPECT_EQ(s.InterstitialsShown(), 2);
  Run(s, 0.6);
  s.ShowInterstitial(false);
  EXPECT_EQ(s.InterstitialsShown(), 3);
}

TEST_F(AdService, RewardedVideoIsTrueOnlyWhenWatchedToTheEnd) {
  struct Case {
    const char* name;
    // The sign selects the branch below: -1 lets the video run out, while 0 closes it before a
    // single update has reached it.
    double watch;  // seconds before the close button, or the whole video when negative
    bool expected;
  } cases[] = {{"to the end", -1, true}, {"closed at 4.9 s", 4.9, false}, {"closed at once", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalAdService s = Make();
    Run(s, 1);
    ASSERT_TRUE(s.IsRewardedVideoAvailable());
    std::optional<bool> result;
    s.ShowRewardedVideo([&](bool r) { result = r; });
    EXPECT_EQ(s.OnScreen(), LocalAdService::Overlay::Video);
    EXPECT_FALSE(s.IsRewardedVideoAvailable());  // one at a time
    if (c.watch < 0) {
      // The two runs bracket the video's length: no answer after 4.9 s, an answer by 5.1 s.
      // Changing the length in the service means moving both figures, and the 4.9 s case in the
      // table as well.
      Run(s, 4.9);
      EXPECT_FALSE(result.has_value());
      Run(s, 0.2);
    } else {
      Run(s, c.watch);
      s.CloseVideo();
      EXPECT_FALSE(result.has_value());  // answers come from Update, never from the call
      s.Update(0.016);
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.expected);
    EXPECT_EQ(s.OnScreen(), LocalAdService::Overlay::None);
  }
}

// Switched off, the service still reports itself initialised, so code waiting for that is not held
// up. A caller asking for a video still gets its answer, false, by the next Update, without an
// overlay appearing. Even a forced interstitial is refused: forcing skips the one-minute
// condition, not this switch.
TEST_F(AdService, NoAdvertsMeansNoAdvertAndTheFailureCallback) {
  LocalAdService s = Make(false);
  Run(s, 1);
  EXPECT_TRUE(s.Initialised());
  EXPECT_FALSE(s.IsRewardedVideoAvailable());
  s.ShowBanner();
  s.ShowCrossPromo();
  s.ShowInterstitial(true);
  EXPECT_FALSE(s.BannerShown());
  EXPECT_FALSE(s.CrossPromoShown());
  EXPECT_EQ(s.InterstitialsShown(), 0);
  std::optional<bool> result;
  s.ShowRewardedVideo([&](bool r) { result = r; });
  EXPECT_EQ(s.OnScreen(), LocalAdService::Overlay::None);
  s.Update(0.016);
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(*result);
}

TEST_F(AdService, NoneInTheEnvironmentSwitchesAdvertsOff) {
  const char* old = std::getenv("INKRACE_ADS");
  // The old value is copied because the pointer from getenv may stop being valid once setenv
  // changes the variable. The environment belongs to the whole process, so it is put back at the
  // end, or unset if it was absent. The checks in between are EXPECT, not ASSERT, so a failure
  // still reaches that restoration.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("INKRACE_ADS", "none", 1);
  EXPECT_FALSE(LocalAdService::FromEnvironment().available);
  setenv("INKRACE_ADS", "local", 1);
  EXPECT_TRUE(LocalAdService::FromEnvironment().available);
  if (saved) setenv("INKRACE_ADS", saved->c_str(), 1);
  else unsetenv("INKRACE_ADS");
}

TEST_F(AdService, ConsentIsKeptInItsOwnFile) {
  const fs::path file = dir.path / "ads_consent.json";
  {
    // The inner scope ends this service before the file is read back, so the answer below must
    // come from disk. Asking for the consent does not create the file; only setting it does.
    LocalAdService s = Make();
    EXPECT_EQ(s.GetConsent(), LocalAdService::Consent::Unknown);
    EXPECT_FALSE(fs::exists(file));
    s.SetConsent(false);
    EXPECT_TRUE(fs::exists(file));
  }
  EXPECT_EQ(Make().GetConsent(), LocalAdService::Consent::NonPersonalised);
  Make().SetConsent(true);
  EXPECT_EQ(Make().GetConsent(), LocalAdService::Consent::Personalised);
  // A damaged file asks again rather than guessing.
  std::ofstream(file) << "{not json";
  // The capture has to exist before the next service is made, or the warning naming the damaged
  // file would be missed.
  engine::LogCapture log;
  EXPECT_EQ(Make().GetConsent(), LocalAdService::Consent::Unknown);
  EXPECT_TRUE(log.Contains("ads_consent.json"));
}

TEST_F(AdService, PrivacyScreenClosesThroughItsHandler) {
  LocalAdService s = Make();
  Run(s, 1);
  int closed = 0;
  s.ShowPrivacySettings([&] { ++closed; });
  EXPECT_EQ(s.OnScreen(), LocalAdService::Overlay::Privacy);
  // Three seconds pass to show that the privacy screen has no timeout: the handler waits for the
  // explicit close, and has run once after the following update.
  Run(s, 3);
  EXPECT_EQ(closed, 0);
  s.ClosePrivacy();
  s.Update(0.016);
  EXPECT_EQ(closed, 1);
}

// --- the advertised game's page -------------------------------------------------------------------

// The screen with its own service on a canvas; presses go through the widgets' own buttons.
struct Screen : AdService {
  // The order of these two members matters. Members are destroyed in reverse, so the runtime and
  // its scene go first, while the service they point to still exists. The scratch directory, in
  // the base class, goes last.
  std::unique_ptr<LocalAdService> service;
  std::unique_ptr<testing_support::TestRuntime> rt;
  AdsScreen* screen = nullptr;
  engine::SceneObject* canvas = nullptr;
  int pagesLeftFor = 0;
  void Build() {
    service = std::make_unique<LocalAdService>(Make());
    rt = std::make_unique<testing_support::TestRuntime>([this](engine::Scene& scene) {
      canvas = &scene.CreateObject("Canvas");
      canvas->AddComponent<engine::Canvas>();
      screen = &BuildAdsScreen(scene, *canvas, service.get());
      screen->onPromoPage = [this] { ++pagesLeftFor; };
    });
  }
  // Looks for the button only beneath the named parent, so the same name elsewhere on the canvas
  // cannot be pressed by mistake. The frame run afterwards lets the screen catch up with the
  // service before the caller checks it. A failed ASSERT leaves this helper only; the calling test
  // carries on.
  void Click(std::string_view name, std::string_view under) {
    engine::SceneObject* parent = canvas->FindDescendant(under);
    ASSERT_NE(parent, nullptr) << under;
    engine::SceneObject* o = parent->FindDescendant(name);
    ASSERT_NE(o, nullptr) << name;
    o->GetComponent<engine::Button>()->Click();
    rt->Run(1);
  }
};

TEST_F(Screen, TheTileAndTheBannerOpenThePageAndItsButtonsCloseIt) {
  Build();
  rt->Run(1);
  EXPECT_FALSE(service->OpenPromoPage()) << "nothing on screen to press yet";
  service->Update(1);
  service->ShowBanner();
  service->ShowCrossPromo();
  rt->Run(1);
  ASSERT_TRUE(screen->crossPromo->ActiveInScene());

  Click("Cross Promo", "Ads");
  EXPECT_EQ(service->OnScreen(), LocalAdService::Overlay::Promo);
  EXPECT_TRUE(screen->promoPage->ActiveInScene());
  EXPECT_FALSE(screen->crossPromo->ActiveInScene()) << "the page covers the tile";
  EXPECT_EQ(pagesLeftFor, 1);
  Click("Back", "Promo Page");
  EXPECT_EQ(service->OnScreen(), LocalAdService::Overlay::None);
  EXPECT_FALSE(screen->promoPage->ActiveInScene());
  EXPECT_TRUE(screen->crossPromo->ActiveInScene()) << "the tile is back as it was";

  Click("Get", "Banner");
  EXPECT_EQ(service->OnScreen(), LocalAdService::Overlay::Promo);
  Click("Close", "Promo Page");
  EXPECT_EQ(service->OnScreen(), LocalAdService::Overlay::None);
  // One opening from the tile and one from the banner. The refused attempt below must leave the
  // page hook's count at 2 too.
  EXPECT_EQ(service->PromoPagesOpened(), 2);

  // Never through another overlay: the interstitial's card is over the banner.
  service->ShowInterstitial(true);
  EXPECT_FALSE(service->OpenPromoPage());
  EXPECT_EQ(service->OnScreen(), LocalAdService::Overlay::Interstitial);
  EXPECT_EQ(pagesLeftFor, 2);
}

TEST_F(Screen, TheVideosWheelsBounceAndRollInsideTheFilmWhileItPlays) {
  Build();
  rt->Run(1);
  service->Update(1);
  service->ShowRewardedVideo([](bool) {});
  rt->Run(1);
  ASSERT_TRUE(screen->video->ActiveInScene());
  ASSERT_EQ(screen->filmWheels.size(), 2u);
  const engine::SceneObject* film = screen->filmWheels[0]->Parent();
  const glm::vec2 half = film->GetComponent<engine::RectTransform>()->size * 0.5f;
  // The extremes start beyond any real position, so the first frame replaces them. The largest
  // height difference between the wheels is kept separately, because two wheels bouncing in step
  // would each pass the range check.
  float low[2] = {1e9f, 1e9f}, high[2] = {-1e9f, -1e9f}, apart = 0;
  std::vector<glm::quat> turns;
  for (int frame = 0; frame < 60; ++frame) {  // two seconds at 30 frames a second
    service->Update(1.0 / 30);
    rt->Run(1);
    for (int i = 0; i < 2; ++i) {
      const engine::SceneObject& w = *screen->filmWheels[static_cast<size_t>(i)];
      const glm::vec2 at(w.LocalPosition());
      const glm::vec2 r = w.GetComponent<engine::RectTransform>()->size * 0.5f;
      // Tests the wheel's edges, not its centre: with a half-width of 10 in a film reaching from
      // -50 to 50, the centre may go no further than 40 either way.
      ASSERT_TRUE(at.x - r.x >= -half.x && at.x + r.x <= half.x && at.y - r.y >= -half.y && at.y + r.y <= half.y)
          << "wheel " << i << " leaves the film at (" << at.x << ", " << at.y << ")";
      low[i] = std::min(low[i], at.y);
      high[i] = std::max(high[i], at.y);
    }
    apart = std::max(apart, std::abs(screen->filmWheels[0]->LocalPosition().y - screen->filmWheels[1]->LocalPosition().y));
    turns.push_back(screen->filmWheels[0]->LocalRotation());
  }
  // Heights are sampled only 30 times a second, so the exact top or bottom can fall between two
  // frames; nine tenths of the bounce height allows for that.
  for (int i = 0; i < 2; ++i) EXPECT_GT(high[i] - low[i], 0.9f * AdsScreen::kBounceHeight) << "wheel " << i << " bounces";
  EXPECT_GT(apart, 0.5f * AdsScreen::kBounceHeight) << "one bounce apart, not in step";
  EXPECT_NE(turns[10], turns[20]) << "it rolls";
  // Closed early: the film is gone and nothing moves it further.
  service->CloseVideo();
  rt->Run(1);
  EXPECT_FALSE(screen->video->ActiveInScene());
}

// --- the adapter in a scene ---------------------------------------------------------------------

struct Adapter : AdService {
  std::unique_ptr<LocalAdService> service;
  std::unique_ptr<testing_support::TestRuntime> rt;
  void Build(bool available = true) {
    service = std::make_unique<LocalAdService>(Make(available));
    LocalAdService* s = service.get();
    // The lambda captures the bare service pointer, and the fixture keeps ownership. A scene
    // assembled again after a reload is thus given the same service, with whatever state it was
    // in.
    rt = std::make_unique<testing_support::TestRuntime>([s](engine::Scene& scene) {
      scene.CreateObject("Ads").AddComponent<MyAdsManager>().service = s;
    });
  }
};

TEST_F(Adapter, InitialisationShowsBannerAndCrossPromotion) {
  Build();
  rt->Run(60);
  EXPECT_TRUE(service->BannerShown());
  EXPECT_TRUE(service->CrossPromoShown());
}

TEST_F(Adapter, PrivacyPolicyHidesCrossPromotionUntilTheScreenCloses) {
  Build();
  rt->Run(60);
  MyAdsManager::instance->PrivacyPolicy();
  EXPECT_FALSE(service->CrossPromoShown());
  rt->Run(30);
  EXPECT_FALSE(service->CrossPromoShown());
  // Closed on the service directly, not through the adapter, so the tile can return only if the
  // adapter's close handler runs in the next frame.
  service->ClosePrivacy();
  rt->Run(1);
  EXPECT_TRUE(service->CrossPromoShown());
}

TEST_F(Adapter, SkipLevelWithoutAVideoShowsNothing) {
  Build(false);
  rt->Run(60);
  MyAdsManager::instance->SkipLevel();
  EXPECT_EQ(service->OnScreen(), LocalAdService::Overlay::None);
}

TEST_F(Adapter, VideoCallbackArrivesFromAFrameAndIsDroppedWithTheScene) {
  Build();
  rt->Run(60);
  int calls = 0;
  bool last = false;
  MyAdsManager::instance->ShowVideo([&](bool r) { ++calls, last = r; });
  // Six seconds' worth of frames at 60 a second, against a video of about five, plus two spare
  // frames for the answer to arrive.
  rt->Run(6 * 60 + 2);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(last);
  // A reload mid-video: the caller is gone with its scene, so nobody is called back.
  MyAdsManager::instance->ShowVideo([&](bool) { ++calls; });
  rt->Run(30);
  rt->Runtime().LoadScene();
  // Waits longer than a whole video after the reload, so a late answer to the old scene's caller
  // would show up as a second call.
  rt->Run(6 * 60);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(service->OnScreen(), LocalAdService::Overlay::None);
}

}  // namespace
