// Stroke capture through a scripted finger on the drawing zone.
#include <cmath>

#include <gtest/gtest.h>

#include "tests/game/drawing/drawing_fixture.h"

namespace {

using drawing_test::DrawingScene;

// The press decides for the whole stroke. x = -75 lies outside the box, whose edge is at -60, so
// the later positions are ignored even though they are well inside it.
TEST(DrawingCapture, PressOutsideTheBoxDraggedInRecordsAndBuildsNothing) {
  DrawingScene s;
  // The race is running, so an accepted press would have slowed the clock and shown up below.
  s.A()._start = true;
  s.Press({-75, 0});
  EXPECT_TRUE(s.D().notField);
  for (float x = -50; x <= 50; x += 10) s.DragTo({x, 10});
  EXPECT_TRUE(s.D().pointsToLR.empty());
  EXPECT_DOUBLE_EQ(s.TimeScale(), 1.0);  // no slow motion for an ignored press
  s.Release({50, 10});
  EXPECT_EQ(s.ActiveNodes(), 0u);
  EXPECT_EQ(s.D().mySpline->NodeCount(), 0u);
}

// A finger beyond the box is clamped to it, 60 to each side and 47 up and down, and the spacing
// rule then applies to the clamped position.
TEST(DrawingCapture, DragPastTheEdgeRecordsPointsOnTheEdgeEachMoreThanThreeApart) {
  struct Case {
    const char* name;
    glm::vec2 from, beyond;
    // The coordinate held at the edge: 0 for x, 1 for y.
    int axis;
    float edge;
  };
  const Case cases[] = {
      {"right", {40, 0}, {90, 0}, 0, 60},
      {"left", {-40, 0}, {-90, 0}, 0, -60},
      {"top", {0, 30}, {0, 80}, 1, 47},
      {"bottom", {0, -30}, {0, -80}, 1, -47},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingScene s;
    s.Press(c.from);
    s.DragTo(c.beyond);                                      // far past the edge
    // The offset goes along the other axis, so the clamped point moves too. For "right" the three
    // points are (60, 0), (60, 10) and (60, 20).
    s.DragTo(c.beyond + glm::vec2(c.axis == 0 ? 0 : 10, c.axis == 0 ? 10 : 0));  // along it, outside
    s.DragTo(c.beyond + glm::vec2(c.axis == 0 ? 0 : 20, c.axis == 0 ? 20 : 0));
    const auto& pts = s.D().pointsToLR;
    ASSERT_EQ(pts.size(), 3u);
    for (const glm::vec2& p : pts) {
      EXPECT_FLOAT_EQ(p[c.axis], c.edge);
      EXPECT_LE(std::abs(p.x), 60.0f);
      EXPECT_LE(std::abs(p.y), 47.0f);
    }
    for (size_t i = 1; i < pts.size(); ++i) EXPECT_GT(glm::distance(pts[i - 1], pts[i]), 3.0f);
    EXPECT_EQ(s.D().lr->PointCount(), 3u);  // the line shows what was recorded
  }
}

TEST(DrawingCapture, PointsNeedMoreThanThreeUnitsFromTheLastAndThePressPointIsNotOne) {
  DrawingScene s;
  s.Press({0, 0});
  s.DragTo({2.9f, 0});  // not yet
  s.DragTo({3.5f, 0});  // first point: more than 3 from the press
  s.DragTo({6.0f, 0});  // 2.5 from it: skipped
  s.DragTo({7.0f, 0});
  ASSERT_EQ(s.D().pointsToLR.size(), 2u);
  EXPECT_NEAR(s.D().pointsToLR[0].x, 3.5f, 1e-3);
  EXPECT_NEAR(s.D().pointsToLR[1].x, 7.0f, 1e-3);
}

TEST(DrawingCapture, ATapBuildsNothingAndEmptiesTheLine) {
  DrawingScene s;
  // A car has to exist first, otherwise keeping its shape would prove nothing.
  s.Stroke({{-30, 0}, {-20, 5}, {-10, 8}, {0, 9}, {10, 8}, {20, 5}});
  const size_t nodes = s.ActiveNodes();
  ASSERT_GT(nodes, 0u);
  s.Press({0, 0});
  s.DragTo({10, 0});  // a stroke begins …
  ASSERT_EQ(s.D().lr->PointCount(), 1u);
  s.Release({10, 0});  // … and stops at one point: discarded
  EXPECT_TRUE(s.D().pointsToLR.empty());
  EXPECT_EQ(s.D().lr->PointCount(), 0u);
  EXPECT_EQ(s.ActiveNodes(), nodes);  // the car keeps its shape

  // The same with no movement at all, so not even one point was recorded.
  s.Press({5, 5});
  s.Release({5, 5});
  EXPECT_TRUE(s.D().pointsToLR.empty());
  EXPECT_EQ(s.D().lr->PointCount(), 0u);
  EXPECT_EQ(s.ActiveNodes(), nodes);
}

// Whether to slow down is settled at the press: a race that starts while the finger is already
// down does not slow the held stroke. The return to normal speed depends on the state at the
// release instead.
TEST(DrawingCapture, SlowMotionOnlyWhileTheFingerIsDownDuringARace) {
  struct Case {
    const char* name;
    bool startBefore;  // _start when the finger goes down
    bool startAfter;   // _start by the release
    double whileHeld, afterRelease;
  };
  const Case cases[] = {
      {"before the race", false, false, 1.0, 1.0},
      {"during the race", true, true, 0.2, 1.0},
      {"begun before the start, released after it", false, true, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingScene s;
    s.Runtime().GetClock().SetTimeScale(1);
    s.A()._start = c.startBefore;
    s.Press({-30, 0});
    s.DragTo({0, 10});
    EXPECT_DOUBLE_EQ(s.TimeScale(), c.whileHeld);
    s.A()._start = c.startAfter;
    // With the scale already at 1 the release would have nothing visible to restore; 0.5 makes its
    // reset show.
    if (!c.startBefore && c.startAfter) s.Runtime().GetClock().SetTimeScale(0.5);  // anything but 1
    s.DragTo({20, 10});
    s.Release({30, 0});
    EXPECT_DOUBLE_EQ(s.TimeScale(), c.afterRelease);
  }
}

// Both effects come with the press frame itself, before any point is recorded.
TEST(DrawingCapture, FirstHeldFrameHidesTheHintAndLetsTheCountdownRun) {
  DrawingScene s;
  ASSERT_TRUE(s.D().learn->ActiveSelf());
  EXPECT_FALSE(s.A().alredyDraw);
  s.Press({0, 0});
  EXPECT_FALSE(s.D().learn->ActiveSelf());
  EXPECT_TRUE(s.A().alredyDraw);
}

// The block covers the hint as well as the stroke: it stays visible, as if the finger had never
// touched the zone.
TEST(DrawingCapture, NothingIsReadWhileDrawingIsNotAllowed) {
  DrawingScene s;
  s.A().canDraw = false;
  s.Stroke({{-30, 0}, {-10, 8}, {10, 8}, {30, 0}});
  EXPECT_TRUE(s.D().pointsToLR.empty());
  EXPECT_EQ(s.ActiveNodes(), 0u);
  EXPECT_TRUE(s.D().learn->ActiveSelf());
}

// The key does not look at canDraw. Every point of the preset is taken over, so the recorded
// points and the car's nodes both match its length.
TEST(DrawingCapture, TheTKeyBuildsTheSelectedPresetEvenWhileDrawingIsNotAllowed) {
  DrawingScene s;
  s.A().canDraw = false;
  s.TapKey(engine::Key::T);  // no preset: only the hint goes
  EXPECT_FALSE(s.D().learn->ActiveSelf());
  EXPECT_TRUE(s.A().alredyDraw);
  EXPECT_EQ(s.ActiveNodes(), 0u);

  s.Store().SetInt("preset", 1);
  s.TapKey(engine::Key::T);
  auto preset = SaveLoad::instance->LoadPresets(1);
  ASSERT_TRUE(preset);
  EXPECT_EQ(s.D().pointsToLR.size(), preset->pos.size());
  EXPECT_EQ(s.D().curentCarPoints.size(), preset->pos.size());

  // A preset whose stroke is missing leaves the car as it is.
  const size_t nodes = s.ActiveNodes();
  // No stroke is stored for this number. The shape built from preset 1 must survive the failed
  // load.
  s.Store().SetInt("preset", 97);
  s.TapKey(engine::Key::T);
  EXPECT_EQ(s.ActiveNodes(), nodes);
  EXPECT_EQ(s.D().curentCarPoints.size(), preset->pos.size());
}

}  // namespace
