// Trigger and collision callbacks: who gets them, how often, and what callbacks may do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "car_rig.h"
#include "engine/physics/box_collider.h"
#include "support/test_runtime.h"

using namespace engine;
using physics_test::BuildSlab;
using testing_support::TestRuntime;

namespace {

struct Heard {
  std::vector<std::string> lines;
  int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
  int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
  ContactInfo last;
};

class Recorder : public Behaviour<Recorder> {
 public:
  explicit Recorder(Heard* log) : log_(log) {}
  void OnTriggerEnter(const ContactInfo& c) override { Note("trigger enter", c, log_->triggerEnter); }
  void OnTriggerStay(const ContactInfo& c) override { Note("trigger stay", c, log_->triggerStay); }
  void OnTriggerExit(const ContactInfo& c) override { Note("trigger exit", c, log_->triggerExit); }
  void OnCollisionEnter(const ContactInfo& c) override { Note("collision enter", c, log_->collisionEnter); }
  void OnCollisionStay(const ContactInfo& c) override { Note("collision stay", c, log_->collisionStay); }
  void OnCollisionExit(const ContactInfo& c) override { Note("collision exit", c, log_->collisionExit); }

 private:
  void Note(const char* what, const ContactInfo& c, int& counter) {
    ++counter;
    log_->last = c;
    log_->lines.push_back(std::string(what) + " " + c.other->Name());
  }
  Heard* log_;
};

// A ball held still (no gravity) inside a static trigger zone, and a zone it is outside of.
TEST(Contacts, TriggerStayFiresOncePerPhysicsStepWhileInside) {
  Heard ballLog, zoneLog;
  SceneObject* ball = nullptr;
  TestRuntime rt([&](Scene& s) {
    s.System<PhysicsWorld>().SetGravity({0, 0, 0});
    auto& zone = s.CreateObject("Zone");
    zone.AddComponent<BoxCollider>(glm::vec2(4, 4), ColliderDef{.isTrigger = true});
    zone.AddComponent<Recorder>(&zoneLog);
    ball = &s.CreateObject("Ball");
    ball->AddComponent<RigidBody>();
    ball->AddComponent<CircleCollider>(0.5f);
    ball->AddComponent<Recorder>(&ballLog);
    // A second collider of the same body inside the zone: still one pair.
    auto& part = s.CreateObject("Part", ball);
    part.SetLocalPosition({0.5f, 0, 0});
    part.AddComponent<CircleCollider>(0.3f);
  });
  auto& world = rt.Scene().System<PhysicsWorld>();
  rt.Run(1, 0.02);  // one step: the enter
  EXPECT_EQ(ballLog.triggerEnter, 1);
  EXPECT_EQ(ballLog.triggerStay, 0);
  const uint64_t steps0 = world.StepCount();
  rt.Run(30, 1.0 / 60);  // frames of 0, 1 or 2 steps
  const int steps = static_cast<int>(world.StepCount() - steps0);
  EXPECT_EQ(steps, 25);
  EXPECT_EQ(ballLog.triggerStay, steps);
  EXPECT_EQ(zoneLog.triggerStay, steps) << "a static trigger's own components hear it too";
  EXPECT_EQ(zoneLog.triggerEnter, 1);
  EXPECT_EQ(ballLog.collisionEnter, 0) << "a trigger pushes nothing and is no collision";
  EXPECT_EQ(ballLog.last.other->Name(), "Zone");
  EXPECT_EQ(zoneLog.last.other->Name(), "Ball") << "the earliest-created collider of the body";

  // Leaving: one exit each, then silence.
  ball->SetPosition({10, 0, 0});
  rt.Run(5, 0.02);
  EXPECT_EQ(ballLog.triggerExit, 1);
  EXPECT_EQ(zoneLog.triggerExit, 1);
  EXPECT_EQ(ballLog.triggerStay, steps);
}

// A coin collected in its own enter callback: the car hears one enter, then one exit, no stays.
class Collect : public Behaviour<Collect> {
 public:
  void OnTriggerEnter(const ContactInfo& c) override {
    if (c.other->CompareTag("coin")) c.other->SetActive(false);
    // Changing this body's own colliders mid-delivery is safe too.
    if (auto* col = Object().GetComponent<CircleCollider>()) col->SetRadius(col->Radius() + 0.05f);
    Object().GetComponent<RigidBody>()->AddForce({0, 1000, 0});
  }
};

TEST(Contacts, ACallbackDeactivatingTheOtherSideIsSafeAndEndsThePair) {
  Heard carLog, coinLog;
  SceneObject* coin = nullptr;
  SceneObject* car = nullptr;
  TestRuntime rt([&](Scene& s) {
    BuildSlab(s, -20, 20, 1, 0);
    car = &s.CreateObject("Car");
    car->SetPosition({0, 0.5f, 0});
    car->AddComponent<RigidBody>();
    car->AddComponent<CircleCollider>(0.5f);
    car->AddComponent<Collect>();
    car->AddComponent<Recorder>(&carLog);
    coin = &s.CreateObject("Coin");
    coin->SetTag("coin");
    coin->SetPosition({0, 0.5f, 0});
    coin->AddComponent<CircleCollider>(0.4f, ColliderDef{.isTrigger = true});
    coin->AddComponent<Recorder>(&coinLog);
  });
  rt.Run(20, 0.02);
  EXPECT_FALSE(coin->ActiveSelf());
  EXPECT_EQ(carLog.triggerEnter, 1);
  EXPECT_EQ(carLog.triggerStay, 0);
  EXPECT_EQ(carLog.triggerExit, 1) << "the side still active hears the pair end";
  // Receivers hear a step's contacts in creation order: the car first, whose callback put the
  // coin away, and an inactive side hears nothing.
  EXPECT_EQ(coinLog.triggerEnter, 0);
  EXPECT_EQ(coinLog.triggerExit, 0);
  EXPECT_GE(carLog.collisionEnter, 1) << "the car still lands on the track";

  // Re-activating the coin where the car sits starts a new pair.
  car->GetComponent<RigidBody>()->SetVelocity({0, 0, 0});
  coin->SetPosition(car->Position());
  coin->SetActive(true);
  rt.Run(1, 0.02);
  EXPECT_EQ(carLog.triggerEnter, 2);
}

TEST(Contacts, CollisionsReportTheOtherObjectAndANormalPointingAtTheReceiver) {
  Heard log;
  Recorder* rec = nullptr;
  SceneObject* ball = nullptr;
  TestRuntime rt([&](Scene& s) {
    BuildSlab(s, -20, 20, 1, 0);
    ball = &s.CreateObject("Ball");
    ball->SetPosition({0, 3, 0});
    ball->AddComponent<RigidBody>();
    ball->AddComponent<CircleCollider>(0.5f);
    rec = &ball->AddComponent<Recorder>(&log);
  });
  rt.RunGameSeconds(1.5);
  EXPECT_EQ(log.collisionEnter, 1);
  EXPECT_GT(log.collisionStay, 10);
  EXPECT_EQ(log.lines.front(), "collision enter Track");
  EXPECT_NEAR(log.last.normal.y, 1, 1e-3f);
  EXPECT_NEAR(log.last.point.y, 0, 0.02f);

  ball->GetComponent<RigidBody>()->AddImpulse({0, 10, 0});
  rt.Run(5, 0.02);
  EXPECT_EQ(log.collisionExit, 1);
}

// Two cars on their own lane layers, dropped onto one another over a shared slab.
TEST(Contacts, LanesShareTheTrackButNeverTouchEachOther) {
  Heard a, b;
  SceneObject* carA = nullptr;
  SceneObject* carB = nullptr;
  TestRuntime rt([&](Scene& s) {
    auto& w = s.System<PhysicsWorld>();
    const int track = w.AddLayer("Track");
    const int laneA = w.AddLayer("CarA");
    const int laneB = w.AddLayer("CarB");
    w.SetLayerCollision(laneA, laneB, false);
    BuildSlab(s, -20, 20, 1, track);
    carA = &s.CreateObject("A");
    carA->SetPosition({0, 1, 0});
    carA->AddComponent<RigidBody>();
    carA->AddComponent<BoxCollider>(glm::vec2(2, 1), ColliderDef{.layer = laneA});
    carA->AddComponent<Recorder>(&a);
    carB = &s.CreateObject("B");
    carB->SetPosition({0, 3, 2});
    carB->AddComponent<RigidBody>();
    carB->AddComponent<BoxCollider>(glm::vec2(2, 1), ColliderDef{.layer = laneB});
    carB->AddComponent<Recorder>(&b);
  });
  rt.RunGameSeconds(2);
  EXPECT_NEAR(carA->Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(carB->Position().y, 0.5f, 0.02f) << "B fell through A onto the track";
  EXPECT_EQ(carB->Position().z, 2) << "z stays where the lane is drawn";
  for (const auto& line : a.lines) EXPECT_EQ(line.find(" B"), std::string::npos) << line;
  for (const auto& line : b.lines) EXPECT_EQ(line.find(" A"), std::string::npos) << line;
  EXPECT_EQ(a.collisionEnter, 1);
  EXPECT_EQ(b.collisionEnter, 1);
}

}  // namespace
