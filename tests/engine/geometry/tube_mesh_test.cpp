/*
 * Checks the mesh that TubeMesh wraps around the Spline on the same object: its counts, its
 * distance from the curve, its winding, and when it is rebuilt. A moved node changes the curve,
 * and the tube picks that up when a frame runs, raising the mesh version. Tests compare versions
 * to tell a rebuild from a frame without one. MakeTube fixes the radius, sides and segments from
 * which the expected numbers follow.
 */
#include "engine/geometry/tube_mesh.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/geometry/spline.h"
#include "support/test_runtime.h"

namespace {

using engine::SceneObject;
using engine::Spline;
using engine::TubeMesh;

class TubeMeshTest : public ::testing::Test {
 protected:
  // A spline with a tube on the same object, nodes as its children.
  TubeMesh& MakeTube(const std::vector<glm::vec3>& points, SceneObject* parent = nullptr) {
    SceneObject& owner = rt.Scene().CreateObject("body", parent);
    auto& spline = owner.AddComponent<Spline>();
    for (const glm::vec3& p : points) {
      SceneObject& node = rt.Scene().CreateObject("node", &owner);
      node.SetPosition(p);
      spline.AddNode(&node);
    }
    auto& tube = owner.AddComponent<TubeMesh>();
    tube.radius = 0.3f;
    tube.sides = 8;
    tube.segmentsPerSpan = 4;
    return tube;
  }
  testing_support::TestRuntime rt;
};

const std::vector<glm::vec3> kStroke = {{0, 0, 0}, {2, 1.5f, 0}, {4, 0.5f, 0}, {5, 3, 0}, {7, 2, 0}};

TEST_F(TubeMeshTest, HasTheDocumentedCountsAndSitsAtItsRadiusAroundTheCurve) {
  TubeMesh& tube = MakeTube(kStroke);
  rt.Run(1);
  ASSERT_TRUE(tube.mesh);
  // MakeTube adds no MeshRenderer, so finding one shows that the tube supplied it.
  auto* renderer = tube.Object().GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->mesh, tube.mesh);

  const engine::Mesh& m = *tube.mesh;
  // Five nodes make four spans, so there are 17 rings of 9 columns, one more than the 8 sides.
  // With 18 cap vertices that is 171 vertices; 256 side and 16 cap triangles make 272.
  const size_t rings = 4 * 4 + 1, cols = 9;
  EXPECT_EQ(m.vertices.size(), rings * cols + 2 * cols);
  EXPECT_EQ(m.TriangleCount(), 2 * 8 * (rings - 1) + 2 * 8);
  ASSERT_EQ(m.normals.size(), m.vertices.size());
  ASSERT_EQ(m.uvs.size(), m.vertices.size());

  const Spline& spline = *tube.Object().GetComponent<Spline>();
  // Side vertices come first in the buffer; the 18 cap vertices after them are left out of these
  // checks.
  for (size_t i = 0; i < rings * cols; ++i) {
    const glm::vec3 v = m.vertices[i];
    // Every side vertex is one radius from the curve, and its normal points away from it.
    EXPECT_NEAR(glm::distance(spline.ClosestPoint(v), v), 0.3f, 2e-3f) << i;
    EXPECT_GT(glm::dot(m.normals[i], v - spline.ClosestPoint(v)), 0) << i;
    EXPECT_NEAR(glm::length(m.normals[i]), 1, 1e-5f);
  }
  // Triangles wind outward.
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    const glm::vec3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    // A triangle without area has a zero cross product and faces no direction, so it is skipped.
    if (glm::length(face) > 1e-9f) {
      EXPECT_GT(glm::dot(face, m.normals[a]), 0) << i / 3;
    }
  }
  const engine::Bounds b = m.ComputeBounds();
  for (const glm::vec3& node : kStroke) {
    EXPECT_TRUE(node.x >= b.min.x && node.y >= b.min.y && node.x <= b.max.x && node.y <= b.max.y) << node.x;
  }
  EXPECT_GT(b.min.x, -0.31f);
  EXPECT_LT(b.max.x, 7.31f);
  // The curve lies in z = 0. With 8 sides starting at +z, the fifth vertex of a ring lands on -z,
  // so the depth is twice the radius.
  EXPECT_NEAR(b.min.z, -0.3f, 1e-4f);
  EXPECT_NEAR(b.max.z, 0.3f, 1e-4f);
}

TEST_F(TubeMeshTest, AFlatCurveGivesUntwistedRings) {
  TubeMesh& tube = MakeTube(kStroke);
  tube.caps = false;
  tube.Rebuild();
  // The first side of every ring stays on +z: the frame never rolls along a curve in the plane.
  const engine::Mesh& m = *tube.mesh;
  for (size_t ring = 0; ring < 17; ++ring) EXPECT_NEAR(m.normals[ring * 9].z, 1, 1e-4f) << ring;
  EXPECT_EQ(m.vertices.size(), 17u * 9u);
}

