/*
 * Edits one line of UTF-8 text in place: the caret is kept as a code point index and turned into a
 * byte offset just before each insert or erase. The UiSystem decides who has focus: Focus and
 * Unfocus only ask it, and it answers through SetFocusedFlag, then feeds Edit while the field
 * stays focused. Edit runs typed text through Insert before it reads the editing keys.
 */
#include "engine/ui/text_field.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

int CountCodePoints(std::string_view s) {
  int n = 0;
  for (unsigned char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

// Byte offset of the character at index `chars` (clamped to the end).
size_t ByteOffset(std::string_view s, int chars) {
  size_t i = 0;
  for (int k = 0; k < chars && i < s.size(); ++k) {
    ++i;
    while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i]))) ++i;
  }
  return i;
}

// Byte length of the UTF-8 sequence starting at s[i] (1 for a stray byte).
size_t SequenceLength(std::string_view s, size_t i) {
  size_t j = i + 1;
  while (j < s.size() && IsContinuation(static_cast<unsigned char>(s[j]))) ++j;
  return j - i;
}

}  // namespace

int TextField::CharacterCount() const { return CountCodePoints(text); }

void TextField::SetText(std::string_view value) {
  text.assign(value);
  // Cuts on a character boundary: with maxLength 2, "aéb" (4 bytes) shrinks to 3 bytes, so no
  // sequence is split.
  if (maxLength > 0 && CountCodePoints(text) > maxLength) text.resize(ByteOffset(text, maxLength));
  caret_ = CharacterCount();
}

bool TextField::CaretVisible(double realTime) const {
  if (!focused_) return false;
  // One blink lasts 1.06 s: 0.6 s after the last reset the caret is hidden, at 1.1 s the phase is
  // 0.04 and it shows again. The max holds a time before the reset at phase 0.
  const double phase = std::fmod(std::max(0.0, realTime - caretReset_), 2 * kBlinkSeconds);
  return phase < kBlinkSeconds;
}

void TextField::SetFocusedFlag(bool focused, double realTime) {
  focused_ = focused;
  caretReset_ = realTime;
  if (focused) caret_ = CharacterCount();
}

void TextField::Focus() {
  if (interactable) GetScene().System<UiSystem>().Focus(this);
}

void TextField::Unfocus() {
  if (!focused_) return;
  if (auto* ui = GetScene().FindSystem<UiSystem>(); ui && ui->FocusedField() == this) ui->Focus(nullptr);
}

bool TextField::Insert(std::string_view utf8) {
  bool changed = false;
  size_t at = ByteOffset(text, caret_);
  for (size_t i = 0; i < utf8.size();) {
    const size_t len = SequenceLength(utf8, i);
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    const bool control = lead < 0x20 || lead == 0x7F;
    // A stray continuation byte is dropped together with the continuation bytes after it, because
    // len spans the whole run.
    if (!control && !IsContinuation(lead)) {
      // Once the field is full, the rest of the typed text is discarded.
      if (maxLength > 0 && CharacterCount() >= maxLength) break;
      text.insert(at, utf8.substr(i, len));
      at += len;
      ++caret_;
      changed = true;
    }
    i += len;
  }
  return changed;
}

bool TextField::Edit(std::string_view typed, const Input& input, double realTime) {
  bool changed = Insert(typed);
  bool moved = false;
  if (input.RawKeyDown(Key::Backspace) && caret_ > 0) {
    const size_t from = ByteOffset(text, caret_ - 1), to = ByteOffset(text, caret_);
    text.erase(from, to - from);
    --caret_;
    changed = true;
  }
  // Backspace has already run, so the count and caret are read afresh here.
  if (input.RawKeyDown(Key::Delete) && caret_ < CharacterCount()) {
    const size_t from = ByteOffset(text, caret_), to = ByteOffset(text, caret_ + 1);
    text.erase(from, to - from);
    changed = true;
  }
  if (input.RawKeyDown(Key::Left) && caret_ > 0) --caret_, moved = true;
  if (input.RawKeyDown(Key::Right) && caret_ < CharacterCount()) ++caret_, moved = true;
  if (input.RawKeyDown(Key::Home)) caret_ = 0, moved = true;
  if (input.RawKeyDown(Key::End)) caret_ = CharacterCount(), moved = true;
  if (changed || moved) caretReset_ = realTime;
  // Typing and erasing in one frame give a single call, with the text as it stands after both.
  if (changed && onValueChanged) onValueChanged(text);
  return !(input.RawKeyDown(Key::Return) || input.RawKeyDown(Key::Escape));
}

void TextField::OnDisable() {
  // Forget drops the focus without running onEndEdit, unlike Unfocus.
  if (auto* ui = GetScene().FindSystem<UiSystem>()) ui->Forget(this);
  focused_ = false;
}

void TextField::OnDestroy() {
  // With no UiSystem left, the field releases the keyboard itself, but only if it holds it. The
  // Component address is compared because that is the pointer UiSystem::Focus registered.
  if (auto* ui = GetScene().FindSystem<UiSystem>()) {
    ui->Forget(this);
  } else if (GetRuntime().GetInput().TextFocus() == static_cast<const void*>(static_cast<const Component*>(this))) {
    GetRuntime().GetInput().SetTextFocus(nullptr);
  }
}

}  // namespace engine
