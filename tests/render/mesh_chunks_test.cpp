#include "engine/render/mesh_chunks.h"

#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/view_frustum.h"

namespace {

// A track-like mesh: two strips along x, one after the other in the index list (as a tube's
// sides are), each of `n` triangles one unit wide; strip 1 runs backwards.
struct Strips {
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;
  explicit Strips(int n) {
    for (int strip = 0; strip < 2; ++strip)
      for (int i = 0; i < n; ++i) {
        const float x = strip == 0 ? static_cast<float>(i) : static_cast<float>(n - 1 - i);
        const float z = static_cast<float>(strip);
        const auto first = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {{x, 0, z}, {x + 1, 0, z}, {x, 1, z}});
        indices.insert(indices.end(), {first, first + 1, first + 2});
      }
  }
  // x of triangle t's left edge.
  float X(uint32_t t) const { return vertices[indices[t * 3]].x; }
};

// Sees x in [-5, 5] (and y, z in [-5, 5] / [-10, 10]) in world space.
const engine::ViewFrustum kView(glm::ortho(-5.0f, 5.0f, -5.0f, 5.0f, -10.0f, 10.0f));

TEST(MeshChunks, DrawsEveryTriangleThatMayShowInOrderAndLeavesOutFarStretches) {
  const Strips mesh(3000);
  engine::MeshChunks chunks;
  chunks.Build(mesh.vertices, mesh.indices, 128, 2048);
  ASSERT_EQ(chunks.Chunks().size(), (6000u + 127) / 128);
  EXPECT_EQ(chunks.Chunks().back().indexCount, (6000u % 128) * 3);  // the short last chunk

  struct Case {
    const char* what;
    float shiftX;
    size_t runs;  // the end of strip 0 and the start of strip 1 touch in the index list: one run
  } cases[] = {{"the start on screen", 0, 2},
               {"the middle on screen", -1500, 2},
               {"the end on screen", -2995, 1},
               {"a chunk's seam on screen", -128, 2}};
  std::vector<engine::IndexRun> runs;
  for (const Case& c : cases) {
    const glm::mat4 model = glm::translate(glm::mat4(1), {c.shiftX, 0, 0});
    const uint32_t drawn = chunks.Visible(kView, model, runs);
    // Runs in index order, apart (touching ones merged), adding up to what was returned.
    uint32_t sum = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
      sum += runs[i].indexCount;
      if (i > 0) {
        EXPECT_LT(runs[i - 1].firstIndex + runs[i - 1].indexCount, runs[i].firstIndex) << c.what;
      }
    }
    EXPECT_EQ(sum, drawn) << c.what;
    EXPECT_EQ(runs.size(), c.runs) << c.what;
    EXPECT_LT(drawn, 6000u * 3 / 10) << c.what << ": most of the mesh is left out";
    // Every triangle reaching into the view is in a run.
    for (uint32_t t = 0; t < 6000; ++t) {
      const float x = mesh.X(t) + c.shiftX;
      if (x + 1 < -5 || x > 5) continue;
      bool in = false;
      for (const engine::IndexRun& r : runs) in |= t * 3 >= r.firstIndex && t * 3 < r.firstIndex + r.indexCount;
      EXPECT_TRUE(in) << c.what << ": triangle " << t << " at x " << x;
    }
  }
  EXPECT_EQ(chunks.Visible(kView, glm::translate(glm::mat4(1), {9000, 0, 0}), runs), 0u);
  EXPECT_TRUE(runs.empty());
}

TEST(MeshChunks, LeavesSmallMeshesWhole) {
  const Strips mesh(1000);  // 2,000 triangles
  engine::MeshChunks chunks;
  chunks.Build(mesh.vertices, mesh.indices, 128, 2048);
  EXPECT_TRUE(chunks.Empty());
  chunks.Build(mesh.vertices, mesh.indices, 128, 2000);
  EXPECT_FALSE(chunks.Empty());
  // Built again from nothing, it forgets the last mesh.
  chunks.Build(mesh.vertices, {}, 128, 1);
  EXPECT_TRUE(chunks.Empty());
}

}  // namespace
