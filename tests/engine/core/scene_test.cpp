#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/core/scene.h"
#include "support/test_runtime.h"

namespace {

using engine::Scene;
using engine::SceneObject;

// Records every lifecycle call into a shared journal.
class Probe : public engine::Behaviour<Probe> {
 public:
  explicit Probe(std::vector<std::string>* journal = nullptr, std::string id = {}) : journal_(journal), id_(std::move(id)) {}
  void Wake() override { Note("wake"); }
  void Start() override { Note("start"); }
  void FrameStep() override { ++frames; }
  void PhysicsStep() override { ++physics; }
  int frames = 0;
  int physics = 0;

 private:
  void Note(const char* what) {
    if (journal_) journal_->push_back(id_ + ":" + what);
  }
  std::vector<std::string>* journal_;
  std::string id_;
};

TEST(SceneLifecycle, WakesAtActivationStartsBeforeFirstFrameAndSkipsDisabled) {
  std::vector<std::string> journal;
  Probe* a = nullptr;
  Probe* b = nullptr;
  Probe* off = nullptr;
  SceneObject* hidden = nullptr;
  testing_support::TestRuntime rt([&](Scene& s) {
    a = &s.CreateObject("a").AddComponent<Probe>(&journal, "a");
    hidden = &s.CreateObject("hidden");
    hidden->SetActive(false);
    b = &hidden->AddComponent<Probe>(&journal, "b");
    off = &s.CreateObject("off").AddComponent<Probe>(&journal, "off");
    off->SetEnabled(false);
  });
  // Assembly wakes active objects in creation order; a disabled component wakes but never starts.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:wake", "off:wake"}));
  rt.Run(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:wake", "off:wake", "a:start"}));
  EXPECT_EQ(a->frames, 1);
  EXPECT_EQ(off->frames, 0);
  EXPECT_EQ(b->frames, 0);

  hidden->SetActive(true);  // wakes right away, starts before its first frame
  EXPECT_EQ(journal.back(), "b:wake");
  rt.Run(2);
  EXPECT_EQ(journal.back(), "b:start");
  EXPECT_EQ(b->frames, 2);
  EXPECT_EQ(off->frames, 0);

  hidden->SetActive(false);
  hidden->SetActive(true);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:wake"), 1);
}

// The scene steps only the components whose class has the step; the order stays creation order,
// a subclass of a component class is stepped in what it adds, and copies and destruction keep
// the step lists right.
class OnlyLate : public engine::Behaviour<OnlyLate> {
 public:
  explicit OnlyLate(std::vector<std::string>* journal = nullptr, std::string id = {}) : journal_(journal), id_(std::move(id)) {}
  void LateFrameStep() override { journal_->push_back(id_ + ":late"); }

 private:
  std::vector<std::string>* journal_;
  std::string id_;
};
class Journaled : public Probe {
 public:
  Journaled(std::vector<std::string>* journal, std::string id) : journal_(journal), id_(std::move(id)) {}
  void LateFrameStep() override { journal_->push_back(id_ + ":late"); }

 private:
  std::vector<std::string>* journal_;
  std::string id_;
};

TEST(SceneLifecycle, EachStepReachesTheComponentsThatHaveItInCreationOrder) {
  std::vector<std::string> journal;
  SceneObject *first = nullptr, *gone = nullptr;
  Probe* derived = nullptr;
  testing_support::TestRuntime rt([&](Scene& s) {
    first = &s.CreateObject("first");
    first->AddComponent<OnlyLate>(&journal, "a");
    s.CreateObject("plain").AddComponent<Probe>();
    derived = &s.CreateObject("derived").AddComponent<Journaled>(&journal, "b");
    gone = &s.CreateObject("gone");
    gone->AddComponent<OnlyLate>(&journal, "c");
  });
  rt.Run(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:late", "b:late", "c:late"}));
  EXPECT_EQ(derived->frames, 1) << "a subclass keeps the steps of its base";
  journal.clear();
  rt.Scene().Instantiate(*first);
  rt.Scene().Destroy(*gone);
  rt.Run(1);  // the copy steps after the rest; the destroyed one goes at the end of the frame
  rt.Run(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:late", "b:late", "c:late", "a:late", "a:late", "b:late", "a:late"}));
}

// A component may leave the frame steps and come back: it misses only those, and back in it is
// stepped in its creation-order place, in the same frame when that place is still to come.
class Pauser : public engine::Behaviour<Pauser> {
 public:
  Pauser(std::string* journal, char id) : journal_(journal), id_(id) {}
  void FrameStep() override {
    *journal_ += id_;
    if (auto act = std::exchange(then, nullptr)) act();
  }
  void LateFrameStep() override { ++lates; }
  void Pause(bool paused) { PauseFrameSteps(paused); }
  std::function<void()> then;  // run once, inside the next frame step
  int lates = 0;

 private:
  std::string* journal_;
  char id_;
};

TEST(SceneLifecycle, APausedComponentMissesOnlyItsFrameStepsAndComesBackInItsPlace) {
  std::string journal;
  Pauser *a = nullptr, *b = nullptr, *c = nullptr;
  testing_support::TestRuntime rt([&](Scene& s) {
    a = &s.CreateObject("a").AddComponent<Pauser>(&journal, 'a');
    b = &s.CreateObject("b").AddComponent<Pauser>(&journal, 'b');
    c = &s.CreateObject("c").AddComponent<Pauser>(&journal, 'c');
  });
  const auto frame = [&] {
    rt.Run(1);
    journal += ' ';
  };
  frame();
  b->then = [&] { b->Pause(true); };
  frame();
  frame();
  EXPECT_EQ(b->lates, 3) << "its other steps go on";
  c->then = [&] { b->Pause(false); };  // b's place is behind: back from the next frame
  frame();
  frame();
  b->Pause(true);
  frame();
  a->then = [&] { b->Pause(false); };  // b's place is still to come: this very frame, c once
  frame();
  a->then = [&] { b->Pause(true), b->Pause(false); };  // still on the list: stepped once
  frame();
  EXPECT_EQ(journal, "abc abc ac ac abc ac abc abc ");
}

TEST(SceneLifecycle, PhysicsStepsFollowGameTimeUnderTimeScale) {
  struct Case {
    double scale;
    int frames;
    int expectedSteps;
  };
  for (const Case c : {Case{1.0, 60, 50}, Case{0.2, 60, 10}, Case{1.0, 3, 2}}) {
    Probe* p = nullptr;
    testing_support::TestRuntime rt([&](Scene& s) { p = &s.CreateObject("p").AddComponent<Probe>(); });
    rt.Clock().SetTimeScale(c.scale);
    rt.Run(c.frames);
    EXPECT_EQ(p->physics, c.expectedSteps) << "scale " << c.scale << " frames " << c.frames;
  }
}

}  // namespace
