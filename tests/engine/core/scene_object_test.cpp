/*
 * Checks how scene objects combine local and world transforms, how activity passes down the
 * hierarchy, and how LookAt turns an object. The fixture supplies a fresh runtime and scene for
 * each of its tests, while the LookAt test builds its own. Expected rotations come from matrices
 * built here with glm, so an error in the engine's angle order cannot cancel itself out. Poses are
 * compared within a tolerance, since they pass through floating-point trigonometry.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene.h"
#include "support/test_runtime.h"

namespace {

using engine::SceneObject;

constexpr float kTol = 1e-4f;

void ExpectNear(glm::vec3 a, glm::vec3 b, float tol = kTol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Rotation matrices written out independently of the engine: z first, then x, then y.
glm::vec3 RotateZxy(glm::vec3 degrees, glm::vec3 v) {
  const glm::mat4 rz = glm::rotate(glm::mat4(1), glm::radians(degrees.z), glm::vec3(0, 0, 1));
  const glm::mat4 rx = glm::rotate(glm::mat4(1), glm::radians(degrees.x), glm::vec3(1, 0, 0));
  const glm::mat4 ry = glm::rotate(glm::mat4(1), glm::radians(degrees.y), glm::vec3(0, 1, 0));
  // The rightmost matrix acts first, giving z, x, y. The zero w makes v a direction, which no
  // translation could affect.
  return glm::vec3(ry * rx * rz * glm::vec4(v, 0));
}

// The scene reference is initialised from the runtime, so rt must stay declared before it. The
// reference is taken once, so it suits tests that don't reload the scene.
class Transforms : public ::testing::Test {
 protected:
  testing_support::TestRuntime rt;
  engine::Scene& s = rt.Scene();
};

TEST_F(Transforms, WorldAndLocalPositionThroughAParent) {
  SceneObject& parent = s.CreateObject("parent");
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalEulerAngles({0, 0, 90});
  parent.SetLocalScale(2);
  SceneObject& child = s.CreateObject("child", &parent);
  child.SetLocalPosition({1, 0, 0});
  // The parent's scale acts first, then its rotation, then its position: (1,0,0) becomes (2,0,0),
  // then (0,2,0), then (10,2,0).
  ExpectNear(child.Position(), {10, 2, 0});
  ExpectNear(child.LossyScale(), {2, 2, 2});

  child.SetPosition({10, 0, 4});
  ExpectNear(child.Position(), {10, 0, 4});
  // The world offset from the parent is (0,0,4). Undoing the z rotation leaves it alone, and
  // dividing by the scale of 2 gives (0,0,2).
  ExpectNear(child.LocalPosition(), {0, 0, 2});

  // Moving the parent moves the child's world position, not its local one.
  parent.SetPosition({0, 0, 0});
  ExpectNear(child.Position(), {0, 0, 4});
  ExpectNear(child.LocalPosition(), {0, 0, 2});
  ExpectNear(child.InverseTransformPoint(child.TransformPoint({3, -1, 5})), {3, -1, 5});
}

TEST_F(Transforms, EulerAnglesApplyZThenXThenYAndReadBack) {
  struct Case {
    glm::vec3 set;
    // Negative angles and those past a full turn wrap: -30 reads back as 330, and 370 as 10.
    glm::vec3 reads;  // the same rotation, each angle in [0, 360)
  };
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-30, 200, 370}, {330, 200, 10}},
      {{0, 0, -90}, {0, 0, 270}},
      {{45, 0, 0}, {45, 0, 0}},
      {{89, 120, 45}, {89, 120, 45}},
  };
  SceneObject& o = s.CreateObject("o");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.set.x << "," << c.set.y << "," << c.set.z);
    o.SetLocalEulerAngles(c.set);
    for (glm::vec3 v : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)})
      ExpectNear(o.TransformDirection(v), RotateZxy(c.set, v));
    ExpectNear(o.LocalEulerAngles(), c.reads, 1e-2f);
  }

  // Straight up or down the angles are not unique; what reads back is the same rotation.
  for (glm::vec3 set : {glm::vec3(90, 30, 40), glm::vec3(-90, 10, 0)}) {
    o.SetLocalEulerAngles(set);
    const glm::vec3 back = o.LocalEulerAngles();
    SceneObject& other = s.CreateObject("other");
    // Comparing the directions of a second object set from the read-back angles accepts whichever
    // equivalent triple the engine picks.
    other.SetLocalEulerAngles(back);
    for (glm::vec3 v : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)})
      ExpectNear(other.TransformDirection(v), o.TransformDirection(v), 1e-3f);
  }
}

TEST_F(Transforms, ReparentKeepsTheWorldPoseOrTheLocalValues) {
  SceneObject& a = s.CreateObject("a");
  a.SetLocalPosition({5, 1, 0});
  a.SetLocalEulerAngles({0, 0, 30});
  SceneObject& b = s.CreateObject("b");
  b.SetLocalPosition({-4, 2, 2});
  b.SetLocalEulerAngles({0, 0, -60});
  b.SetLocalScale(0.5f);
  SceneObject& o = s.CreateObject("o", &a);
  o.SetLocalPosition({2, 0, 0});
  // World rotation about z is now 30 + 15 = 45 degrees. Keeping it under b, which is turned by
  // -60, takes a local angle of 105.
  o.SetLocalEulerAngles({0, 0, 15});

  const glm::vec3 worldPos = o.Position();
  const glm::vec3 worldRight = o.Right();
  o.SetParent(&b);  // keeps the world pose
  EXPECT_EQ(o.Parent(), &b);
  EXPECT_EQ(b.Children().back(), &o);
  EXPECT_TRUE(a.Children().empty());
  ExpectNear(o.Position(), worldPos);
  ExpectNear(o.Right(), worldRight);
  ExpectNear(o.LossyScale(), {1, 1, 1});
  // The world scale of 1 under a parent scaled by 0.5 needs a local scale of 1 / 0.5 = 2.
  ExpectNear(o.LocalScale(), {2, 2, 2});

  o.SetParent(nullptr);
  ExpectNear(o.Position(), worldPos);
  ExpectNear(o.LocalPosition(), worldPos);
  // An object without a parent joins the end of the scene's root list, just as it joined the end
  // of b's children above.
  EXPECT_EQ(s.Roots().back(), &o);

  o.SetLocalPosition({1, 0, 0});
  o.SetParent(&a, false);  // keeps the local values
  ExpectNear(o.LocalPosition(), {1, 0, 0});
  ExpectNear(o.Position(), a.TransformPoint({1, 0, 0}));
}

// Counts wakes, so activation through a parent can be seen.
class Counter : public engine::Behaviour<Counter> {
 public:
  void Wake() override { ++wakes; }
  int wakes = 0;
};

TEST_F(Transforms, ActivityFollowsTheParentsAndFindsSkipInactiveObjects) {
  SceneObject& shelf = s.CreateObject("shelf");
  shelf.SetActive(false);
  SceneObject& item = s.CreateObject("item", &shelf);
  // Adding a component under an inactive parent must not wake it, even though the item's own
  // active flag is set.
  Counter& counter = item.AddComponent<Counter>();
  EXPECT_TRUE(item.ActiveSelf());
  EXPECT_FALSE(item.ActiveInScene());
  EXPECT_EQ(s.Find("item"), nullptr);
  // Passing true limits the search to objects active in the scene. The default also returns
  // components on inactive ones.
  EXPECT_EQ(s.FindComponent<Counter>(true), nullptr);
  EXPECT_EQ(s.FindComponent<Counter>(), &counter);
  EXPECT_EQ(shelf.GetComponentInChildren<Counter>(), &counter);
  EXPECT_EQ(shelf.GetComponentInChildren<Counter>(true), nullptr);
  EXPECT_EQ(counter.wakes, 0);

  SceneObject& stage = s.CreateObject("stage");
  item.SetParent(&stage);  // now active in the scene: wakes
  EXPECT_TRUE(item.ActiveInScene());
  EXPECT_EQ(counter.wakes, 1);
  EXPECT_EQ(s.Find("item"), &item);
  EXPECT_EQ(item.GetComponentInParent<Counter>(), &counter);
  EXPECT_EQ(stage.FindDescendant("item"), &item);
}

}  // namespace

namespace {

// The parent's 40 degree tilt makes a LookAt that confused local with world axes fail. Forward
// must hit the target direction, and up must stay unit length and at right angles to it.
TEST(LookAt, PointsForwardAtTheTargetAndKeepsUpAsNearAsItCan) {
  testing_support::TestRuntime rt;
  auto& parent = rt.Scene().CreateObject("Parent");
  parent.SetEulerAngles({0, 0, 40});
  auto& o = rt.Scene().CreateObject("Looker", &parent);
  o.SetPosition({3, 1, -2});
  struct Case {
    glm::vec3 target;
  } cases[] = {{{3, 1, -12}}, {{10, 5, 4}}, {{-4, 1, -2}}, {{3, 30, -2}}};  // the last straight up
  for (const Case& c : cases) {
    o.LookAt(c.target);
    ExpectNear(o.Forward(), glm::normalize(c.target - o.Position()));
    EXPECT_NEAR(glm::length(o.Up()), 1, kTol);
    EXPECT_NEAR(glm::dot(o.Up(), o.Forward()), 0, kTol);
    // Looking straight up, the direction's y is 1 and up must lie level, so it has no upward part
    // to test. The second target gives y = 4 / sqrt(101), about 0.4, and is tested.
    if (std::abs(glm::normalize(c.target - o.Position()).y) < 0.99f) {
      EXPECT_GT(o.Up().y, 0);
    }
  }
  const glm::quat before = o.Rotation();
  o.LookAt(o.Position());  // nowhere to look: nothing changes
  // For unit quaternions a dot product of 1 means the same rotation, stored with the same sign.
  EXPECT_NEAR(glm::dot(before, o.Rotation()), 1, kTol);
}

}  // namespace
