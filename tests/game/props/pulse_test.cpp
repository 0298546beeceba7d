// Pulse: the see-through copy's shrink and restart, knocking (mass, second sphere), "power" props.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/props/pulse.h"
#include "support/test_runtime.h"

namespace {

using engine::SceneObject;

// Builds one prop with its Pulse and runs a frame, either as an ordinary prop with the mesh on
// itself or as a "power" prop with the mesh on a child. min sets the height of the second sphere's
// wave.
struct PulseScene {
  testing_support::TestRuntime rt;
  Pulse* pulse = nullptr;
  engine::RigidBody* body = nullptr;
  engine::MeshPtr mesh = std::make_shared<engine::Mesh>();
  engine::MaterialPtr mat = std::make_shared<engine::Material>();

  explicit PulseScene(bool power, float min = 1.5f) {
    engine::Scene& s = rt.Scene();
    // Without this the prop would fall, and falling more than one unit would count as a knock in
    // tests that expect it to be left alone.
    s.System<engine::PhysicsWorld>().SetGravity({0, 0, 0});
    SceneObject& templates = s.CreateObject("Templates");
    templates.SetActive(false);
    SceneObject& empty = s.CreateObject("Empty", &templates);
    SceneObject& sphere = s.CreateObject("Sphere", &templates);
    SceneObject& prop = s.CreateObject("Prop");
    prop.SetPosition({4, 1, 0});
    body = &prop.AddComponent<engine::RigidBody>(engine::RigidBodyDef{.mass = 3});
    prop.AddComponent<engine::CircleCollider>(1.0f);
    if (power) {
      prop.SetTag("power");
      // The child has to exist before the first frame, because a power prop takes its mesh from
      // there.
      s.CreateObject("Look", &prop).AddComponent<engine::MeshRenderer>().mesh = mesh;
    } else {
      prop.AddComponent<engine::MeshRenderer>().mesh = mesh;
    }
    pulse = &prop.AddComponent<Pulse>();
    pulse->transparentGo = &empty;
    pulse->bigSphere = &sphere;
    pulse->mat = mat;
    pulse->min = min;
    rt.Run(1);
  }
  // Moves from the present position, so calls add up, and clears the velocity so that the body
  // does not drift on and blur the exact distances.
  void MoveBy(float dx) {
    SceneObject& o = pulse->Object();
    o.SetPosition(o.Position() + glm::vec3(dx, 0, 0));
    body->SetVelocity({0, 0, 0});
  }
};

TEST(Pulse, TheVisualCopyShrinksFadesAndRestartsOnAMaterialOfItsOwn) {
  PulseScene p(false);
  SceneObject* copy = p.pulse->Transparent();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "PulseVisual");
  EXPECT_EQ(copy->Parent(), &p.pulse->Object());
  EXPECT_EQ(p.pulse->Renderer()->mesh, p.mesh);
  EXPECT_NE(p.pulse->Renderer()->material, p.mat);  // its fade is its own
  // The fade is written to the copy's own material. If it went to the shared one, whatever else
  // used that material would fade too.
  EXPECT_FALSE(p.mat->HasFloat("_Transparency"));
  float last = copy->LocalScale().x;
  bool restarted = false;
  for (int i = 0; i < 200; ++i) {
    p.rt.Run(1);
    const float s = copy->LocalScale().x;
    const float fade = p.pulse->Renderer()->material->GetFloat("_Transparency");
    // The fade follows the scale, 0.07 below it: a copy at full scale 1 has 0.93.
    EXPECT_NEAR(fade, s - 0.07f, 1e-5);
    // The scale only shrinks between restarts, so a rise means a restart, and that must land on
    // exactly 1.
    if (s > last) {
      restarted = true;
      EXPECT_FLOAT_EQ(s, 1.0f);
    }
    last = s;
  }
  EXPECT_TRUE(restarted);
  // Still: nothing knocked it, so it stays light and the second sphere stays at scale 0.
  EXPECT_FALSE(p.pulse->Ping());
  EXPECT_FLOAT_EQ(p.body->Mass(), 3);
  EXPECT_EQ(p.pulse->BigSphereGo()->LocalScale(), glm::vec3(0));
}

