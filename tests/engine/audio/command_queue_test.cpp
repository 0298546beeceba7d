// The ring between the main thread and the audio callback, under two real threads.
#include "engine/audio/command_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

namespace {

TEST(SpscQueue, EveryItemArrivesOnceInOrderAcrossThreadsAndAFullRingRefuses) {
  engine::SpscQueue<uint64_t, 64> q;
  // All 64 slots hold items; none is kept back to tell full from empty.
  for (uint64_t i = 0; i < 64; ++i) ASSERT_TRUE(q.Push(i));
  EXPECT_FALSE(q.Push(99)) << "full: the caller drops the item";
  uint64_t v = 0;
  for (uint64_t i = 0; i < 64; ++i) {
    ASSERT_TRUE(q.Pop(v));
    ASSERT_EQ(v, i);
  }
  EXPECT_FALSE(q.Pop(v));

  constexpr uint64_t kItems = 200000;
  std::thread producer([&] {
    // A refused push is retried with the same i, so a full ring delays an item but never loses it.
    for (uint64_t i = 1; i <= kItems; ++i)
      while (!q.Push(i)) std::this_thread::yield();
  });
  // The sequence starts at 1 to match the producer; a lost, repeated or reordered item breaks the
  // equality at once.
  uint64_t expected = 1;
  while (expected <= kItems) {
    if (q.Pop(v)) {
      ASSERT_EQ(v, expected);
      ++expected;
    }
  }
  producer.join();
  EXPECT_FALSE(q.Pop(v));
}

}  // namespace
