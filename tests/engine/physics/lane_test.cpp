// Lanes: layers split into solver worlds of their own, with shared static colliders in every lane,
// and queries and contacts that answer as one world.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "car_rig.h"
#include "engine/physics/box_collider.h"
#include "support/test_runtime.h"

using namespace engine;
using physics_test::BuildCar;
using physics_test::BuildSlab;
using physics_test::CarDef;
using physics_test::CarRig;
using physics_test::Drive;
using testing_support::TestRuntime;

namespace {

// These tests split physics layers into lanes and check that the result still answers as one
// world. A typical test builds its scene in the TestRuntime callback, mostly through SetUpLanes,
// BuildSlab and Crate, then steps it or queries PhysicsWorld directly. A body's lane follows from
// its collider's layer, while static colliders on a layer without a lane are present in every
// lane. Counter components write what they hear into Counts owned by the test. Later tests change
// lanes on a running scene and pass lane numbers that must be refused.
struct Layers {
  int track = -1, props = -1, mine = -1, theirs = -1;
};

// The race's layers: the two cars' in lanes 0 and 1, the track and props shared.
Layers SetUpLanes(Scene& s) {
  auto& w = s.System<PhysicsWorld>();
  // Braced initialisers run left to right, so the layers are registered in the order Track, Props,
  // MyCar, BotCar, matching the field order of Layers.
  Layers l{w.AddLayer("Track"), w.AddLayer("Props"), w.AddLayer("MyCar"), w.AddLayer("BotCar")};
  // The two cars are parted by the layer matrix as well as by their lanes. Track and Props get no
  // lane, which makes them shared.
  w.SetLayerCollision(l.mine, l.theirs, false);
  w.SetLayerLane(l.mine, 0);
  w.SetLayerLane(l.theirs, 1);
  return l;
}

// Adds a dynamic square box; the scene owns the object and the caller gets a reference. With the
// default size of 1, a crate at rest on the slab's top at y = 0 has its centre at y = 0.5.
SceneObject& Crate(Scene& s, const char* name, glm::vec3 at, int layer, float size = 1) {
  auto& o = s.CreateObject(name);
  o.SetPosition(at);
  o.AddComponent<RigidBody>();
  o.AddComponent<BoxCollider>(glm::vec2(size, size), ColliderDef{.layer = layer});
  return o;
}

// Tests declare this before the TestRuntime, so it is destroyed after the scene whose Counter
// components hold a pointer to it.
struct Counts {
  int enters = 0, exits = 0;
  std::vector<std::string> others;
};

// Collision and trigger enters go into one tally, and exits into another. Stay callbacks are not
// overridden, so a long contact adds nothing after its enter.
class Counter : public Behaviour<Counter> {
 public:
  explicit Counter(Counts* c) : c_(c) {}
  void OnCollisionEnter(const ContactInfo& info) override { Enter(info); }
  void OnTriggerEnter(const ContactInfo& info) override { Enter(info); }
  void OnCollisionExit(const ContactInfo&) override { ++c_->exits; }
  void OnTriggerExit(const ContactInfo&) override { ++c_->exits; }

