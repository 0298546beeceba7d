#include "engine/input/input_queue.h"

namespace engine {

void InputQueue::Push(double seconds, InputEvent event) { events_.push_back({seconds, std::move(event)}); }

void InputQueue::FeedUntil(double seconds, Input& input) {
  size_t fed = 0;
  while (fed < events_.size() && events_[fed].seconds <= seconds) input.Feed(events_[fed++].event);
  // Later events wait for the next logic frame; the fed ones go, the storage stays.
  events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(fed));
}

}  // namespace engine
