// Primitives, outline triangulation, slabs and ribbons.
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/geometry/extrude.h"
#include "engine/geometry/primitives.h"
#include "engine/geometry/triangulate.h"

namespace {

using engine::Mesh;
using engine::PrimitiveShape;

// Every triangle winds outward: its face normal agrees with its corners' normals, and no index
// runs past the vertices. Returns the number of triangles whose winding disagrees.
int InwardTriangles(const Mesh& m) {
  // Counts disagreeing triangles instead of failing on each, so a caller can expect 0 and name the
  // shape in its message.
  int bad = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    EXPECT_LT(std::max({a, b, c}), m.vertices.size());
    const glm::vec3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    // A triangle without area has no direction to compare, so it is left out of the count.
    if (glm::length(face) < 1e-9f) continue;
    // Only the sign matters, so the corner normals are summed without averaging. A face at right
    // angles to them counts as bad too.
    if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0) ++bad;
  }
  return bad;
}

// Adds up signed areas, so a clockwise triangle takes away from the total and a gap or overlap
// shows as a difference from the outline's own area. For (0, 0), (2, 0), (2, 2) the doubled area
// is 2 * 2 - 0 * 2 = 4, which adds 2.
float TriangleArea2D(const std::vector<glm::vec2>& pts, const std::vector<uint32_t>& tris, bool* allCcw) {
  float total = 0;
  *allCcw = true;
  for (size_t i = 0; i < tris.size(); i += 3) {
    const glm::vec2 a = pts[tris[i]], b = pts[tris[i + 1]], c = pts[tris[i + 2]];
    const float twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // The small margin lets flat triangles through, which rounding can push slightly below zero.
    if (twice < -1e-6f) *allCcw = false;
    total += 0.5f * twice;
  }
  return total;
}

