// A rig car with its motors on drives every shipped level from the start to the finish.
#include <cmath>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "race_fixture.h"

namespace {

using vehicle_test::Race;

// Runs whole races frame by frame and measures them, then checks that repeating a race repeats its
// poses exactly. Drive steps a Race until the player's car stops working or 120 game seconds pass,
// gathering tilt and backward jumps into DriveStats for the level test to judge. PoseHash instead
// runs a fixed 12 seconds and reduces the final poses to a number, so two runs can be compared
// with one equality.
struct DriveStats {
  double seconds = -1;
  double maxTilt = 0;  // degrees from upright
  int respawns = 0;
};

DriveStats Drive(const std::string& level) {
  Race race({.level = level});
  // A race that runs out of time leaves seconds at -1, which the level test reads as not finished.
  DriveStats st;
  auto& rt = race.Rt();
  double lastX = 0;
  const double t0 = rt.Clock().Time();
  while (rt.Clock().Time() - t0 < 120) {
    rt.Run(1);
    const glm::vec3 e = race.my.root->EulerAngles();
    double tilt = std::fmod(std::fabs(e.z), 360.0);
    // Folds the angle to the shorter way round, so 350 degrees counts as a tilt of 10.
    if (tilt > 180) tilt = 360 - tilt;
    st.maxTilt = std::max(st.maxTilt, tilt);
    const double x = race.my.root->Position().x;
    // A loss of more than 5 units in x within one frame is taken as a respawn, since rolling back
    // is far slower.
    if (x < lastX - 5) ++st.respawns;
    lastX = x;
    if (!race.my.car->Working()) {
      st.seconds = rt.Clock().Time() - t0;
      break;
    }
  }
  return st;
}

class ShippedLevel : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedLevel, RigCarDrivesFromStartToFinish) {
  const DriveStats st = Drive(GetParam());
  std::printf("[ drive    ] %-14s %6.2f s  max tilt %5.1f deg  respawns %d\n", GetParam(), st.seconds, st.maxTilt,
              st.respawns);
  ASSERT_GT(st.seconds, 0) << "never finished";
  EXPECT_LT(st.maxTilt, 90) << "the car went over";
  EXPECT_EQ(st.respawns, 0);
  RecordProperty("seconds", std::to_string(st.seconds));
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel,
                         ::testing::Values("tutorial.json", "level1.json", "level2.json", "level3.json", "level4.json",
                                           "level5.json"),
                         [](const auto& info) {
                           // Test names may not contain a dot, so "level1.json" becomes "level1".
                           std::string n = info.param;
                           return n.substr(0, n.find('.'));
                         });

}  // namespace

namespace {

// Every body's pose after a scripted race, folded into one number.
uint64_t PoseHash(const std::string& level, bool withBot) {
  vehicle_test::Race race({.level = level, .bot = withBot});
  race.Rt().RunGameSeconds(12);
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float f) {
    uint32_t bits;
    // Hashing the raw bits makes the smallest difference in a float count, with no tolerance.
    std::memcpy(&bits, &f, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  };
  for (const CarRig* r : {&race.my, &race.bot})
    for (const engine::RigidBody* b : r->rbs) {
      const glm::vec3 p = b->Object().Position();
      mix(p.x), mix(p.y), mix(b->Object().EulerAngles().z);
    }
  return h;
}

TEST(Determinism, TheSameRaceGivesBitIdenticalPoses) {
  // Both races run in one process, so static state left over from the first would also show up
  // here.
  EXPECT_EQ(PoseHash("level2.json", true), PoseHash("level2.json", true));
}

}  // namespace
