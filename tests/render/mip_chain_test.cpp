/*
 * Checks the halving step that builds a mip chain, first on tiny grey images with results worked
 * out by hand, then repeated until one pixel is left. Grey gives all four channels the same value,
 * so one expected number per pixel covers colour and alpha alike.
 */
#include "engine/render/mip_chain.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

engine::SpritePixels Grey(int w, int h, std::vector<int> values) {
  engine::SpritePixels p{w, h, {}};
  for (int v : values)
    for (int c = 0; c < 4; ++c) p.rgba.push_back(static_cast<uint8_t>(v));
  return p;
}

TEST(MipChain, EachLevelIsTheOneAboveFilteredAtHalfItsSize) {
  struct Case {
    const char* what;
    engine::SpritePixels in;
    int w, h;
    std::vector<int> out;
  };
  // In the first case the left block is (0 + 10 + 20 + 31) / 4 = 15.25, stored as 15.
  const Case cases[] = {
      {"2x2 blocks average, rounded", Grey(4, 2, {0, 10, 100, 200, 20, 31, 100, 200}), 2, 1, {15, 150}},
      {"an odd width samples between texels", Grey(3, 1, {0, 90, 180}), 1, 1, {90}},
      {"a column keeps its width of one", Grey(1, 4, {0, 40, 80, 120}), 1, 2, {20, 100}},
      {"1x1 stays", Grey(1, 1, {77}), 1, 1, {77}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::SpritePixels half = engine::HalveLevel(c.in);
    ASSERT_EQ(half.width, c.w);
    ASSERT_EQ(half.height, c.h);
    ASSERT_EQ(half.rgba.size(), c.out.size() * 4);
    for (size_t i = 0; i < c.out.size(); ++i)
      for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(half.rgba[i * 4 + ch], c.out[i]) << "pixel " << i << " channel " << ch;
  }
}

TEST(MipChain, AChainEndsAtOnePixelWhateverTheSize) {
  engine::SpritePixels level = Grey(5, 3, std::vector<int>(15, 200));
  std::vector<std::pair<int, int>> sizes;
  // Both sides must reach one: 5x3 halves to 2x1, where the height has to stay at 1 instead of
  // falling to 0 while the width shrinks.
  while (level.width > 1 || level.height > 1) {
    level = engine::HalveLevel(level);
    sizes.emplace_back(level.width, level.height);
  }
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{2, 1}, {1, 1}}));
  EXPECT_EQ(level.rgba[0], 200);  // a flat colour stays that colour
}

}  // namespace
