#include "engine/render/ui_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace {

using engine::CutPanel;
using engine::PanelCut;

// What the panel shader computes at a point of the panel's own axes: the fill's coverage, and
// how much of the fill colour (rather than the border's) the pixel shows.
struct Shade {
  float coverage;
  float fill;
};
Shade PanelShade(glm::vec2 p, glm::vec2 half, float radius, float softness, float border) {
  const glm::vec2 q = glm::abs(p) - half + radius;
  const float d = glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  const float soft = std::max(softness, 1.0f);
  const float coverage = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
  const float fill = border > 0 ? std::clamp(0.5f - (d + border), 0.0f, 1.0f) : 1.0f;
  return {coverage, fill};
}

struct CutCase {
  const char* what;
  glm::vec2 half;
  float radius, softness, border;
};

// The middle cell is drawn as a plain colour, so every point of it must shade as the fill in full;
// and the rim cells end at `outer`, so nothing past it may shade at all.
TEST(CutPanel, MiddleIsFullFillAndOuterHoldsTheFade) {
  const CutCase cases[] = {
      {"square corners", {200, 80}, 0, 1, 0},
      {"round corners", {240, 75}, 30, 1, 0},
      {"pill", {168, 53}, 53, 1, 2.5f},
      {"soft shadow", {244, 195}, 19, 9.4f, 0},
      {"very soft shadow", {180, 40}, 31, 17, 0},
      {"thick border", {120, 60}, 12, 1, 8},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.what);
    const PanelCut cut = CutPanel(c.half, c.radius, c.softness, c.border);
    ASSERT_TRUE(cut.split);
    ASSERT_LT(cut.inner.x, c.half.x);
    ASSERT_LT(cut.inner.y, c.half.y);
    constexpr int kSteps = 64;
    for (int i = 0; i <= kSteps; ++i)
      for (int j = 0; j <= kSteps; ++j) {
        const glm::vec2 t(static_cast<float>(i) / kSteps, static_cast<float>(j) / kSteps);
        const glm::vec2 inside = (t * 2.0f - 1.0f) * cut.inner;
        const Shade s = PanelShade(inside, c.half, c.radius, c.softness, c.border);
        ASSERT_EQ(s.coverage, 1.0f) << inside.x << "," << inside.y;
        ASSERT_EQ(s.fill, 1.0f) << inside.x << "," << inside.y;
        // Points on the quad's outline and beyond it along both axes.
        const glm::vec2 outside = (t * 2.0f - 1.0f) * (cut.outer + 0.5f);
        if (std::abs(outside.x) < cut.outer.x && std::abs(outside.y) < cut.outer.y) continue;
        ASSERT_EQ(PanelShade(outside, c.half, c.radius, c.softness, c.border).coverage, 0.0f)
            << outside.x << "," << outside.y;
      }
  }
}

TEST(CutPanel, SmallPanelsStayOneQuad) {
  // A rim as wide as the panel leaves no middle worth a plain quad of its own.
  const CutCase cases[] = {
      {"dash", {6, 2}, 2, 1, 0},
      {"round knob", {8, 8}, 8, 1, 0},
      {"thin bar", {200, 5}, 0, 1, 0},
      {"small soft shadow", {20, 20}, 10, 17, 0},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.what);
    const PanelCut cut = CutPanel(c.half, c.radius, c.softness, c.border);
    EXPECT_FALSE(cut.split);
    EXPECT_EQ(cut.outer, c.half + std::max(c.softness, 1.0f) + 1.0f);
  }
}

// The canvas blends colour by source alpha and alpha by one: a see-through panel over its shadow
// drawn as one colour must give what the two give drawn one after the other, over anything.
TEST(BlendOver, OneQuadGivesWhatTwoGive) {
  const auto blend = [](glm::vec4 src, glm::vec4 dst) {
    return glm::vec4(glm::vec3(src) * src.a + glm::vec3(dst) * (1 - src.a), src.a + dst.a * (1 - src.a));
  };
  struct Case {
    const char* what;
    glm::vec4 top, bottom;
  } const cases[] = {
      {"pad over its shadow", {0.99f, 0.97f, 0.91f, 0.93f}, {0, 0, 0, 0.18f}},
      {"card over a coloured glow", {1, 1, 1, 0.96f}, {0.1f, 0.4f, 0.9f, 0.5f}},
      {"faint over faint", {0.2f, 0.8f, 0.3f, 0.1f}, {0.9f, 0.1f, 0.1f, 0.05f}},
      {"opaque top", {0.3f, 0.3f, 0.3f, 1}, {1, 0, 0, 0.7f}},
  };
  const glm::vec4 under[] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {0.2f, 0.6f, 0.3f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const glm::vec4 one = engine::BlendOver(c.top, c.bottom);
    for (const glm::vec4& dst : under) {
      const glm::vec4 want = blend(c.top, blend(c.bottom, dst)), got = blend(one, dst);
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], want[k], 1e-5f) << k;
    }
  }
  EXPECT_EQ(engine::BlendOver(glm::vec4(0.5f, 0.5f, 0.5f, 0), glm::vec4(1, 0, 0, 0)).a, 0.0f);
}

}  // namespace
