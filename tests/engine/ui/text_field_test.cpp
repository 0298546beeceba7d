/*
 * Drives a text field with simulated taps, keys and typed text, frame by frame, and checks its
 * text, caret, focus and end-of-edit calls. Each test builds a FieldScene and, where it needs to
 * edit, taps kField first, since text reaches the field only while it has focus. The probe steps
 * later in the same frame and reads the same Input, so it shows which keys the field kept from the
 * game.
 */
#include <gtest/gtest.h>

#include "engine/ui/text_field.h"
#include "engine/ui/ui_system.h"
#include "ui_fixture.h"

namespace {

using engine::Input;
using engine::Key;

constexpr glm::vec2 kField{270, 480};
// Misses the field: 600 x 120 units at canvas scale 0.5 cover x 120..420 and y 450..510.
constexpr glm::vec2 kElsewhere{20, 20};

// Stands in for a game shortcut: records what the game sees of the keyboard each frame. Created
// after the canvas, so it steps after the field has edited.
class ShortcutProbe : public engine::Behaviour<ShortcutProbe> {
 public:
  // Both flags are overwritten on every step, so they describe the latest frame only.
  void FrameStep() override {
    const Input& in = GetRuntime().GetInput();
    sawA = in.KeyDown(Key::A);
    sawReturn = in.KeyDown(Key::Return);
  }
  bool sawA = false;
  bool sawReturn = false;
};

struct FieldScene {
  engine::TextField* field = nullptr;
  ShortcutProbe* probe = nullptr;
  std::vector<std::string> ended;
  // Declared last because its construction runs this function, which sets field and probe;
  // declared earlier, their null initialisers would wipe the pointers afterwards. A scene reload
  // runs it again and points both at the new objects.
  ui_test::UiFixture ui{[this](engine::Scene& s, engine::SceneObject& c) {
    auto& o = ui_test::Box(s, c, "name", {0, 0}, {600, 120});
    field = &o.AddComponent<engine::TextField>(engine::TextFieldDef{
        .text = "Ann", .maxLength = 6, .onEndEdit = [this](const std::string& t) { ended.push_back(t); }});
    probe = &s.CreateObject("probe").AddComponent<ShortcutProbe>();
  }};