 private:
  void Enter(const ContactInfo& info) {
    ++c_->enters;
    // Names are kept in the order heard, which lets a test check sequence as well as number.
    c_->others.push_back(info.other->Name());
  }
  Counts* c_;
};

TEST(Lanes, ASharedStaticColliderIsInEveryLaneButQueriesReportItOnce) {
  Layers l;
  TestRuntime rt([&](Scene& s) {
    l = SetUpLanes(s);
    BuildSlab(s, -10, 10, 2, l.track);
    auto& mark = s.CreateObject("Mark");
    mark.SetPosition({3, 5, 0});
    // The box covers x 2.5 to 3.5 and y 4.5 to 5.5, and the distances below are measured to those
    // faces.
    mark.AddComponent<BoxCollider>(glm::vec2(1, 1), ColliderDef{.layer = l.theirs});  // lane 1 only
  });
  auto& w = rt.Scene().System<PhysicsWorld>();
  EXPECT_EQ(w.LaneCount(), 2u);
  EXPECT_EQ(w.ShapeCount(), 2u) << "copies in other lanes are not counted as shapes";

  auto down = w.Raycast({0, 5, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->object->Name(), "Track");
  EXPECT_NEAR(down->distance, 5, 1e-4f);
  auto up = w.Raycast({0, -5, 0}, {0, 1, 0}, 20);
  ASSERT_TRUE(up) << "the underside of the copied piece is still solid";
  // The slab is 2 thick with its top at 0, so a ray from y = -5 meets the underside at -2 after 3
  // units.
  EXPECT_NEAR(up->distance, 3, 1e-4f);

  std::vector<Collider*> found;
  w.OverlapCircle({0, 0, 0}, 1, found);
  ASSERT_EQ(found.size(), 1u) << "the track once, not once per lane";
  EXPECT_EQ(&found[0]->Object(), down->object);

  // Casts search every lane: the lane-1 collider answers like any other, and the nearer one wins
  // whichever lane it is in.
  auto across = w.Linecast({-5, 5, 0}, {10, 5, 0});
  ASSERT_TRUE(across);
  EXPECT_EQ(across->object->Name(), "Mark");
  EXPECT_NEAR(across->distance, 7.5f, 1e-4f);
  // Track and mark both lie on this line. The mark's top at 5.5 is 3.5 from the start and the
  // track's top is 9 away, so the lane 1 hit must win.
  auto downOnMark = w.Linecast({3, 9, 0}, {3, -1, 0});
  ASSERT_TRUE(downOnMark);
  EXPECT_EQ(downOnMark->object->Name(), "Mark");
  EXPECT_NEAR(downOnMark->distance, 3.5f, 1e-4f);
  // The reverse case: the track's underside is 3 away and the mark's bottom face at 4.5 is 9.5
  // away, so the shared piece wins.
  auto upUnderTrack = w.Linecast({3, -5, 0}, {3, 9, 0});
  ASSERT_TRUE(upUnderTrack);
  EXPECT_EQ(upUnderTrack->object->Name(), "Track");
  EXPECT_NEAR(upUnderTrack->distance, 3, 1e-4f);
  EXPECT_FALSE(w.Linecast({-5, 5, 0}, {10, 5, 0}, LayerBit(l.track))) << "masks still apply";
  // The circle reaches down to y = -0.5, touching the track as well as the mark. The vector still
  // holds the earlier result, and the count of two expects it not to be added on top.
  w.OverlapCircle({3, 4, 0}, 4.5f, found);
  EXPECT_EQ(found.size(), 2u);
}

TEST(Lanes, ABodyInLaneOneCollidesWithTheSharedTrackAndHearsItOnce) {
  Layers l;
  Counts heard;
  SceneObject* crate = nullptr;
  TestRuntime rt([&](Scene& s) {
    l = SetUpLanes(s);
    BuildSlab(s, -10, 10, 2, l.track);
    crate = &Crate(s, "Crate", {0, 3, 2}, l.theirs);
    crate->AddComponent<Counter>(&heard);
  });
  // Checked before any step: the lane is already settled when the scene has been built.
  EXPECT_EQ(crate->GetComponent<RigidBody>()->Lane(), 1);
  rt.RunGameSeconds(3);
  EXPECT_NEAR(crate->Position().y, 0.5f, 0.02f) << "rests on the track";
  EXPECT_EQ(heard.enters, 1);
  EXPECT_EQ(heard.exits, 0);
  ASSERT_EQ(heard.others.size(), 1u);
  EXPECT_EQ(heard.others[0], "Track");
}

// A checkpoint-like zone over the track, copied into both lanes: one enter per car, each heard by
// the zone and by the car, never twice.
TEST(Lanes, ASharedTriggerZoneCountsEachLanesBodyOnce) {
  Counts zoneHeard, mineHeard, theirsHeard;
  TestRuntime rt([&](Scene& s) {
    const Layers l = SetUpLanes(s);
    BuildSlab(s, -10, 10, 2, l.track);
    auto& zone = s.CreateObject("Zone");
    // The zone spans y 0 to 4 and the crates start with their undersides at 5.5, so they enter by
    // falling. They come to rest on the track still inside it, hence no exits.
    zone.SetPosition({0, 2, 0});
    zone.AddComponent<BoxCollider>(glm::vec2(4, 4), ColliderDef{.isTrigger = true, .layer = l.track});
    zone.AddComponent<Counter>(&zoneHeard);
    Crate(s, "Mine", {0, 6, 0}, l.mine).AddComponent<Counter>(&mineHeard);
    Crate(s, "Theirs", {0.2f, 6, 2}, l.theirs).AddComponent<Counter>(&theirsHeard);
  });
  rt.RunGameSeconds(3);
  EXPECT_EQ(zoneHeard.enters, 2);
  // Sorted because the test does not fix which car enters first. The zone also touches the track,
  // but two static colliders produce no enter, so only the cars are listed.
  std::sort(zoneHeard.others.begin(), zoneHeard.others.end());
  EXPECT_EQ(zoneHeard.others, (std::vector<std::string>{"Mine", "Theirs"}));
  for (const Counts* car : {&mineHeard, &theirsHeard}) {
    // Compared unsorted: a falling crate must hear the zone before the track.
    EXPECT_EQ(car->others, (std::vector<std::string>{"Zone", "Track"})) << "in, then down on the track";
    EXPECT_EQ(car->exits, 0);
  }
}

// A prop on a shared layer is a body of lane 0: the player's car meets it, the opponent's does not.
TEST(Lanes, ADynamicSharedPropMeetsThePlayersLaneOnly) {
  struct Case {
    bool playersLane;
    float propRestsAt;
  };
  for (const Case c : {Case{true, 1.5f}, Case{false, 0.5f}}) {
    Layers l;
    SceneObject *prop = nullptr, *car = nullptr;
    TestRuntime rt([&](Scene& s) {
      l = SetUpLanes(s);
      BuildSlab(s, -10, 10, 2, l.track);
      // The depth of 2 only mirrors how the opponent's lane is drawn; what parts car and prop is
      // the layer.
      car = &Crate(s, "Car", {0, 0.5f, c.playersLane ? 0.0f : 2.0f}, c.playersLane ? l.mine : l.theirs);
      car->GetComponent<RigidBody>()->SetMass(50);
      prop = &Crate(s, "Prop", {0, 3, 0}, l.props, 0.9f);
    });
    EXPECT_EQ(prop->GetComponent<RigidBody>()->Lane(), 0);
    rt.RunGameSeconds(3);
    // The case values are written for a prop of size 1. This one is 0.9, so its centre sits 0.05
    // lower: 1 + 0.45 = 1.45 on top of the car, or 0.45 on the track.
    EXPECT_NEAR(prop->Position().y, c.propRestsAt - 0.05f, 0.03f) << "player's lane " << c.playersLane;
    EXPECT_NEAR(car->Position().y, 0.5f, 0.02f);
  }
}

TEST(Lanes, ACarInLaneOneKeepsItsJointsInItsLaneAndDrives) {
  CarRig car;
  TestRuntime rt([&](Scene& s) {
    const Layers l = SetUpLanes(s);
    BuildSlab(s, -20, 200, 2, l.track);
    car = BuildCar(s, CarDef{.position = {0, 1.5f, 2}, .layer = l.theirs});
    Drive(car, -2500);
  });
  auto& w = rt.Scene().System<PhysicsWorld>();
  // The count must not grow because the track is copied into a second lane.
  EXPECT_EQ(w.JointCount(), 4u);
  EXPECT_EQ(car.body->Lane(), 1);
  for (auto* wheel : car.wheelBody) EXPECT_EQ(wheel->Lane(), 1);
  for (auto* gyro : car.gyro) EXPECT_EQ(gyro->Object().GetComponent<RigidBody>()->Lane(), 1) << "a gyro follows its car";
  rt.RunGameSeconds(2);
  EXPECT_GT(car.root->Position().x, 10);
  EXPECT_NEAR(car.root->Position().y, 0.6f, 0.1f) << "on its wheels (radius 0.6) on the track";
  for (auto* joint : car.wheel) EXPECT_LT(joint->AnchorSeparation(), 0.05f);
}

// Lanes set after the scene is built, and a collider moved to another lane's layer: what is built
// goes where the layers now say, and keeps moving as it did.
TEST(Lanes, LanesChangedLaterReHomeBodiesJointsAndStaticColliders) {
  CarRig car;
  int theirs = -1, track = -1;
  SceneObject* crate = nullptr;
  TestRuntime rt([&](Scene& s) {
    auto& w = s.System<PhysicsWorld>();
    track = w.AddLayer("Track");
    theirs = w.AddLayer("BotCar");
    BuildSlab(s, -20, 200, 2, track);
    car = BuildCar(s, CarDef{.position = {0, 1.5f, 2}, .layer = theirs});
    Drive(car, -2500);
    crate = &Crate(s, "Crate", {-10, 0.5f, 0}, 0);
  });
  auto& w = rt.Scene().System<PhysicsWorld>();
  rt.RunGameSeconds(0.5);
  // Taken just before the lane change and compared exactly afterwards, so no step may run between
  // the two reads.
  const float speed = car.body->Velocity().x;
  EXPECT_GT(speed, 1);
  EXPECT_EQ(car.body->Lane(), 0);

  // The car is already built and driving, so this one call has to move its bodies and joints. The
  // crate is on layer 0 and must stay in lane 0.
  w.SetLayerLane(theirs, 1);
  EXPECT_EQ(w.LaneCount(), 2u);
  EXPECT_EQ(car.body->Lane(), 1);
  for (auto* gyro : car.gyro) EXPECT_EQ(gyro->Object().GetComponent<RigidBody>()->Lane(), 1);
  EXPECT_EQ(w.JointCount(), 4u);
  EXPECT_EQ(car.body->Velocity().x, speed) << "the move keeps the motion";
  EXPECT_EQ(crate->GetComponent<RigidBody>()->Lane(), 0);

  auto* box = crate->GetComponent<BoxCollider>();
  // Here the lane assignment stays and the collider's layer changes; the body has to follow its
  // collider into lane 1.
  box->SetLayer(theirs);
  EXPECT_EQ(crate->GetComponent<RigidBody>()->Lane(), 1);
  rt.RunGameSeconds(2);
  EXPECT_GT(car.root->Position().x, 10) << "still drives, on the track's copy in lane 1";
  EXPECT_NEAR(car.root->Position().y, 0.6f, 0.1f) << "on its wheels (radius 0.6) on the track";
  EXPECT_NEAR(crate->Position().y, 0.5f, 0.02f);

  // A lane of -1 makes the layer shared again, and its dynamic bodies return to lane 0 with their
  // joints intact.
  w.SetLayerLane(theirs, -1);
  EXPECT_EQ(car.body->Lane(), 0) << "back among the shared layers";
  EXPECT_EQ(w.JointCount(), 4u);
}

TEST(Lanes, BadLanesAreRefused) {
  TestRuntime rt([](Scene&) {});
  auto& w = rt.Scene().System<PhysicsWorld>();
  const int layer = w.AddLayer("Props");
  // Three refusals: one past the highest lane, a value below the -1 that means shared, and a layer
  // number that was not registered here. The layer keeps -1 and no lane is created.
  w.SetLayerLane(layer, PhysicsLayers::kMaxLanes);
  w.SetLayerLane(layer, -2);
  w.SetLayerLane(40, 1);
  EXPECT_EQ(w.LayerLane(layer), -1);
  EXPECT_EQ(w.LaneCount(), 1u);
  w.SetLayerLane(layer, 3);
  EXPECT_EQ(w.LayerLane(layer), 3);
  // Lanes are counted up to the highest one in use, so lane 3 gives four even though no layer was
  // put in 1 or 2.
  EXPECT_EQ(w.LaneCount(), 4u);
}

}  // namespace
