// The backdrop's hills: each is one closed solid, every edge met by exactly one other face wound the
// other way (what lets a software rasteriser cull its back faces), and its front face fills its
// outline once, with no overlap and no gap.
#include "game/scene/room_decor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/scene.h"
#include "engine/geometry/mesh_renderer.h"
#include "tests/support/test_runtime.h"

namespace {

void Named(engine::SceneObject& under, std::string_view name, std::vector<engine::SceneObject*>& out) {
  if (under.Name() == name) out.push_back(&under);
  for (engine::SceneObject* c : under.Children()) Named(*c, name, out);
}

using Point = std::tuple<float, float, float>;

// Edges by their corners' places, each counted once per triangle that runs along it that way: a
// closed surface wound one way throughout runs along every edge once each way.
bool Watertight(const engine::Mesh& mesh) {
  std::map<std::pair<Point, Point>, int> edges;
  const auto at = [&](uint32_t i) { const glm::vec3 v = mesh.vertices[i]; return Point{v.x, v.y, v.z}; };
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    for (int k = 0; k < 3; ++k) ++edges[{at(mesh.indices[i + k]), at(mesh.indices[i + (k + 1) % 3])}];
  for (const auto& [edge, count] : edges) {
    const auto reverse = edges.find({edge.second, edge.first});
    if (reverse == edges.end() || reverse->second != count) return false;
  }
  return !edges.empty();
}

// The front face's triangles (every corner at the mesh's nearest z) summed, and the area its
// boundary encloses: the edges no other front triangle runs along the other way.
std::pair<double, double> FrontAreas(const engine::Mesh& mesh) {
  float front = mesh.vertices.front().z;
  for (const glm::vec3& v : mesh.vertices) front = std::min(front, v.z);
  using Corner = std::pair<float, float>;
  std::map<std::pair<Corner, Corner>, int> edges;  // directed edge -> times used
  double triangles = 0;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const glm::vec3 a = mesh.vertices[mesh.indices[i]], b = mesh.vertices[mesh.indices[i + 1]], c = mesh.vertices[mesh.indices[i + 2]];
    if (a.z != front || b.z != front || c.z != front) continue;
    triangles += 0.5 * std::abs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)));
    for (const auto& [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) ++edges[{{p.x, p.y}, {q.x, q.y}}];
  }
  double enclosed = 0;
  for (const auto& [edge, count] : edges) {
    const auto reverse = edges.find({edge.second, edge.first});
    const int left = count - (reverse == edges.end() ? 0 : reverse->second);
    const auto [p, q] = edge;
    if (left > 0) enclosed += 0.5 * left * (static_cast<double>(p.first) * q.second - static_cast<double>(q.first) * p.second);
  }
  return {triangles, std::abs(enclosed)};
}

TEST(BackdropHills, EachIsOneClosedSolidWhoseFrontFillsItsOutlineOnce) {
  for (const char* kind : {"hills", "dunes", "peaks"}) {
    SCOPED_TRACE(kind);
    testing_support::TestRuntime rt;
    engine::SceneObject& holder = rt.Scene().CreateObject("Holder");
    engine::SceneObject* props = BuildPropsTemplate(rt.Scene(), holder, kind);
    ASSERT_NE(props, nullptr);
    std::vector<engine::SceneObject*> hills;
    Named(*props, "Hill", hills);
    ASSERT_GT(hills.size(), 10u);
    for (engine::SceneObject* hill : hills) {
      const auto* r = hill->GetComponent<engine::MeshRenderer>();
      ASSERT_NE(r, nullptr);
      ASSERT_TRUE(r->mesh);
      EXPECT_TRUE(Watertight(*r->mesh));
      const auto [triangles, enclosed] = FrontAreas(*r->mesh);
      EXPECT_GT(enclosed, 100.0);
      EXPECT_NEAR(triangles, enclosed, 1e-3 * enclosed);
      float foot = 0;
      for (const glm::vec3& v : r->mesh->vertices) foot = std::min(foot, v.y);
      EXPECT_EQ(foot, -80.0f);  // down to its foot, far under the track
    }
  }
}

}  // namespace
