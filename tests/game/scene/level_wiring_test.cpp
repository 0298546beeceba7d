// The level scene's required wiring: the real assembly leaves no gap, and a gap left by a broken
// assembly is found by name when the scene starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "game/core/saved_keys.h"
#include "game/drawing/drawing.h"
#include "game/flow/admins.h"
#include "game/flow/level_system.h"
#include "game/progression/gift_system.h"
#include "game/progression/unlocked_system.h"
#include "game/scene/level_scene.h"
#include "game/scene/level_wiring.h"
#include "game/vehicle/car.h"
#include "tests/support/test_runtime.h"

namespace {

using testing_support::TestRuntime;

bool Has(const std::vector<std::string>& gaps, const std::string& gap) {
  return std::find(gaps.begin(), gaps.end(), gap) != gaps.end();
}

TEST(LevelWiring, TheRealAssemblyLeavesNoGapInTheTutorialOrAfterIt) {
  for (bool learned : {false, true}) {
    SCOPED_TRACE(learned ? "past the tutorial" : "tutorial");
    engine::LogCapture log;
    TestRuntime rt(AssembleLevelScene);
    if (learned) {
      rt.Store().SetInt(keys::kLearn, 1);
      rt.Runtime().LoadScene();
    }
    rt.Run(2);
    const auto* check = rt.Scene().FindComponent<LevelWiringCheck>();
    ASSERT_NE(check, nullptr);
    // The level was built, so the cars' finish and respawn were checked too.
    ASSERT_NE(check->wiring.levels->li, nullptr);
    EXPECT_TRUE(check->gaps.empty()) << check->gaps.front();
    EXPECT_FALSE(log.Contains("is not wired"));
  }
}

// One piece of wiring taken out of the real assembly before the scene starts.
struct Broken {
  const char* gap;
  std::function<void(engine::Scene&)> breakIt;
};

TEST(LevelWiring, AGapLeftByTheAssemblyIsNamedAtStart) {
  const Broken cases[] = {
      {"LevelSystem.buildLevel", [](engine::Scene& s) { s.FindComponent<LevelSystem>()->buildLevel = nullptr; }},
      {"Drawing.loadPreset", [](engine::Scene& s) { s.FindComponent<Drawing>()->loadPreset = nullptr; }},
      {"UnlockedSystem.moveOn", [](engine::Scene& s) { s.FindComponent<UnlockedSystem>()->moveOn = nullptr; }},
      {"GiftSystem.reloadDelay", [](engine::Scene& s) { s.FindComponent<GiftSystem>()->reloadDelay = nullptr; }},
      {"Admins.winPanel/losePanel/unlockPanel",
       [](engine::Scene& s) { s.FindComponent<Admins>()->losePanel = nullptr; }},
      {"Car.slider", [](engine::Scene& s) { s.FindComponent<LevelSystem>()->my->GetComponent<Car>()->slider = nullptr; }},
      // A game manager that never starts hands its race flags to nobody.
      {"Car.race", [](engine::Scene& s) { s.FindComponent<Admins>()->SetEnabled(false); }},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.gap);
    engine::LogCapture log;
    TestRuntime rt([&c](engine::Scene& s) {
      AssembleLevelScene(s);
      c.breakIt(s);
    });
    rt.Run(1);
    const auto* check = rt.Scene().FindComponent<LevelWiringCheck>();
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(Has(check->gaps, c.gap));
    EXPECT_TRUE(log.Contains(std::string("level scene: ") + c.gap + " is not wired"));
  }
}

TEST(LevelWiring, MissingComponentsAreNamedBeforeTheirFields) {
  LevelWiring none;
  const auto gaps = MissingWiring(none, true);
  ASSERT_EQ(gaps.size(), 12u);
  EXPECT_EQ(gaps.front(), "Admins");
  EXPECT_EQ(gaps.back(), "Economy");
}

}  // namespace
