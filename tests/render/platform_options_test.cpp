/*
 * Checks how command-line words become platform options: the defaults, the values read, a default
 * that depends on another option, and the refusals. Each test goes through Parse, whose result
 * converts to true on success and otherwise carries an error text. Success is asserted before the
 * options are read, so a failed parse stops the test there and, in most tests, prints its error.
 */
#include "engine/platform/platform_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Taking the vector by value lets tests pass a braced list; the views point at string literals,
// which outlive the call.
engine::Result<engine::PlatformOptions> Parse(std::vector<std::string_view> args) {
  return engine::ParsePlatformOptions(args);
}

TEST(PlatformOptions, DefaultsToAPortraitWindowThatRunsUntilQuit) {
  auto o = Parse({});
  ASSERT_TRUE(o) << o.error;
  EXPECT_EQ(o->windowWidth, 540);
  EXPECT_EQ(o->windowHeight, 960);
  EXPECT_FALSE(o->fullscreen);
  // Zero stands for no frame limit. It is only a default: "--frames 0" is refused below.
  EXPECT_EQ(o->frames, 0);
  EXPECT_TRUE(o->screenshotPath.empty());
  EXPECT_FALSE(o->seed.has_value());  // the window draws a fresh seed (EntropySeed)
  EXPECT_FALSE(o->demo);
  EXPECT_EQ(o->worldScale, 0.0f);  // automatic
}

TEST(PlatformOptions, EntropySeedsDifferFromRunToRun) {
  // A fresh install must not meet the same rivals as every other: two draws never repeat.
  const uint64_t a = engine::EntropySeed(), b = engine::EntropySeed();
  EXPECT_NE(a, b);
  EXPECT_NE(a, 0u);
}

TEST(PlatformOptions, ReadsEveryOption) {
  // This seed is 2^64 - 1, the largest uint64_t, so parsing through a signed type or a double
  // would not bring it back intact.
  auto o = Parse({"--window", "720x1280", "--fullscreen", "--screenshot", "out/shot.png", "--frames", "60", "--seed",
                  "18446744073709551615", "--demo", "--world-scale", "0.75", "--fps", "144"});
  ASSERT_TRUE(o) << o.error;
  EXPECT_EQ(o->windowWidth, 720);
  EXPECT_EQ(o->windowHeight, 1280);
  EXPECT_TRUE(o->fullscreen);
  EXPECT_EQ(o->screenshotPath, "out/shot.png");
  EXPECT_EQ(o->frames, 60);
  EXPECT_EQ(o->seed.value_or(0), 18446744073709551615ull);
  EXPECT_TRUE(o->demo);
  EXPECT_FLOAT_EQ(o->worldScale, 0.75f);
  EXPECT_EQ(o->fps, 144);
}

TEST(PlatformOptions, AScreenshotWithoutAFrameCountTakesTheFirstFrame) {
  auto o = Parse({"--screenshot", "a.png"});
  ASSERT_TRUE(o);
  // The screenshot option alone moves the count from its default of 0 to 1.
  EXPECT_EQ(o->frames, 1);
}

TEST(PlatformOptions, RefusesBadValuesNamingTheOption) {
  // The error must contain the text in mentions, which for an unknown word is that word itself, so
  // the user can see which argument was refused.
  struct Case {
    std::vector<std::string_view> args;
    const char* mentions;
  };
  const Case cases[] = {
      {{"--window"}, "--window"},          {{"--window", "540"}, "--window"},
      {{"--window", "0x960"}, "--window"}, {{"--window", "540x960x2"}, "--window"},
      {{"--window", "-5x9"}, "--window"},  {{"--frames", "0"}, "--frames"},
      {{"--frames", "ten"}, "--frames"},   {{"--frames"}, "--frames"},
      {{"--seed", "-1"}, "--seed"},        {{"--screenshot"}, "--screenshot"},
      {{"--fast"}, "--fast"},              {{"demo"}, "demo"},
      {{"--world-scale", "0.1"}, "--world-scale"}, {{"--world-scale", "2"}, "--world-scale"},
      {{"--world-scale", "half"}, "--world-scale"}, {{"--world-scale"}, "--world-scale"},
      {{"--fps", "0"}, "--fps"},           {{"--fps", "1001"}, "--fps"},
      {{"--fps", "30.5"}, "--fps"},        {{"--fps"}, "--fps"},
  };
  for (const Case& c : cases) {
    auto o = Parse(c.args);
    EXPECT_FALSE(o) << c.args[0];
    EXPECT_NE(o.error.find(c.mentions), std::string::npos) << o.error;
  }
}

TEST(PlatformOptions, HelpIsAskedForAndUsageListsTheOptions) {
  auto o = Parse({"--help"});
  ASSERT_TRUE(o);
  // Asking for help is a successful parse with a flag set, so a caller has to look at the flag as
  // well as at success.
  EXPECT_TRUE(o->help);
  const std::string usage = engine::PlatformUsage("inkrace");
  for (const char* opt : {"--window", "--fullscreen", "--screenshot", "--frames", "--seed", "--demo", "--world-scale"})
    EXPECT_NE(usage.find(opt), std::string::npos) << opt;
}

}  // namespace
