// Bodies: mass, following their objects, explosions, copies, kinematic bodies, determinism.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "car_rig.h"
#include "engine/physics/box_collider.h"
#include "support/test_runtime.h"

using namespace engine;
using physics_test::BuildCar;
using physics_test::BuildRollingTrack;
using physics_test::BuildSlab;
using physics_test::CarRig;
using physics_test::CarDef;
using physics_test::Drive;
using testing_support::TestRuntime;

namespace {

class MassWithColliders : public ::testing::TestWithParam<int> {};

TEST_P(MassWithColliders, AnExplicitMassIsTheTotalWhateverTheColliders) {
  RigidBody* body = nullptr;
  SceneObject* parent = nullptr;
  TestRuntime rt([&](Scene& s) {
    auto& o = s.CreateObject("Body");
    body = &o.AddComponent<RigidBody>(RigidBodyDef{.mass = 160});
    parent = &s.CreateObject("Nodes", &o);
    for (int i = 0; i < GetParam(); ++i) {
      auto& n = s.CreateObject("Node", parent);
      n.SetLocalPosition({0.5f * i, 0, 0});
      n.AddComponent<CircleCollider>(0.3f);
    }
  });
  EXPECT_FLOAT_EQ(body->Mass(), 160);
  const glm::vec3 centre = body->CenterOfMass();
  EXPECT_NEAR(centre.x, 0.25f * (GetParam() - 1), 1e-4f) << "the colliders' centre of mass is kept";

  // A redraw: nodes retired and new ones added; the mass is reapplied every time.
  parent->Child(0)->SetActive(false);
  auto& extra = rt.Scene().CreateObject("Extra", parent);
  extra.AddComponent<BoxCollider>(glm::vec2(2, 2));
  EXPECT_FLOAT_EQ(body->Mass(), 160);
  rt.Run(3, 0.02);
  EXPECT_FLOAT_EQ(body->Mass(), 160);
  body->SetMass(0);
  EXPECT_NEAR(body->Mass(), (GetParam() - 1) * 3.14159265f * 0.09f + 4, 1e-3f) << "back to densities";
}

INSTANTIATE_TEST_SUITE_P(Counts, MassWithColliders, ::testing::Values(1, 5, 60));

TEST(RigidBody, ABodyWithoutCollidersStillTurns) {
  RigidBody* gyro = nullptr;
  TestRuntime rt([&](Scene& s) { gyro = &s.CreateObject("Gyro").AddComponent<RigidBody>(RigidBodyDef{.mass = 2}); });
  EXPECT_FLOAT_EQ(gyro->Mass(), 2);
  EXPECT_FLOAT_EQ(gyro->Inertia(), 0.25f);
}

TEST(RigidBody, MovingAChildColliderMovesWhatTheBodyCollidesWithAtOnce) {
  SceneObject* node = nullptr;
  SceneObject* car = nullptr;
  TestRuntime rt([&](Scene& s) {
    s.System<PhysicsWorld>().SetGravity({0, 0, 0});
    car = &s.CreateObject("Car");
    car->AddComponent<RigidBody>(RigidBodyDef{.kinematic = true});
    node = &s.CreateObject("Node", car);
    node->AddComponent<CircleCollider>(0.5f);
  });
  auto& w = rt.Scene().System<PhysicsWorld>();
  node->SetLocalPosition({5, 0, 0});
  auto hit = w.Raycast({5, -5, 0}, {0, 1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, -0.5f, 1e-4f);
  EXPECT_EQ(hit->body, car->GetComponent<RigidBody>());
  EXPECT_FALSE(w.Raycast({0, -5, 0}, {0, 1, 0}, 10)) << "nothing left where it was";

  // Moving the body's object by code (a lift over the track) carries its colliders at once.
  car->SetPosition({0, 3, 0});
  hit = w.Raycast({5, -5, 0}, {0, 1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 2.5f, 1e-4f);

  // Inactive: out of the body. Active again: back in.
  node->SetActive(false);
  EXPECT_FALSE(w.Raycast({5, -5, 0}, {0, 1, 0}, 10));
  node->SetActive(true);
  EXPECT_TRUE(w.Raycast({5, -5, 0}, {0, 1, 0}, 10));

  // The collision itself follows: a ball dropped where the node now is lands on it.
  auto& ball = rt.Scene().CreateObject("Ball");
  ball.SetPosition({5, 5, 0});
  ball.AddComponent<RigidBody>().SetVelocity({0, -5, 0});
  ball.AddComponent<CircleCollider>(0.5f);
  rt.RunGameSeconds(1);
  EXPECT_GT(ball.Position().y, 3.4f);
}

// A redraw retires a shape's nodes into a pool and places them again: their solver shapes stay
// on the body meanwhile (weightless, touching nothing), and come back where the node now is.
TEST(RigidBody, ARetiredNodeWeighsNothingAndMeetsNothingUntilItComesBackWhereItNowIs) {
  SceneObject* car = nullptr;
  SceneObject* nodes[2] = {};
  TestRuntime rt([&](Scene& s) {
    s.System<PhysicsWorld>().SetGravity({0, 0, 0});
    car = &s.CreateObject("Car");
    car->AddComponent<RigidBody>();
    for (int i = 0; i < 2; ++i) {
      nodes[i] = &s.CreateObject("Node", car);
      nodes[i]->SetLocalPosition({i == 0 ? -5.0f : 5.0f, 0, 0});
      nodes[i]->AddComponent<CircleCollider>(0.5f, ColliderDef{.density = 2});
    }
  });
  auto& w = rt.Scene().System<PhysicsWorld>();
  auto* body = car->GetComponent<RigidBody>();
  const float one = 3.14159265f * 0.25f * 2;  // a node's mass
  EXPECT_NEAR(body->Mass(), 2 * one, 1e-4f);
  const size_t shapes = w.ShapeCount();

  for (bool stepWhileRetired : {false, true}) {
    SCOPED_TRACE(stepWhileRetired ? "retired across steps" : "retired and back in one frame");
    nodes[1]->SetActive(false);
    EXPECT_NEAR(body->Mass(), one, 1e-4f);
    EXPECT_EQ(w.ShapeCount(), shapes - 1);
    EXPECT_FALSE(nodes[1]->GetComponent<CircleCollider>()->InWorld());
    EXPECT_FALSE(w.Raycast({5, -5, 0}, {0, 1, 0}, 10)) << "queries do not see it";
    std::vector<Collider*> found;
    w.OverlapCircle({5, 0, 0}, 1, found);
    EXPECT_TRUE(found.empty());
    if (stepWhileRetired) rt.Run(5, 0.02);

    // Back in the pool's next shape, somewhere else on the body.
    const float x = stepWhileRetired ? -1.0f : 2.0f;
    nodes[1]->SetLocalPosition({x, 0, 0});
    nodes[1]->SetActive(true);
    EXPECT_NEAR(body->Mass(), 2 * one, 1e-4f);
    EXPECT_EQ(w.ShapeCount(), shapes);
    const auto hit = w.Raycast({x + car->Position().x, -5, 0}, {0, 1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, car->Position().y - 0.5f, 1e-3f);
    EXPECT_EQ(hit->body, body);
  }

  // What it meets follows it: a ball thrown at where the node now is bounces off it, one thrown
  // where it was goes through.
  SceneObject* balls[2] = {};
  const float at[2] = {-1, 5};
  for (int i = 0; i < 2; ++i) {
    balls[i] = &rt.Scene().CreateObject("Ball");
    balls[i]->SetPosition({car->Position().x + at[i], car->Position().y + 4, 0});
    balls[i]->AddComponent<RigidBody>().SetVelocity({0, -8, 0});
    balls[i]->AddComponent<CircleCollider>(0.4f);
  }
  rt.RunGameSeconds(1);
  EXPECT_GT(balls[0]->Position().y, car->Position().y) << "stopped by the node";
  EXPECT_LT(balls[1]->Position().y, car->Position().y - 2) << "nothing where the node was";
}

TEST(RigidBody, AnExplosionPushesBodiesInsideItsRadiusOnly) {
  RigidBody* nearBody = nullptr;
  RigidBody* farBody = nullptr;
  TestRuntime rt([&](Scene& s) {
    s.System<PhysicsWorld>().SetGravity({0, 0, 0});
    auto& a = s.CreateObject("Near");
    a.SetPosition({3, 0, 0});
    nearBody = &a.AddComponent<RigidBody>(RigidBodyDef{.mass = 10});
    a.AddComponent<BoxCollider>(glm::vec2(1, 1));
    auto& b = s.CreateObject("Far");
    b.SetPosition({-5.6f, 0, 0});  // nearest face at 5.1
    farBody = &b.AddComponent<RigidBody>(RigidBodyDef{.mass = 10});
    b.AddComponent<BoxCollider>(glm::vec2(1, 1));
  });
  for (auto* body : {nearBody, farBody}) body->AddExplosionForce(1000, {0, 0, 0}, 5, 0, ForceMode::Impulse);
  // Nearest point of "Near" is 2.5 away: half the force, along +x.
  EXPECT_NEAR(nearBody->Velocity().x, 1000 * 0.5f / 10, 1e-3f);
  EXPECT_NEAR(nearBody->Velocity().y, 0, 1e-4f);
  EXPECT_EQ(farBody->Velocity(), glm::vec3(0));

  // The upward modifier lifts; a continuous force acts over the next step only.
  nearBody->SetVelocity({0, 0, 0});
  nearBody->AddExplosionForce(1000, {0, 0, 0}, 5, 2);
  rt.Run(1, 0.02);
  const glm::vec3 v = nearBody->Velocity();
  EXPECT_GT(v.x, 0);
  EXPECT_GT(v.y, 0);
  rt.Run(2, 0.02);
  EXPECT_EQ(nearBody->Velocity(), v);
}

TEST(RigidBody, KinematicBodiesHoldStillUntilReleased) {
  RigidBody* body = nullptr;
  TestRuntime rt([&](Scene& s) {
    auto& o = s.CreateObject("Car");
    o.SetPosition({0, 5, 0});
    body = &o.AddComponent<RigidBody>(RigidBodyDef{.kinematic = true, .mass = 50});
    o.AddComponent<CircleCollider>(0.5f);
  });
  rt.RunGameSeconds(0.5);
  EXPECT_EQ(body->Object().Position().y, 5);
  body->SetKinematic(false);
  EXPECT_FLOAT_EQ(body->Mass(), 50);
  rt.RunGameSeconds(0.5);
  EXPECT_LT(body->Object().Position().y, 4);
}

TEST(RigidBody, ObjectsTakeTheirBodysPoseKeepingDepthAndTilt) {
  SceneObject* o = nullptr;
  TestRuntime rt([&](Scene& s) {
    o = &s.CreateObject("Lane2");
    o->SetPosition({0, 0, 2});
    o->SetEulerAngles({0, 30, 0});
    auto& rb = o->AddComponent<RigidBody>(RigidBodyDef{.angularDamping = 0});
    o->AddComponent<BoxCollider>(glm::vec2(1, 1));
    s.System<PhysicsWorld>().SetGravity({0, 0, 0});
    rb.SetAngularVelocity({0, 0, 3.14159265f / 2});  // kept until the body comes in
  });
  rt.RunGameSeconds(1);
  EXPECT_NEAR(o->Position().z, 2, 1e-5f);
  // A quarter turn about the world's z, on top of the tilt the object had.
  const glm::quat expected = glm::angleAxis(3.14159265f / 2, glm::vec3(0, 0, 1)) * QuatFromEuler({0, 30, 0});
  EXPECT_GT(std::abs(glm::dot(o->Rotation(), expected)), 0.99999f);
}

TEST(RigidBody, CopiesGetTheirOwnBodiesAndColliders) {
  SceneObject* original = nullptr;
  TestRuntime rt([&](Scene& s) {
    original = &s.CreateObject("Crate");
    original->AddComponent<RigidBody>(RigidBodyDef{.mass = 5});
    s.CreateObject("Part", original).AddComponent<BoxCollider>(glm::vec2(1, 1));
  });
  auto& w = rt.Scene().System<PhysicsWorld>();
  SceneObject& copy = rt.Scene().Instantiate(*original, {10, 0, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(w.BodyCount(), 2u);
  EXPECT_EQ(w.ShapeCount(), 2u);
  EXPECT_FLOAT_EQ(copy.GetComponent<RigidBody>()->Mass(), 5);
  rt.Scene().Destroy(*original);
  rt.Run(1, 0.02);
  EXPECT_EQ(w.BodyCount(), 1u);
  auto hit = w.Raycast({10, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, copy.GetComponent<RigidBody>());
  rt.RunGameSeconds(0.5);
  EXPECT_LT(copy.Position().y, -0.5f) << "the copy falls on its own";
}

// --- races ----------------------------------------------------------------------------------------

uint64_t Hash(uint64_t h, float v) {
  return (h ^ std::bit_cast<uint32_t>(v)) * 1099511628211ull;
}

uint64_t PoseHash(const CarRig& car) {
  uint64_t h = 1469598103934665603ull;
  const RigidBody* bodies[] = {car.body, car.wheelBody[0], car.wheelBody[1]};
  for (const RigidBody* b : bodies) {
    const glm::vec3 p = b->Object().Position();
    const glm::quat q = b->Object().Rotation();
    for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) h = Hash(h, v);
  }
  return h;
}

struct Race {
  uint64_t hashA = 0, hashB = 0;
  float xA = 0, xB = 0;
  float worstStretch = 0;
};

// Two cars on their own lanes over one rolling track, the way a level runs them; with `lanes` each
// car's layer is in a lane (solver world) of its own, else only the layer matrix parts them.
Race RunRace(bool withOpponent, bool lanes = false, bool continuous = false, double seconds = 8) {
  CarRig a, b;
  TestRuntime rt([&](Scene& s) {
    auto& w = s.System<PhysicsWorld>();
    w.SetContinuousCollision(continuous);
    const int track = w.AddLayer("Track");
    const int laneA = w.AddLayer("CarA");
    const int laneB = w.AddLayer("CarB");
    w.SetLayerCollision(laneA, laneB, false);
    if (lanes) {
      w.SetLayerLane(laneA, 0);
      w.SetLayerLane(laneB, 1);
    }
    BuildRollingTrack(s, -20, 600, 2000, track);
    a = BuildCar(s, CarDef{.position = {0, 3, 0}, .layer = laneA});
    Drive(a, -2500);
    if (withOpponent) {
      b = BuildCar(s, CarDef{.position = {0.7f, 3.2f, 2}, .nodes = 45, .layer = laneB});
      Drive(b, -2500);
    }
  });
  Race r;
  const int steps = static_cast<int>(seconds / 0.02);
  for (int i = 0; i < steps; ++i) {
    rt.Run(1, 0.02);
    for (auto* j : a.wheel) r.worstStretch = std::max(r.worstStretch, j->AnchorSeparation());
    if (i == steps / 2) {
      // A redraw mid-race: the shape is rebuilt in place.
      for (auto* n : a.nodes) n->SetActive(false);
      for (auto* n : a.nodes) {
        n->SetLocalPosition(n->LocalPosition() * 0.9f);
        n->SetActive(true);
      }
    }
  }
  r.hashA = PoseHash(a);
  r.xA = a.root->Position().x;
  if (withOpponent) {
    r.hashB = PoseHash(b);
    r.xB = b.root->Position().x;
  }
  return r;
}

TEST(Determinism, TwoIdenticalRacesGiveBitIdenticalPoses) {
  for (bool lanes : {false, true}) {
    const Race first = RunRace(true, lanes);
    const Race second = RunRace(true, lanes);
    EXPECT_EQ(first.hashA, second.hashA) << "lanes " << lanes;
    EXPECT_EQ(first.hashB, second.hashB) << "lanes " << lanes;
    EXPECT_GT(first.xA, 100) << "the cars raced along the track";
    EXPECT_GT(first.xB, 100) << "the opponent raced too, lanes " << lanes;
  }
}

TEST(Determinism, ACarsRaceDoesNotDependOnTheOtherLane) {
  const Race alone = RunRace(false);
  const Race together = RunRace(true);
  EXPECT_EQ(alone.hashA, together.hashA) << "alone at x " << alone.xA << ", with the opponent at x " << together.xA;
  EXPECT_LT(together.worstStretch, 0.1f) << "wheel joints stay tight";
  // In lanes the player's lane is the very world it would be alone in; the opponent's lane holds
  // a copy of the track, so its car races the same as it does in one shared world.
  const Race inLanes = RunRace(true, true);
  EXPECT_EQ(alone.hashA, inLanes.hashA) << "alone at x " << alone.xA << ", in lanes at x " << inLanes.xA;
  EXPECT_LT(inLanes.worstStretch, 0.1f);
  EXPECT_EQ(together.hashB, inLanes.hashB) << "one world at x " << together.xB << ", in lanes at x " << inLanes.xB;
}

}  // namespace
namespace {

// No time-of-impact sub-steps (they stretched the wheel joints): a car still lands on a closed
// track piece after a fall far higher than a jump pad sends it (about 45 units).
TEST(Determinism, ACarFallingFromHighUpLandsOnTheTrack) {
  CarRig car;
  TestRuntime rt([&](Scene& s) {
    BuildSlab(s, -50, 50, 2, 0);
    car = BuildCar(s, CarDef{.position = {0, 90, 0}});
  });
  rt.RunGameSeconds(6);
  EXPECT_NEAR(car.root->Position().y, 0.6f, 0.05f);
  for (auto* w : car.wheel) EXPECT_LT(w->AnchorSeparation(), 0.05f);
}

}  // namespace
