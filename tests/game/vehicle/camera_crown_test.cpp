// The camera's follow, the leader crown and the spline rig.
#include <gtest/gtest.h>

#include "engine/geometry/spline.h"
#include "game/vehicle/camera_follow.h"
#include "game/vehicle/crown.h"
#include "game/vehicle/spline_animator_camera.h"
#include "support/test_runtime.h"

namespace {

using testing_support::TestRuntime;

// Runs the follow camera, the crown marker and the spline rig for a few frames of chosen length
// and compares the resulting poses with values worked out by hand. A test builds its scene in the
// TestRuntime callback, keeps raw pointers into that scene, then alternates between moving objects
// and running frames, so the pointers hold only while the runtime lives. The Smoothing rows are
// shared by the camera and crown tests: they go from a half step to a full one and then past the
// limit, where a missing clamp would overshoot.
struct Smoothing {
  double dt;
  float fraction;  // of the remaining distance covered in one frame
};

TEST(CameraFollow, FollowsRigidlyAlongTheTrackAndSmoothsHeightClampedAtATenth) {
  // The height covers 10 * dt of the gap, capped at dt 0.1. From 6 towards 16, a frame of 0.05 s
  // gives 11; one of 1/6 s would reach about 22.7 without the cap.
  for (Smoothing c : {Smoothing{0.05, 0.5f}, Smoothing{0.1, 1}, Smoothing{1.0 / 6, 1}}) {
    engine::SceneObject *car = nullptr, *cam = nullptr;
    TestRuntime rt([&](engine::Scene& s) {
      car = &s.CreateObject("Car");
      cam = &s.CreateObject("Camera");
      cam->SetPosition({-4, 6, -30});
      cam->AddComponent<CameraFollow>().targetPos = car;
    });
    // This frame runs before the car moves, so the offset in force is the starting one: with the
    // car then at x 50, the camera belongs at 50 - 4 = 46.
    rt.Run(1, c.dt);
    EXPECT_EQ(cam->Position(), glm::vec3(-4, 6, -30)) << "the start offset is kept";
    car->SetPosition({50, 10, 0});
    rt.Run(1, c.dt);
    EXPECT_FLOAT_EQ(cam->Position().x, 46);
    EXPECT_FLOAT_EQ(cam->Position().z, -30);
    EXPECT_NEAR(cam->Position().y, 6 + 10 * c.fraction, 1e-4) << "dt " << c.dt;
  }
}

// Two anchors and a marker in a scene owned by rt. The crown is not given its anchors here, so a
// test decides when a leader can exist.
struct CrownWorld {
  engine::SceneObject *my = nullptr, *bot = nullptr, *marker = nullptr;
  Crown* crown = nullptr;
  std::unique_ptr<TestRuntime> rt;
  CrownWorld() {
    rt = std::make_unique<TestRuntime>([this](engine::Scene& s) {
      my = &s.CreateObject("CrownPos");
      bot = &s.CreateObject("CrownPos");
      marker = &s.CreateObject("Crown marker");
      crown = &marker->AddComponent<Crown>();
    });
  }
};

TEST(Crown, GlidesToTheLeaderClampedAtASixthOfASecond) {
  // The glide covers 6 * dt of the gap, at most all of it. Unclamped, the 0.25 s row would go one
  // and a half times the way, to (30, 12, 3).
  for (Smoothing c : {Smoothing{1.0 / 12, 0.5f}, Smoothing{1.0 / 6, 1}, Smoothing{0.25, 1}}) {
    CrownWorld w;
    EXPECT_EQ(Crown::instance, w.crown);
    w.my->SetPosition({10, 4, 0});
    w.bot->SetPosition({20, 8, 2});
    w.crown->crownPosMy = w.my;
    w.crown->crownPosBot = w.bot;
    w.rt->Run(1, c.dt);  // picks the leader and rides on it
    EXPECT_EQ(w.crown->Leader(), w.bot);
    EXPECT_EQ(w.marker->Parent(), w.bot);
    EXPECT_EQ(w.marker->Position(), glm::vec3(0)) << "re-parented where it was";
    // The first frame changed the parent without moving the marker, so this is the first gliding
    // step: at 1/12 s it ends halfway, at (10, 4, 1).
    w.rt->Run(1, c.dt);
    const glm::vec3 expected = glm::vec3(20, 8, 2) * c.fraction;
    EXPECT_NEAR(glm::distance(w.marker->Position(), expected), 0, 1e-4) << "dt " << c.dt;
  }
}

TEST(Crown, ATieGoesToThePlayerAndTheMarkerSpinsAboutUp) {
  CrownWorld w;
  w.my->SetPosition({10, 0, 0});
  // The anchors differ in z but tie in x, which shows that x alone decides; 10.01 against 10 is
  // then enough to take the lead.
  w.bot->SetPosition({10, 0, 2});
  w.rt->Run(1, 0.1);
  EXPECT_EQ(w.crown->Leader(), nullptr) << "no leader until both anchors exist";
  EXPECT_NEAR(w.marker->EulerAngles().y, 10, 1e-3);
  w.crown->crownPosMy = w.my;
  w.crown->crownPosBot = w.bot;
  w.rt->Run(1, 0.1);
  EXPECT_EQ(w.crown->Leader(), w.my);
  w.bot->SetPosition({10.01f, 0, 2});
  w.rt->Run(1, 0.1);
  EXPECT_EQ(w.crown->Leader(), w.bot);
  // An opponent that is out of the race (its car inactive) leaves the crown without a leader,
  // even with its anchor ahead where it stayed.
  w.bot->SetPosition({9, 0, 2});
  w.rt->Run(1, 0.1);
  // The player leads just before the opponent is switched off, so the null that follows is a
  // change and not a leftover.
  ASSERT_EQ(w.crown->Leader(), w.my);
  w.bot->SetActive(false);
  w.bot->SetPosition({30, 0, 2});
  w.rt->Run(1, 0.1);
  EXPECT_EQ(w.crown->Leader(), nullptr);
}

struct WrapCase {
  float v;
  SplineAnimatorCamera::WrapMode mode;
  float expected;
};

class Wrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrap, FoldsTheParameterByMode) {
  const WrapCase c = GetParam();
  EXPECT_NEAR(SplineAnimatorCamera::WrapValue(c.v, 0, 1, c.mode), c.expected, 1e-5);
}

