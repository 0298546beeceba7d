/*
 * Checks what Instantiate does with a subtree: objects, flags and component values are duplicated,
 * pointers into the subtree are redirected to the duplicates, and pointers out of it stay as they
 * were. Template builds the source, a car with two children plus a separate track, and Rig holds
 * pointers of both sorts. Rig also records what it sees in Wake, so the tests can tell whether
 * copying, remapping and placing were finished by then.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/copy_map.h"
#include "engine/core/scene.h"
#include "support/test_runtime.h"

namespace {

using engine::Scene;
using engine::SceneObject;

class Part : public engine::Behaviour<Part> {
 public:
  int value = 0;
};

// Holds references of every kind a component may keep, and notes what it saw when it woke.
class Rig : public engine::Behaviour<Rig> {
 public:
  SceneObject* wheel = nullptr;      // inside the subtree
  Part* body = nullptr;              // a component inside the subtree
  SceneObject* track = nullptr;      // outside the subtree
  std::vector<SceneObject*> nodes;   // a mix

  // The map rewrites the fields in place: wheel and body end up at the copies, track keeps its
  // target, and nodes is handled element by element. A pointer field left out here would not be
  // redirected.
  void RemapReferences(const engine::CopyMap& map) override {
    map(wheel);
    map(body);
    map(track);
    map(nodes);
  }
  // Stores a snapshot instead of checking anything, since later changes to the Rig could hide a
  // Wake that came too early. A wokeBodyValue of -1 means there was no body.
  void Wake() override {
    wokeWithWheel = wheel;
    wokeWithBody = body;
    wokeWithChildren = Object().ChildCount();
    wokeAt = Object().Position();
    wokeBodyValue = body ? body->value : -1;
  }

  SceneObject* wokeWithWheel = nullptr;
  Part* wokeWithBody = nullptr;
  size_t wokeWithChildren = 0;
  glm::vec3 wokeAt{0};
  int wokeBodyValue = -1;
};

struct Template {
  SceneObject* track = nullptr;
  SceneObject* car = nullptr;
  SceneObject* wheel = nullptr;
  SceneObject* bodyObject = nullptr;
  Rig* rig = nullptr;
  Part* body = nullptr;

  void Build(Scene& s, bool active) {
    track = &s.CreateObject("track");
    car = &s.CreateObject("car");
    car->SetActive(active);
    car->SetTag("Car");
    car->SetLocalPosition({1, 2, 0});
    wheel = &s.CreateObject("wheel", car);
    wheel->SetLocalPosition({-3, 0, 0});
    bodyObject = &s.CreateObject("body", car);
    bodyObject->SetActive(false);
    body = &bodyObject->AddComponent<Part>();
    body->value = 42;
    body->SetEnabled(false);
    rig = &car->AddComponent<Rig>();
    rig->wheel = wheel;
    rig->body = body;
    rig->track = track;
    rig->nodes = {wheel, track, bodyObject};
  }
};

TEST(Copies, RemapInnerReferencesAndKeepOuterOnes) {
  Template t;
  testing_support::TestRuntime rt([&](Scene& s) { t.Build(s, false); });
  Scene& s = rt.Scene();
  const size_t before = s.ObjectCount();

  SceneObject& copy = s.Instantiate(*t.car);
  EXPECT_EQ(s.ObjectCount(), before + 3);
  ASSERT_EQ(copy.ChildCount(), 2u);
  SceneObject* wheel = copy.FindChild("wheel");
  SceneObject* bodyObject = copy.FindChild("body");
  ASSERT_TRUE(wheel && bodyObject);
  EXPECT_EQ(copy.Tag(), "Car");
  EXPECT_EQ(wheel->LocalPosition(), glm::vec3(-3, 0, 0));
  EXPECT_FALSE(copy.ActiveSelf());       // own flags are copied
  EXPECT_FALSE(bodyObject->ActiveSelf());

  Rig* rig = copy.GetComponent<Rig>();
  Part* body = bodyObject->GetComponent<Part>();
  ASSERT_TRUE(rig && body);
  EXPECT_NE(rig, t.rig);
  EXPECT_EQ(rig->wheel, wheel);
  EXPECT_EQ(rig->body, body);
  EXPECT_EQ(rig->track, t.track);
  EXPECT_EQ(rig->nodes, (std::vector<SceneObject*>{wheel, t.track, bodyObject}));
  EXPECT_EQ(body->value, 42);
  EXPECT_FALSE(body->Enabled());
  // The template itself is untouched.
  EXPECT_EQ(t.rig->wheel, t.wheel);
  EXPECT_EQ(t.rig->body, t.body);

  // A copy of an inactive template wakes when it is activated, with everything in place.
  EXPECT_FALSE(rig->Woken());
  copy.SetActive(true);
  EXPECT_TRUE(rig->Woken());
  EXPECT_EQ(rig->wokeWithWheel, wheel);
}

TEST(Copies, ALiveCopyWakesOnlyOnceFullyCopiedAndPlaced) {
  Template t;
  testing_support::TestRuntime rt([&](Scene& s) { t.Build(s, true); });
  // Lets the source start first, so that the copy's Started() being false below shows the state
  // wasn't carried over.
  rt.Run(2);
  ASSERT_TRUE(t.rig->Started());

  SceneObject& copy = rt.Scene().Instantiate(*t.car, glm::vec3(50, 7, 2), glm::quat(1, 0, 0, 0));
  Rig* rig = copy.GetComponent<Rig>();
  ASSERT_TRUE(rig->Woken());  // right away: the object is active
  EXPECT_FALSE(rig->Started());  // lifecycle state is never copied
  EXPECT_EQ(rig->wokeWithWheel, copy.FindChild("wheel"));
  EXPECT_EQ(rig->wokeWithBody, copy.FindChild("body")->GetComponent<Part>());
  EXPECT_EQ(rig->wokeWithChildren, 2u);
  EXPECT_EQ(rig->wokeBodyValue, 42);
  // The source stands at (1, 2, 0), so a Wake that ran before placing would have recorded another
  // position.
  EXPECT_EQ(rig->wokeAt, glm::vec3(50, 7, 2));
  rt.Run(1);
  EXPECT_TRUE(rig->Started());
}

TEST(Copies, ACopyUnderItsOwnSourceCopiesTheSourceOnly) {
  Template t;
  testing_support::TestRuntime rt([&](Scene& s) { t.Build(s, true); });
  Scene& s = rt.Scene();
  const size_t before = s.ObjectCount();

  // The copy becomes a child of the object being copied, so a walk that picked up new children as
  // it went would copy the copy as well. The counts rule that out: the car goes from two children
  // to three, while the copy has two.
  SceneObject& copy = s.Instantiate(*t.car, t.car);
  EXPECT_EQ(s.ObjectCount(), before + 3);
  EXPECT_EQ(copy.Parent(), t.car);
  EXPECT_EQ(copy.ChildCount(), 2u);
  EXPECT_EQ(t.car->ChildCount(), 3u);
  EXPECT_EQ(copy.GetComponent<Rig>()->wheel, copy.FindChild("wheel"));

  // And under one of its own children.
  SceneObject& deeper = s.Instantiate(*t.car, t.wheel);
  EXPECT_EQ(deeper.Parent(), t.wheel);
  // Six this time: car, wheel and body, plus the first copy with its own wheel and body.
  EXPECT_EQ(s.ObjectCount(), before + 3 + 6);  // the car now holds the first copy too
}

}  // namespace
