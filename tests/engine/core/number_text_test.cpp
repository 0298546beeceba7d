// Reals to text and back. The desktop's charconv forms and the printf/strtod forms the browser
// build uses must agree, or a stroke saved by one build would read differently in the other.
#include "engine/core/number_text.h"

#include <cstdint>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string Shortest(float v) {
  std::string s;
  engine::AppendShortestReal(s, v);
  return s;
}
std::string ShortestFallback(float v) {
  std::string s;
  engine::number_text_fallback::AppendShortestReal(s, v);
  return s;
}

TEST(NumberText, ShortestTextReadsBackAndMatchesTheFallback) {
  struct Case {
    float v;
    const char* text;
  };
  for (const Case& c : {Case{0.0f, "0"}, Case{-34.875f, "-34.875"}, Case{0.1f, "0.1"}, Case{1e-5f, "1e-05"},
                        Case{-0.0f, "-0"}, Case{3.4028235e38f, "3.4028235e+38"}, Case{1.0f / 3.0f, "0.33333334"},
                        Case{120.0f, "120"}, Case{1e-45f, "1e-45"}}) {
    EXPECT_EQ(Shortest(c.v), c.text);
    EXPECT_EQ(ShortestFallback(c.v), c.text);
  }
  // Any float: both forms give the same text, and it reads back to the same bits.
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    const uint32_t bits = rng();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    const std::string s = Shortest(v);
    ASSERT_EQ(s, ShortestFallback(v)) << "bits " << bits;
    ASSERT_EQ(std::strtof(s.c_str(), nullptr), v) << s;
  }
}

TEST(NumberText, ParseTakesOnlyAWholeReal) {
  struct Case {
    const char* text;
    bool ok;
    double v;
  };
  for (const Case& c : {Case{"12", true, 12}, Case{"-0.5", true, -0.5}, Case{"1e-2", true, 0.01},
                        Case{"0.016666666666666666", true, 0.016666666666666666}, Case{"", false, 0},
                        Case{" 1", false, 0}, Case{"+1", false, 0}, Case{"1 ", false, 0}, Case{"1x", false, 0},
                        Case{"0x10", false, 0}, Case{"abc", false, 0}, Case{"-", false, 0}}) {
    for (auto parse : {&engine::ParseReal, &engine::number_text_fallback::ParseReal}) {
      double v = 99;
      EXPECT_EQ(parse(c.text, v), c.ok) << '"' << c.text << '"';
      EXPECT_EQ(v, c.ok ? c.v : 99) << '"' << c.text << '"';
    }
  }
}

}  // namespace
