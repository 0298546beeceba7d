// Best times per level, in their own record file: stored only when faster, kept across runs,
// and a damaged file never stops the game.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/store/record_files.h"
#include "game/progression/best_times.h"

namespace {

TEST(BestTimes, ANewBestIsStoredOnlyWhenFaster) {
  engine::MemoryRecordFiles files;
  BestTimes times(files);
  struct Case {
    double time;
    bool newBest;
    double best;
    double gain;
  } cases[] = {
      {30.0, true, 30.0, 0},     // the first win is a best, with no gain
      {31.5, false, 30.0, 0},    // slower
      {30.0, false, 30.0, 0},    // equal is no new best
      {30.0004, false, 30.0, 0}, // equal to the millisecond
      {28.25, true, 28.25, 1.75},
      {-1, false, 28.25, 0},
      {0, false, 28.25, 0},
      {std::numeric_limits<double>::quiet_NaN(), false, 28.25, 0},
      {std::numeric_limits<double>::infinity(), false, 28.25, 0},
  };
  for (const Case& c : cases) {
    const BestTimes::Submission s = times.Submit("level1.json", c.time);
    EXPECT_EQ(s.newBest, c.newBest) << c.time;
    EXPECT_DOUBLE_EQ(s.best, c.best) << c.time;
    EXPECT_NEAR(s.Gain(), c.gain, 1e-9) << c.time;
  }
  EXPECT_FALSE(times.Submit("", 10).newBest) << "a race without a level keeps no best";
  EXPECT_EQ(times.Best("level2.json"), std::nullopt) << "levels are kept apart";

  // What was stored is what a later run reads.
  const BestTimes again(files);
  EXPECT_EQ(again.Best("level1.json"), 28.25);
  EXPECT_EQ(again.All().size(), 1u);
}

TEST(BestTimes, ADamagedFileIsMovedAsideWithOneLogLine) {
  const char* damaged[] = {
      "{\"format\": \"inkrace-best-times\", \"version\": 1, \"levels\": {\"level1.json\": 2",  // cut short
      "[1, 2]",
      "{\"format\": \"something-else\", \"version\": 1, \"levels\": {}}",
      "{\"format\": \"inkrace-best-times\", \"version\": 9, \"levels\": {}}",
      "{\"format\": \"inkrace-best-times\", \"version\": 1, \"levels\": {\"level1.json\": -3}}",
      "{\"format\": \"inkrace-best-times\", \"version\": 1, \"levels\": {\"level1.json\": \"fast\"}}",
  };
  for (const char* text : damaged) {
    engine::MemoryRecordFiles files;
    files.Write(BestTimes::kFile, text);
    engine::LogCapture log;
    BestTimes times(files);
    EXPECT_TRUE(times.All().empty()) << text;
    EXPECT_EQ(log.Lines().size(), 1u) << text;
    EXPECT_TRUE(log.Contains("best_times.json")) << text;
    EXPECT_EQ(files.Read("best_times.json.corrupt"), text) << "kept for a look, never deleted";
    EXPECT_TRUE(times.Submit("level1.json", 20).newBest);
    EXPECT_EQ(BestTimes(files).Best("level1.json"), 20.0);
  }
}

}  // namespace
