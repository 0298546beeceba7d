#pragma once
// A scripted input source: events queued against frame numbers and fed into Input frame by frame.
// Tests and the headless runner drive the game through it, exactly as a finger or mouse would.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input.h"

namespace engine {

class ScriptedInput {
 public:
  using Kind = InputEvent::Kind;
  struct Event {
    uint64_t frame;
    InputEvent event;
  };

  void PointerDown(uint64_t frame, glm::vec2 p) { Add({frame, {Kind::PointerDown, p}}); }
  void PointerMove(uint64_t frame, glm::vec2 p) { Add({frame, {Kind::PointerMove, p}}); }
  void PointerUp(uint64_t frame, glm::vec2 p) { Add({frame, {Kind::PointerUp, p}}); }
  /// A key pressed on `frame` and released on the next.
  void Tap(uint64_t frame, Key k) {
    Add({frame, {Kind::KeyDown, {}, k}});
    Add({frame + 1, {Kind::KeyUp, {}, k}});
  }
  void KeyDown(uint64_t frame, Key k) { Add({frame, {Kind::KeyDown, {}, k}}); }
  void KeyUp(uint64_t frame, Key k) { Add({frame, {Kind::KeyUp, {}, k}}); }
  void Text(uint64_t frame, std::string t) { Add({frame, {Kind::Text, {}, Key::Unknown, std::move(t)}}); }

  /// Begins `input`'s frame and feeds every event queued for `frame` (earlier ones not yet fed too).
  void Feed(uint64_t frame, Input& input);
  bool Empty() const { return next_ >= events_.size(); }

 private:
  void Add(Event e);
  std::vector<Event> events_;
  size_t next_ = 0;
};

}  // namespace engine