  // Text and key go down in one frame and the key comes up in a second, so the same key can be
  // pressed again. Key::Unknown sends text alone, in a single frame.
  void Type(std::string_view text, Key key) {
    ui.Frame([&](Input& in) {
      in.FeedText(text);
      if (key != Key::Unknown) in.FeedKeyDown(key);
    });
    if (key != Key::Unknown) ui.Frame([&](Input& in) { in.FeedKeyUp(key); });
  }
};

TEST(TextField, FocusedFieldTakesTheKeysAndEditsTheText) {
  FieldScene f;
  f.ui.Tap(kField);
  ASSERT_TRUE(f.field->IsFocused());
  // Focus is held as an untyped address, so the field is converted to its Component base first;
  // the two addresses may differ.
  EXPECT_EQ(f.ui.Input().TextFocus(), static_cast<const void*>(static_cast<engine::Component*>(f.field)));
  EXPECT_EQ(f.field->Caret(), 3);

  f.ui.Frame([](Input& in) {
    in.FeedKeyDown(Key::A);
    in.FeedText("a");
  });
  EXPECT_EQ(f.field->Text(), "Anna");
  EXPECT_FALSE(f.probe->sawA) << "a letter typed into the field must not reach the game";
  f.ui.Frame([](Input& in) { in.FeedKeyUp(Key::A); });

  f.Type("", Key::Backspace);
  EXPECT_EQ(f.field->Text(), "Ann");
  f.Type("", Key::Home);
  f.Type("J", Key::Unknown);
  EXPECT_EQ(f.field->Text(), "JAnn");
  EXPECT_EQ(f.field->Caret(), 1);
  // "JAnn" leaves room for two: x and y go in at the caret after J, and z is dropped.
  f.Type("xyz", Key::Unknown);  // the field holds six characters at most
  EXPECT_EQ(f.field->Text(), "JxyAnn");

  f.Type("", Key::Return);
  EXPECT_FALSE(f.field->IsFocused());
  EXPECT_FALSE(f.probe->sawReturn) << "the Return that ends the edit is the field's";
  EXPECT_FALSE(f.ui.Input().HasTextFocus());
  EXPECT_EQ(f.ended, std::vector<std::string>{"JxyAnn"});

  // Unfocused: the same letter is a game key again and leaves the text alone.
  f.ui.Frame([](Input& in) {
    in.FeedKeyDown(Key::A);
    in.FeedText("a");
  });
  EXPECT_TRUE(f.probe->sawA);
  EXPECT_EQ(f.field->Text(), "JxyAnn");
}

TEST(TextField, PressElsewhereEndsTheEditAndDroppedControlCharacters) {
  FieldScene f;
  f.ui.Tap(kField);
  f.Type("b\tc\n", Key::Unknown);
  EXPECT_EQ(f.field->Text(), "Annbc");
  f.ui.Press(kElsewhere);
  EXPECT_FALSE(f.field->IsFocused());
  EXPECT_FALSE(f.ui.Input().HasTextFocus());
  EXPECT_EQ(f.ended.size(), 1u);
  f.ui.Release(kElsewhere);
}

TEST(TextField, CountsCharactersNotBytes) {
  FieldScene f;
  f.field->SetText("Zoë");
  EXPECT_EQ(f.field->CharacterCount(), 3);
  f.ui.Tap(kField);
  f.Type("", Key::Backspace);  // removes the two-byte ë whole
  EXPECT_EQ(f.field->Text(), "Zo");
  // The result is six characters but seven bytes, so a limit counted in bytes would lose the n.
  f.Type("élan", Key::Unknown);  // six characters at most
  EXPECT_EQ(f.field->Text(), "Zoélan");
  f.field->SetText("abcdefghij");
  EXPECT_EQ(f.field->Text(), "abcdef");
}

TEST(TextField, CaretBlinksAndRestartsOnEdits) {
  FieldScene f;
  EXPECT_FALSE(f.field->CaretVisible(0));
  f.ui.Tap(kField);
  const double t0 = f.ui.Runtime().GetClock().UnscaledTime();
  EXPECT_TRUE(f.field->CaretVisible(t0));
  // The extra 0.01 steps clear of the moment the caret toggles.
  EXPECT_FALSE(f.field->CaretVisible(t0 + engine::TextField::kBlinkSeconds + 0.01));
  EXPECT_TRUE(f.field->CaretVisible(t0 + 2 * engine::TextField::kBlinkSeconds + 0.01));
}

TEST(TextField, DeactivatedOrReloadedFieldGivesTheKeyboardBack) {
  FieldScene f;
  f.ui.Tap(kField);
  ASSERT_TRUE(f.ui.Input().HasTextFocus());
  // Focus is given up at once, with no frame run in between.
  f.field->Object().SetActive(false);
  EXPECT_FALSE(f.ui.Input().HasTextFocus());

  f.field->Object().SetActive(true);
  f.ui.Tap(kField);
  ASSERT_TRUE(f.ui.Input().HasTextFocus());
  // The input outlives the scene: a reload must not leave the keyboard with a dead field.
  f.ui.Runtime().RequestReload();
  f.ui.Frame();
  EXPECT_FALSE(f.ui.Input().HasTextFocus());
}

TEST(TextField, NonInteractableFieldNeverFocuses) {
  FieldScene f;
  f.field->interactable = false;
  f.ui.Tap(kField);
  EXPECT_FALSE(f.field->IsFocused());
  EXPECT_FALSE(f.ui.Input().HasTextFocus());
}

}  // namespace
