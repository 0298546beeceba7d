#include "engine/render/canvas_cover.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr glm::ivec2 kWindow{540, 960};

// A rectangle from its bottom-left and top-right corners, pixels.
UiFrame Rect(glm::vec2 min, glm::vec2 max) { return UiFrame::FromRect(min, max); }

TEST(PanelCoversDrawable, OnlyAPanelWhoseEdgesAllLieBeyondTheWindowCoversIt) {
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
      {"round corners reaching into the window", Rect({-20, -20}, {560, 980}), 40, 0, false},
      {"round corners kept outside", Rect({-50, -50}, {590, 1010}), 40, 0, true},
      {"a see-through border band inside the window", Rect({-10, -10}, {550, 970}), 0, 20, false},
  };
  for (const Case& c : cases) EXPECT_EQ(PanelCoversDrawable(c.frame, c.radius, c.border, 1, kWindow), c.covers) << c.what;
}

TEST(PanelCoversDrawable, ATurnedOrMirroredPanelIsNeverJudgedToCover) {
  // Big enough to cover the window either way: only the turn decides.
  UiFrame turned{{270, 480}, {2000, 10}, {-10, 2000}};
  EXPECT_FALSE(PanelCoversDrawable(turned, 0, 0, 1, kWindow));
  UiFrame mirrored{{270, 480}, {-2000, 0}, {0, 2000}};
  EXPECT_FALSE(PanelCoversDrawable(mirrored, 0, 0, 1, kWindow));
}

}  // namespace
}  // namespace engine
