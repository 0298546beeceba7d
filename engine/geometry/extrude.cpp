#include "engine/geometry/extrude.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/geometry/triangulate.h"

namespace engine {

namespace {

bool Same(glm::vec2 a, glm::vec2 b) { return glm::length(a - b) <= 1e-6f; }

// Distinct corners, in order; a closing corner equal to the first is dropped when `closed`.
void Distinct(std::span<const glm::vec2> in, bool closed, std::vector<glm::vec2>& out) {
  out.clear();
  for (const glm::vec2& p : in)
    if (out.empty() || !Same(p, out.back())) out.push_back(p);
  if (closed)
    while (out.size() > 1 && Same(out.front(), out.back())) out.pop_back();
}

void ClearMesh(Mesh& m) {
  m.vertices.clear();
  m.normals.clear();
  m.uvs.clear();
  m.indices.clear();
}

glm::vec2 LeftNormal(glm::vec2 a, glm::vec2 b) {
  const glm::vec2 d = glm::normalize(b - a);
  return {-d.y, d.x};
}

}  // namespace

bool BuildSlab(std::span<const glm::vec2> outline, const SlabDef& def, Mesh& out) {
  ClearMesh(out);
  std::vector<glm::vec2> pts;
  Distinct(outline, true, pts);
  const size_t n = pts.size();
  if (n < 3) {
    out.MarkChanged();
    return true;
  }
  // Walk the outline counter-clockwise so every wall's outward side is the edge's right.
  if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
  const float zFront = def.z - 0.5f * def.depth, zBack = def.z + 0.5f * def.depth;

  std::vector<uint32_t> face;
  const bool simple = Triangulate(pts, face);
  out.vertices.reserve(6 * n);
  out.normals.reserve(6 * n);
  out.uvs.reserve(6 * n);
  out.indices.reserve(3 * (4 * n - 4));

  // Front (facing the camera, -z): the counter-clockwise triangles turned over.
  for (const glm::vec2& p : pts) {
    out.vertices.push_back({p, zFront});
    out.normals.push_back({0, 0, -1});
    out.uvs.push_back(p * def.uvScale);
  }
  for (size_t i = 0; i < face.size(); i += 3) out.indices.insert(out.indices.end(), {face[i], face[i + 2], face[i + 1]});
  // Back (+z).
  const uint32_t back = static_cast<uint32_t>(n);
  for (const glm::vec2& p : pts) {
    out.vertices.push_back({p, zBack});
    out.normals.push_back({0, 0, 1});
    out.uvs.push_back(p * def.uvScale);
  }
  for (uint32_t idx : face) out.indices.push_back(back + idx);
  // Walls, one flat quad per edge; u runs along the perimeter.
  float along = 0;
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 a = pts[i], b = pts[(i + 1) % n];
    const glm::vec2 left = LeftNormal(a, b);
    const glm::vec3 normal(-left.x, -left.y, 0);  // the right of a counter-clockwise edge is outside
    const float len = glm::length(b - a);
    const uint32_t base = static_cast<uint32_t>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), {{a, zFront}, {b, zFront}, {b, zBack}, {a, zBack}});
    out.normals.insert(out.normals.end(), 4, normal);
    out.uvs.insert(out.uvs.end(), {glm::vec2(along, 0) * def.uvScale, glm::vec2(along + len, 0) * def.uvScale,
                                   glm::vec2(along + len, def.depth) * def.uvScale, glm::vec2(along, def.depth) * def.uvScale});
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    along += len;
  }
  out.MarkChanged();
  return simple;
}

void BuildRibbon(std::span<const glm::vec2> points, const RibbonDef& def, Mesh& out) {
  ClearMesh(out);
  std::vector<glm::vec2> pts;
  Distinct(points, false, pts);
  const size_t m = pts.size();
  if (m < 2) {
    out.MarkChanged();
    return;
  }
  const float half = 0.5f * def.width;
  const float limit = std::max(def.miterLimit, 1.0f);
  out.vertices.reserve(2 * m);
  out.normals.reserve(2 * m);
  out.uvs.reserve(2 * m);
  out.indices.reserve(6 * (m - 1));
  float along = 0;
  for (size_t i = 0; i < m; ++i) {
    const glm::vec2 before = i > 0 ? LeftNormal(pts[i - 1], pts[i]) : LeftNormal(pts[0], pts[1]);
    const glm::vec2 after = i + 1 < m ? LeftNormal(pts[i], pts[i + 1]) : before;
    // The mitre: the bisector of the two edge normals, lengthened so both edges keep their
    // width, and cut at the limit so a hairpin does not spike.
    glm::vec2 miter = before + after;
    float scale = 1;
    if (glm::length(miter) < 1e-6f) {
      miter = before;
    } else {
      miter = glm::normalize(miter);
      scale = 1.0f / std::max(glm::dot(miter, before), 1.0f / limit);
    }
    if (i > 0) along += glm::length(pts[i] - pts[i - 1]);
    const float u = along * def.uvScale;
    if (def.facing == RibbonFacing::Camera) {
      const glm::vec2 off = miter * (half * scale);
      out.vertices.insert(out.vertices.end(), {{pts[i] + off, def.z}, {pts[i] - off, def.z}});
      out.normals.insert(out.normals.end(), 2, glm::vec3(0, 0, -1));
    } else {
      out.vertices.insert(out.vertices.end(), {{pts[i], def.z - half}, {pts[i], def.z + half}});
      out.normals.insert(out.normals.end(), 2, glm::vec3(miter, 0));
    }
    out.uvs.insert(out.uvs.end(), {glm::vec2(u, 1), glm::vec2(u, 0)});
  }
  for (uint32_t i = 0; i + 1 < m; ++i) {
    const uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    if (def.facing == RibbonFacing::Camera)
      out.indices.insert(out.indices.end(), {a, c, b, b, c, d});  // a/c left, b/d right: faces -z
    else
      out.indices.insert(out.indices.end(), {a, b, c, b, d, c});  // a/c near, b/d far: faces left
  }
  out.MarkChanged();
}

void SimplifyLine(std::span<const glm::vec2> points, float tolerance, std::vector<glm::vec2>& out) {
  out.clear();
  if (points.size() <= 2) {
    out.assign(points.begin(), points.end());
    return;
  }
  // Split at the farthest point of each stretch until every stretch is within the tolerance.
  std::vector<bool> keep(points.size(), false);
  keep.front() = keep.back() = true;
  std::vector<std::pair<size_t, size_t>> stretches{{0, points.size() - 1}};
  while (!stretches.empty()) {
    const auto [first, last] = stretches.back();
    stretches.pop_back();
    const glm::vec2 a = points[first], ab = points[last] - a;
    const float length2 = glm::dot(ab, ab);
    float farthest = 0;
    size_t at = first;
    for (size_t i = first + 1; i < last; ++i) {
      const glm::vec2 ap = points[i] - a;
      // Distance to the segment (not the infinite line), so a stretch that doubles back is kept.
      const float t = length2 > 0 ? std::clamp(glm::dot(ap, ab) / length2, 0.0f, 1.0f) : 0.0f;
      const float d = glm::length(ap - t * ab);
      if (d > farthest) farthest = d, at = i;
    }
    if (farthest <= tolerance) continue;
    keep[at] = true;
    stretches.push_back({first, at});
    stretches.push_back({at, last});
  }
  for (size_t i = 0; i < points.size(); ++i)
    if (keep[i]) out.push_back(points[i]);
}

}  // namespace engine
