/*
 * Exercises two steps of turning points into a drawable line: Tessellate, which makes a quad of
 * four vertices for a segment, and Smooth, which puts extra points between the given ones. Segment
 * quads are judged through InsideBy, by how deep points lie within them, not by exact corners. A
 * reused output vector is cleared before a new count, so leftovers cannot pass for fresh vertices.
 */
#include "engine/render/line_tessellator.h"

#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

namespace {

using engine::LineTessellator;
using engine::LineVertex;

// Distance from p to the quad's nearest edge, negative when outside (quads are convex, CCW).
float InsideBy(const LineVertex* q, glm::vec2 p) {
  float inside = 1e9f;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 a = q[i].position, b = q[(i + 1) % 4].position;
    const glm::vec2 e = glm::normalize(b - a);
    // The cross product of the unit edge with p - a is p's signed distance to the left: for an
    // edge from (0,0) to (10,0), p = (3,2) gives 1 * 2 - 0 * 3 = 2.
    inside = std::min(inside, e.x * (p.y - a.y) - e.y * (p.x - a.x));
  }
  return inside;
}

TEST(LineTessellator, OneQuadPerSegmentCoveringTheCapsule) {
  const std::vector<glm::vec2> points = {{0, 0}, {100, 0}, {100, 50}};
  std::vector<LineVertex> out;
  LineTessellator::Tessellate(points, 10, out, 1.5f);
  ASSERT_EQ(out.size(), 8u);
  for (size_t s = 0; s < 2; ++s) {
    const LineVertex* q = &out[s * 4];
    const glm::vec2 a = points[s], b = points[s + 1];
    for (int k = 0; k < 4; ++k) {
      EXPECT_FLOAT_EQ(q[k].radius, 5);
      EXPECT_EQ(q[k].segment, b - a);
      EXPECT_EQ(q[k].local, q[k].position - a);  // the shader measures from the segment's start
    }
    // The round caps at both ends, and the fringe for the soft edge, lie inside the quad.
    const glm::vec2 d = glm::normalize(b - a), n(-d.y, d.x);
    for (glm::vec2 p : {a - d * 5.0f, b + d * 5.0f, a + n * 5.0f, b - n * 5.0f})
      EXPECT_GE(InsideBy(q, p), 1.5f - 1e-3f);
  }
}

TEST(LineTessellator, SkipsRepeatedPointsAndDrawsADotForOnePoint) {
  std::vector<LineVertex> out;
  // The third point is only 0.001 from the second, so near repeats must be skipped too; just the
  // stretch to x = 20 leaves a quad.
  const std::vector<glm::vec2> repeated = {{5, 5}, {5, 5}, {5.001f, 5}, {20, 5}, {20, 5}};
  LineTessellator::Tessellate(repeated, 4, out);
  EXPECT_EQ(out.size(), 4u);

  out.clear();
  const std::vector<glm::vec2> dot = {{7, 9}, {7, 9}};
  LineTessellator::Tessellate(dot, 6, out, 1);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].segment, glm::vec2(0));
  // Width 6 gives a radius of 3, plus the fringe of 1: a square reaching 4 each way, its corners 4
  // * sqrt(2) from the point.
  for (const auto& v : out) EXPECT_NEAR(glm::length(v.position - glm::vec2(7, 9)), 4 * std::sqrt(2.0f), 1e-4f);

  out.clear();
  LineTessellator::Tessellate({}, 6, out);
  LineTessellator::Tessellate(dot, 0, out);
  EXPECT_TRUE(out.empty());
}

TEST(LineTessellator, SmoothingPassesThroughEveryPointWithShortPieces) {
  const std::vector<glm::vec2> points = {{0, 0}, {40, 40}, {80, 0}, {120, 40}};
  std::vector<glm::vec2> out;
  LineTessellator::Smooth(points, 10, out);
  ASSERT_GT(out.size(), points.size());
  EXPECT_EQ(out.front(), points.front());
  EXPECT_EQ(out.back(), points.back());
  for (const glm::vec2& p : points) {
    bool found = false;
    for (const glm::vec2& q : out) found = found || q == p;
    EXPECT_TRUE(found) << p.x << "," << p.y;
  }
  // Neighbouring points are about 56.6 apart, so this limit forces at least five pieces between
  // them.
  for (size_t i = 1; i < out.size(); ++i) EXPECT_LT(glm::length(out[i] - out[i - 1]), 12.0f);

  // Two points are already a straight line.
  out.clear();
  LineTessellator::Smooth(std::vector<glm::vec2>{{0, 0}, {500, 0}}, 10, out);
  EXPECT_EQ(out.size(), 2u);
}

}  // namespace
