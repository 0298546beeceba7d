// The finish area: celebration effects in order, never replayed; the slow-motion ramp.
#include <gtest/gtest.h>

#include "engine/fx/particle_effect.h"
#include "game/vehicle/finish.h"
#include "support/test_runtime.h"

namespace {

// Checks the finish area first on its own and then as part of a built level. Play is called once
// per gate and moves on through the list of effects, while the slow-motion ramp is started by name
// and followed frame by frame until time runs at full speed. The last test loads and builds a
// level before AddFinish, which looks for the area on the level's root, and then compares the
// effects it set up with the gates in the level files.
TEST(Finish, FiresItsEffectsInOrderAndExtraGatesFireNothing) {
  Finish* finish = nullptr;
  std::vector<engine::ParticleEffect*> fx;
  testing_support::TestRuntime rt([&](engine::Scene& s) {
    finish = &s.CreateObject("Finish").AddComponent<Finish>();
    for (int i = 0; i < 2; ++i) fx.push_back(&s.CreateObject("Fx").AddComponent<engine::ParticleEffect>());
    finish->ps = fx;
  });
  EXPECT_EQ(Finish::instance, finish);
  finish->Play();
  EXPECT_TRUE(fx[0]->IsEmitting());
  EXPECT_FALSE(fx[1]->IsEmitting());
  finish->Play();
  EXPECT_TRUE(fx[1]->IsEmitting());
  // Both bursts have ended after two seconds, so an effect emitting after the third gate would
  // have to be a replay.
  rt.RunGameSeconds(2);
  finish->Play();  // a third gate
  EXPECT_FALSE(fx[0]->IsEmitting());
  EXPECT_FALSE(fx[1]->IsEmitting());
  EXPECT_EQ(finish->Count(), 2);
  // With no effects at all, Play has to leave the count alone.
  finish->ps.clear();
  finish->Play();
  EXPECT_EQ(finish->Count(), 2);
}

TEST(Finish, TheSlowMotionRampStepsBackToFullSpeed) {
  Finish* finish = nullptr;
  testing_support::TestRuntime rt([&](engine::Scene& s) { finish = &s.CreateObject("Finish").AddComponent<Finish>(); });
  rt.Clock().SetTimeScale(0.2);
  ASSERT_TRUE(finish->CallOperation("slowMo"));
  std::vector<double> scales;
  // The limit of 400 frames makes a stuck ramp fail instead of running forever.
  for (int i = 0; i < 400 && rt.Clock().TimeScale() < 1; ++i) {
    rt.Run(1);
    // A scale is kept just when it changes, so the list holds the steps and not how long they
    // last: nine values from 0.2 to 1.
    if (scales.empty() || scales.back() != rt.Clock().TimeScale()) scales.push_back(rt.Clock().TimeScale());
  }
  const std::vector<double> expected = {0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
  ASSERT_EQ(scales.size(), expected.size());
  // Repeated steps of 0.1 gather rounding errors in binary, hence the small tolerance.
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(scales[i], expected[i], 1e-9);
  EXPECT_FALSE(finish->CallOperation("NoSuchOperation"));
}

}  // namespace

#include <algorithm>

#include "engine/core/log.h"
#include "engine/fx/animation.h"
#include "game/flow/level_data.h"
#include "game/flow/level_info.h"
#include "game/scene/level_builder.h"
#include "game/scene/finish_area.h"

namespace {

TEST(AddFinish, GivesTheBuiltLevelsFinishAreaItsEffectsAndTheChestsClip) {
  Finish* finish = nullptr;
  engine::SceneObject* root = nullptr;
  testing_support::TestRuntime rt([&](engine::Scene& s) {
    auto data = LevelData::Load(s.GetRuntime().GetContent(), "level1.json");
    ASSERT_TRUE(data) << data.error;
    root = &BuildLevel(s, *data);
    finish = AddFinish(s, *root);
  });
  // A failed assertion inside the setup callback leaves just the callback, so finish would still
  // be null; this check is what ends the test then.
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(&finish->Object(), root->GetComponent<LevelInfo>()->finish);
  EXPECT_EQ(finish->ps.size(), 5u);
  ASSERT_NE(finish->anim, nullptr);
  EXPECT_TRUE(finish->anim->Object().CompareTag("chest"));
  finish->ChestOpen();
  EXPECT_TRUE(finish->anim->IsPlaying());

  // Every shipped level has a gate for each burst, so the last ones fire too.
  const engine::Content& content = rt.Runtime().GetContent();
  auto index = LevelIndex::Load(content);
  ASSERT_TRUE(index) << index.error;
  std::vector<std::string> files = index->levels;
  // The index names the tutorial apart from the numbered levels, so it has to be added to be
  // checked.
  files.push_back(index->tutorial);
  for (const std::string& file : files) {
    auto level = LevelData::Load(content, file);
    ASSERT_TRUE(level) << level.error;
    const auto gates = std::count_if(level->objects.begin(), level->objects.end(),
                                     [](const LevelObject& o) { return o.kind == "vfx"; });
    // One gate fires one effect, so a level with fewer than five gates would leave the last of the
    // five unused.
    EXPECT_GE(static_cast<size_t>(gates), finish->ps.size()) << file;
  }

  // The capture starts before the call so that it catches the message, which has to name the
  // object lacking level data.
  engine::LogCapture log;
  engine::SceneObject& bare = rt.Scene().CreateObject("No level");
  EXPECT_EQ(AddFinish(rt.Scene(), bare), nullptr);
  EXPECT_TRUE(log.Contains("No level"));
}

}  // namespace
