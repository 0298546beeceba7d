/*
 * Checks which meshes count as closed with their faces outward, and which do not. Small helpers
 * build the meshes: engine primitives and slabs, copies with the winding reversed, and two meshes
 * merged into one. Each test puts its meshes in a table of named cases and passes them one by one
 * through the same check, so a failure prints the name of its case. One table must give true
 * throughout, the other false.
 */
#include "engine/render/closed_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/geometry/extrude.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/primitives.h"

namespace {

using engine::Mesh;

Mesh Primitive(engine::PrimitiveShape shape) {
  Mesh m;
  engine::BuildPrimitive(shape, m);
  return m;
}

// A track piece's look: a wavy strip, as the level builder extrudes it.
Mesh TrackSlab() {
  // One loop of 82 points: 41 along the wave from left to right, then 41 back along y = -3. The
  // wave stays between y = 1 and 3, so the two runs never cross.
  std::vector<glm::vec2> outline;
  for (int i = 0; i <= 40; ++i) outline.emplace_back(static_cast<float>(i), 2.0f + std::sin(static_cast<float>(i) * 0.4f));
  for (int i = 40; i >= 0; --i) outline.emplace_back(static_cast<float>(i), -3.0f);
  Mesh m;
  engine::BuildSlab(outline, {.depth = 6, .z = 4}, m);
  return m;
}

Mesh Turned(Mesh m) {  // every triangle wound the other way: inside out
  // Swapping two corners of a triangle reverses its winding and leaves the vertices as they are.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
  return m;
}

Mesh Joined(Mesh a, const Mesh& b, glm::vec3 offset) {
  // Taken before b's vertices are appended: with 24 vertices in a, b's index 0 becomes 24. The two
  // parts share no vertices.
  const auto base = static_cast<uint32_t>(a.vertices.size());
  for (const glm::vec3& v : b.vertices) a.vertices.push_back(v + offset);
  for (uint32_t i : b.indices) a.indices.push_back(base + i);
  return a;
}

bool Closed(const Mesh& m) { return engine::IsClosedOutward(m.vertices, m.indices); }

TEST(ClosedSurface, SolidsWoundOutwardMayLoseTheirBackFaces) {
  const Mesh cube = Primitive(engine::PrimitiveShape::Cube);
  struct Case {
    std::string name;
    Mesh mesh;
  };
  // Joining onto an empty mesh gives a base of 0, so that case is simply the cube moved.
  const Case cases[] = {
      {"cube (corners split per face)", cube},
      {"sphere (its seam at cos 2 pi)", Primitive(engine::PrimitiveShape::Sphere)},
      {"cylinder", Primitive(engine::PrimitiveShape::Cylinder)},
      {"capsule", Primitive(engine::PrimitiveShape::Capsule)},
      // Their stand-ins lose their back faces as well.
      {"low-detail sphere", *engine::CreateLowDetailPrimitive(engine::PrimitiveShape::Sphere)},
      {"low-detail cylinder", *engine::CreateLowDetailPrimitive(engine::PrimitiveShape::Cylinder)},
      {"low-detail capsule", *engine::CreateLowDetailPrimitive(engine::PrimitiveShape::Capsule)},
      {"track slab", TrackSlab()},
      {"two cubes apart", Joined(cube, cube, {3, 0, 0})},
      {"two cubes overlapping", Joined(cube, cube, {0.5f, 0.2f, 0})},
      {"cube far from the origin", Joined(Mesh{}, cube, {1000, -500, 40})},
  };
  for (const Case& c : cases) EXPECT_TRUE(Closed(c.mesh)) << c.name;
}

TEST(ClosedSurface, AnythingThatMayShowItsBackIsDrawnTwoSided) {
  const Mesh cube = Primitive(engine::PrimitiveShape::Cube);
  Mesh open = cube;
  open.indices.resize(open.indices.size() - 3);  // one triangle missing: a hole
  Mesh ribbon;
  const glm::vec2 line[] = {{0, 0}, {2, 1}, {4, 0}};
  engine::BuildRibbon(line, {.width = 1}, ribbon);
  Mesh flatSlab;  // no depth: the front and the back lie on each other, a sheet seen from both sides
  const glm::vec2 square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  engine::BuildSlab(square, {.depth = 0}, flatSlab);
  Mesh badIndex = cube;
  // Index 4 belongs to the second triangle (indices 3 to 5); the others stay valid.
  badIndex.indices[4] = 1000;
  struct Case {
    std::string name;
    Mesh mesh;
  };
  // In the mixed pair the signed volumes of the two cubes cancel, and one good part must not
  // excuse the other.
  const Case cases[] = {
      {"cube inside out", Turned(cube)},
      {"cube with a hole", open},
      {"plane", Primitive(engine::PrimitiveShape::Plane)},
      {"quad", Primitive(engine::PrimitiveShape::Quad)},
      {"ribbon", ribbon},
      {"slab without depth", flatSlab},
      {"a cube and an inside-out cube", Joined(cube, Turned(cube), {3, 0, 0})},
      {"an index past the vertices", badIndex},
      {"empty", Mesh{}},
  };
  for (const Case& c : cases) EXPECT_FALSE(Closed(c.mesh)) << c.name;
}

}  // namespace
