// Saved counters at the edges of an int: additions hold at the limit, absurd reads come back sane.
#include "game/core/saved_values.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/store/memory_store.h"
#include "game/core/saved_keys.h"

namespace {

TEST(SavedValues, AdditionSaturates) {
  struct Case {
    int a, b, sum;
  } cases[] = {{INT_MAX, 1, INT_MAX}, {INT_MAX - 1, 5, INT_MAX}, {INT_MIN, -1, INT_MIN},
               {INT_MAX, INT_MIN, -1}, {2, 3, 5},                 {-4, 10, 6}};
  for (const Case& c : cases) EXPECT_EQ(saved::AddSaturated(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(SavedValues, ReadsBringAbsurdValuesToTheNearestSaneOne) {
  engine::MemoryStore store;
  EXPECT_EQ(saved::ShownLevel(store), 1);  // absent
  EXPECT_EQ(saved::Money(store), 0);
  store.SetInt(keys::kFakeLevel, INT_MAX);
  store.SetInt(keys::kMoney, -30);
  store.SetInt(keys::kLevel, INT_MIN);
  EXPECT_EQ(saved::ShownLevel(store), saved::kMaxShownLevel);
  EXPECT_EQ(saved::Money(store), 0);
  EXPECT_EQ(saved::LevelIndex(store), 0);
}

TEST(SavedValues, StepLevelKeepsBothCountersInRange) {
  engine::MemoryStore store;
  store.SetInt(keys::kFakeLevel, saved::kMaxShownLevel);
  store.SetInt(keys::kLevel, INT_MAX);
  saved::StepLevel(store, 1);
  EXPECT_EQ(store.GetInt(keys::kFakeLevel), saved::kMaxShownLevel);
  EXPECT_EQ(store.GetInt(keys::kLevel), INT_MAX);
  store.SetInt(keys::kFakeLevel, 1);
  store.SetInt(keys::kLevel, 0);
  saved::StepLevel(store, -1);
  EXPECT_EQ(store.GetInt(keys::kFakeLevel), 1);
  EXPECT_EQ(store.GetInt(keys::kLevel), 0);
}

}  // namespace
