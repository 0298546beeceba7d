#include "engine/render/canvas_cover.h"

#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr glm::ivec2 kWindow{540, 960};

// A rectangle from its bottom-left and top-right corners, pixels.
UiFrame Rect(glm::vec2 min, glm::vec2 max) { return UiFrame::FromRect(min, max); }

TEST(CanvasCover, APanelsFullColourInsideStopsShortOfItsCornersBorderAndFade) {
  // Inset by 0.3 r + border + fade + 1: the rectangle's corners stay within the rounded ones.
  const PixelRect plain = PanelInside(Rect({100, 200}, {300, 400}), 0, 0, 1);
  EXPECT_EQ(plain.min, glm::vec2(102, 202));
  EXPECT_EQ(plain.max, glm::vec2(298, 398));
  const PixelRect card = PanelInside(Rect({100, 200}, {300, 400}), 40, 3, 1);
  EXPECT_EQ(card.min, glm::vec2(117, 217));
  EXPECT_EQ(card.max, glm::vec2(283, 383));
  // A radius past half the shorter side is clamped, as the panel's shader clamps it.
  EXPECT_EQ(PanelInside(Rect({0, 0}, {100, 40}), 500, 0, 1).min, glm::vec2(8, 8));
  EXPECT_TRUE(PanelInside(Rect({0, 0}, {3, 3}), 0, 0, 1).Empty());
  // Turned or mirrored: not a rectangle of the window, so nothing is taken as hidden.
  EXPECT_TRUE(PanelInside(UiFrame{{270, 480}, {200, 10}, {-10, 200}}, 0, 0, 1).Empty());
  EXPECT_TRUE(PanelInside(UiFrame{{270, 480}, {-200, 0}, {0, 200}}, 0, 0, 1).Empty());
}

TEST(CanvasCover, OnlyAPanelWhoseFullColourReachesPastEveryEdgeCoversTheWindow) {
  struct Case {
    const char* what;
    UiFrame frame;
    float radius, border;
    bool covers;
  } cases[] = {
      {"a backdrop 200 px past every edge", Rect({-200, -200}, {740, 1160}), 0, 0, true},
      {"exactly the window: its edge's fade shows", Rect({0, 0}, {540, 960}), 0, 0, false},
      {"one side short by a pixel", Rect({-200, -200}, {740, 959}), 0, 0, false},
      {"a card in the middle", Rect({45, 235}, {495, 725}), 0, 0, false},
      {"round corners that leave the window's corners bare", Rect({-5, -5}, {545, 965}), 40, 0, false},
      {"round corners kept outside", Rect({-20, -20}, {560, 980}), 40, 0, true},
      {"a see-through border band inside the window", Rect({-10, -10}, {550, 970}), 0, 20, false},
  };
  for (const Case& c : cases) EXPECT_EQ(PanelCoversDrawable(c.frame, c.radius, c.border, 1, kWindow), c.covers) << c.what;
}

TEST(CanvasCover, TexelsOfASmallerBufferKeepTheirPadInsideAndStayInTheBuffer) {
  const glm::ivec2 buffer{270, 480};
  // Pixels 101..299 at half size are texels 50.5..149.5: whole texels 51..149, less 3 each side.
  EXPECT_EQ(TexelsInside({{101, 201}, {299, 399}}, glm::vec2(0.5f), 3, buffer), glm::ivec4(54, 104, 92, 92));
  // Past the buffer's edges: clipped to it.
  EXPECT_EQ(TexelsInside({{-100, -100}, {1000, 2000}}, glm::vec2(0.5f), 3, buffer), glm::ivec4(0, 0, 270, 480));
  // Too narrow for its pad: none.
  EXPECT_EQ(TexelsInside({{100, 100}, {110, 400}}, glm::vec2(0.5f), 3, buffer).z, 0);
  EXPECT_EQ(TexelsInside({}, glm::vec2(0.5f), 0, buffer).z, 0);
  // Each axis by its own scale (an odd window's buffer is not exactly half of it both ways).
  EXPECT_EQ(TexelsInside({{100, 100}, {300, 300}}, {0.5f, 0.25f}, 0, buffer), glm::ivec4(50, 25, 100, 50));
}

