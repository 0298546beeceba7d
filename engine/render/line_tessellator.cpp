/*
 * Turns points into quads for thick lines, and separately refines points into a curve. Both
 * functions append to the caller's vector and share no state, so smoothed points can go straight
 * into the tessellation. Each segment gets a quad of its own, and neighbouring quads overlap at
 * the joins.
 */
#include "engine/render/line_tessellator.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {
namespace {

void AddCapsule(glm::vec2 a, glm::vec2 b, float r, float fringe, std::vector<LineVertex>& out) {
  glm::vec2 d = b - a;
  const float len = glm::length(d);
  // A zero-length segment has no direction; any unit vector does, as the quad is then a square
  // around the point.
  d = len > 1e-6f ? d / len : glm::vec2(1, 0);
  const glm::vec2 n(-d.y, d.x);
  const float e = r + fringe;
  const glm::vec2 corners[4] = {a - d * e - n * e, b + d * e - n * e, b + d * e + n * e, a - d * e + n * e};
  for (const glm::vec2& c : corners) out.push_back({c, c - a, b - a, r});
}

}  // namespace

void LineTessellator::Tessellate(std::span<const glm::vec2> points, float width, std::vector<LineVertex>& out,
                                 float fringe) {
  if (points.empty() || !(width > 0)) return;
  const float r = width * 0.5f;
  glm::vec2 prev = points[0];
  bool any = false;
  for (size_t i = 1; i < points.size(); ++i) {
    const glm::vec2 p = points[i];
    const glm::vec2 step = p - prev;
    // The length is squared, so this is 0.01 px; `prev` stays put, letting tiny steps add up until
    // they count.
    if (glm::dot(step, step) < 1e-4f) continue;
    AddCapsule(prev, p, r, fringe, out);
    prev = p;
    any = true;
  }
  if (!any) AddCapsule(points[0], points[0], r, fringe, out);
}

void LineTessellator::Smooth(std::span<const glm::vec2> points, float maxPiece, std::vector<glm::vec2>& out) {
  if (points.size() < 3) {
    out.insert(out.end(), points.begin(), points.end());
    return;
  }
  maxPiece = std::max(maxPiece, 0.5f);
  const size_t n = points.size();
  out.push_back(points[0]);
  for (size_t i = 0; i + 1 < n; ++i) {
    const glm::vec2 p0 = points[i == 0 ? 0 : i - 1];
    const glm::vec2 p1 = points[i];
    const glm::vec2 p2 = points[i + 1];
    const glm::vec2 p3 = points[std::min(i + 2, n - 1)];
    // The cap wins over `maxPiece`: 100 px at 5 asks for 20 pieces and gets 8. Coincident points
    // still give 1, which pushes p2.
    const int pieces = std::clamp(static_cast<int>(std::ceil(glm::length(p2 - p1) / maxPiece)), 1, 8);
    for (int k = 1; k <= pieces; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(pieces);
      if (k == pieces) {
        out.push_back(p2);  // exactly on the input point, no rounding drift
        break;
      }
      const float t2 = t * t, t3 = t2 * t;
      out.push_back(0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                            (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
    }
  }
}

}  // namespace engine