TEST(Pulse, AFrameOfHalfASecondGoesStraightToTheTargetAndRestartsInTheSameFrame) {
  PulseScene p(false);
  p.rt.Clock().SetTimeScale(1.5);
  p.rt.Run(1, 1.0 / 3.0);  // 0.5 s of game time: k = 1
  // The frame reaches the small target and restarts before it ends, so the scale reads 1 again and
  // never shows the target.
  EXPECT_FLOAT_EQ(p.pulse->Transparent()->LocalScale().x, 1.0f);
  EXPECT_NEAR(p.pulse->Renderer()->material->GetFloat("_Transparency"), 1 - 0.07f, 1e-5);
}

TEST(Pulse, KnockedMoreThanOneUnitItTurnsHeavyAndItsSphereSwellsInATriangleWave) {
  PulseScene p(false, 1.5f);
  p.MoveBy(1.0f);  // exactly one unit: quiet
  p.rt.Run(5);
  EXPECT_FALSE(p.pulse->Ping());
  EXPECT_FLOAT_EQ(p.body->Mass(), 3);
  // Only 0.01 is added, yet it knocks the prop: the distance counts from the starting position,
  // now 1.01, and not from the last move.
  p.MoveBy(0.01f);
  p.rt.Run(1);
  EXPECT_TRUE(p.pulse->Ping());
  EXPECT_FLOAT_EQ(p.body->Mass(), Pulse::kHeavyMass);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 120; ++i) {
    p.rt.Run(1);
    const float r = p.pulse->BigSphereGo()->LocalScale().x;
    const double t = 3 * p.rt.Clock().Time();
    // A triangle wave between 0 and 1.5 that repeats once per second of game time. At 0.25 s, t is
    // 0.75 and the scale 0.75; at 0.5 s, t is 1.5 and the scale peaks at 1.5; at 1 s it is back to
    // 0.
    const double expected = 1.5 - std::abs(std::fmod(t, 3.0) - 1.5);
    EXPECT_NEAR(r, expected, 1e-3);
    lo = std::min(lo, r), hi = std::max(hi, r);
  }
  // The 120 frames must show nearly the whole swing; a sphere stuck at one scale would fail one of
  // these two checks.
  EXPECT_LT(lo, 0.1f);
  EXPECT_GT(hi, 1.4f);
  // Moved back to the start, it stays knocked.
  p.MoveBy(-1.01f);
  p.rt.Run(1);
  EXPECT_TRUE(p.pulse->Ping());
}

TEST(Pulse, APowerPropCopiesItsFirstChildsMeshAndHasNoSecondSphere) {
  PulseScene p(true);
  EXPECT_EQ(p.pulse->BigSphereGo(), nullptr);
  // The mesh is the very one held by the child "Look", shared and not duplicated.
  EXPECT_EQ(p.pulse->Renderer()->mesh, p.mesh);
  p.MoveBy(2);
  p.rt.Run(2);
  EXPECT_TRUE(p.pulse->Ping());
  EXPECT_FLOAT_EQ(p.body->Mass(), Pulse::kHeavyMass);
}

TEST(Pulse, NoPositiveAmplitudeLeavesTheSecondSphereAtScaleZero) {
  for (float min : {0.0f, -2.0f}) {
    PulseScene p(false, min);
    p.MoveBy(3);
    p.rt.Run(30);
    // The knock itself does not depend on the amplitude. Checking it first shows that the sphere
    // is at zero because of min, not because the prop was never knocked.
    EXPECT_TRUE(p.pulse->Ping());
    EXPECT_EQ(p.pulse->BigSphereGo()->LocalScale(), glm::vec3(0)) << min;
    EXPECT_FLOAT_EQ(p.pulse->Radius(), 0);
  }
}

}  // namespace
