// The order the window tries GL contexts in, and what it keeps: a GPU keeps the first context it
// makes; a software rasteriser ends without multisampling and without a depth buffer, or with a
// depth buffer when a context without one cannot be made.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/platform/window.h"

namespace {

using engine::ContextAttempt;
using engine::ContextPlan;

// What the driver does with each attempt: made or not, and whether it is software.
struct Driver {
  bool software;
  bool refusesBare = false;     // no context without a depth buffer
  bool refusesDesktop = false;  // no desktop GL 3.3 core
};

// Follows the plan against the driver; returns every attempt tried and the one kept (if any).
struct Outcome {
  std::vector<ContextAttempt> tried;
  std::optional<ContextAttempt> kept;
};
Outcome Open(ContextPlan plan, Driver driver) {
  Outcome out;
  while (const std::optional<ContextAttempt> a = plan.Next()) {
    out.tried.push_back(*a);
    if ((driver.refusesBare && !a->depth) || (driver.refusesDesktop && !a->es)) continue;
    if (plan.Keep(driver.software)) {
      out.kept = *a;
      break;
    }
  }
  return out;
}

TEST(ContextPlan, KeepsWhatSuitsTheRasteriser) {
  const struct {
    const char* what;
    int samples;
    Driver driver;
    ContextAttempt kept;
    size_t tries;
  } cases[] = {
      {"a GPU keeps multisampling and depth", 4, {false}, {false, 4, true}, 1},
      {"a GPU asked for no samples", 0, {false}, {false, 0, true}, 1},
      {"software drops both", 4, {true}, {false, 0, false}, 2},
      {"software asked for no samples drops depth", 0, {true}, {false, 0, false}, 2},
      {"software refusing a bare window keeps depth", 4, {true, true}, {false, 0, true}, 3},
      {"software with ES only drops both there", 4, {true, false, true}, {true, 0, false}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome out = Open(ContextPlan(c.samples, true), c.driver);
    ASSERT_TRUE(out.kept.has_value());
    EXPECT_EQ(*out.kept, c.kept);
    EXPECT_EQ(out.tried.size(), c.tries);
  }
}

TEST(ContextPlan, SoftwareFoundBeforeIsTriedBareFirst) {
  // An earlier start drew in software: one context in the usual case, and a GPU (or a driver that
  // refuses a bare window) still ends with what it would have kept without the hint.
  const struct {
    const char* what;
    Driver driver;
    ContextAttempt kept;
    size_t tries;
  } cases[] = {
      {"software again keeps the first", {true}, {false, 0, false}, 1},
      {"a GPU now gives the bare one up for multisampling", {false}, {false, 4, true}, 2},
      {"software refusing a bare window keeps depth", {true, true}, {false, 0, true}, 3},
      {"software with ES only drops both there", {true, false, true}, {true, 0, false}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome out = Open(ContextPlan(4, true, /*softwareLikely=*/true), c.driver);
    ASSERT_TRUE(out.kept.has_value());
    EXPECT_EQ(*out.kept, c.kept);
    EXPECT_EQ(out.tried.size(), c.tries);
  }
}

TEST(ContextPlan, GivesUpOnlyWhenNothingCanBeMade) {
  ContextPlan plan(4, false);  // ES only (a browser)
  std::vector<ContextAttempt> tried;
  while (const std::optional<ContextAttempt> a = plan.Next()) tried.push_back(*a);
  const std::vector<ContextAttempt> want = {{true, 4, true}, {true, 0, true}};
  EXPECT_EQ(tried, want);
}

}  // namespace
