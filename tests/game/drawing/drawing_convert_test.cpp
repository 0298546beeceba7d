// Stroke-to-car conversion and the lift out of the track.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/game/drawing/drawing_fixture.h"

namespace {

using drawing_test::Block;
using drawing_test::DrawingScene;

// A flat stroke across the box: ends at world x = -5 and +5 around the body, all at one height.
const std::vector<glm::vec2> kFlat = {{-50, 0}, {-45, 0}, {-40, 0}, {-35, 0}, {-30, 0}, {-25, 0}, {-20, 0},
                                      {-15, 0}, {-10, 0}, {-5, 0},  {0, 0},   {5, 0},   {10, 0},  {15, 0},
                                      {20, 0},  {25, 0},  {30, 0},  {35, 0},  {40, 0},  {45, 0},  {50, 0}};

// Looks at the nodes made from drawn points only, not at the intermediate ones. With no nodes it
// returns the starting 1e9.
float LowestNode(Drawing& d) {
  float low = 1e9f;
  for (auto* n : d.curentCarPoints) low = std::min(low, n->Position().y);
  return low;
}

TEST(DrawingConvert, ThreePointsBuildACarAndTwoDoNot) {
  DrawingScene s;
  s.Press({-30, 0});  // the press point is never one of the points
  s.DragTo({-20, 0});
  s.DragTo({-10, 0});
  ASSERT_EQ(s.D().pointsToLR.size(), 2u);
  s.Release({-10, 0});
  EXPECT_TRUE(s.D().pointsToLR.empty());  // discarded
  EXPECT_EQ(s.ActiveNodes(), 0u);
  EXPECT_EQ(s.D().mySpline->NodeCount(), 0u);
  EXPECT_TRUE(s.D().rbs[0]->IsKinematic());  // nothing built, the car still waits

  // Four positions give three points, the smallest number that builds a car.
  s.Stroke({{-40, 0}, {-30, 0}, {-20, 0}, {-10, 0}});
  ASSERT_EQ(s.D().pointsToLR.size(), 3u);
  EXPECT_EQ(s.D().curentCarPoints.size(), 3u);
  EXPECT_EQ(s.D().mySpline->NodeCount(), 3u);
  EXPECT_EQ(s.D().lr->PointCount(), 0u);  // the line gives way to the car
  // A base of 100 plus one for each of the three points.
  EXPECT_FLOAT_EQ(s.D().rbs[0]->Mass(), 103.0f);
  for (auto* rb : s.D().rbs) EXPECT_FALSE(rb->IsKinematic());
}

TEST(DrawingConvert, IntermediateNodesAndSizeScore) {
  struct Case {
    const char* name;
    std::vector<glm::vec2> points;
    int intermediates;
  };
  const Case cases[] = {
      {"all gaps short", {{0, 0}, {3, 0}, {6, 1}, {9, 2}}, 0},
      {"a gap of exactly 0.7", {{0, 0}, {7, 0}, {10, 0}}, 0},
      {"a gap of 0.71", {{0, 0}, {7.1f, 0}, {10, 0}}, 2},
      {"a gap of 2.1 and one of 1.5", {{0, 0}, {21, 0}, {21, 15}}, 3 + 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingScene s;
    s.Convert(c.points);
    const int n = static_cast<int>(c.points.size());
    EXPECT_EQ(s.D().IntermediateNodes(), c.intermediates);
    EXPECT_EQ(s.ActiveNodes(), static_cast<size_t>(n + c.intermediates));
    // The size score counts every node while the body's mass leaves the extra ones out. The last
    // case scores 100 + 3 + 6 = 109 with a mass of 103.
    EXPECT_FLOAT_EQ(s.A().my->carFakeMass, 100.0f + n + c.intermediates);
    EXPECT_FLOAT_EQ(s.D().rbs[0]->Mass(), 100.0f + n);  // the body's mass counts points only
  }
}

// The first extra node lies on top of the drawn point and the next one 0.7 further on, just short
// of the second point at 0.71.
TEST(DrawingConvert, IntermediateNodesStartOnTheFirstPointSpacedPointSevenApart) {
  DrawingScene s;
  s.Convert({{0, 0}, {7.1f, 0}, {10, 0}});
  const glm::vec3 a = s.D().curentCarPoints[0]->Position();
  std::vector<float> xs;
  // Extra nodes have no list of their own, so they are found as the active children that are not
  // among the car's points.
  for (auto* c : s.D().meshGen->Children())
    if (c->ActiveSelf() && std::find(s.D().curentCarPoints.begin(), s.D().curentCarPoints.end(), c) ==
                               s.D().curentCarPoints.end())
      xs.push_back(c->Position().x - a.x);
  ASSERT_EQ(xs.size(), 2u);
  // The order of the children need not follow their position along the gap.
  std::sort(xs.begin(), xs.end());
  EXPECT_NEAR(xs[0], 0.0f, 1e-4);
  EXPECT_NEAR(xs[1], 0.7f, 1e-4);
}

TEST(DrawingConvert, TheSameStrokeDrawnHighOrLowSeatsTheSame) {
  struct Built {
    std::vector<glm::vec3> nodes;
    float lowest, bodyX, bodyY, crownY;
  };
  // One scene at a time: the game's single instances belong to the scene alive now.
  auto build = [](float raise) {
    // The scene dies when the lambda returns, so positions are copied out as values; node pointers
    // would not outlive it.
    DrawingScene s;
    std::vector<glm::vec2> stroke = {{-30, -40}, {-10, -30}, {10, -30}, {30, -40}};
    for (auto& p : stroke) p.y += raise;
    s.Convert(stroke);
    Built b{{}, LowestNode(s.D()), s.D().body->Position().x, s.D().body->Position().y,
            Crown::instance->crown->LocalPosition().y};
    for (auto* n : s.D().curentCarPoints) b.nodes.push_back(n->Position());
    return b;
  };
  // The two initialisers run in order, so the first scene is gone before the second is made.
  const Built low = build(0), high = build(70);
  ASSERT_EQ(low.nodes.size(), high.nodes.size());
  for (size_t i = 0; i < low.nodes.size(); ++i) EXPECT_NEAR(glm::distance(low.nodes[i], high.nodes[i]), 0.0f, 1e-4);
  // The lowest point ends at the probing wheel's height (1 over the ground) plus the clearance.
  EXPECT_NEAR(low.lowest, 1.0f + 2.0f, 1e-4);
  EXPECT_NEAR(low.bodyY, high.bodyY, 1e-4);
  EXPECT_NEAR(low.bodyX, 0.0f, 1e-4);  // centred on where the body stood
  // Only the crown follows where the top was in the box.
  EXPECT_NEAR(low.crownY, 0.1f * (-30 + 47) / 2.7f, 1e-4);
  // The top of the stroke is at -30 or at 40, which is 17 or 87 over the bottom edge; the crown
  // ends near 0.63 and 3.22.
  EXPECT_NEAR(high.crownY, 0.1f * (-30 + 70 + 47) / 2.7f, 1e-4);
}

// With nothing to stand on, the seat height falls back to 0 and only the clearance of 2 remains.
// The car keeps its x and is not moved back to the track.
TEST(DrawingConvert, NoGroundUnderEitherWheelSeatsAtHeightZero) {
  DrawingScene s({.carAt = {2000, 5, 0}});  // beyond the end of the ground
  s.Convert({{-30, 10}, {0, 20}, {30, 10}});
  EXPECT_NEAR(LowestNode(s.D()), 0.0f + 2.0f, 1e-4);
  EXPECT_NEAR(s.D().body->Position().x, 2000.0f, 1e-3);
}

// Each end over a "lose" block adds the distance from its seat height up to the underside of the
// track above. The left ceiling is centred at 4 and 1 thick, so its underside is at 3.5, which is
// 2.5 over the seat. The lifts of both ends add up, and the whole shape rises by the sum.
TEST(DrawingConvert, AnEndBuriedOverALosePitIsLiftedByTheTrackAboveIt) {
  // Pits lie under the ends (world x = -5 and +5, seated at y = 1); track hangs above them.
  const Block pitLeft{{-5, 0.5f}, {1, 0.4f}, "lose"}, ceilingLeft{{-5, 4}, {2, 1}};     // 2.5 above
  const Block pitRight{{5, 0.5f}, {1, 0.4f}, "lose"}, ceilingRight{{5, 5}, {2, 1}};     // 3.5 above
  const Block plainLeft{{-5, 0.5f}, {1, 0.4f}, "Track"};
  struct Case {
    const char* name;
    std::vector<Block> blocks;
    float lift;
  };
  const Case cases[] = {
      {"no pit", {ceilingLeft}, 0},
      {"a plain block is not a pit", {plainLeft, ceilingLeft}, 0},
      {"first end over a pit", {pitLeft, ceilingLeft}, 2.5f},
      {"both ends over pits", {pitLeft, ceilingLeft, pitRight, ceilingRight}, 2.5f + 3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingScene s({.blocks = c.blocks});
    s.Convert({{-50, 0}, {0, 0}, {50, 0}});
    // This lift is separate from the one for shapes stuck in the track, which must not have been
    // needed.
    EXPECT_EQ(s.D().LastStuckLifts(), 0);
    for (auto* n : s.D().curentCarPoints) EXPECT_NEAR(n->Position().y, 1.0f + c.lift + 2.0f, 1e-4);
  }
}

// Moving the parts is not enough: each joint has to be re-anchored too, or the solver would pull
// the wheel back towards its old place.
TEST(DrawingConvert, WheelsAndGyrosGoOnTheNewShape) {
  DrawingScene s;
  s.Convert({{-40, 0}, {0, 20}, {40, 0}});
  Drawing& d = s.D();
  const glm::vec3 first = d.curentCarPoints.front()->Position(), last = d.curentCarPoints.back()->Position();
  EXPECT_NEAR(glm::distance(d.wheel1->Position(), first), 0.0f, 1e-4);
  EXPECT_NEAR(glm::distance(d.wheel2->Position(), last), 0.0f, 1e-4);
  EXPECT_NEAR(glm::distance(d.ps1->Position(), first), 0.0f, 1e-4);
  // Each hinge's two anchors meet where its end of the shape now is.
  for (auto* o : {d.wheel1, d.wheel2, d.hyro1, d.hyro2}) {
    auto* j = o->GetComponent<engine::HingeJoint>();
    // The connected anchor is local to the other body, so both anchors are turned into world
    // positions before they are compared.
    const glm::vec3 connected = j->ConnectedBody()->Object().TransformPoint(j->ConnectedAnchor());
    EXPECT_NEAR(glm::distance(connected, o->TransformPoint(j->Anchor())), 0.0f, 1e-4) << o->Name();
  }
  EXPECT_EQ(d.hyro1->LocalPosition(), glm::vec3(0));
}

// Nodes are pooled. Those of the old shape have to be back in the queue before the new one draws
// from it, otherwise each redraw would create more copies.
TEST(DrawingConvert, RedrawingReusesTheNodesAndQueuesNoneTwice) {
  DrawingScene s;
  const std::vector<glm::vec2> stroke = {{-40, 0}, {-20, 10}, {-5, 12}, {5, 12}, {20, 10}, {40, 0}};
  s.Convert(stroke);
  const size_t active = s.ActiveNodes();
  const size_t total = s.D().meshGen->ChildCount();
  for (int i = 0; i < 2; ++i) {
    s.Step(3);
    s.Convert(stroke);
    EXPECT_EQ(s.ActiveNodes(), active);
    EXPECT_EQ(s.D().meshGen->ChildCount(), total);  // no new copies
  }
  // A smaller shape leaves the rest idle in the pool, each listed once.
  s.Convert({{-10, 0}, {0, 5}, {10, 0}});
  // An idle node listed twice would later be handed out for two places of one shape.
  const NodeQueue& q = s.D().colliderQueue;
  std::set<engine::SceneObject*> queued;
  for (size_t i = 0; i < q.Size(); ++i) {
    EXPECT_FALSE(q.At(i)->ActiveSelf());
    EXPECT_TRUE(queued.insert(q.At(i)).second) << "queued twice";
  }
  // Each child is either active or queued, so none has dropped out of the pool.
  EXPECT_EQ(queued.size() + s.ActiveNodes(), total);
  // Growing back to the larger shape must be served from the idle nodes alone.
  s.Convert(stroke);
  EXPECT_EQ(s.D().meshGen->ChildCount(), total);
  EXPECT_EQ(s.ActiveNodes(), active);
}

// The shape is seated at 1 + 2 = 3 and raised by 3 until it is clear. A wall up to 5 is passed at
// 6 after one lift; one up to 7 still blocks at 6 and is passed at 9. The first wall stands at x =
// 40, away from a car reaching from -5 to 5.
TEST(DrawingConvert, AShapeThroughTheTrackIsLiftedThreeUnitsAtATime) {
  struct Case {
    const char* name;
    Block wall;
    int lifts;
  };
  const Case cases[] = {
      {"nothing crossed", {{40, 3}, {2, 6}}, 0},
      {"one lift clears a wall up to 5", {{0, 2.5f}, {2, 5}}, 1},
      {"a wall up to 7 takes two", {{0, 3.5f}, {2, 7}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingScene s({.blocks = {c.wall}});
    s.Convert(kFlat);
    EXPECT_EQ(s.D().LastStuckLifts(), c.lifts);
    for (auto* n : s.D().curentCarPoints) EXPECT_NEAR(n->Position().y, 3.0f + 3.0f * c.lifts, 1e-3);
    // The root has to rise along with the nodes, or the shape would come apart from the car.
    EXPECT_NEAR(s.CarRoot().Position().y, 3.0f + 3.0f * c.lifts, 1e-3);
  }
}

// The loop needs its cap, since the wall reaches up to 1000. On giving up, the car stays where the
// last lift put it and is not lowered again.
TEST(DrawingConvert, TheLiftGivesUpAfterFiftyAndSaysSoOnce) {
  // Declared before the scene so that it also catches what is logged while the scene is built.
  engine::LogCapture log;
  DrawingScene s({.blocks = {{{0, 500}, {2, 1000}}}});  // a wall no lift clears
  s.Convert(kFlat);
  EXPECT_EQ(s.D().LastStuckLifts(), Drawing::kMaxStuckLifts);
  EXPECT_NEAR(s.CarRoot().Position().y, 3.0f + 3.0f * Drawing::kMaxStuckLifts, 1e-3);
  // Only lines that mention lifts are counted, so unrelated messages do not disturb the check.
  size_t lines = 0;
  for (const auto& line : log.Lines()) lines += line.find("lifts") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1u);
}

// The bottom edge is at -47, so -60 cannot come from a clamped finger. The conversion reports it
// but drops nothing, and all three points become nodes.
TEST(DrawingConvert, APointBelowTheBoxIsLoggedAndStillUsed) {
  engine::LogCapture log;
  DrawingScene s;
  s.Convert({{-20, 0}, {0, -60}, {20, 0}});
  EXPECT_TRUE(log.Contains("Error"));
  EXPECT_EQ(s.D().curentCarPoints.size(), 3u);
}

}  // namespace
