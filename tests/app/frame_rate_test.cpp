// The same race at any display rate: a stroke and seed raced with drawn frames of 1/30, 1/60 and
// 1/144 s has the same winner and the same times (within 2%), on plain and prop-laden levels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/sim/race_runner.h"
#include "app/sim/sim_options.h"
#include "engine/resources/content.h"
#include "engine/store/memory_store.h"

namespace {

struct Case {
  int level;
  const char* stroke;  // under content/
  uint64_t seed;
  const char* redraw = nullptr;  // drawn again 6 s into the race
};

inkrace_sim::SimOptions Options(const Case& c, double dt) {
  inkrace_sim::SimOptions o;
  o.level = c.level;
  o.seed = c.seed;
  o.dt = dt;
  o.maxSeconds = 90;
  auto stroke = inkrace_sim::ReadStrokeFile(std::string(INKRACE_SOURCE_CONTENT "/") + c.stroke);
  EXPECT_TRUE(stroke) << stroke.error;
  if (stroke) o.stroke = *stroke;
  if (c.redraw) {
    auto again = inkrace_sim::ReadStrokeFile(std::string(INKRACE_SOURCE_CONTENT "/") + c.redraw);
    EXPECT_TRUE(again) << again.error;
    if (again) o.redraws.push_back({6.0, c.redraw, *again});
  }
  return o;
}

void ExpectClose(const std::optional<double>& want, const std::optional<double>& got, const std::string& what) {
  ASSERT_EQ(want.has_value(), got.has_value()) << what;
  if (want) {
    EXPECT_LE(std::abs(*got - *want), 0.02 * *want) << what << ": " << *want << " s vs " << *got << " s";
  }
}

TEST(SimFrameRate, TheSameStrokeAndSeedRaceTheSameAt30And60And144FramesASecond) {
  // Level 1 with a plain arch on seeds whose winner once flipped with the frame rate; the level
  // with every kind of prop; a wedge that sticks, redrawn as an arch on the way.
  const Case cases[] = {
      {0, "levels/reference-shapes/arc.json", 2},
      {0, "levels/reference-shapes/arc.json", 5},
      {2, "strokes/3.json", 3},
      {5, "levels/reference-shapes/wedge.json", 1, "levels/reference-shapes/arc.json"},
  };
  engine::Content content(INKRACE_SOURCE_CONTENT);
  for (const Case& c : cases) {
    engine::MemoryStore at60Store;
    const inkrace_sim::RaceSummary at60 = inkrace_sim::RunRace(Options(c, 1.0 / 60.0), at60Store, content);
    ASSERT_EQ(at60.error, "");
    ASSERT_TRUE(at60.finished) << "level " << c.level << " seed " << c.seed << ": " << inkrace_sim::SummaryText(at60);
    ASSERT_NE(at60.winner, "");
    for (double dt : {1.0 / 30.0, 1.0 / 144.0}) {
      const std::string what = "level " + std::to_string(c.level) + " " + c.stroke + " seed " + std::to_string(c.seed) +
                               " at " + std::to_string(std::lround(1 / dt)) + " fps";
      engine::MemoryStore store;
      const inkrace_sim::RaceSummary r = inkrace_sim::RunRace(Options(c, dt), store, content);
      ASSERT_EQ(r.error, "") << what;
      EXPECT_EQ(r.winner, at60.winner) << what;
      EXPECT_EQ(r.finished, at60.finished) << what;
      ExpectClose(at60.playerTime, r.playerTime, what + ", the player's time");
      ExpectClose(at60.opponentTime, r.opponentTime, what + ", the opponent's time");
    }
  }
}

}  // namespace
