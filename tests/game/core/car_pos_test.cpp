/*
 * Pins the JSON form of CarPos in both directions: what was written reads back and is written
 * again unchanged, and a faulty text yields a false result whose error names the stroke and the
 * field.
 */
#include "game/core/car_pos.h"

#include <gtest/gtest.h>

namespace {

TEST(CarPosTest, StoredFormRoundTripsByteForByte) {
  const std::string texts[] = {
      R"({"pos":[{"x":-12.5,"y":3.25},{"x":-9.75,"y":4.5}]})",
      R"({"pos":[]})",
      R"({"pos":[{"x":0.1,"y":-47.3},{"x":59.99,"y":1e-05},{"x":4.0,"y":-0.0}]})",
  };
  // Exact text is compared, so number style matters: 4.0 keeps its fraction, -0.0 its sign and
  // 1e-05 its two-digit exponent.
  for (const auto& text : texts) {
    auto record = CarPos::FromJson(text);
    ASSERT_TRUE(record) << record.error;
    EXPECT_EQ(record->ToJson(), text);
  }
  CarPos made{{{-12.5f, 3.25f}, {-9.75f, 4.5f}}};
  EXPECT_EQ(made.ToJson(), texts[0]);
}

TEST(CarPosTest, AnyNumberIsReadAndFaultsNameTheField) {
  auto ints = CarPos::FromJson(R"({"pos":[{"x":3,"y":-4}]})");
  ASSERT_TRUE(ints);
  EXPECT_EQ(ints->pos[0], glm::vec2(3, -4));
  // Integers are accepted on reading but always written with a fraction, so this text does not
  // round-trip.
  EXPECT_EQ(ints->ToJson(), R"({"pos":[{"x":3.0,"y":-4.0}]})");

  struct Case {
    const char* text;
    const char* fault;
  } cases[] = {
      {"{", "not valid JSON"},
      {R"({"points":[]})", "\"pos\": missing"},
      {R"({"pos":{}})", "\"pos\": expected a list"},
      {R"({"pos":[{"x":1,"y":2},{"x":1}]})", "pos[1].y\": missing"},
      {R"({"pos":[{"x":"1","y":2}]})", "pos[0].x\": expected a number"},
  };
  for (const auto& c : cases) {
    // The second argument is the stroke's name, used only to find it again in the error message.
    auto r = CarPos::FromJson(c.text, "7");
    EXPECT_FALSE(r) << c.text;
    EXPECT_NE(r.error.find("stroke \"7\""), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.fault), std::string::npos) << r.error;
  }
}

}  // namespace
