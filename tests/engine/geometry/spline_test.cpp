/*
 * Pins down how Spline turns a list of scene nodes into a curve that passes through them, is
 * parameterised from 0 to 1 by arc length and stays finite for degenerate input. MakeSpline builds
 * an owner with the nodes as children; tests then query the curve, move nodes or parents, and
 * query again. Expected values come from shapes with a known answer or from the search in
 * BruteClosest. Version and Refresh tell whether a rebuild took place, so versions are recorded
 * before a move and compared after it.
 */
#include "engine/geometry/spline.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "support/test_runtime.h"

namespace {

using engine::SceneObject;
using engine::Spline;
using engine::SplineUpdateMode;

class SplineTest : public ::testing::Test {
 protected:
  engine::Scene& S() { return rt.Scene(); }
  // Nodes are children of the owner, so moving the owner or its parent carries the curve along.
  // Equal points still become separate nodes, which the degenerate cases rely on.
  Spline& MakeSpline(const std::vector<glm::vec3>& points, SceneObject* parent = nullptr) {
    SceneObject& owner = S().CreateObject("spline", parent);
    auto& spline = owner.AddComponent<Spline>();
    for (size_t i = 0; i < points.size(); ++i) {
      SceneObject& node = S().CreateObject("node" + std::to_string(i), &owner);
      node.SetPosition(points[i]);
      spline.AddNode(&node);
    }
    return spline;
  }
  // The closest point by brute force over the curve itself.
  static glm::vec3 BruteClosest(const Spline& s, glm::vec3 q) {
    // Tries 20001 evenly spaced parameters. On the circle test's curve, about 15 units long,
    // neighbours lie about 0.00075 apart, so the sampling error stays below the 1e-3 allowed
    // there.
    glm::vec3 best = s.PositionAt(0);
    for (int i = 1; i <= 20000; ++i) {
      const glm::vec3 p = s.PositionAt(static_cast<float>(i) / 20000.0f);
      if (glm::distance(p, q) < glm::distance(best, q)) best = p;
    }
    return best;
  }
  static bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

  testing_support::TestRuntime rt;
};

// Node distances are very uneven: about 0.32 in the second span against 4.1 in the third. A
// parameter spread evenly over spans would therefore show up as uneven sample spacing.
const std::vector<glm::vec3> kWiggle = {{0, 0, 0}, {1, 2, 0}, {1.3f, 2.1f, 0}, {4, -1, 0}, {6, 0.5f, 1}, {9, 0, 0}};

TEST_F(SplineTest, PassesThroughEveryNodeAndStartsAndEndsOnTheEnds) {
  Spline& s = MakeSpline(kWiggle);
  EXPECT_EQ(s.NodeCount(), kWiggle.size());
  EXPECT_EQ(s.SpanCount(), 5);
  for (const glm::vec3& node : kWiggle) EXPECT_LT(glm::distance(s.ClosestPoint(node), node), 1e-4f) << node.x;
  EXPECT_LT(glm::distance(s.PositionAt(0), kWiggle.front()), 1e-5f);
  EXPECT_LT(glm::distance(s.PositionAt(1), kWiggle.back()), 1e-5f);
  // Out-of-range parameters clamp to the ends.
  EXPECT_LT(glm::distance(s.PositionAt(-3), kWiggle.front()), 1e-5f);
  EXPECT_LT(glm::distance(s.PositionAt(7), kWiggle.back()), 1e-5f);
}

TEST_F(SplineTest, ParameterIsByArcLengthOnAnUnevenlySpacedLine) {
  // Collinear nodes make the curve the line itself, so every answer is analytic.
  Spline& s = MakeSpline({{0, 0, 0}, {1, 0, 0}, {1.5f, 0, 0}, {8, 0, 0}, {10, 0, 0}});
  EXPECT_NEAR(s.Length(), 10.0f, 1e-4f);
  // Parameter 0.5 must give x = 5, inside the long third span. Dividing the parameter evenly among
  // the four spans would give the node at x = 1.5 instead.
  for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) {
    const glm::vec3 p = s.PositionAt(t);
    EXPECT_NEAR(p.x, 10 * t, 5e-4f) << t;
    EXPECT_NEAR(p.y, 0, 1e-6f);
    EXPECT_LT(glm::distance(s.TangentAt(t), glm::vec3(1, 0, 0)), 1e-4f);
  }
  struct Case {
    glm::vec3 query, closest;
  };
  // The first two queries project onto the line, so x = 3.3 gives parameter 0.33. The last two lie
  // beyond the ends and must stop at 0 and 1.
  for (const Case& c : {Case{{3.3f, 5, 0}, {3.3f, 0, 0}}, Case{{7.9f, -2, 1}, {7.9f, 0, 0}},
                        Case{{-4, 1, 0}, {0, 0, 0}}, Case{{12, 3, 0}, {10, 0, 0}}}) {
    EXPECT_LT(glm::distance(s.ClosestPoint(c.query), c.closest), 1e-3f) << c.query.x;
    EXPECT_NEAR(s.ClosestParameter(c.query), c.closest.x / 10, 1e-3f) << c.query.x;
  }
}

