// Wheel motors on a drawn car, free spin, and joints that follow their anchors.
#include <gtest/gtest.h>

#include "car_rig.h"
#include "support/test_runtime.h"

using namespace engine;
using physics_test::BuildCar;
using physics_test::BuildSlab;
using physics_test::CarRig;
using physics_test::Drive;
using testing_support::TestRuntime;

namespace {

struct DriveCase {
  float targetVelocity;
  float direction;  // expected sign of the car's travel along x
};

class MotorDirection : public ::testing::TestWithParam<DriveCase> {};

TEST_P(MotorDirection, TargetVelocitySignPicksTheWayTheCarRolls) {
  CarRig car;
  TestRuntime rt([&](Scene& s) {
    BuildSlab(s, -200, 200, 2, 0);
    car = BuildCar(s, {});
    Drive(car, GetParam().targetVelocity);
  });
  const float x0 = car.root->Position().x;
  rt.RunGameSeconds(3);
  const float travelled = car.root->Position().x - x0;
  EXPECT_GT(travelled * GetParam().direction, 10.0f) << "travelled " << travelled;
  // Resting on its wheels (radius 0.6 under the body's origin), joints holding.
  EXPECT_NEAR(car.root->Position().y, 0.6f, 0.1f);
  for (auto* w : car.wheel) EXPECT_LT(w->AnchorSeparation(), 0.05f);
  // Still spinning up: the wheels turn the target's way, never past it.
  const float v = car.wheel[0]->JointVelocity() / GetParam().targetVelocity;
  EXPECT_GT(v, 0.5f);
  EXPECT_LT(v, 1.01f);
}

INSTANTIATE_TEST_SUITE_P(Wheels, MotorDirection, ::testing::Values(DriveCase{-2500, +1}, DriveCase{2500, -1}));

// A wheel hinged to a heavy block in empty space: nothing but the motor acts on the joint.
struct Spinner {
  RigidBody* block = nullptr;
  RigidBody* wheelBody = nullptr;
  HingeJoint* hinge = nullptr;
};

Spinner BuildSpinner(Scene& s) {
  s.System<PhysicsWorld>().SetGravity({0, 0, 0});
  Spinner sp;
  auto& block = s.CreateObject("Block");
  sp.block = &block.AddComponent<RigidBody>(RigidBodyDef{.mass = 500, .angularDamping = 0});
  block.AddComponent<BoxCollider>(glm::vec2(4, 1));
  auto& wheel = s.CreateObject("Wheel");
  wheel.SetPosition({2, 0, 0});
  sp.wheelBody = &wheel.AddComponent<RigidBody>(RigidBodyDef{.angularDamping = 0});
  wheel.AddComponent<CircleCollider>(0.6f, ColliderDef{.density = 10});
  sp.hinge = &wheel.AddComponent<HingeJoint>();
  sp.hinge->SetConnectedBody(sp.block);
  sp.hinge->SetConnectedAnchor({2, 0, 0});
  sp.hinge->SetUseMotor(true);
  return sp;
}

TEST(HingeJoint, FreeSpinNeverBrakesAWheelTurningFasterThanItsTarget) {
  for (bool freeSpin : {true, false}) {
    Spinner sp;
    TestRuntime rt([&](Scene& s) { sp = BuildSpinner(s); });
    // The solver caps a spin at a quarter turn per step (4,500 degrees per second at 50 Hz).
    sp.wheelBody->SetAngularVelocity({0, 0, -4000 * 3.14159265f / 180});
    sp.hinge->SetMotor({.targetVelocity = -2500, .force = 400, .freeSpin = freeSpin});
    rt.RunGameSeconds(1);
    if (freeSpin) EXPECT_NEAR(sp.hinge->JointVelocity(), -4000, 1) << "a free-spinning motor braked";
    else EXPECT_NEAR(sp.hinge->JointVelocity(), -2500, 5) << "a plain motor holds its target";
  }
}

TEST(HingeJoint, FreeSpinStillAcceleratesTowardsTheTarget) {
  Spinner sp;
  TestRuntime rt([&](Scene& s) { sp = BuildSpinner(s); });
  sp.hinge->SetMotor({.targetVelocity = -2500, .force = 400, .freeSpin = true});
  rt.RunGameSeconds(1);
  EXPECT_NEAR(sp.hinge->JointVelocity(), -2500, 25);
}

TEST(HingeJoint, MotorSettingsAreCopiedWhenAssigned) {
  Spinner sp;
  TestRuntime rt([&](Scene& s) { sp = BuildSpinner(s); });
  JointMotor m{.targetVelocity = 900, .force = 400, .freeSpin = false};
  sp.hinge->SetMotor(m);
  m.targetVelocity = -3000;  // not assigned again: the joint keeps its copy
  rt.RunGameSeconds(1);
  EXPECT_NEAR(sp.hinge->JointVelocity(), 900, 5);
  EXPECT_EQ(sp.hinge->Motor().targetVelocity, 900);
}

TEST(HingeJoint, ConnectedAnchorMovesTheWheelAndSurvivesTheBodyLeaving) {
  Spinner sp;
  TestRuntime rt([&](Scene& s) { sp = BuildSpinner(s); });
  ASSERT_TRUE(sp.hinge->Built());
  sp.hinge->SetConnectedAnchor({-2, 0, 0});  // the other end of the block
  rt.RunGameSeconds(2);
  EXPECT_NEAR(sp.wheelBody->Object().Position().x - sp.block->Object().Position().x, -2, 0.05f);

  sp.block->Object().SetActive(false);
  EXPECT_FALSE(sp.hinge->Built());
  sp.block->Object().SetActive(true);
  EXPECT_TRUE(sp.hinge->Built()) << "a body coming back rebuilds the joints on it";
}

TEST(HingeJoint, GyroPairSharesOneAnchorPointOnTheBody) {
  CarRig car;
  TestRuntime rt([&](Scene& s) {
    BuildSlab(s, -200, 200, 2, 0);
    car = BuildCar(s, {});
    Drive(car, -2500);
  });
  rt.RunGameSeconds(2);
  for (auto* g : car.gyro) {
    ASSERT_TRUE(g->Built());
    EXPECT_LT(g->AnchorSeparation(), 0.01f);
    EXPECT_NEAR(g->JointVelocity(), 2500, 250) << "the gyros turn against the wheels";
  }
}

TEST(HingeJoint, MassScalesAreKeptButDoNotChangeTheSolver) {
  HingeJoint j;
  j.SetMassScale(3);
  j.SetConnectedMassScale(0.5f);
  EXPECT_EQ(j.MassScale(), 3);
  EXPECT_EQ(j.ConnectedMassScale(), 0.5f);
}

}  // namespace