using M = SplineAnimatorCamera::WrapMode;
INSTANTIATE_TEST_SUITE_P(Modes, Wrap,
                         ::testing::Values(WrapCase{1.25f, M::Once, 1}, WrapCase{-0.5f, M::ClampForever, 0},
                                           WrapCase{1.25f, M::Loop, 0.25f}, WrapCase{-0.25f, M::Default, 0.75f},
                                           WrapCase{0.25f, M::PingPong, 0.25f}, WrapCase{1.25f, M::PingPong, 0.75f},
                                           WrapCase{2.25f, M::PingPong, 0.25f},
                                           WrapCase{1.25f, static_cast<M>(3), 1.25f}));

TEST(SplineAnimatorCamera, RidesOneUnitAboveTheSplineLookingAhead) {
  engine::SceneObject* rig = nullptr;
  SplineAnimatorCamera* cam = nullptr;
  TestRuntime rt([&](engine::Scene& s) {
    auto& path = s.CreateObject("Rail");
    auto& spline = path.AddComponent<engine::Spline>();
    std::vector<engine::SceneObject*> nodes;
    // Evenly spaced nodes make the expected x simply 100 times the folded parameter.
    for (float x : {0.0f, 50.0f, 100.0f}) {
      auto& n = s.CreateObject("Node", &path);
      n.SetPosition({x, 0, 0});
      nodes.push_back(&n);
    }
    spline.SetNodes(nodes);
    rig = &s.CreateObject("Rig");
    cam = &rig->AddComponent<SplineAnimatorCamera>();
    cam->spline = &spline;
    cam->speed = 0.5f;
    cam->targetOffSet = 0.1f;
    cam->wrapMode = M::PingPong;
  });
  rt.Run(2, 0.25);  // t = 0.25
  EXPECT_NEAR(rig->Position().x, 25, 0.1);
  EXPECT_NEAR(rig->Position().y, 1, 1e-4);
  EXPECT_GT(rig->Forward().x, 0.99f) << "looks along the track";
  rt.Run(7, 0.25);  // folded back: 1.125 -> 0.875
  // Nine frames of 0.25 s at speed 0.5 add up to 1.125. passedTime keeps that unfolded sum; the
  // fold applies to the place on the spline.
  EXPECT_NEAR(cam->passedTime, 1.125f, 1e-5);
  EXPECT_NEAR(rig->Position().x, 87.5f, 0.1);
}

}  // namespace