TEST_F(SplineTest, ClosestPointOnACurvedSplineMatchesABruteForceSearch) {
  std::vector<glm::vec3> circle;
  for (int i = 0; i <= 6; ++i) {
    const float a = static_cast<float>(i) * 0.5f;
    circle.push_back({5 * std::cos(a), 5 * std::sin(a), 0});
  }
  Spline& s = MakeSpline(circle);
  for (glm::vec3 q : {glm::vec3(0, 0, 0.5f), glm::vec3(7, 1, 0), glm::vec3(-2, 4, -1), glm::vec3(3, 3.5f, 0),
                      glm::vec3(-6, 0.2f, 0)}) {
    const glm::vec3 truth = BruteClosest(s, q);
    const glm::vec3 got = s.ClosestPoint(q, 5);
    // Several arcs can be nearly as close; what counts is the distance reached.
    EXPECT_NEAR(glm::distance(got, q), glm::distance(truth, q), 1e-3f) << q.x << "," << q.y;
    EXPECT_LT(glm::distance(s.PositionAt(s.ClosestParameter(q, 5)), got), 1e-3f);
  }
  // On a circle's own arc the curve is close to the circle, so the answer lies near the radius.
  const glm::vec3 onRadius = s.ClosestPoint({1, 1, 0});
  EXPECT_NEAR(glm::length(onRadius), 5.0f, 0.05f);
  EXPECT_NEAR(std::atan2(onRadius.y, onRadius.x), 0.785398f, 0.01f);
}

