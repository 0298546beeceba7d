// Our sine, cosine and inverses: within a unit in the last place of the true value everywhere (the
// long double functions of the desktop's C library stand in for the true value), with the special
// values of the C library's functions.
#include "engine/core/trig.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

// How many floats lie between a and b (0 when equal, also for -0 against +0).
int64_t UlpsApart(float a, float b) {
  auto key = [](float f) {
    int32_t i;
    std::memcpy(&i, &f, sizeof i);
    return i < 0 ? -static_cast<int64_t>(i & 0x7FFFFFFF) : static_cast<int64_t>(i);
  };
  const int64_t d = key(a) - key(b);
  return d < 0 ? -d : d;
}

// Angles a race meets (wheels turn thousands of radians in a long race), near multiples of pi/2
// where the reduction loses most, and huge ones that take the long reduction.
std::vector<float> Angles() {
  std::vector<float> xs = {0.0f, -0.0f, 1e-30f, 0.5f, 0.7853981f, 0.7853982f, 1.5707963f, 3.1415927f,
                           -3.1415927f, 4.712389f, 6.2831855f, 100.0f, 355.0f, 52174.0f, 0x1.fffffep+24f,
                           0x1p+25f, -0x1p+25f, 1e9f, 12345678.0f, 1e20f, -1e30f, 3.4e38f};
  std::mt19937 rng(17);
  std::uniform_real_distribution<float> small(-7.0f, 7.0f), race(-5000.0f, 5000.0f), wide(-30.0f, 30.0f);
  for (int i = 0; i < 40000; ++i) xs.push_back(small(rng));
  for (int i = 0; i < 40000; ++i) xs.push_back(race(rng));
  for (int i = 0; i < 4000; ++i) xs.push_back(std::ldexp(small(rng), static_cast<int>(wide(rng) + 30)));
  for (int k = 1; k < 2000; ++k) {
    const float nearQuarter = static_cast<float>(k * 1.5707963267948966);
    xs.push_back(nearQuarter);
    xs.push_back(std::nextafter(nearQuarter, 0.0f));
  }
  return xs;
}

TEST(Trig, SineAndCosineAreWithinAUnitInTheLastPlace) {
  int64_t worst = 0;
  int notNearest = 0;
  const std::vector<float> xs = Angles();
  for (float x : xs) {
    const float s = engine::Sin(x), c = engine::Cos(x);
    const float ts = static_cast<float>(sinl(x)), tc = static_cast<float>(cosl(x));
    worst = std::max({worst, UlpsApart(s, ts), UlpsApart(c, tc)});
    notNearest += (s != ts) + (c != tc);
    float s2, c2;
    engine::SinCos(x, s2, c2);
    ASSERT_EQ(s2, s) << x;
    ASSERT_EQ(c2, c) << x;
    ASSERT_LE(UlpsApart(s, ts), 1) << "sin " << x;
    ASSERT_LE(UlpsApart(c, tc), 1) << "cos " << x;
  }
  // Computed in double and rounded once: nearly always the nearest float.
  EXPECT_LT(notNearest, static_cast<int>(xs.size()) / 1000) << "worst " << worst;
  EXPECT_TRUE(std::signbit(engine::Sin(-0.0f)));
  EXPECT_EQ(engine::Cos(0.0f), 1.0f);
  EXPECT_LE(UlpsApart(engine::Tan(1.0f), static_cast<float>(tanl(1.0L))), 1);
  for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_TRUE(std::isnan(engine::Sin(bad)));
    EXPECT_TRUE(std::isnan(engine::Cos(bad)));
  }
}

TEST(Trig, Atan2CoversEveryQuadrantAndTheCLibrarysSpecialValues) {
  const float inf = std::numeric_limits<float>::infinity();
  // The C library's answers for zeros and infinities, bit for bit (signed zeros included).
  const float special[] = {0.0f, -0.0f, 1.0f, -1.0f, 3e-39f, -2.5f, 1e30f, inf, -inf};
  for (float y : special) {
    for (float x : special) {
      const float want = std::atan2(y, x), got = engine::Atan2(y, x);
      EXPECT_LE(UlpsApart(got, want), 1) << "atan2(" << y << ", " << x << ")";
      EXPECT_EQ(std::signbit(got), std::signbit(want)) << "atan2(" << y << ", " << x << ")";
    }
  }
  EXPECT_TRUE(std::isnan(engine::Atan2(std::nanf(""), 1.0f)));
  EXPECT_TRUE(std::isnan(engine::Atan2(1.0f, std::nanf(""))));

  std::mt19937 rng(5);
  std::uniform_real_distribution<float> coord(-20.0f, 20.0f), exponent(-60.0f, 60.0f);
  for (int i = 0; i < 100000; ++i) {
    float y = coord(rng), x = coord(rng);
    if (i % 4 == 0) y = std::ldexp(y, static_cast<int>(exponent(rng)));  // very flat and very steep
    const float want = static_cast<float>(atan2l(y, x));
    ASSERT_LE(UlpsApart(engine::Atan2(y, x), want), 1) << "atan2(" << y << ", " << x << ")";
  }
}

TEST(Trig, AsinAndAcosOverTheirWholeDomain) {
  for (float x : {-1.0f, 1.0f, 0.0f, -0.0f, 0.5f, -0.5f, 0.9999999f, -0.9999999f, 1e-20f}) {
    EXPECT_LE(UlpsApart(engine::Asin(x), static_cast<float>(asinl(x))), 1) << x;
    EXPECT_LE(UlpsApart(engine::Acos(x), static_cast<float>(acosl(x))), 1) << x;
  }
  EXPECT_TRUE(std::signbit(engine::Asin(-0.0f)));
  for (float x = -1.0f; x <= 1.0f; x += 0x1p-14f) {
    ASSERT_LE(UlpsApart(engine::Asin(x), static_cast<float>(asinl(x))), 1) << x;
    ASSERT_LE(UlpsApart(engine::Acos(x), static_cast<float>(acosl(x))), 1) << x;
  }
  for (float bad : {1.0000001f, -2.0f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
    EXPECT_TRUE(std::isnan(engine::Asin(bad))) << bad;
    EXPECT_TRUE(std::isnan(engine::Acos(bad))) << bad;
  }
}

}  // namespace
