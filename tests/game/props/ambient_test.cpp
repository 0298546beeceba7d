// The self-running scenery: crowd wave, bobbing, held heading, the pull towards a spline and the
// room's decoration along the track nodes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene.h"
#include "engine/geometry/spline.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/props/freeze.h"
#include "game/props/people_wave.h"
#include "game/props/setting_system.h"
#include "game/props/spline_animator_gravity.h"
#include "game/props/spline_control_node.h"
#include "game/props/y_animator.h"
#include "support/test_runtime.h"

namespace {

using engine::SceneObject;
using testing_support::TestRuntime;

// The wave lists the crowd itself first and then its active children, four members here, and moves
// the children in local space. Member j starts 0.8 * j ahead: after 60 frames at speed 2, t is 2,
// so fan 1 has time 2.8 and stands |0.8 * cos(2.8)|, about 0.75, high.
TEST(PeopleWave, MembersHopOverTheirParentsInPhasesAndTheCrowdItselfStays) {
  TestRuntime rt;
  SceneObject& crowd = rt.Scene().CreateObject("Crowd");
  crowd.SetPosition({5, 2, 3});
  for (int i = 0; i < 3; ++i) rt.Scene().CreateObject("Fan", &crowd).SetLocalPosition({2.0f * i, 0, 0.5f});
  rt.Scene().CreateObject("Away", &crowd).SetActive(false);  // not listed, never moved
  auto& wave = crowd.AddComponent<PeopleWave>();
  wave.speed = 2;
  rt.Run(1);
  ASSERT_EQ(wave.Members().size(), 4u);
  EXPECT_EQ(wave.Members()[0], &crowd);
  rt.Run(59);
  const float t = 60 * 2.0f / 60;
  for (size_t j = 1; j < 4; ++j) {
    EXPECT_NEAR(wave._time[j], 0.8f * j + t, 1e-4);
    const glm::vec3 p = wave.Members()[j]->LocalPosition();
    EXPECT_NEAR(p.y, std::abs(0.8f * std::cos(0.8f * j + t)), 1e-4);
    // j - 1, because member 0 is the crowd.
    EXPECT_FLOAT_EQ(p.x, 2.0f * (j - 1));
    EXPECT_FLOAT_EQ(p.z, 0.5f);
  }
  EXPECT_EQ(crowd.Position(), glm::vec3(5, 2, 3));
  EXPECT_EQ(crowd.FindChild("Away")->LocalPosition(), glm::vec3(0));

  // Without children the list has no one to move, and the object itself must stay where it is.
  TestRuntime alone;
  SceneObject& single = alone.Scene().CreateObject("Lonely");
  single.SetPosition({1, 2, 3});
  single.AddComponent<PeopleWave>();
  alone.Run(30);
  EXPECT_EQ(single.Position(), glm::vec3(1, 2, 3));
}

// Both run on one object: YAnimator sets the height and Freeze the heading. After 30 frames at
// speed 3, passedTime is 1.5 and the height is 4 + 2 * sin(1.5), just under 6. Freeze turns the
// yaw from 10 to 90 and the roll from 30 to 0.
TEST(YAnimatorAndFreeze, BobAboutTheRestPositionAndHoldTheHeading) {
  TestRuntime rt;
  SceneObject& sign = rt.Scene().CreateObject("Sign");
  sign.SetPosition({3, 4, 0});
  sign.SetEulerAngles({20, 10, 30});
  auto& bob = sign.AddComponent<YAnimator>();
  bob.yOffset = 2;
  bob.speed = 3;
  sign.AddComponent<Freeze>();
  rt.Run(30);
  EXPECT_NEAR(sign.Position().y, 4 + 2 * std::sin(bob.passedTime), 1e-4);
  EXPECT_NEAR(bob.passedTime, 30 * 3.0f / 60, 1e-4);
  EXPECT_FLOAT_EQ(sign.Position().x, 3);
  const glm::vec3 e = sign.EulerAngles();
  EXPECT_NEAR(e.y, 90, 1e-2);
  EXPECT_NEAR(e.z, 0, 1e-2);
}

// A ball of mass 2 near a straight rail on the x axis. World gravity is zero, so the spline's pull
// is what moves the ball, and the rail point closest to (0, 5, 0) is the origin.
struct GravityScene {
  TestRuntime rt;
  engine::Spline* spline = nullptr;
  SceneObject* ball = nullptr;
  SplineAnimatorGravity* pull = nullptr;

