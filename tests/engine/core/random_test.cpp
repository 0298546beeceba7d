/*
 * Checks that equal seeds repeat a sequence and that ranges include their lower bound but not
 * their upper one, for integers, floats and Value().
 */
#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/random.h"

namespace {

TEST(Random, TheSameSeedGivesTheSameSequence) {
  engine::Random a(1234), b(1234), c(1235);
  std::vector<int> va, vb, vc;
  for (int i = 0; i < 64; ++i) {
    va.push_back(a.Range(0, 1000000));
    vb.push_back(b.Range(0, 1000000));
    vc.push_back(c.Range(0, 1000000));
  }
  EXPECT_EQ(va, vb);
  EXPECT_NE(va, vc);
  a.Seed(1234);
  EXPECT_EQ(a.Range(0, 1000000), va[0]);
}

TEST(Random, RangesAreHalfOpen) {
  engine::Random r(7);
  struct Case {
    int a, b;
  };
  // The last case spans 2^32 - 1 values, more than an int can count, so the span test below widens
  // to long long before subtracting.
  for (const Case c : {Case{253, 260}, Case{-5, 5}, Case{0, 2}, Case{-2147483647 - 1, 2147483647}}) {
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
      const int v = r.Range(c.a, c.b);
      ASSERT_GE(v, c.a);
      ASSERT_LT(v, c.b);
      seen.insert(v);
    }
    // Small spans are covered completely, ends included.
    if (static_cast<long long>(c.b) - c.a <= 10) {
      EXPECT_EQ(seen.size(), static_cast<size_t>(c.b - c.a));
    }
  }
  // An empty or reversed range gives back its first argument.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(9, 3), 9);

  float lo = 1, hi = 0;
  for (int i = 0; i < 5000; ++i) {
    const float v = r.Range(-0.5f, 0.5f);
    ASSERT_GE(v, -0.5f);
    ASSERT_LT(v, 0.5f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // The outer 0.01 at either end is a hundredth of the range, so about 50 of the 5000 draws should
  // land there.
  EXPECT_LT(lo, -0.49f);
  EXPECT_GT(hi, 0.49f);
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
  for (int i = 0; i < 1000; ++i) {
    const double v = r.Value();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
  }
}

}  // namespace
