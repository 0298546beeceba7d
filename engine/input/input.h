#pragma once
// Pointer and keyboard state for one frame.
//
// The primary pointer is the first touch, or else the left mouse button. Positions are window
// pixels with the origin at the bottom-left and y up (the same sense as the world's y).
// Edges ("went down this frame") last for exactly one frame: the platform, or a scripted source in
// tests, calls BeginFrame() and then feeds that frame's events.
//
// While a text field has focus, typed keys belong to it alone: KeyDown/KeyHeld answer false for
// game shortcuts, so typing a name with an "a" in it never fires the A key's action. A key that went
// down while a field had focus stays the field's until it is released, even if the focus ends first.
//
// Development keys (reload, skip a level, win, add money, wipe the save …) are read through
// DevKeyDown/DevKeyHeld, which answer false unless the run switched them on (the window's --dev,
// the headless runner, the tests). A player's stray key press must never touch the save.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

enum class Key : uint8_t {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Space, LeftShift, RightShift, LeftCtrl, Return, Escape, Backspace, Delete, Tab,
  Left, Right, Up, Down, Home, End,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

/// The key for a letter 'a'..'z' (either case); Key::Unknown otherwise.
Key KeyForLetter(char c);

/// One pointer, key or text event, as a platform or a script hands it over.
struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text };
  Kind kind = Kind::PointerMove;
  glm::vec2 position{0, 0};  ///< window pixels (pointer events)
  Key key = Key::Unknown;    ///< key events
  std::string text;          ///< UTF-8 (text events)
};

class Input {
 public:
  // --- fed by the platform or a scripted source -------------------------------------------
  /// Clears this frame's edges and typed text; held state carries over.
  void BeginFrame();
  void FeedPointerDown(glm::vec2 position);
  void FeedPointerMove(glm::vec2 position);
  void FeedPointerUp(glm::vec2 position);
  void FeedKeyDown(Key key);
  void FeedKeyUp(Key key);
  /// UTF-8 text typed this frame (from the platform's text-input events).
  void FeedText(std::string_view text);
  /// Feeds one event through the matching call above.
  void Feed(const InputEvent& event);
  /// Window size in pixels, for code that needs the screen's extent.
  void SetScreenSize(glm::vec2 size) { screenSize_ = size; }

  // --- read by the game ----------------------------------------------------------------------
  /// The pointer went down this frame.
  bool PointerDown() const { return pointerDown_; }
  /// The pointer is down now (including the frame it went down).
  bool PointerHeld() const { return pointerHeld_; }
  /// The pointer was released this frame.
  bool PointerUp() const { return pointerUp_; }
  /// Pointer position, window pixels, origin bottom-left.
  glm::vec2 PointerPosition() const { return pointer_; }
  glm::vec2 ScreenSize() const { return screenSize_; }

  /// The key went down this frame (false for every key while a text field has focus).
  bool KeyDown(Key key) const { return ForGame(key) && down_[Index(key)]; }
  /// The key is held (false while a text field has focus).
  bool KeyHeld(Key key) const { return ForGame(key) && held_[Index(key)]; }

  // --- development keys -----------------------------------------------------------------------
  /// Switches the development keys on or off for the whole run (off unless asked for).
  void SetDevKeys(bool on) { devKeys_ = on; }
  bool DevKeys() const { return devKeys_; }
  /// KeyDown for a development shortcut: always false while the development keys are off.
  bool DevKeyDown(Key key) const { return devKeys_ && KeyDown(key); }
  /// KeyHeld for a development shortcut: always false while the development keys are off.
  bool DevKeyHeld(Key key) const { return devKeys_ && KeyHeld(key); }

  // --- text fields ----------------------------------------------------------------------------
  /// Gives the keyboard to `owner` (any stable address identifying the field); nullptr releases it.
  void SetTextFocus(const void* owner) { focus_ = owner; }
  const void* TextFocus() const { return focus_; }
  bool HasTextFocus() const { return focus_ != nullptr; }
  /// Text typed this frame; meant for the focused field.
  const std::string& TypedText() const { return typed_; }
  /// Key edge for the focused field's own editing keys (Backspace, Return …), ignoring focus.
  bool RawKeyDown(Key key) const { return down_[Index(key)]; }

 private:
  static size_t Index(Key k) { return static_cast<size_t>(k); }
  bool ForGame(Key k) const { return !HasTextFocus() && !typedIntoField_[Index(k)]; }
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  std::array<bool, kKeys> down_{};
  std::array<bool, kKeys> held_{};
  std::array<bool, kKeys> typedIntoField_{};  // went down while a field had focus; until released
  bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
  glm::vec2 pointer_{0, 0};
  glm::vec2 screenSize_{540, 960};
  std::string typed_;
  const void* focus_ = nullptr;
  bool devKeys_ = false;
};

}  // namespace engine
