#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/time/sequence.h"
#include "support/test_runtime.h"

namespace {

using engine::Scene;
using engine::SceneObject;

// Waits half a second of game time once started and notes the real time on either side.
class HalfSecond : public engine::Behaviour<HalfSecond> {
 public:
  void Start() override { StartSequence(Run()); }
  double startedAt = -1;
  double resumedAt = -1;

 private:
  engine::Sequence Run() {
    startedAt = GetRuntime().GetClock().UnscaledTime();
    co_await engine::Wait(0.5);
    resumedAt = GetRuntime().GetClock().UnscaledTime();
  }
};

TEST(Sequences, WaitCountsGameTimeSoSlowMotionStretchesIt) {
  struct Case {
    double scale;
    double realSeconds;
  };
  for (const Case c : {Case{1.0, 0.5}, Case{0.2, 2.5}}) {
    SCOPED_TRACE(c.scale);
    HalfSecond* h = nullptr;
    testing_support::TestRuntime rt([&](Scene& s) { h = &s.CreateObject("h").AddComponent<HalfSecond>(); });
    rt.Clock().SetTimeScale(c.scale);
    for (int i = 0; i < 1000 && h->resumedAt < 0; ++i) rt.Run(1);
    ASSERT_GE(h->startedAt, 0);
    // Within a hair, not within a frame: one frame early or late is 1/60 s off.
    EXPECT_NEAR(h->resumedAt - h->startedAt, c.realSeconds, 1e-6);
  }
}

// Waits for `ready`, noting how often the condition was asked and the frame it resumed on.
class Waiter : public engine::Behaviour<Waiter> {
 public:
  explicit Waiter(double interval) : interval_(interval) {}
  void Start() override { StartSequence(Run()); }
  bool ready = false;
  int asked = 0;
  uint64_t resumedFrame = 0;

 private:
  engine::Sequence Run() {
    co_await engine::WaitUntil(
        [this] {
          ++asked;
          return ready;
        },
        interval_);
    resumedFrame = GetRuntime().GetClock().FrameCount();
  }
  double interval_;
};

TEST(Sequences, WaitUntilTestsAtOnceThenEveryInterval) {
  struct Case {
    double interval;
    int askedBy1_35;        // game seconds, condition still false
    uint64_t resumedFrame;  // ready set after frame 14 (1.4 s)
  };
  // Frames of 0.1 s: the sequence starts in frame 1 (0.1 s); with 0.4 s it asks at 0.1 (at once),
  // 0.5, 0.9 and 1.3, then 1.7 (frame 17). With 0 it asks every frame.
  for (const Case c : {Case{0.4, 4, 17}, Case{0.0, 13, 15}}) {
    SCOPED_TRACE(c.interval);
    Waiter* w = nullptr;
    testing_support::TestRuntime rt([&](Scene& s) { w = &s.CreateObject("w").AddComponent<Waiter>(c.interval); });
    rt.Run(13, 0.1);
    EXPECT_EQ(w->asked, c.askedBy1_35);
    rt.Run(1, 0.1);
    EXPECT_EQ(w->resumedFrame, 0u);
    w->ready = true;
    rt.Run(10, 0.1);
    EXPECT_EQ(w->resumedFrame, c.resumedFrame);
  }

  // Already true: the sequence does not stop at all.
  Waiter* w = nullptr;
  testing_support::TestRuntime rt([&](Scene& s) {
    w = &s.CreateObject("w").AddComponent<Waiter>(0.4);
    w->ready = true;
  });
  rt.Run(1, 0.1);
  EXPECT_EQ(w->resumedFrame, 1u);
  EXPECT_EQ(w->asked, 1);
}

// Answers a few operations by name; outlives nothing, so it reports into caller-owned counters.
class Caller : public engine::Behaviour<Caller> {
 public:
  struct Counts {
    int windowOn = 0;
    int ticks = 0;
    int destroyed = 0;
  };
  explicit Caller(Counts* counts) : counts_(counts) {}
  bool CallOperation(std::string_view name) override {
    if (name == "WindowOn") {
      ++counts_->windowOn;
      return true;
    }
    if (name == "ReloadScene") {
      GetRuntime().RequestReload();
      return true;
    }
    return Component::CallOperation(name);
  }
  void OnDestroy() override { ++counts_->destroyed; }
  // Ticks once a second of game time, forever.
  engine::Sequence Ticker() {
    for (;;) {
      co_await engine::Wait(1.0);
      ++counts_->ticks;
    }
  }

