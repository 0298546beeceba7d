// Saved counters at the edges of an int: additions hold at the limit, absurd reads come back sane
// (the level counters' own cases are in level_progress_test.cpp).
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
  EXPECT_EQ(saved::Money(store), 0);  // absent
  store.SetInt(keys::kMoney, -30);
  EXPECT_EQ(saved::Money(store), 0);
}

}  // namespace