TEST(CanvasCover, AKeptImagesHolesMustEachStayUnderOneOfThisFramesPanels) {
  const std::vector<glm::ivec4> card{{50, 100, 200, 300}}, both{{50, 100, 200, 300}, {0, 0, 270, 40}};
  EXPECT_TRUE(HolesCovered({}, {}));
  EXPECT_TRUE(HolesCovered(card, card));
  EXPECT_TRUE(HolesCovered(card, both));
  EXPECT_FALSE(HolesCovered(both, card));  // the bottom bar went
  // The card a texel smaller on one side (popping, pulsing): its kept hole would show.
  EXPECT_FALSE(HolesCovered(card, std::vector<glm::ivec4>{{50, 100, 199, 300}}));
  EXPECT_TRUE(HolesCovered(std::vector<glm::ivec4>{{60, 110, 100, 100}}, card));
}

TEST(CanvasCover, OnlyWholeRasterTilesCountedFromTheTopAreTakenFromARectangle) {
  struct Case {
    const char* what;
    PixelRect rect;
    glm::ivec2 drawable;
    PixelRect tiles;
  } cases[] = {
      {"a bar along the top: one row of squares", {{20, 828}, {520, 942}}, kWindow, {{64, 832}, {512, 896}}},
      {"a banner past three edges keeps the short last column and the edges", {{-2, -2}, {542, 73}}, kWindow,
       {{0, -2}, {542, 64}}},
      {"rows start from the top of a window not a multiple of the square", {{0, 0}, {540, 1000}}, {540, 1000},
       {{0, 0}, {540, 1000}}},
      {"the same rows on a taller window", {{100, 850}, {400, 980}}, {540, 1000}, {{128, 872}, {384, 936}}},
      {"smaller than a square", {{100, 100}, {160, 160}}, kWindow, {}},
  };
  for (const Case& c : cases) {
    const PixelRect t = TilesInside(c.rect, 64, c.drawable);
    EXPECT_EQ(t.Empty(), c.tiles.Empty()) << c.what;
    if (!c.tiles.Empty()) {
      EXPECT_EQ(t.min, c.tiles.min) << c.what;
      EXPECT_EQ(t.max, c.tiles.max) << c.what;
    }
  }
}

// Paints `areas` onto a grid of `size` pixels, counting how often each pixel is painted.
std::vector<int> Painted(const std::vector<glm::ivec4>& areas, glm::ivec2 size) {
  std::vector<int> grid(static_cast<size_t>(size.x * size.y), 0);
  for (const glm::ivec4& a : areas)
    for (int y = a.y; y < a.y + a.w; ++y)
      for (int x = a.x; x < a.x + a.z; ++x)
        if (x >= 0 && y >= 0 && x < size.x && y < size.y) ++grid[static_cast<size_t>(y * size.x + x)];
  return grid;
}

TEST(CanvasCover, TheStretchCoversEveryPixelNotWhollyUnderAPanelExactlyOnce) {
  const glm::ivec2 window{40, 30};
  struct Case {
    const char* what;
    std::vector<PixelRect> covered;
    size_t maxAreas;  // the rectangles it may take
  } cases[] = {
      {"nothing covered: the whole window", {}, 1},
      {"a bar along the bottom", {{{-5, -5}, {45, 8}}}, 1},
      {"a card in the middle", {{{10, 10}, {30, 20}}}, 4},
      {"half pixels at the card's edges stay drawn", {{{9.5f, 10.2f}, {30.5f, 19.8f}}}, 4},
      {"two overlapping cards", {{{5, 5}, {20, 20}}, {{15, 10}, {35, 25}}}, 8},
      {"one card inside another", {{{5, 5}, {35, 25}}, {{10, 10}, {20, 20}}}, 4},
      {"a bar and a banner, the race's layout", {{{2, 24}, {38, 29}}, {{-1, -1}, {41, 4}}}, 4},
      {"everything", {{{-1, -1}, {41, 31}}}, 0},
      {"an empty rectangle", {PixelRect{}}, 1},
  };
  for (const Case& c : cases) {
    std::vector<glm::ivec4> areas{{99, 99, 1, 1}};  // left from before: cleared
    PixelsAround(c.covered, window, areas);
    EXPECT_LE(areas.size(), c.maxAreas) << c.what;
    const std::vector<int> grid = Painted(areas, window);
    for (int y = 0; y < window.y; ++y)
      for (int x = 0; x < window.x; ++x) {
        bool under = false;  // wholly inside one of the rectangles
        for (const PixelRect& r : c.covered)
          under = under || (!r.Empty() && r.min.x <= x && r.min.y <= y && r.max.x >= x + 1 && r.max.y >= y + 1);
        ASSERT_EQ(grid[static_cast<size_t>(y * window.x + x)], under ? 0 : 1) << c.what << " at " << x << "," << y;
      }
    for (const glm::ivec4& a : areas) EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.z <= window.x && a.y + a.w <= window.y) << c.what;
  }
}

}  // namespace
}  // namespace engine