  explicit GravityScene(glm::vec3 start) {
    engine::Scene& s = rt.Scene();
    s.System<engine::PhysicsWorld>().SetGravity({0, 0, 0});
    SceneObject& rail = s.CreateObject("Rail");
    spline = &rail.AddComponent<engine::Spline>();
    std::vector<SceneObject*> nodes;
    for (float x : {-10.0f, 0.0f, 10.0f}) {
      nodes.push_back(&s.CreateObject("Node", &rail));
      nodes.back()->SetPosition({x, 0, 0});
    }
    spline->SetNodes(nodes);
    ball = &s.CreateObject("Ball");
    ball->SetPosition(start);
    ball->AddComponent<engine::RigidBody>(engine::RigidBodyDef{.mass = 2});
    ball->AddComponent<engine::CircleCollider>(0.5f);
    pull = &ball->AddComponent<SplineAnimatorGravity>();
    pull->spline = spline;
    pull->gravityConstant = 50;
  }
};

// PullFor takes the offset from the body to the closest point, and the mass. Five units away gives
// 50 * 2 / 25 = 4 downwards. The distance counts as at least 1, so the pull stops growing at 50 *
// 2 / 1 = 100. An offset of almost zero has no usable direction and gives no pull.
TEST(SplineAnimatorGravity, PullsByTheInverseSquareCappedNearTheSplineAndQuietOnIt) {
  GravityScene g({0, 5, 0});
  // Far: G m / d², towards the closest point.
  const glm::vec3 far = g.pull->PullFor({0, -5, 0}, 2);
  EXPECT_NEAR(far.y, -50.0f * 2 / 25, 1e-4);
  // Near: no stronger than at the cap distance; on the spline (or within 1e-4): nothing.
  EXPECT_NEAR(glm::length(g.pull->PullFor({0, -0.01f, 0}, 2)), 50.0f * 2, 1e-3);
  EXPECT_EQ(g.pull->PullFor({0, 5e-5f, 0}, 2), glm::vec3(0));
  EXPECT_EQ(g.pull->PullFor({0, 0, 0}, 2), glm::vec3(0));

  g.rt.Run(60);
  const glm::vec3 v = g.ball->GetComponent<engine::RigidBody>()->Velocity();
  EXPECT_LT(v.y, -0.5f);  // drawn down to the rail
  EXPECT_TRUE(std::isfinite(g.ball->Position().y));

  GravityScene on({3, 0, 0});
  on.rt.Run(60);
  EXPECT_EQ(on.ball->Position(), glm::vec3(3, 0, 0));  // no NaN, no kick

  GravityScene none({0, 5, 0});
  none.pull->spline = nullptr;
  none.rt.Run(30);
  EXPECT_EQ(none.ball->Position(), glm::vec3(0, 5, 0));
}

// Nodes stand 6 apart on x at height 1. The template sits under an inactive parent, so it is not
// seen itself, while its copies must come out active. Its scale of 2 shows whether a copy keeps
// the template's size.
struct SettingScene {
  TestRuntime rt;
  SettingSystem* setting = nullptr;
  explicit SettingScene(int nodes, bool withRoom = true, uint64_t seed = 1) : rt({}, seed) {
    engine::Scene& s = rt.Scene();
    s.BeginAssembly();
    SceneObject& templates = s.CreateObject("Templates");
    templates.SetActive(false);
    SceneObject& tree = s.CreateObject("Tree", &templates);
    tree.SetLocalScale(glm::vec3(2));
    for (int i = 0; i < nodes; ++i) {
      SceneObject& n = s.CreateObject("Node " + std::to_string(i));
      n.SetPosition({6.0f * i, 1, 0});
      n.AddComponent<SplineControlNode>();
    }
    setting = &s.CreateObject("Setting").AddComponent<SettingSystem>();
    // The room's decoration, as the assembly hands it over (none: a room without one).
    SceneObject* back = withRoom ? &tree : nullptr;
    // back is captured by value, since the component keeps the function longer than this local
    // lives.
    setting->roomBackPrefab = [back]() { return back; };
    s.EndAssembly();
    rt.Run(1);
  }
};

// Of 25 nodes, 0, 10 and 20 get a copy, at x 0, 60 and 120. The random scale is a whole number of
// hundredths from 1.00 to 1.29, on top of the template's 2, and the depth runs from 5.0 to 7.9.
TEST(SettingSystem, PlacesTheRoomDecorationOnEveryTenthNodeAtRandomScaleAndDepth) {
  SettingScene s(25);
  ASSERT_EQ(s.setting->Placed().size(), 3u);
  const float xs[] = {0, 60, 120};
  for (size_t k = 0; k < 3; ++k) {
    SceneObject& copy = *s.setting->Placed()[k];
    EXPECT_TRUE(copy.ActiveInScene());
    EXPECT_FLOAT_EQ(copy.Position().x, xs[k]);
    EXPECT_FLOAT_EQ(copy.Position().y, 1);
    const float scale = copy.LocalScale().x / 2;
    EXPECT_GE(scale, 1.0f);
    EXPECT_LE(scale, 1.29f + 1e-5f);
    EXPECT_NEAR(scale * 100, std::round(scale * 100), 1e-3);
    EXPECT_GE(copy.Position().z, 5.0f - 1e-5f);
    EXPECT_LE(copy.Position().z, 7.9f + 1e-5f);
  }
  EXPECT_EQ(SettingScene(0).setting->Placed().size(), 0u);
  EXPECT_EQ(SettingScene(9, false).setting->Placed().size(), 0u);
  // Ten nodes end at index 9, so node 0 alone is decorated; an eleventh brings in node 10.
  EXPECT_EQ(SettingScene(10).setting->Placed().size(), 1u);
  EXPECT_EQ(SettingScene(11).setting->Placed().size(), 2u);
  // The game's random source decides: the same seed, the same scenery.
  SettingScene a(25, true, 9), b(25, true, 9);
  // x and y come from the node, so it is the random depth that is compared here.
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(a.setting->Placed()[k]->Position(), b.setting->Placed()[k]->Position());
}

}  // namespace
