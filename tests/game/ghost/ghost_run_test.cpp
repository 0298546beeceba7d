// The ghost's record: what the recorder keeps replays the car's path within interpolation error,
// a long run stays small, and a file that is cut short, damaged or from elsewhere is refused.
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/geometry/spline.h"
#include "game/ghost/ghost_recorder.h"
#include "game/ghost/ghost_run.h"
#include "tests/support/test_runtime.h"

namespace {

// A car on a hilly road: along x at 18 units/s, bobbing on 4-unit hills, the body rocking and the
// wheels turning at the motors' 2,500 degrees a second (over 180 degrees between two samples).
GhostPose Truth(double t) {
  GhostPose p;
  const float x = static_cast<float>(18 * t), y = static_cast<float>(2 * std::sin(1.5 * t));
  p.body = {{x, y + 1}, static_cast<float>(15 * std::sin(1.5 * t))};
  p.wheel1 = {{x - 3, y}, static_cast<float>(-2500 * t)};
  p.wheel2 = {{x + 3, y}, static_cast<float>(-2500 * t)};
  return p;
}

// Frames at 60 a second through the recorder's own steps, as LateFrameStep takes them.
GhostRun Record(double seconds, double dt = 1.0 / 60) {
  GhostRecorder recorder;
  recorder.SetLevel("level1.json");
  recorder.Reset(Truth(0));
  double t = dt;
  for (; t < seconds; t += dt) recorder.Record(t, Truth(t));
  recorder.Finish(t, Truth(t));
  return recorder.Run();
}

TEST(GhostRun, ARecordedRunReplaysThePathWithinInterpolationError) {
  const GhostRun run = Record(12);
  ASSERT_NEAR(run.samples.size(), 12 / GhostRun::kInterval + 2, 1.5);
  size_t cursor = 0;
  double worstPosition = 0, worstAngle = 0;
  // Linear interpolation over h = 0.1 s errs by at most |f''| h^2 / 8: 0.0056 units for the hills,
  // 0.004 degrees for the rocking; the steady wheel turn interpolates exactly.
  for (double t = 0; t <= run.duration; t += 1.0 / 97) {
    const GhostPose got = run.PoseAt(t, cursor), want = Truth(t);
    for (auto [g, w] : {std::pair{got.body, want.body}, {got.wheel1, want.wheel1}, {got.wheel2, want.wheel2}}) {
      worstPosition = std::max(worstPosition, static_cast<double>(glm::length(g.position - w.position)));
      worstAngle = std::max(worstAngle, static_cast<double>(std::abs(g.angle - w.angle)));
    }
  }
  EXPECT_LT(worstPosition, 0.01);
  EXPECT_LT(worstAngle, 0.05);
  // Past either end the ghost holds its first or its last pose.
  EXPECT_EQ(run.PoseAt(-1, cursor).body.position, run.samples.front().pose.body.position);
  EXPECT_EQ(run.PoseAt(run.duration + 5, cursor).body.position, run.samples.back().pose.body.position);
}

TEST(GhostRun, AFortySecondRunIsWellUnderFiftyKilobytesAndReadsBackTheSame) {
  GhostRun run = Record(40);
  run.shapes.push_back({0, std::vector<glm::vec2>(60, glm::vec2(1, 2))});
  run.shapes.push_back({17.5f, std::vector<glm::vec2>(120, glm::vec2(-3, 0.5f))});
  const std::string bytes = run.Encode();
  EXPECT_LT(bytes.size(), 20000u);
  const auto back = GhostRun::Decode(bytes, "level1.json");
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(back->Encode(), bytes);
  EXPECT_EQ(back->ShapeAt(17.4), 0u);
  EXPECT_EQ(back->ShapeAt(17.5), 1u);
}

TEST(GhostRun, ATruncatedDamagedOrForeignFileIsRefused) {
  GhostRun run = Record(5);
  run.shapes.push_back({0, std::vector<glm::vec2>(10, glm::vec2(1, 2))});
  const std::string good = run.Encode();
  // Every length short of the whole file.
  for (size_t n = 0; n < good.size(); n += 7)
    EXPECT_FALSE(GhostRun::Decode(good.substr(0, n), "level1.json")) << "cut at " << n;
  // A flipped bit anywhere after the magic.
  for (size_t at = 8; at < good.size(); at += 13) {
    std::string bad = good;
    bad[at] = static_cast<char>(bad[at] ^ 0x10);
    EXPECT_FALSE(GhostRun::Decode(bad, "level1.json")) << "flipped at " << at;
  }
  struct Case {
    std::string bytes, level, reason;
  } cases[] = {
      {good, "level2.json", "recorded on"},
      {good + "x", "level1.json", "longer"},
      {"PNG\x0d\x0a garbage", "level1.json", "not a ghost"},
      {std::string("INKGHOST\x02\0\0\0", 12) + good.substr(12), "level1.json", "version 2"},
  };
  for (const Case& c : cases) {
    const auto r = GhostRun::Decode(c.bytes, c.level);
    ASSERT_FALSE(r) << c.reason;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
  }
  EXPECT_TRUE(GhostRun::Decode(good, "level1.json"));
}

TEST(GhostRun, FileNamesStayInsideTheGhostFolder) {
  EXPECT_EQ(GhostRun::FileName("level1.json"), "ghosts/level1.ghost");
  EXPECT_EQ(GhostRun::FileName("../../x.json"), "ghosts/______x.ghost");
}

}  // namespace

