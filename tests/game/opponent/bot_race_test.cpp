// The opponent alone on every shipped race level: with its redraws when it sticks, it must reach
// the finish within two minutes of game time for nearly every seed. Prints the finish times, and
// those of each stored stroke kept as a fixed shape (no redraw), to show which strokes carry a race.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/game/opponent/bot_fixture.h"

namespace {

using bot_test::BotScene;

constexpr double kLimit = 120;  // game seconds
const char* const kLevels[] = {"level1.json", "level2.json", "level3.json", "level4.json", "level5.json"};

struct Outcome {
  double seconds = -1;  // -1: not finished within kLimit
  int draws = 0;
};

// Drives the opponent from the start until its progress passes the finish. With `stall`, a car
// that has not gained a unit of x in that many seconds is given up on (only a redraw could move
// it, and the fixed-shape runs have none).
Outcome Drive(BotScene& s, bool race, double stall = 0) {
  s.A()._start = race;
  s.A().bot->oneEngine = s.A().bot->twoEngine = true;
  const double t0 = s.Rt().Clock().Time();
  Outcome r;
  float bestX = s.botRig.root->Position().x;
  double bestAt = t0;
  while (s.Rt().Clock().Time() - t0 < kLimit) {
    s.Step(1);
    const double now = s.Rt().Clock().Time();
    if (const float x = s.botRig.root->Position().x; x > bestX + 1) bestX = x, bestAt = now;
    if (stall > 0 && now - bestAt > stall) break;
    if (s.botRig.slider->Value() > Car::kFinishProgress) {
      r.seconds = s.Rt().Clock().Time() - t0;
      break;
    }
  }
  r.draws = s.B().Draws();
  return r;
}

std::string Cell(const Outcome& r) {
  char buf[32];
  if (r.seconds < 0)
    std::snprintf(buf, sizeof buf, "%7s", "DNF");
  else
    std::snprintf(buf, sizeof buf, "%7.1f", r.seconds);
  return buf;
}

TEST(BotRace, AloneItFinishesEveryLevelWithinTwoMinutesForAtLeast18Of20Seeds) {
  engine::LogCapture quiet;  // strokes below the box log "Error" at every drawing
  std::printf("[ bot race ] finish time, game s (redraws), opponent alone, seeds 1-20\n");
  for (const char* level : kLevels) {
    SCOPED_TRACE(level);
    int finished = 0;
    std::string line;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      BotScene s({.level = level, .seed = seed});
      const Outcome r = Drive(s, true);
      finished += r.seconds >= 0 ? 1 : 0;
      line += Cell(r) + "(" + std::to_string(r.draws) + ")";
    }
    std::printf("[ bot race ] %-12s %2d/20 %s\n", level, finished, line.c_str());
    EXPECT_GE(finished, 18);
  }
}

TEST(BotRace, EachStoredStrokeAsAFixedShape) {
  engine::LogCapture quiet;  // strokes below the box log "Error" at every drawing
  std::printf("[ bot fixed] finish time, game s, one stored stroke, no redraw; DNF = not there in 120 s or no headway for 20 s; * = respawned\n");
  std::printf("[ bot fixed] %-8s", "stroke");
  for (const char* level : kLevels) std::printf(" %12s", level);
  std::printf("\n");
  for (int id = 1; id <= Bot::kStrokeCount; ++id) {
    SCOPED_TRACE(id);
    std::string line;
    for (const char* level : kLevels) {
      BotScene s({.level = level});
      auto stroke = SaveLoad::instance->Load(id);
      ASSERT_TRUE(stroke) << id;
      s.B().Draw(*stroke);
      const int before = s.B().Draws();
      // Outside a race the opponent never redraws on its own; only a respawn (a fall behind the
      // start) would give it another shape.
      const Outcome r = Drive(s, false, 20);
      // Every stroke is a car: on the first level, the gentlest, it must get there as it is.
      if (std::string(level) == "level1.json") {
        EXPECT_GE(r.seconds, 0) << "stroke " << id << " does not drive";
      }
      line += "      " + Cell(r) + (r.draws != before ? "*" : " ");
    }
    std::printf("[ bot fixed] %-8d%s\n", id, line.c_str());
  }
}

}  // namespace
