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
  while (next_ < events_.size() && events_[next_].frame <= frame) input.Feed(events_[next_++].event);
}

}  // namespace engine