TEST_F(TubeMeshTest, FollowsMovedNodesInAutoModeAndKeepsItsShapeInNeverMode) {
  TubeMesh& tube = MakeTube(kStroke);
  rt.Run(1);
  Spline& spline = *tube.Object().GetComponent<Spline>();
  const uint64_t version = tube.mesh->version;
  // Comparing this address later shows whether the rebuild reused the vector's memory; the node
  // count stays the same, so the size does too.
  const float* storage = &tube.mesh->vertices[0].x;

  spline.Nodes()[3]->SetPosition({5, 6, 0});
  rt.Run(1);
  EXPECT_GT(tube.mesh->version, version);
  const float top = tube.mesh->ComputeBounds().max.y;
  EXPECT_GT(top, 6.0f);
  EXPECT_LT(top, 6.31f);
  // Same size, same buffers.
  EXPECT_EQ(&tube.mesh->vertices[0].x, storage);

  spline.updateMode = engine::SplineUpdateMode::Never;
  const uint64_t frozen = tube.mesh->version;
  spline.Nodes()[3]->SetPosition({5, -4, 0});
  rt.Run(2);
  EXPECT_EQ(tube.mesh->version, frozen);
  EXPECT_FLOAT_EQ(tube.mesh->ComputeBounds().max.y, top);
  // The tube follows its curve; the frozen curve moves only when asked.
  tube.Rebuild();
  EXPECT_FLOAT_EQ(tube.mesh->ComputeBounds().max.y, top);
  spline.Rebuild();
  // The tube takes up the rebuilt curve during a frame. The node at y = -4 then brings the lowest
  // vertices to about -4.3.
  rt.Run(1);
  EXPECT_LT(tube.mesh->ComputeBounds().min.y, -3.5f);
}

TEST_F(TubeMeshTest, RidingWithItsCarNeedsNoRebuild) {
  SceneObject& car = rt.Scene().CreateObject("car");
  TubeMesh& tube = MakeTube(kStroke, &car);
  rt.Run(1);
  const uint64_t version = tube.mesh->version;
  // Race distances too: hundreds of units out, world matrices round far above the move tolerance.
  for (float x : {0.0f, 3.0f, 12.0f, 250.0f, 611.3f, 1187.7f, 2500.1f}) {
    for (float angle : {0.0f, 17.0f, -133.0f}) {
      car.SetPosition({x, 1 + 0.01f * x, 0});
      car.SetEulerAngles({0, 0, angle});
      // A frame after each of the 21 poses gives an unwanted rebuild the chance to happen before
      // the version check at the end.
      rt.Run(1);
    }
  }
  EXPECT_EQ(tube.mesh->version, version);
}

TEST_F(TubeMeshTest, DegenerateCurvesGiveEmptyOrFiniteMeshes) {
  TubeMesh& none = MakeTube({});
  TubeMesh& one = MakeTube({{1, 1, 0}});
  // Three nodes, but only the second span has length. The count checked below, 5 * 9 + 18 = 63,
  // shows that the empty span adds no rings; two full spans would give 99.
  TubeMesh& two = MakeTube({{0, 0, 0}, {0, 0, 0}, {3, 0, 0}});
  rt.Run(1);
  EXPECT_TRUE(none.mesh->vertices.empty());
  EXPECT_TRUE(one.mesh->indices.empty());
  EXPECT_EQ(two.mesh->vertices.size(), (4u + 1u) * 9u + 18u);
  for (const glm::vec3& v : two.mesh->vertices) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

TEST_F(TubeMeshTest, ACopyBuildsItsOwnMesh) {
  TubeMesh& tube = MakeTube(kStroke);
  rt.Run(1);
  // Copied once the source already has a mesh, so a copy that kept sharing that pointer would be
  // caught.
  SceneObject& copy = rt.Scene().Instantiate(tube.Object());
  rt.Run(1);
  auto* copied = copy.GetComponent<TubeMesh>();
  ASSERT_NE(copied, nullptr);
  ASSERT_TRUE(copied->mesh);
  EXPECT_NE(copied->mesh, tube.mesh);
  EXPECT_EQ(copy.GetComponent<engine::MeshRenderer>()->mesh, copied->mesh);
  EXPECT_EQ(tube.Object().GetComponent<engine::MeshRenderer>()->mesh, tube.mesh);
  EXPECT_EQ(copied->mesh->vertices.size(), tube.mesh->vertices.size());
}

}  // namespace
