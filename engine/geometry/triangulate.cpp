#include "engine/geometry/triangulate.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

bool SamePoint(glm::vec2 a, glm::vec2 b) {
  const glm::vec2 d = a - b;
  return d.x * d.x + d.y * d.y < 1e-14f;
}

// Inside or on the boundary of the counter-clockwise triangle abc.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

}  // namespace

float SignedArea(std::span<const glm::vec2> outline) {
  float twice = 0;
  for (size_t i = 0, n = outline.size(); i < n; ++i) twice += Cross(outline[i], outline[(i + 1) % n]);
  return 0.5f * twice;
}

bool Triangulate(std::span<const glm::vec2> outline, std::vector<uint32_t>& out) {
  const size_t n = outline.size();
  if (n < 3) return true;
  // A ring of corners in counter-clockwise order, as a linked list so clipping is O(1).
  std::vector<uint32_t> prev(n), next(n);
  const bool ccw = SignedArea(outline) >= 0;
  for (size_t i = 0; i < n; ++i) {
    const size_t forward = (i + 1) % n, back = (i + n - 1) % n;
    next[i] = static_cast<uint32_t>(ccw ? forward : back);
    prev[i] = static_cast<uint32_t>(ccw ? back : forward);
  }
  out.reserve(out.size() + 3 * (n - 2));

  auto convexity = [&](uint32_t v) {
    const glm::vec2 a = outline[prev[v]], b = outline[v], c = outline[next[v]];
    return Cross(b - a, c - a);
  };
  auto isEar = [&](uint32_t v) {
    if (convexity(v) <= 0) return false;
    const glm::vec2 a = outline[prev[v]], b = outline[v], c = outline[next[v]];
    for (uint32_t p = next[next[v]]; p != prev[v]; p = next[p]) {
      const glm::vec2 q = outline[p];
      // A repeated corner (where an outline touches itself) may sit on an ear's corner.
      if (SamePoint(q, a) || SamePoint(q, b) || SamePoint(q, c)) continue;
      if (InTriangle(q, a, b, c)) return false;
    }
    return true;
  };
  auto clip = [&](uint32_t v) {
    out.insert(out.end(), {prev[v], v, next[v]});
    next[prev[v]] = next[v];
    prev[next[v]] = prev[v];
  };

  bool simple = true;
  size_t remaining = n;
  uint32_t v = 0;
  size_t misses = 0;
  while (remaining > 3) {
    if (isEar(v)) {
      const uint32_t after = next[v];
      clip(v);
      --remaining;
      v = prev[after];  // the neighbour before may have just become an ear
      misses = 0;
      continue;
    }
    v = next[v];
    if (++misses < remaining) continue;
    // No proper ear left. A flat corner (collinear or repeated) is clipped as a zero-area
    // triangle; failing that the outline crosses itself and the most convex corner goes.
    uint32_t best = v;
    float bestConvexity = -INFINITY;
    uint32_t flat = UINT32_MAX;
    uint32_t w = v;
    for (size_t k = 0; k < remaining; ++k, w = next[w]) {
      const float c = convexity(w);
      if (std::abs(c) <= 1e-12f && flat == UINT32_MAX) flat = w;
      if (c > bestConvexity) {
        bestConvexity = c;
        best = w;
      }
    }
    if (flat == UINT32_MAX) simple = false;
    const uint32_t chosen = flat != UINT32_MAX ? flat : best;
    v = next[chosen];
    clip(chosen);
    --remaining;
    misses = 0;
  }
  out.insert(out.end(), {prev[v], v, next[v]});
  // Clipping alone cannot see a crossing: the triangles of a simple outline cover exactly its
  // area, while those of one that crosses itself overlap and cover more.
  float covered = 0;
  for (size_t i = out.size() - 3 * (n - 2); i < out.size(); i += 3) {
    const glm::vec2 a = outline[out[i]], b = outline[out[i + 1]], c = outline[out[i + 2]];
    covered += 0.5f * std::abs(Cross(b - a, c - a));
  }
  const float area = std::abs(SignedArea(outline));
  if (std::abs(covered - area) > 1e-4f * std::max(1.0f, area)) simple = false;
  return simple;
}

}  // namespace engine