TEST(Primitives, HaveTheDocumentedCountsSizesAndOutwardNormals) {
  struct Case {
    PrimitiveShape shape;
    const char* name;
    size_t vertices, triangles;
    glm::vec3 size;
  };
  // The cube's 24 vertices are 4 for each of its 6 faces, because corners shared between faces
  // would need three normals at once. The plane's 121 and 200 fit a grid of 10 by 10 squares with
  // two triangles each.
  const Case cases[] = {
      {PrimitiveShape::Sphere, "sphere", 425, 720, {1, 1, 1}},
      {PrimitiveShape::Capsule, "capsule", 450, 768, {1, 2, 1}},
      {PrimitiveShape::Cylinder, "cylinder", 100, 96, {1, 2, 1}},
      {PrimitiveShape::Cube, "cube", 24, 12, {1, 1, 1}},
      {PrimitiveShape::Plane, "plane", 121, 200, {10, 0, 10}},
      {PrimitiveShape::Quad, "quad", 4, 2, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    const engine::MeshPtr m = engine::CreatePrimitive(c.shape);
    EXPECT_EQ(m->vertices.size(), c.vertices) << c.name;
    EXPECT_EQ(m->TriangleCount(), c.triangles) << c.name;
    // CountsOf answers from the shape alone, so it has to be kept in step with the meshes that are
    // really built.
    EXPECT_EQ(engine::CountsOf(c.shape).vertices, c.vertices) << c.name;
    EXPECT_EQ(engine::CountsOf(c.shape).triangles, c.triangles) << c.name;
    ASSERT_EQ(m->normals.size(), m->vertices.size()) << c.name;
    ASSERT_EQ(m->uvs.size(), m->vertices.size()) << c.name;
    const engine::Bounds b = m->ComputeBounds();
    for (int axis = 0; axis < 3; ++axis) {
      // The plane has no height and the quad no depth, so their boxes are flat along that axis.
      EXPECT_NEAR(b.Size()[axis], c.size[axis], 1e-4f) << c.name << " axis " << axis;
      EXPECT_NEAR(b.Center()[axis], 0, 1e-4f) << c.name << " axis " << axis;
    }
    for (const glm::vec3& n : m->normals) EXPECT_NEAR(glm::length(n), 1, 1e-4f) << c.name;
    for (const glm::vec2& uv : m->uvs) EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << c.name;
    EXPECT_EQ(InwardTriangles(*m), 0) << c.name;
  }
  // The quad faces the camera, which looks along +z.
  EXPECT_EQ(engine::CreatePrimitive(PrimitiveShape::Quad)->normals[0], glm::vec3(0, 0, -1));
  // Sphere vertices all lie on the radius.
  const engine::MeshPtr sphere = engine::CreatePrimitive(PrimitiveShape::Sphere);
  for (const glm::vec3& v : sphere->vertices) EXPECT_NEAR(glm::length(v), 0.5f, 1e-5f);
}

TEST(Primitives, LowDetailStandInsFillTheSameBoxWithFewerTrianglesWoundOutward) {
  const struct {
    PrimitiveShape shape;
    const char* name;
    size_t triangles;  // 0: no stand-in
  } cases[] = {
      {PrimitiveShape::Sphere, "sphere", 168},  {PrimitiveShape::Capsule, "capsule", 192},
      {PrimitiveShape::Cylinder, "cylinder", 48}, {PrimitiveShape::Cube, "cube", 0},
      {PrimitiveShape::Plane, "plane", 0},      {PrimitiveShape::Quad, "quad", 0},
  };
  for (const auto& c : cases) {
    const engine::MeshPtr low = engine::CreateLowDetailPrimitive(c.shape);
    const engine::MeshPtr shared = engine::SharedPrimitive(c.shape);
    EXPECT_EQ(engine::SharedPrimitive(c.shape), shared) << c.name << ": one mesh for the run";
    if (c.triangles == 0) {
      EXPECT_EQ(low, nullptr) << c.name;
      EXPECT_EQ(shared->lowDetail, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(low, nullptr) << c.name;
    ASSERT_NE(shared->lowDetail, nullptr) << c.name;
    EXPECT_EQ(shared->lowDetail->indices, low->indices) << c.name;
    EXPECT_EQ(low->TriangleCount(), c.triangles) << c.name;
    ASSERT_EQ(low->normals.size(), low->vertices.size()) << c.name;
    ASSERT_EQ(low->uvs.size(), low->vertices.size()) << c.name;
    EXPECT_NE(low->version, 0u) << c.name << ": marked built, so it is uploaded";
    // The renderer culls and sorts by the full mesh's box: the stand-in fills the same one.
    const engine::Bounds full = shared->ComputeBounds(), b = low->ComputeBounds();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(b.min[axis], full.min[axis], 1e-4f) << c.name << " axis " << axis;
      EXPECT_NEAR(b.max[axis], full.max[axis], 1e-4f) << c.name << " axis " << axis;
    }
    EXPECT_EQ(InwardTriangles(*low), 0) << c.name;
  }
}

TEST(Triangulate, ClipsConcaveOutlinesIntoNMinusTwoTrianglesCoveringTheArea) {
  struct Case {
    const char* name;
    std::vector<glm::vec2> outline;
    float area;
  };
  // An area of 0 means that no figure is given by hand and only the comparison with SignedArea
  // applies. The comb is a 5 by 1 base with three teeth of 2 each, 11 in all.
  const std::vector<Case> cases = {
      {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4},
      {"L shape clockwise", {{0, 0}, {0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}}, 5},
      {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 11},
      {"star", {{0, 3}, {-0.8f, 1}, {-3, 1}, {-1.2f, -0.4f}, {-2, -3}, {0, -1.3f}, {2, -3}, {1.2f, -0.4f}, {3, 1}, {0.8f, 1}}, 0},
      {"collinear run", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {0, 1}}, 3},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> tris;
    EXPECT_TRUE(engine::Triangulate(c.outline, tris)) << c.name;
    // Corners on a straight edge count as well: the collinear run is a plain rectangle, but its 6
    // points still need 4 triangles, 12 indices.
    EXPECT_EQ(tris.size(), 3 * (c.outline.size() - 2)) << c.name;
    bool ccw = false;
    const float area = TriangleArea2D(c.outline, tris, &ccw);
    EXPECT_TRUE(ccw) << c.name;
    // The clockwise L has a signed area of -5, yet its triangles must come out counter-clockwise
    // with a total of +5, hence the absolute value.
    EXPECT_NEAR(area, std::abs(engine::SignedArea(c.outline)), 1e-4f) << c.name;
    if (c.area > 0) {
      EXPECT_NEAR(area, c.area, 1e-4f) << c.name;
    }
  }
  EXPECT_FLOAT_EQ(engine::SignedArea(cases[0].outline), 4);
  EXPECT_FLOAT_EQ(engine::SignedArea(cases[1].outline), -5);
  std::vector<uint32_t> none;
  // Fewer than three points is not an error: the call succeeds and leaves no triangles.
  EXPECT_TRUE(engine::Triangulate(std::vector<glm::vec2>{{0, 0}, {1, 1}}, none));
  EXPECT_TRUE(none.empty());
  // A bow tie crosses itself: still n - 2 triangles, but reported.
  std::vector<uint32_t> bow;
  EXPECT_FALSE(engine::Triangulate(std::vector<glm::vec2>{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, bow));
  // The output is filled in even when the call returns false, so a caller has to look at the
  // return value to tell the difference.
  EXPECT_EQ(bow.size(), 6u);
}

TEST(Slab, ExtrudesAnOutlineIntoAClosedSolid) {
  // A hill-shaped track piece, concave, running clockwise and with its first corner repeated.
  const std::vector<glm::vec2> hill = {{0, 0}, {0, 2}, {2, 4}, {4, 1}, {6, 3}, {8, 2}, {8, 0}, {0, 0}};
  Mesh m;
  EXPECT_TRUE(engine::BuildSlab(hill, {.depth = 3, .z = 2}, m));
  // Eight points less the repeated one. Each of the two faces has n vertices and n - 2 triangles,
  // and each edge adds a side with 4 vertices and 2 triangles of its own: 6n = 42 vertices and 4n
  // - 4 = 24 triangles.
  const size_t n = 7;
  EXPECT_EQ(m.vertices.size(), 6 * n);
  EXPECT_EQ(m.TriangleCount(), 4 * n - 4);
  EXPECT_EQ(InwardTriangles(m), 0);
  const engine::Bounds b = m.ComputeBounds();
  // The slab is centred on its z, so a depth of 3 around 2 runs from 0.5 to 3.5.
  EXPECT_EQ(b.min, glm::vec3(0, 0, 0.5f));
  EXPECT_EQ(b.max, glm::vec3(8, 4, 3.5f));
  // Closed: every triangle's area-weighted normal sums to zero over the surface.
  glm::vec3 sum(0);
  for (size_t i = 0; i < m.indices.size(); i += 3)
    sum += glm::cross(m.vertices[m.indices[i + 1]] - m.vertices[m.indices[i]], m.vertices[m.indices[i + 2]] - m.vertices[m.indices[i]]);
  // Each cross product has twice its triangle's area as length, so a missing or flipped side would
  // leave a clear remainder.
  EXPECT_LT(glm::length(sum), 1e-4f);
  // The face towards the camera faces -z.
  EXPECT_EQ(m.normals[0], glm::vec3(0, 0, -1));

  // The mesh still holds the hill here. An outline too short for a solid has to empty it, not
  // leave the old shape behind.
  EXPECT_TRUE(engine::BuildSlab(std::vector<glm::vec2>{{0, 0}, {1, 0}}, {}, m));
  EXPECT_TRUE(m.vertices.empty());
  EXPECT_TRUE(m.indices.empty());
}

TEST(SimplifyLine, KeepsTheEndsAndEveryPointTheLineWouldStrayFromByMoreThanTheTolerance) {
  using P = std::vector<glm::vec2>;
  const struct {
    const char* what;
    P points, kept;
  } cases[] = {
      {"a straight line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{0, 0}, {3, 0}}},
      {"a corner", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}, {{0, 0}, {2, 0}, {2, 2}}},
      {"a bump within the tolerance", {{0, 0}, {1, 0.05f}, {2, 0}}, {{0, 0}, {2, 0}}},
      {"a bump past it", {{0, 0}, {1, 0.2f}, {2, 0}}, {{0, 0}, {1, 0.2f}, {2, 0}}},
      // Back along itself: every point lies on the line through the ends, not on the segment.
      {"a line doubling back", {{0, 0}, {3, 0}, {1, 0}}, {{0, 0}, {3, 0}, {1, 0}}},
      {"two points", {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}},
      {"none", {}, {}},
  };
  // Starts with a stray point and is reused for every case, so each call has to replace what is
  // there; the empty case at the end must leave nothing.
  P out{{9, 9}};
  for (const auto& c : cases) {
    // With a tolerance of 0.1 the bump of 0.05 goes and the one of 0.2 stays. The corner at (2, 0)
    // is about 1.41 from the line joining the ends, so it stays too.
    engine::SimplifyLine(c.points, 0.1f, out);
    EXPECT_EQ(out, c.kept) << c.what;
  }
  // A gentle wave sampled every unit: far fewer points, none dropped farther than the tolerance.
  P wave;
  // 401 points over 10 radians, a little more than one and a half waves of height 6.
  for (int i = 0; i <= 400; ++i) wave.push_back({static_cast<float>(i), 6 * std::sin(static_cast<float>(i) / 40)});
  engine::SimplifyLine(wave, 0.05f, out);
  EXPECT_LT(out.size(), wave.size() / 3);
  // Both lists run in rising x, so the segment index only moves forward, to the kept segment whose
  // x range holds the point. The bound on it keeps the segment's second end inside the list.
  size_t seg = 0;
  for (const glm::vec2& p : wave) {
    while (seg + 2 < out.size() && p.x > out[seg + 1].x) ++seg;
    const glm::vec2 a = out[seg], b = out[seg + 1];
    // The height of the kept line at the point's own x. The vertical gap is never smaller than the
    // distance to that line, so limiting it limits both.
    const float y = a.y + (b.y - a.y) * (p.x - a.x) / (b.x - a.x);
    EXPECT_LE(std::abs(p.y - y), 0.05f + 1e-4f) << "at x = " << p.x;
  }
}

TEST(Ribbon, FollowsThePolylineAtItsWidthFacingCameraOrUp) {
  const std::vector<glm::vec2> line = {{0, 0}, {2, 0}, {2, 0}, {4, 2}, {6, 2}};
  Mesh m;
  engine::BuildRibbon(line, {.width = 0.5f, .z = 1}, m);
  // Four distinct points with two vertices each, and three segments with two triangles each.
  EXPECT_EQ(m.vertices.size(), 8u);  // the repeated point is skipped
  EXPECT_EQ(m.TriangleCount(), 6u);
  EXPECT_EQ(InwardTriangles(m), 0);
  for (const glm::vec3& n : m.normals) EXPECT_EQ(n, glm::vec3(0, 0, -1));
  // Both sides keep the half width from every straight edge, corners included (mitres).
  EXPECT_NEAR(m.vertices[0].y, 0.25f, 1e-6f);
  // Vertices come in pairs, one for each side of the line: 0 and 1 belong to the first point, 2
  // and 3 to the corner at (2, 0).
  EXPECT_NEAR(m.vertices[1].y, -0.25f, 1e-6f);
  // The direction of the second edge, from (2, 0) to (4, 2). The line turns 45 degrees at this
  // corner, so its vertices must sit 0.25 / cos 22.5 degrees, about 0.27, from the point; at 0.25
  // the ribbon would narrow to about 0.23 on both sides of the bend.
  const glm::vec2 dir = glm::normalize(glm::vec2(2, 2));
  for (int k : {2, 3}) {
    const glm::vec2 off = glm::vec2(m.vertices[k]) - glm::vec2(2, 0);
    EXPECT_NEAR(std::abs(off.y), 0.25f, 1e-5f) << k;                                // to the first edge
    // The cross product with a unit direction is the distance from the line along it.
    EXPECT_NEAR(std::abs(off.x * dir.y - off.y * dir.x), 0.25f, 1e-5f) << k;        // to the second
  }
  for (const glm::vec3& v : m.vertices) EXPECT_EQ(v.z, 1);

  // A track top: stands on the line, spans z around 1, faces up on a line running towards +x.
  engine::BuildRibbon(line, {.width = 2, .z = 1, .facing = engine::RibbonFacing::Up}, m);
  EXPECT_EQ(m.vertices.size(), 8u);
  EXPECT_EQ(InwardTriangles(m), 0);
  const engine::Bounds b = m.ComputeBounds();
  // The width now runs along z, 1 either side of z = 1, while y keeps the line's own heights from
  // 0 to 2.
  EXPECT_EQ(b.min, glm::vec3(0, 0, 0));
  EXPECT_EQ(b.max, glm::vec3(6, 2, 2));
  EXPECT_NEAR(m.normals[0].y, 1, 1e-6f);

  // Once the repeat is skipped a single point is left, with no segment to draw, so the previous
  // ribbon has to be cleared.
  engine::BuildRibbon(std::vector<glm::vec2>{{1, 1}, {1, 1}}, {}, m);
  EXPECT_TRUE(m.vertices.empty());
}

}  // namespace
