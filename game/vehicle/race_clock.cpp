#include "game/vehicle/race_clock.h"

#include <cassert>

#include "engine/core/runtime.h"
#include "engine/ui/label.h"
#include "game/vehicle/car.h"
#include "game/vehicle/number_format.h"

std::string_view RaceClock::Format(double seconds, std::span<char> out) { return FormatNumber(seconds, "0.0", out); }

void RaceClock::Start() {
  assert(car && "RaceClock needs the player's car");
  lastTime_ = GetRuntime().GetClock().Time();
  if (label) label->SetText("0.0");
}

void RaceClock::FrameStep() {
  const double now = GetRuntime().GetClock().Time();
  if (!car) return;
  // The motors switch on in the start sequence, after the frame steps of that frame: the race began
  // at the previous frame's time, and this frame's steps are its first.
  if (!started_ && car->oneEngine) {
    started_ = true;
    start_ = lastTime_;
  }
  if (started_ && !finished_ && !stopped_) {
    seconds_ = now - start_;
    if (!car->Working()) finished_ = true;
    else if (car->race && car->race->win) stopped_ = true;
    if (label) label->SetText(Format(seconds_, text_));
  }
  lastTime_ = now;
}

void RaceClock::RemapReferences(const engine::CopyMap& map) { map(car), map(label); }
