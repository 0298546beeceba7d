// Logic frames: drawn frames of any length become whole logic frames of 1/60 s of real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/time/clock.h"

namespace {

using engine::Clock;

// Logic frames handed out by each of `drawn` frames of `dt` seconds.
std::vector<int> Take(Clock& clock, double dt, int drawn) {
  std::vector<int> out;
  for (int i = 0; i < drawn; ++i) out.push_back(clock.TakeLogicFrames(dt));
  return out;
}

TEST(ClockLogicFrames, DisplayRatesBecomeWholeLogicFramesWithoutDrift) {
  struct Case {
    const char* name;
    double dt;
    int drawn;
    int least, most;  // logic frames in any one drawn frame
    int total;
  };
  const Case cases[] = {
      {"60 Hz, an hour: one each, never 0 or 2", 1.0 / 60.0, 216000, 1, 1, 216000},
      {"30 Hz: two each", 1.0 / 30.0, 3000, 2, 2, 6000},
      {"144 Hz: 5 in 12", 1.0 / 144.0, 14400, 0, 1, 6000},
      {"50 Hz", 0.02, 5000, 1, 2, 6000},
      {"a 0.1 ms frame", 0.0001, 60000, 0, 1, 360},
  };
  for (const Case& c : cases) {
    Clock clock;
    const std::vector<int> got = Take(clock, c.dt, c.drawn);
    int total = 0, least = 1 << 30, most = 0;
    for (int n : got) {
      total += n;
      least = std::min(least, n);
      most = std::max(most, n);
    }
    EXPECT_EQ(total, c.total) << c.name;
    EXPECT_EQ(least, c.least) << c.name;
    EXPECT_EQ(most, c.most) << c.name;
  }
  // At 144 Hz five logic frames fall in every twelve drawn ones, spread as evenly as they go.
  Clock clock;
  EXPECT_EQ(Take(clock, 1.0 / 144.0, 12), (std::vector<int>{0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1}));
}

TEST(ClockLogicFrames, ADisplayNear60Or30Or120HzKeepsAnEvenCadenceThroughItsJitter) {
  struct Case {
    const char* name;
    double dt;      // the display's frame
    double jitter;  // each frame measures up to this much long or short, seconds
    std::vector<int> cycle;  // logic frames per drawn frame, repeating
  };
  const Case cases[] = {
      {"60 Hz, 0.5 ms of jitter", 1.0 / 60.0, 0.0005, {1}},
      {"a 59.94 Hz panel", 1.0 / 59.94, 0.0003, {1}},
      {"30 Hz", 1.0 / 30.0, 0.001, {2}},
      {"120 Hz", 1.0 / 120.0, 0.0002, {0, 1}},
  };
  for (const Case& c : cases) {
    Clock clock;
    uint32_t lcg = 12345;
    for (int i = 0; i < 20000; ++i) {
      lcg = lcg * 1664525u + 1013904223u;
      const double wobble = (static_cast<double>(lcg >> 8) / (1 << 24) * 2 - 1) * c.jitter;
      const int got = clock.TakeLogicFrames(c.dt + wobble);
      ASSERT_EQ(got, c.cycle[static_cast<size_t>(i) % c.cycle.size()]) << c.name << ", drawn frame " << i;
    }
  }
  // Off those rates the measured time counts as it is: 45 Hz runs 4 logic frames in 3 drawn ones.
  Clock clock;
  EXPECT_EQ(Take(clock, 1.0 / 45.0, 3), (std::vector<int>{1, 1, 2}));
}

TEST(ClockLogicFrames, AStallIsCappedAndTheGameGoesOnAtItsRate) {
  Clock clock;
  EXPECT_EQ(clock.TakeLogicFrames(5.0), Clock::kMaxLogicFramesPerDraw);  // 5 s dropped to 1/3 s
  EXPECT_EQ(clock.TakeLogicFrames(1.0 / 60.0), 1);
  EXPECT_EQ(clock.TakeLogicFrames(0), 0);
  EXPECT_EQ(clock.TakeLogicFrames(-1), 0);  // a clock that went back counts nothing
  EXPECT_EQ(clock.TakeLogicFrames(1.0 / 60.0), 1);
}

TEST(ClockLogicFrames, TheTimeScaleSlowsTheGameNotTheLogicFrames) {
  Clock clock;
  clock.SetTimeScale(0.25);
  EXPECT_EQ(clock.TakeLogicFrames(1.0 / 30.0), 2);
  clock.BeginFrame(Clock::kLogicFrame);
  EXPECT_DOUBLE_EQ(clock.DeltaTime(), 0.25 / 60.0);
  clock.SetTimeScale(0);  // paused: the interface still gets its frames
  EXPECT_EQ(clock.TakeLogicFrames(1.0 / 60.0), 1);
}

TEST(ClockLogicFrames, TellsWhenEachLogicFrameCameDueAndWhenTheNextWill) {
  Clock clock;
  EXPECT_DOUBLE_EQ(clock.UntilNextLogicFrame(), Clock::kLogicFrame);
  ASSERT_EQ(clock.TakeLogicFrames(0.04), 2);  // due at 1/60 and 2/60 s; now is 0.04 s
  EXPECT_NEAR(clock.SinceLastLogicFrame(), 0.04 - 2.0 / 60.0, 1e-12);
  EXPECT_NEAR(clock.LogicFrameDue(0.04, 0, 2), 1.0 / 60.0, 1e-12);
  EXPECT_NEAR(clock.LogicFrameDue(0.04, 1, 2), 2.0 / 60.0, 1e-12);
  EXPECT_NEAR(clock.UntilNextLogicFrame(), 3.0 / 60.0 - 0.04, 1e-12);
}

}  // namespace
