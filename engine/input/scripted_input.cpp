#include "engine/input/scripted_input.h"

#include <algorithm>

namespace engine {

void ScriptedInput::Add(Event e) {
  // Keep events ordered by frame; equal frames keep the order they were queued in.
  auto it = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), e.frame,
                             [](uint64_t f, const Event& x) { return f < x.frame; });
  events_.insert(it, std::move(e));
}

void ScriptedInput::Feed(uint64_t frame, Input& input) {
  input.BeginFrame();
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const Event& e = events_[next_++];
    switch (e.kind) {
      case Kind::PointerDown: input.FeedPointerDown(e.position); break;
      case Kind::PointerMove: input.FeedPointerMove(e.position); break;
      case Kind::PointerUp: input.FeedPointerUp(e.position); break;
      case Kind::KeyDown: input.FeedKeyDown(e.key); break;
      case Kind::KeyUp: input.FeedKeyUp(e.key); break;
      case Kind::Text: input.FeedText(e.text); break;
    }
  }
}

}  // namespace engine