 private:
  Counts* counts_;
};

TEST(DelayedCalls, RunByNameInGameTimeAndSurviveDeactivation) {
  Caller::Counts counts;
  Caller* c = nullptr;
  testing_support::TestRuntime rt([&](Scene& s) { c = &s.CreateObject("c").AddComponent<Caller>(&counts); });
  rt.Clock().SetTimeScale(0.5);
  c->Invoke("WindowOn", 1.0);
  c->Invoke("NobodyAnswersThis", 0.1);  // a content mistake, not a crash
  c->StartSequence(c->Ticker());
  EXPECT_TRUE(c->IsInvoking("WindowOn"));

  rt.Run(30);  // 0.25 s of game time
  c->Object().SetActive(false);
  rt.Run(89);  // 119 frames, 0.99 s
  EXPECT_EQ(counts.windowOn, 0);
  rt.Run(1);  // 1.0 s: due, although the object is inactive
  EXPECT_EQ(counts.windowOn, 1);
  EXPECT_FALSE(c->IsInvoking("WindowOn"));
  EXPECT_EQ(counts.ticks, 1);  // the sequence also kept running

  c->Invoke("WindowOn", 0.5);
  c->Invoke("WindowOn", 0.6);
  c->CancelInvoke("WindowOn");
  rt.RunGameSeconds(1.0);
  EXPECT_EQ(counts.windowOn, 1);

  // "Destroy" is every component's: the object goes at the end of the frame it falls due in.
  const size_t before = rt.Scene().ObjectCount();
  c->Invoke("Destroy", 0.1);
  rt.RunGameSeconds(0.2);
  EXPECT_EQ(rt.Scene().ObjectCount(), before - 1);
  EXPECT_EQ(counts.destroyed, 1);
  const int ticks = counts.ticks;
  rt.RunGameSeconds(3.0);
  EXPECT_EQ(counts.ticks, ticks);  // its sequence went with it
}

TEST(DelayedCalls, AFunctionRunsInTurnWithNamedCallsAndGoesWithItsOwner) {
  Caller::Counts counts;
  Caller* c = nullptr;
  testing_support::TestRuntime rt([&](Scene& s) { c = &s.CreateObject("c").AddComponent<Caller>(&counts); });
  std::vector<std::string> order;
  c->Invoke([&] { order.push_back("function 0.2"); }, 0.2);
  c->Invoke("WindowOn", 0.1);
  c->Invoke([&] { order.push_back("function 0.1 (after the named one)"); }, 0.1);
  EXPECT_TRUE(c->IsInvoking({}));
  rt.RunGameSeconds(0.3);
  EXPECT_EQ(counts.windowOn, 1);
  EXPECT_EQ(order, (std::vector<std::string>{"function 0.1 (after the named one)", "function 0.2"}));

  int late = 0;
  c->Invoke([&] { ++late; }, 0.5);
  c->CancelInvoke("WindowOn");  // a name leaves the function alone
  EXPECT_TRUE(c->IsInvoking({}));
  c->CancelInvoke();
  rt.RunGameSeconds(1.0);
  EXPECT_EQ(late, 0);

  c->Invoke([&] { ++late; }, 0.5);
  c->Invoke("Destroy", 0.1);
  rt.RunGameSeconds(1.0);
  EXPECT_EQ(late, 0) << "a destroyed owner's function never runs";
}

TEST(Reload, DiscardsSequencesAndDelayedCallsAndKeepsTheTimeScale) {
  struct Way {
    const char* what;
    bool fromDelayedCall;
  };
  for (const Way way : {Way{"ReloadScene as a delayed call", true}, Way{"LoadScene between frames", false}}) {
    SCOPED_TRACE(way.what);
    Caller::Counts counts;
    int builds = 0;
    Caller* c = nullptr;
    testing_support::TestRuntime rt([&](Scene& s) {
      ++builds;
      c = &s.CreateObject("c").AddComponent<Caller>(&counts);
    });
    rt.Clock().SetTimeScale(0.5);
    c->StartSequence(c->Ticker());
    c->Invoke("WindowOn", 0.5);
    if (way.fromDelayedCall) {
      c->Invoke("ReloadScene", 0.25);
      rt.RunGameSeconds(0.3);
      EXPECT_FALSE(rt.Runtime().ReloadPending());  // done at the end of the frame it was asked in
    } else {
      rt.RunGameSeconds(0.3);
      rt.Runtime().LoadScene();
    }
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(counts.destroyed, 1);
    EXPECT_EQ(rt.Scene().PendingSequences(), 0u);
    EXPECT_EQ(rt.Scene().PendingInvokes(), 0u);
    EXPECT_DOUBLE_EQ(rt.Clock().TimeScale(), 0.5);

    rt.RunGameSeconds(3.0);
    EXPECT_EQ(counts.ticks, 0);
    EXPECT_EQ(counts.windowOn, 0);
  }
}

}  // namespace
