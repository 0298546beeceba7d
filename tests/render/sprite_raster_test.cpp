/*
 * Draws the built-in sprites by name and probes the alpha of chosen pixels, which pins down each
 * shape without comparing whole images. Thresholds such as "above 200" leave room for soft edges,
 * while 0 is demanded where a shape must be absent. Names that match no built-in must fail and
 * leave the pixels empty.
 */
#include "engine/render/sprite_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/sprite_library.h"

namespace {

int Alpha(const engine::SpritePixels& s, int x, int y) {
  // Rows are stored one after another, four bytes a pixel with alpha last: (64, 60) in a 128-wide
  // sprite is byte (60 * 128 + 64) * 4 + 3 = 30979. The coordinates must lie inside the sprite.
  return s.rgba[static_cast<size_t>(y * s.width + x) * 4 + 3];
}

TEST(SpriteRaster, FilledShapesCoverTheirCentreAndLeaveTheCornersClear) {
  for (const char* name : {"builtin/square", "builtin/circle", "builtin/rounded", "builtin/star", "builtin/triangle",
                           "builtin/glow", "builtin/arrow", "builtin/heart"}) {
    SCOPED_TRACE(name);
    engine::SpritePixels s;
    ASSERT_TRUE(engine::RasterizeBuiltinSprite(name, s));
    ASSERT_EQ(s.width, 128);
    ASSERT_EQ(s.rgba.size(), 128u * 128u * 4u);
    EXPECT_GT(Alpha(s, 64, 60), 200);
    if (std::string(name) != "builtin/square") {
      EXPECT_EQ(Alpha(s, 1, 1), 0);
    }
  }
}

TEST(SpriteRaster, RingAndMarksAreHollowInTheMiddle) {
  engine::SpritePixels ring;
  ASSERT_TRUE(engine::RasterizeBuiltinSprite("builtin/ring", ring));
  EXPECT_EQ(Alpha(ring, 64, 64), 0);
  EXPECT_GT(Alpha(ring, 64, 10), 200);  // on the band
  engine::SpritePixels cross;
  ASSERT_TRUE(engine::RasterizeBuiltinSprite("builtin/cross", cross));
  EXPECT_GT(Alpha(cross, 64, 64), 200);  // where the bars meet
  // Straight above the centre is clear, so the bars run diagonally, as in an X and not a plus.
  EXPECT_EQ(Alpha(cross, 64, 20), 0);
}

TEST(SpriteRaster, TheHeartHasACleftAboveAndAPointBelow) {
  // A square or a circle would fill both ends of the middle column.
  engine::SpritePixels heart;
  ASSERT_TRUE(engine::RasterizeBuiltinSprite("builtin/heart", heart));
  // Rows 14 and 114 are each 50 from row 64, so the test holds whichever way up the rows are
  // stored: the clear one is the cleft and the solid one the point.
  const int top = Alpha(heart, 64, 14), bottom = Alpha(heart, 64, 114);
  EXPECT_EQ(std::min(top, bottom), 0);
  EXPECT_GT(std::max(top, bottom), 200);
  EXPECT_GT(Alpha(heart, 36, top == 0 ? 24 : 104), 200);  // a lobe beside the cleft
}

TEST(SpriteRaster, EveryFlagIsOpaqueAndFlagsDiffer) {
  engine::SpritePixels first;
  ASSERT_TRUE(engine::RasterizeBuiltinSprite("builtin/flag/0", first));
  EXPECT_EQ(first.width, 120);
  EXPECT_EQ(first.height, 80);
  for (int i = 1; i < engine::SpriteLibrary::kFlagCount; ++i) {
    engine::SpritePixels f;
    ASSERT_TRUE(engine::RasterizeBuiltinSprite("builtin/flag/" + std::to_string(i), f));
    EXPECT_EQ(Alpha(f, 60, 40), 255);
    // Flags are compared with flag 0 only, not with one another.
    EXPECT_NE(f.rgba, first.rgba) << i;
  }
}

TEST(SpriteRaster, NamesThatAreNotBuiltinsDrawNothing) {
  for (const char* name : {"coins/coin", "builtin/teapot", "builtin/flag/99", ""}) {
    engine::SpritePixels s;
    EXPECT_FALSE(engine::RasterizeBuiltinSprite(name, s)) << name;
    EXPECT_TRUE(s.rgba.empty());
  }
}

}  // namespace
