#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_queue.h"
#include "engine/input/scripted_input.h"
#include "engine/time/clock.h"

namespace {

using engine::Input;
using engine::Key;
using engine::ScriptedInput;
using Kind = engine::InputEvent::Kind;

TEST(Input, PointerAndKeyEdgesLastOneFrame) {
  Input in;
  ScriptedInput script;
  script.PointerDown(1, {10, 20});
  script.PointerMove(2, {30, 40});
  script.PointerUp(3, {35, 45});
  script.Tap(1, Key::R);

  script.Feed(1, in);
  EXPECT_TRUE(in.PointerDown());
  EXPECT_TRUE(in.PointerHeld());
  EXPECT_EQ(in.PointerPosition(), glm::vec2(10, 20));
  EXPECT_TRUE(in.KeyDown(Key::R));
  EXPECT_TRUE(in.KeyHeld(Key::R));

  script.Feed(2, in);
  EXPECT_FALSE(in.PointerDown());
  EXPECT_TRUE(in.PointerHeld());
  EXPECT_EQ(in.PointerPosition(), glm::vec2(30, 40));
  EXPECT_FALSE(in.KeyDown(Key::R));
  EXPECT_FALSE(in.KeyHeld(Key::R));

  script.Feed(3, in);
  EXPECT_TRUE(in.PointerUp());
  EXPECT_FALSE(in.PointerHeld());
  script.Feed(4, in);
  EXPECT_FALSE(in.PointerUp());
  EXPECT_TRUE(script.Empty());
}

TEST(Input, ScriptedEventsQueuedOutOfOrderAreFedInFrameOrder) {
  Input in;
  ScriptedInput script;
  script.KeyDown(5, Key::Space);
  script.KeyDown(2, Key::A);
  script.Text(2, "a");
  script.Text(2, "b");
  script.Feed(1, in);
  EXPECT_FALSE(in.KeyHeld(Key::A));
  script.Feed(3, in);  // frame 2 was skipped: its events come now
  EXPECT_TRUE(in.KeyDown(Key::A));
  EXPECT_EQ(in.TypedText(), "ab");
  EXPECT_FALSE(in.KeyHeld(Key::Space));
  script.Feed(5, in);
  EXPECT_TRUE(in.KeyDown(Key::Space));
  EXPECT_EQ(in.TypedText(), "");
}

TEST(Input, TypingIntoAFocusedFieldNeverReachesGameKeys) {
  Input in;
  int field = 0;
  in.SetTextFocus(&field);

  // The player types "Ada" into the name field.
  in.BeginFrame();
  in.FeedKeyDown(Key::A);
  in.FeedText("A");
  EXPECT_FALSE(in.KeyDown(Key::A));
  EXPECT_FALSE(in.KeyHeld(Key::A));
  EXPECT_TRUE(in.RawKeyDown(Key::A));  // the field's own editing still sees keys
  EXPECT_EQ(in.TypedText(), "A");

  // The field lets go of the keyboard in the same frame (a tap elsewhere) while A is still down:
  // the A typed into the field must not turn into the A shortcut now or later.
  in.SetTextFocus(nullptr);
  EXPECT_FALSE(in.KeyDown(Key::A));
  EXPECT_FALSE(in.KeyHeld(Key::A));
  in.BeginFrame();
  EXPECT_FALSE(in.KeyHeld(Key::A));
  in.FeedKeyUp(Key::A);

  // A fresh press after the field is gone is a game key again.
  in.BeginFrame();
  in.FeedKeyDown(Key::A);
  EXPECT_TRUE(in.KeyDown(Key::A));
  EXPECT_TRUE(in.KeyHeld(Key::A));

  // Taking focus while a key is held hides it from the game.
  in.SetTextFocus(&field);
  EXPECT_FALSE(in.KeyHeld(Key::A));
}

TEST(Input, LettersMapToKeysInEitherCase) {
  EXPECT_EQ(engine::KeyForLetter('a'), Key::A);
  EXPECT_EQ(engine::KeyForLetter('Z'), Key::Z);
  EXPECT_EQ(engine::KeyForLetter('m'), Key::M);
  EXPECT_EQ(engine::KeyForLetter('1'), Key::Unknown);
}


// The window's loop in small: each drawn frame of `dt` queues what happened since the last one,
// then every logic frame due takes the events from before its own moment. Returns the pointer's
// x as each logic frame saw it, for a finger moving one pixel a millisecond for a second
// (stamped half a millisecond off the grid, so none falls on a logic frame's moment).
std::vector<float> PointerPathSeen(double dt) {
  engine::Clock clock;
  engine::InputQueue queue;
  Input in;
  std::vector<float> seen;
  int next = 0;
  for (int f = 1; f * dt <= 1.0 + 1e-9; ++f) {
    const double now = f * dt;
    for (; (next + 0.5) / 1000.0 <= now; ++next)
      queue.Push((next + 0.5) / 1000.0, {Kind::PointerMove, {static_cast<float>(next), 0}});
    const int due = clock.TakeLogicFrames(dt);
    for (int i = 0; i < due; ++i) {
      in.BeginFrame();
      queue.FeedUntil(clock.LogicFrameDue(now, i, due), in);
      seen.push_back(in.PointerPosition().x);
    }
  }
  return seen;
}

TEST(InputQueue, APathIsSampledAtTheLogicRateWhateverTheDisplayRate) {
  const std::vector<float> at60 = PointerPathSeen(1.0 / 60.0);
  ASSERT_EQ(at60.size(), 60u);
  EXPECT_EQ(at60[0], 16);   // the events up to 1/60 s
  EXPECT_EQ(at60[59], 999);
  EXPECT_EQ(PointerPathSeen(1.0 / 30.0), at60);
  EXPECT_EQ(PointerPathSeen(1.0 / 144.0), at60);
  EXPECT_EQ(PointerPathSeen(1.0 / 24.0), at60);
}

TEST(InputQueue, ATapWithinOneSlowDrawnFrameIsAPressThenARelease) {
  engine::Clock clock;
  engine::InputQueue queue;
  Input in;
  queue.Push(0.005, {Kind::PointerDown, {10, 10}});
  queue.Push(0.025, {Kind::PointerUp, {10, 10}});
  queue.Push(0.040, {Kind::KeyDown, {}, Key::Space});  // after this drawn frame: waits for the next
  ASSERT_EQ(clock.TakeLogicFrames(1.0 / 30.0), 2);
  in.BeginFrame();
  queue.FeedUntil(clock.LogicFrameDue(1.0 / 30.0, 0, 2), in);
  EXPECT_TRUE(in.PointerDown());
  EXPECT_FALSE(in.PointerUp());
  in.BeginFrame();
  queue.FeedUntil(clock.LogicFrameDue(1.0 / 30.0, 1, 2), in);
  EXPECT_FALSE(in.PointerDown());
  EXPECT_TRUE(in.PointerUp());
  EXPECT_FALSE(in.KeyHeld(Key::Space));
  EXPECT_EQ(queue.Pending(), 1u);
  in.BeginFrame();
  queue.FeedUntil(0.05, in);
  EXPECT_TRUE(in.KeyDown(Key::Space));
  EXPECT_EQ(queue.Pending(), 0u);
}

}  // namespace
