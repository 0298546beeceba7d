#pragma once
// The window's input between logic frames: events stamped with the moment they happened, handed
// to Input one logic frame at a time. A drawn frame may run several logic frames (a slow display)
// or none (a fast one); each logic frame takes only the events that came before its own moment,
// so a finger's path is sampled at the logic rate whatever the display's rate.
//
// Times are seconds on any one monotonic clock the platform keeps; events must be pushed in the
// order they happened. The storage is kept as events are fed: no allocation once warmed up.
#include <cstddef>
#include <vector>

#include "engine/input/input.h"

namespace engine {

class InputQueue {
 public:
  /// Queues `event`, which happened at `seconds`.
  void Push(double seconds, InputEvent event);
  /// Feeds into `input`, in order, every queued event that happened at or before `seconds`.
  void FeedUntil(double seconds, Input& input);
  /// Events still waiting.
  size_t Pending() const { return events_.size(); }

 private:
  struct Timed {
    double seconds;
    InputEvent event;
  };
  std::vector<Timed> events_;
};

}  // namespace engine