TEST_F(SplineTest, AutoFollowsMovedNodesAndNeverKeepsTheBuiltCurve) {
  Spline& autoSpline = MakeSpline({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
  Spline& frozen = MakeSpline({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
  // autoSpline is left in the default mode, so the test also fixes what that default does.
  frozen.updateMode = SplineUpdateMode::Never;
  const float before = frozen.Length();
  const uint64_t autoVersion = autoSpline.Version();
  const uint64_t frozenVersion = frozen.Version();

  autoSpline.Nodes()[1]->SetPosition({5, 3, 0});
  frozen.Nodes()[1]->SetPosition({5, 3, 0});

  // No Refresh is called first: the query itself has to notice the moved node. By symmetry the
  // peak is at that node, straight below the query point.
  EXPECT_LT(glm::distance(autoSpline.ClosestPoint({5, 4, 0}), glm::vec3(5, 3, 0)), 1e-3f);
  EXPECT_GT(autoSpline.Version(), autoVersion);
  EXPECT_LT(glm::distance(frozen.ClosestPoint({5, 4, 0}), glm::vec3(5, 0, 0)), 1e-3f);
  EXPECT_FLOAT_EQ(frozen.Length(), before);
  EXPECT_EQ(frozen.Version(), frozenVersion);
  EXPECT_FALSE(frozen.Refresh());

  // An explicit rebuild or a node-list edit still takes the nodes as they are now.
  frozen.Rebuild();
  EXPECT_LT(glm::distance(frozen.ClosestPoint({5, 4, 0}), glm::vec3(5, 3, 0)), 1e-3f);
  SceneObject* first = frozen.Nodes()[0];
  frozen.ClearNodes();
  EXPECT_EQ(frozen.NodeCount(), 0u);
  frozen.AddNode(first);
  // A null node is dropped, so the count stays at 1. A single node makes a curve that is the same
  // point at any parameter.
  frozen.AddNode(nullptr);
  EXPECT_EQ(frozen.NodeCount(), 1u);
  EXPECT_LT(glm::distance(frozen.PositionAt(0.7f), glm::vec3(0)), 1e-6f);
}

TEST_F(SplineTest, ASplineRidingWithItsNodesDoesNotRebuild) {
  SceneObject& car = S().CreateObject("car");
  Spline& s = MakeSpline({{0, 0, 0}, {2, 1, 0}, {4, 0, 0}}, &car);
  // Recorded while the car is still at the origin without rotation, so mid is also the car-local
  // point that TransformPoint maps later.
  const glm::vec3 mid = s.PositionAt(0.5f);
  const uint64_t version = s.Version();
  car.SetPosition({100, 7, 0});
  car.SetEulerAngles({0, 0, 30});
  EXPECT_FALSE(s.Refresh());
  EXPECT_EQ(s.Version(), version);
  EXPECT_LT(glm::distance(s.PositionAt(0.5f), car.TransformPoint(mid)), 1e-4f);
  EXPECT_LT(glm::distance(s.PositionAt(0), car.TransformPoint({0, 0, 0})), 1e-4f);
  // Far down the track, where a world position's rounding alone exceeds the move tolerance.
  car.SetPosition({1843.7f, -41.2f, 0});
  car.SetEulerAngles({0, 0, -161});
  EXPECT_FALSE(s.Refresh());
  EXPECT_EQ(s.Version(), version);
  // Looser than the 1e-4 above because floats near 1843.7 are about 0.00012 apart, so one rounding
  // step already exceeds that.
  EXPECT_LT(glm::distance(s.PositionAt(0.5f), car.TransformPoint(mid)), 1e-3f);
  // A node that really moves still rebuilds.
  s.Nodes()[1]->SetLocalPosition(s.Nodes()[1]->LocalPosition() + glm::vec3(0, 0.01f, 0));
  EXPECT_TRUE(s.Refresh());
  EXPECT_GT(s.Version(), version);
}

TEST_F(SplineTest, DegenerateNodeListsGiveFiniteAnswers) {
  struct Case {
    const char* name;
    std::vector<glm::vec3> nodes;
    float length;
  };
  const std::vector<Case> cases = {
      {"none", {}, 0},
      {"one", {{2, 3, 0}}, 0},
      {"all coincident", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, 0},
      {"two", {{0, 0, 0}, {3, 4, 0}}, 5},
      {"repeated inside", {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 0}, {4, 0, 0}}, 4},
  };
  // Shared by the cases, so Sample has to replace the contents; appending would leave 16 points
  // after the third case.
  std::vector<glm::vec3> samples, tangents;
  for (const Case& c : cases) {
    Spline& s = MakeSpline(c.nodes);
    EXPECT_NEAR(s.Length(), c.length, 1e-4f) << c.name;
    // NAN fails ordered comparisons, so a plain clamp can let it through. The tangent must have
    // unit length even when the curve has no direction.
    for (float t : {0.0f, 0.3f, 1.0f, NAN}) {
      EXPECT_TRUE(Finite(s.PositionAt(t))) << c.name;
      EXPECT_NEAR(glm::length(s.TangentAt(t)), 1.0f, 1e-5f) << c.name;
    }
    EXPECT_TRUE(Finite(s.ClosestPoint({9, 9, 9})));
    EXPECT_TRUE(std::isfinite(s.ClosestParameter({9, 9, 9})));
    s.Sample(8, samples, tangents);
    EXPECT_EQ(samples.size(), c.nodes.empty() ? 0u : 8u) << c.name;
    for (size_t i = 0; i < samples.size(); ++i) {
      EXPECT_TRUE(Finite(samples[i]));
      EXPECT_NEAR(glm::length(tangents[i]), 1.0f, 1e-5f);
    }
    if (!c.nodes.empty()) {
      EXPECT_LT(glm::distance(s.PositionAt(0), c.nodes.front()), 1e-5f) << c.name;
      EXPECT_LT(glm::distance(s.PositionAt(1), c.nodes.back()), 1e-5f) << c.name;
    }
  }
  // Two nodes are a straight line, evenly parameterised.
  Spline& line = MakeSpline({{0, 0, 0}, {3, 4, 0}});
  EXPECT_LT(glm::distance(line.PositionAt(0.5f), glm::vec3(1.5f, 2, 0)), 1e-3f);
  EXPECT_LT(glm::distance(line.TangentAt(0.2f), glm::vec3(0.6f, 0.8f, 0)), 1e-4f);
}

TEST_F(SplineTest, SampleIsEvenlySpacedByArcLength) {
  Spline& s = MakeSpline(kWiggle);
  std::vector<glm::vec3> pts;
  s.Sample(201, pts);
  ASSERT_EQ(pts.size(), 201u);
  float polyline = 0;
  for (size_t i = 1; i < pts.size(); ++i) polyline += glm::distance(pts[i - 1], pts[i]);
  EXPECT_NEAR(polyline, s.Length(), s.Length() * 1e-3f);
  // 201 points leave 200 gaps. A chord is slightly shorter than its arc where the curve bends,
  // hence the 10 percent allowance.
  const float step = s.Length() / 200;
  for (size_t i = 1; i < pts.size(); ++i) EXPECT_NEAR(glm::distance(pts[i - 1], pts[i]), step, step * 0.1f) << i;
}

TEST_F(SplineTest, ACopyOfTheSubtreeFollowsItsOwnNodes) {
  Spline& s = MakeSpline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  SceneObject& copy = S().Instantiate(s.Object());
  auto* copied = copy.GetComponent<Spline>();
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->NodeCount(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // Node pointers must be remapped to the copied children, or both splines would follow the same
    // objects.
    EXPECT_NE(copied->Nodes()[i], s.Nodes()[i]);
    EXPECT_TRUE(copied->Nodes()[i]->IsDescendantOf(&copy));
  }
  copied->Nodes()[1]->SetPosition({1, 5, 0});
  EXPECT_NEAR(copied->ClosestPoint({1, 6, 0}).y, 5.0f, 1e-3f);
  EXPECT_NEAR(s.ClosestPoint({1, 6, 0}).y, 1.0f, 1e-3f);
}

}  // namespace
