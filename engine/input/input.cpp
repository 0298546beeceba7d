/*
 * Turns fed events into held flags, which last between frames, and into edges and typed text,
 * which BeginFrame clears; it must therefore run before the frame's first event. Down and up
 * events check the held flag first, so a repeated press gives no second edge.
 */
#include "engine/input/input.h"

namespace engine {

// Relies on A to Z being consecutive in Key: 'c' - 'a' = 2 steps from A to C.
Key KeyForLetter(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
  if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
  return Key::Unknown;
}

void Input::BeginFrame() {
  down_.fill(false);
  pointerDown_ = false;
  pointerUp_ = false;
  typed_.clear();
}

void Input::FeedPointerDown(glm::vec2 position) {
  pointer_ = position;
  if (!pointerHeld_) pointerDown_ = true;
  pointerHeld_ = true;
}

void Input::FeedPointerMove(glm::vec2 position) { pointer_ = position; }

void Input::FeedPointerUp(glm::vec2 position) {
  pointer_ = position;
  if (pointerHeld_) pointerUp_ = true;
  pointerHeld_ = false;
}

void Input::FeedKeyDown(Key key) {
  // Auto-repeat stops here, so the first press alone decides whether the key belongs to a field.
  if (!held_[Index(key)]) {
    down_[Index(key)] = true;
    typedIntoField_[Index(key)] = HasTextFocus();
  }
  held_[Index(key)] = true;
}

void Input::FeedKeyUp(Key key) {
  held_[Index(key)] = false;
  typedIntoField_[Index(key)] = false;
}

void Input::FeedText(std::string_view text) { typed_.append(text); }

void Input::Feed(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::PointerDown: FeedPointerDown(e.position); break;
    case InputEvent::Kind::PointerMove: FeedPointerMove(e.position); break;
    case InputEvent::Kind::PointerUp: FeedPointerUp(e.position); break;
    case InputEvent::Kind::KeyDown: FeedKeyDown(e.key); break;
    case InputEvent::Kind::KeyUp: FeedKeyUp(e.key); break;
    case InputEvent::Kind::Text: FeedText(e.text); break;
  }
}

}  // namespace engine
