// The read-out formats: "0.#" for the air time, "0" for the speedometer.
#include <cmath>

#include <gtest/gtest.h>

#include "game/vehicle/number_format.h"

namespace {

// Checks FormatNumber against a table of value, format and expected text, run once per row, then
// separately covers a buffer too small for the digits and values that are not finite.
struct FormatCase {
  double value;
  const char* format;
  const char* text;
};

class NumberFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormat, RoundsHalfAwayFromZeroOnTheDecimalDigits) {
  EXPECT_EQ(FormatNumber(GetParam().value, GetParam().format), GetParam().text)
      << GetParam().value << " in \"" << GetParam().format << "\"";
}

// 1.005 is stored as a double slightly below 1.005, so rounding the binary value would give
// "1.00"; the expected "1.01" needs the decimal digits rounded. -0.04 rounds to zero and must lose
// its minus sign, and "#" writes a zero as no text.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFormat,
    ::testing::Values(FormatCase{0, "0.#", "0"}, FormatCase{0.05, "0.#", "0.1"}, FormatCase{0.25, "0.#", "0.3"},
                      FormatCase{1.96, "0.#", "2"}, FormatCase{12.5, "0.#", "12.5"}, FormatCase{2.5f, "0.#", "2.5"},
                      FormatCase{0.04, "0.#", "0"}, FormatCase{9.96, "0.#", "10"}, FormatCase{-1.25, "0.#", "-1.3"},
                      FormatCase{-0.04, "0.#", "0"},
                      FormatCase{0, "#", ""}, FormatCase{0.49, "#", ""}, FormatCase{0.5, "#", "1"},
                      FormatCase{12.5, "#", "13"}, FormatCase{1.96, "#", "2"}, FormatCase{99.5, "#", "100"},
                      FormatCase{26.04, "#", "26"}, FormatCase{1.005, "0.00", "1.01"}, FormatCase{3, "00.0", "03.0"}));

TEST(NumberFormat, WritesIntoTheCallersBufferAndNamesNonFiniteValues) {
  char small[3];
  // All three chars hold digits; none is kept for a terminator.
  EXPECT_EQ(FormatNumber(12345.0, "#", small), "123");  // cut short, never past the buffer
  EXPECT_EQ(FormatNumber(std::nan(""), "0.#"), "NaN");
  EXPECT_EQ(FormatNumber(-HUGE_VAL, "#"), "-Infinity");
}

}  // namespace
