#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

namespace {

using engine::Input;
using engine::Key;
using engine::ScriptedInput;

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

}  // namespace