namespace {

// The recorder in a scene: a body carrying a spline's nodes, redrawn part-way through the race.
TEST(GhostRecorder, EveryNewShapeIsKeptInTheBodysFrameFromItsTime) {
  engine::Spline* spline = nullptr;
  engine::SceneObject* body = nullptr;
  std::vector<engine::SceneObject*> nodes;
  testing_support::TestRuntime rt([&](engine::Scene& s) {
    body = &s.CreateObject("Body");
    body->SetPosition({100, 5, 0});
    auto& meshGen = s.CreateObject("MeshGen", body);
    meshGen.SetLocalPosition({0.5f, 0, 0});  // the nodes' parent need not sit on the body's origin
    spline = &meshGen.AddComponent<engine::Spline>();
    for (int i = 0; i < 4; ++i) {
      nodes.push_back(&s.CreateObject("Node", &meshGen));
      nodes.back()->SetLocalPosition({static_cast<float>(i), 0, 0});
    }
    spline->SetNodes(nodes);
  });
  GhostRecorder recorder;
  recorder.body = recorder.wheel1 = recorder.wheel2 = body;
  recorder.spline = spline;
  recorder.Reset(recorder.Read());
  for (int frame = 1; frame <= 120; ++frame) {
    const double t = frame / 60.0;
    body->SetPosition({100 + 18 * static_cast<float>(t), 5, 0});
    if (frame == 60) {  // a redraw one second in: three nodes in an arch
      nodes[0]->SetLocalPosition({0, 0, 0});
      nodes[1]->SetLocalPosition({1, 1, 0});
      nodes[2]->SetLocalPosition({2, 0, 0});
      spline->SetNodes(std::span<engine::SceneObject* const>(nodes.data(), 3));
    }
    if (frame == 90) spline->Rebuild();  // the same curve built again is no new shape
    recorder.Record(t, recorder.Read());
  }
  const GhostRun& run = recorder.Run();
  ASSERT_EQ(run.shapes.size(), 2u);
  EXPECT_EQ(run.shapes[0].time, 0.0f);
  ASSERT_EQ(run.shapes[0].nodes.size(), 4u);
  EXPECT_NEAR(run.shapes[0].nodes[3].x, 3.5f, 1e-4);
  EXPECT_NEAR(run.shapes[1].time, 1.0f, 1e-4);
  ASSERT_EQ(run.shapes[1].nodes.size(), 3u);
  EXPECT_NEAR(run.shapes[1].nodes[1].x, 1.5f, 1e-4);
  EXPECT_NEAR(run.shapes[1].nodes[1].y, 1.0f, 1e-4);
}

}  // namespace
