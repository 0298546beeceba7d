/*
 * Sweeps a ring of vertices along a spline and writes the result into a mesh shared with the
 * object's renderer. Refresh compares the built* fields with the present curve version, placement
 * and settings, and calls Rebuild when one of them differs. Rebuild records those fields first,
 * then samples ring centres and tangents, carries one side direction from ring to ring, and fills
 * the sides before the caps. The caps copy positions from the finished end rings, so they have to
 * come last.
 */
#include "engine/geometry/tube_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/geometry/relative_transform.h"
#include "engine/geometry/spline.h"

namespace engine {

namespace {

// Drift of the spline's placement relative to the tube that is still "the same place".
constexpr float kPlacementTolerance = 1e-5f;

// Recomputing the relative matrix can round differently, which must not cause a rebuild. The
// stored matrix changes in Rebuild alone, so slow drift adds up against the last build until one
// element exceeds the tolerance.
bool SameMatrix(const glm::mat4& a, const glm::mat4& b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (std::abs(a[c][r] - b[c][r]) > kPlacementTolerance) return false;
  return true;
}

// A unit vector across `t`, preferring +z (out of the race plane) so flat curves get flat frames.
glm::vec3 Across(glm::vec3 t, glm::vec3 preferred) {
  // Takes away the part of `preferred` that runs along `t`; this needs `t` to be a unit vector.
  glm::vec3 r = preferred - glm::dot(preferred, t) * t;
  if (glm::dot(r, r) < 1e-8f) {
    // `preferred` runs along `t` and leaves nothing usable. With |t.y| < 0.9 the y axis leaves a
    // squared length above 1 - 0.81 = 0.19; otherwise the x axis leaves at least 0.81, so
    // normalize has a real length to divide by.
    const glm::vec3 other = std::abs(t.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    r = other - glm::dot(other, t) * t;
  }
  return glm::normalize(r);
}

}  // namespace

// The built* fields stay at their defaults, so the copy's first Refresh sees a difference and
// builds.
TubeMesh::TubeMesh(const TubeMesh& other)
    : Behaviour<TubeMesh>(other),
      spline(other.spline),
      radius(other.radius),
      sides(other.sides),
      segmentsPerSpan(other.segmentsPerSpan),
      caps(other.caps) {}

Spline* TubeMesh::Curve() const { return spline ? spline : Object().GetComponent<Spline>(); }

void TubeMesh::EnsureMesh() {
  if (!mesh) mesh = std::make_shared<Mesh>();
  auto* renderer = Object().GetComponent<MeshRenderer>();
  if (!renderer) renderer = &Object().AddComponent<MeshRenderer>();
  // Rebuild comes through here too, so a different `mesh` assigned after waking also reaches the
  // renderer.
  if (renderer->mesh != mesh) renderer->mesh = mesh;
}

void TubeMesh::Wake() {
  EnsureMesh();
  Refresh();
}

void TubeMesh::RemapReferences(const CopyMap& map) { map(spline); }

glm::mat4 TubeMesh::SplineToLocal(const Spline& s) const { return MatrixIn(s.Object(), Object()); }

bool TubeMesh::Refresh() {
  Spline* s = Curve();
  // Without a curve the old mesh stays as it is, whereas a direct Rebuild would empty it.
  if (!s) return false;
  // Comes before Version() is read, so that an update made here shows in the comparison.
  s->Refresh();
  const bool same = mesh && builtVersion_ == s->Version() && SameMatrix(builtPlacement_, SplineToLocal(*s)) &&
                    builtSettings_[0] == sides && builtSettings_[1] == segmentsPerSpan && builtRadius_ == radius &&
                    builtCaps_ == caps;
  if (same) return false;
  Rebuild();
  return true;
}

void TubeMesh::Rebuild() {
  EnsureMesh();
  Mesh& m = *mesh;
  Spline* s = Curve();
  // The settings are stored as given, not clamped: 100 sides are built as 64, but storing 64 would
  // never match and would rebuild every frame. Storing before the empty-curve return likewise
  // stops an empty curve from being rebuilt each time.
  builtSettings_[0] = sides;
  builtSettings_[1] = segmentsPerSpan;
  builtRadius_ = radius;
  builtCaps_ = caps;
  const int spans = s ? s->SpanCount() : 0;  // SpanCount brings the curve up to date
  builtVersion_ = s ? s->Version() : 0;
  builtPlacement_ = s ? SplineToLocal(*s) : glm::mat4(0);
  if (spans == 0) {
    m.vertices.clear();
    m.normals.clear();
    m.uvs.clear();
    m.indices.clear();
    m.MarkChanged();
    return;
  }

  const int n = std::clamp(sides, 3, 64);
  const int rings = spans * std::clamp(segmentsPerSpan, 1, 64) + 1;
  const uint32_t cols = static_cast<uint32_t>(n) + 1;
  const size_t sideVerts = static_cast<size_t>(rings) * cols;
  // With 2 spans, 4 segments, 8 sides and caps: 9 rings of 9 columns give 81 side vertices, 99 in
  // all, and 128 + 16 = 144 triangles.
  const size_t vertexCount = sideVerts + (caps ? 2 * cols : 0);
  const size_t triangleCount = 2 * static_cast<size_t>(n) * static_cast<size_t>(rings - 1) + (caps ? 2 * static_cast<size_t>(n) : 0);
  m.vertices.resize(vertexCount);
  m.normals.resize(vertexCount);
  m.uvs.resize(vertexCount);
  m.indices.resize(3 * triangleCount);

  // Ring centres and directions in the tube's own space.
  s->SampleLocal(rings, centres_, tangents_);
  const glm::mat4& toLocal = builtPlacement_;
  // Directions take the 3x3 part, free of translation; scale in it changes their length, hence the
  // normalising below.
  const glm::mat3 dirToLocal(toLocal);
  for (int i = 0; i < rings; ++i) {
    centres_[static_cast<size_t>(i)] = glm::vec3(toLocal * glm::vec4(centres_[static_cast<size_t>(i)], 1));
    const glm::vec3 t = dirToLocal * tangents_[static_cast<size_t>(i)];
    const float len = glm::length(t);
    tangents_[static_cast<size_t>(i)] = len > 1e-12f ? t / len : glm::vec3(1, 0, 0);
  }

  const float twoPi = 2 * std::numbers::pi_v<float>;
  around_.resize(cols);
  for (uint32_t k = 0; k < cols; ++k) {
    const float angle = twoPi * static_cast<float>(k) / static_cast<float>(n);
    around_[k] = {std::cos(angle), std::sin(angle)};
  }
  glm::vec3 r = Across(tangents_[0], {0, 0, 1});
  for (int i = 0; i < rings; ++i) {
    const size_t ii = static_cast<size_t>(i);
    const glm::vec3 t = tangents_[ii];
    if (i > 0) {
      // Double reflection (Wang et al.): carries the frame along with the least rotation.
      const glm::vec3 v1 = centres_[ii] - centres_[ii - 1];
      const float c1 = glm::dot(v1, v1);
      if (c1 > 1e-12f) {
        // The first reflection swaps the two centres, the second turns the reflected tangent onto
        // `t`. On a straight step along x, r = +z is untouched by both. Coincident centres give no
        // mirror plane and skip this.
        const glm::vec3 rL = r - (2 / c1) * glm::dot(v1, r) * v1;
        const glm::vec3 tL = tangents_[ii - 1] - (2 / c1) * glm::dot(v1, tangents_[ii - 1]) * v1;
        const glm::vec3 v2 = t - tL;
        const float c2 = glm::dot(v2, v2);
        r = c2 > 1e-12f ? rL - (2 / c2) * glm::dot(v2, rL) * v2 : rL;
      }
      r = Across(t, r);  // keep it exactly across the tangent, whatever rounding did
    }
    const glm::vec3 b = glm::cross(t, r);
    const float v = static_cast<float>(i) / static_cast<float>(rings - 1);
    for (uint32_t k = 0; k < cols; ++k) {
      const glm::vec3 dir = around_[k].x * r + around_[k].y * b;
      const size_t at = ii * cols + k;
      m.vertices[at] = centres_[ii] + radius * dir;
      m.normals[at] = dir;
      m.uvs[at] = {static_cast<float>(k) / static_cast<float>(n), v};
    }
  }

  size_t w = 0;
  for (uint32_t i = 0; i + 1 < static_cast<uint32_t>(rings); ++i) {
    for (uint32_t k = 0; k < static_cast<uint32_t>(n); ++k) {
      // With 8 sides the first quad is 0, 1, 9, 10. The last one ends on the repeated seam column,
      // 8, so no wrap is needed.
      const uint32_t a = i * cols + k, b = a + 1, c = a + cols, d = c + 1;
      const uint32_t quad[6] = {a, b, c, b, d, c};
      for (uint32_t q : quad) m.indices[w++] = q;
    }
  }

  if (caps) {
    // Each cap: a centre and its own copy of the end ring, so the disc is lit flat.
    for (int end = 0; end < 2; ++end) {
      const size_t ring = end == 0 ? 0 : static_cast<size_t>(rings - 1);
      const glm::vec3 normal = end == 0 ? -tangents_[ring] : tangents_[ring];
      // The caps follow the side vertices: in the example above, the first starts at 81 and the
      // second at 90.
      const uint32_t centre = static_cast<uint32_t>(sideVerts) + static_cast<uint32_t>(end) * cols;
      m.vertices[centre] = centres_[ring];
      m.normals[centre] = normal;
      m.uvs[centre] = {0.5f, 0.5f};
      for (uint32_t k = 0; k < static_cast<uint32_t>(n); ++k) {
        m.vertices[centre + 1 + k] = m.vertices[ring * cols + k];
        m.normals[centre + 1 + k] = normal;
        m.uvs[centre + 1 + k] = 0.5f + 0.5f * around_[k];
      }
      for (uint32_t k = 0; k < static_cast<uint32_t>(n); ++k) {
        // A cap ring has no seam copy, so the last triangle wraps back to its first corner.
        const uint32_t p = centre + 1 + k, q = centre + 1 + (k + 1) % static_cast<uint32_t>(n);
        // Around the ring is counter-clockwise seen from the end the tube runs towards.
        const uint32_t tri[3] = {centre, end == 0 ? q : p, end == 0 ? p : q};
        for (uint32_t x : tri) m.indices[w++] = x;
      }
    }
  }
  m.MarkChanged();
}

}  // namespace engine
