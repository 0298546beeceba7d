#include "engine/geometry/triangulate.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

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
  // Corners bucketed on a grid over the outline's bounds, so an ear test looks only at the corners
  // near the ear: a track piece has thousands of corners and small ears all along it.
  glm::vec2 lo = outline[0], hi = outline[0];
  for (const glm::vec2& q : outline) {
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  const glm::vec2 extent = hi - lo;
  const float span = std::max(extent.x, extent.y);
  int gx = 1, gy = 1;
  if (span > 0) {
    // About one corner per cell, cells roughly square.
    const float cells = static_cast<float>(n);
    const float aspect = std::max(extent.x, span * 1e-3f) / std::max(extent.y, span * 1e-3f);
    gx = std::clamp(static_cast<int>(std::sqrt(cells * aspect)), 1, static_cast<int>(n));
    gy = std::clamp(static_cast<int>(cells / static_cast<float>(gx)), 1, static_cast<int>(n));
  }
  const glm::vec2 cellSize(extent.x > 0 ? extent.x / static_cast<float>(gx) : 1.0f,
                           extent.y > 0 ? extent.y / static_cast<float>(gy) : 1.0f);
  auto cellX = [&](float x) { return std::clamp(static_cast<int>((x - lo.x) / cellSize.x), 0, gx - 1); };
  auto cellY = [&](float y) { return std::clamp(static_cast<int>((y - lo.y) / cellSize.y), 0, gy - 1); };
  std::vector<uint32_t> cellStart(static_cast<size_t>(gx) * static_cast<size_t>(gy) + 1, 0), cellItems(n);
  std::vector<uint32_t> cellOf(n);
  for (size_t i = 0; i < n; ++i) {
    cellOf[i] = static_cast<uint32_t>(cellY(outline[i].y) * gx + cellX(outline[i].x));
    ++cellStart[cellOf[i] + 1];
  }
  for (size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
  {
    std::vector<uint32_t> fill(cellStart.begin(), cellStart.end() - 1);
    for (size_t i = 0; i < n; ++i) cellItems[fill[cellOf[i]]++] = static_cast<uint32_t>(i);
  }
  std::vector<uint8_t> clipped(n, 0);
  // Far wider than any rounding of the inside test, so a corner outside the padded box of an ear
  // can never count as inside it.
  const float pad = 1e-5f * (span + std::max({std::abs(lo.x), std::abs(lo.y), std::abs(hi.x), std::abs(hi.y)})) + 1e-30f;

  auto isEar = [&](uint32_t v) {
    if (convexity(v) <= 0) return false;
    const uint32_t pv = prev[v], nv = next[v];
    const glm::vec2 a = outline[pv], b = outline[v], c = outline[nv];
    const glm::vec2 boxLo = glm::min(a, glm::min(b, c)) - pad, boxHi = glm::max(a, glm::max(b, c)) + pad;
    const int x0 = cellX(boxLo.x), x1 = cellX(boxHi.x), y0 = cellY(boxLo.y), y1 = cellY(boxHi.y);
    for (int cy = y0; cy <= y1; ++cy) {
      for (int cx = x0; cx <= x1; ++cx) {
        const size_t cell = static_cast<size_t>(cy) * static_cast<size_t>(gx) + static_cast<size_t>(cx);
        for (uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
          const uint32_t p = cellItems[k];
          if (clipped[p] || p == pv || p == v || p == nv) continue;
          const glm::vec2 q = outline[p];
          if (q.x < boxLo.x || q.x > boxHi.x || q.y < boxLo.y || q.y > boxHi.y) continue;
          // A repeated corner (where an outline touches itself) may sit on an ear's corner.
          if (SamePoint(q, a) || SamePoint(q, b) || SamePoint(q, c)) continue;
          if (InTriangle(q, a, b, c)) return false;
        }
      }
    }
    return true;
  };
  auto clip = [&](uint32_t v) {
    out.insert(out.end(), {prev[v], v, next[v]});
    next[prev[v]] = next[v];
    prev[next[v]] = prev[v];
    clipped[v] = 1;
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
