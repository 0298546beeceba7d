#pragma once
// A one-line text input field (the player's name). A press on it takes the keyboard; while it
// has focus, Input::KeyDown/KeyHeld answer false, so typed letters reach no game shortcut. Typed
// text (Input::TypedText) is inserted at the caret; Backspace and Delete remove a character,
// Left, Right, Home and End move the caret. Return or Escape, or a press anywhere else, ends the
// edit and gives the keyboard back; keys pressed during the edit stay swallowed until released.
// Lengths and the caret count characters (UTF-8 code points), not bytes. Control characters in
// typed text are dropped.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/core/scene_object.h"
#include "engine/ui/widget.h"

namespace engine {

struct TextFieldDef {
  std::string text;
  /// Shown greyed while the text is empty.
  std::string placeholder;
  /// Most characters the field holds; 0 for no limit.
  int maxLength = 0;
  bool interactable = true;
  float fontSize = 48;
  glm::vec4 textColor{0.1f, 0.1f, 0.1f, 1};
  glm::vec4 placeholderColor{0.5f, 0.5f, 0.5f, 1};
  glm::vec4 backgroundColor{1, 1, 1, 1};
  glm::vec4 caretColor{0.1f, 0.1f, 0.1f, 1};
  float cornerRadius = 0;
  /// Called after every change of the text by typing.
  std::function<void(const std::string&)> onValueChanged;
  /// Called once when an edit ends (Return, Escape or a press elsewhere) with the final text.
  std::function<void(const std::string&)> onEndEdit;
};

class TextField : public Behaviour<TextField>, public Widget, public PointerHandler, public TextFieldDef {
 public:
  /// Caret blink half-period, seconds of real time.
  static constexpr double kBlinkSeconds = 0.53;

  TextField() = default;
  explicit TextField(TextFieldDef def) : TextFieldDef(std::move(def)) {}
  TextField(const TextField& other)
      : Behaviour(other), Widget(other), PointerHandler(other), TextFieldDef(other) {}

  const std::string& Text() const { return text; }
  /// Sets the text from code (cut to maxLength; no onValueChanged); the caret goes to the end.
  void SetText(std::string_view value);
  /// Caret position in characters, 0..CharacterCount().
  int Caret() const { return caret_; }
  int CharacterCount() const;
  bool IsFocused() const { return focused_; }
  /// True while the caret is drawn: focused, and in the visible half of its blink (it stays on
  /// for a moment after every edit or caret move). `realTime` is Clock::UnscaledTime().
  bool CaretVisible(double realTime) const;

  /// Takes / gives back the keyboard (through the scene's UiSystem).
  void Focus();
  void Unfocus();

  /// Applies one frame of typing: `typed` UTF-8 text, then the editing keys read through `input`
  /// (RawKeyDown). Returns false when the edit ended (Return or Escape). Run by the UiSystem.
  bool Edit(std::string_view typed, const class Input& input, double realTime);

  bool IsInteractable() const override { return interactable; }
  bool BlocksPointer() const override { return true; }
  void PointerPressed(glm::vec2) override { Focus(); }
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class UiSystem;
  void SetFocusedFlag(bool focused, double realTime);
  bool Insert(std::string_view utf8);
  bool focused_ = false;
  int caret_ = 0;
  double caretReset_ = 0;
};

}  // namespace engine
