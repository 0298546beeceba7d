// The per-scene race event list: every reader sees every event in order, on its own cursor; a
// reader that lags by more than the ring keeps the newest; events pushed while draining are read.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/race_events.h"
#include "tests/support/test_runtime.h"

namespace {

RaceEvent Coin(float x) { return {.kind = RaceEventKind::Coin, .position = {x, 0, 0}}; }

std::vector<float> Read(const RaceEvents& events, RaceEvents::Cursor& cursor) {
  std::vector<float> xs;
  events.Drain(cursor, [&](const RaceEvent& e) { xs.push_back(e.position.x); });
  return xs;
}

TEST(RaceEvents, EachReaderDrainsEveryEventOnceInOrder) {
  testing_support::TestRuntime rt;
  RaceEvents& events = rt.Scene().System<RaceEvents>();
  RaceEvents::Cursor a, b;
  events.Push(Coin(1));
  events.Push(Coin(2));
  EXPECT_EQ(Read(events, a), (std::vector<float>{1, 2}));
  events.Push(Coin(3));
  EXPECT_EQ(Read(events, a), (std::vector<float>{3}));
  EXPECT_TRUE(Read(events, a).empty()) << "drained events are not handed over twice";
  EXPECT_EQ(Read(events, b), (std::vector<float>{1, 2, 3})) << "one reader does not consume for another";
  EXPECT_EQ(&events, &rt.Scene().System<RaceEvents>()) << "one list per scene";
}

TEST(RaceEvents, ALaggingReaderKeepsTheNewestAndPushesDuringADrainAreRead) {
  testing_support::TestRuntime rt;
  RaceEvents& events = rt.Scene().System<RaceEvents>();
  RaceEvents::Cursor late;
  const int pushed = static_cast<int>(RaceEvents::kCapacity) + 10;
  for (int i = 0; i < pushed; ++i) events.Push(Coin(static_cast<float>(i)));
  const std::vector<float> xs = Read(events, late);
  ASSERT_EQ(xs.size(), RaceEvents::kCapacity);
  EXPECT_EQ(xs.front(), 10);
  EXPECT_EQ(xs.back(), pushed - 1);

  RaceEvents::Cursor chain;
  Read(events, chain);
  events.Push(Coin(-1));
  int seen = 0;
  events.Drain(chain, [&](const RaceEvent& e) {
    ++seen;
    if (e.position.x == -1) events.Push(Coin(-2));  // a reader's reaction that is itself an event
  });
  EXPECT_EQ(seen, 2);
}

TEST(RaceEvents, AReloadStartsAnEmptyList) {
  testing_support::TestRuntime rt;
  rt.Scene().System<RaceEvents>().Push(Coin(1));
  rt.Runtime().RequestReload();
  rt.Run(1);
  EXPECT_EQ(rt.Scene().System<RaceEvents>().Count(), 0u);
}

}  // namespace
