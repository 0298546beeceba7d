#include "engine/time/clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

int Clock::TakeLogicFrames(double realSeconds) {
  // Counted in logic frames rather than seconds: 1/60 s adds 1 (to the last bit or so), 1/30 s
  // adds 2 and 1/144 s adds 5/12, so the tolerance only ever absorbs rounding, never real time.
  constexpr double kTolerance = 1e-6;
  double frames = std::clamp(realSeconds, 0.0, kMaxFrameTime) / kLogicFrame;
  // A display at about 60, 30 or 120 Hz has frames that measure a little long or short (vsync's
  // jitter, 59.94 Hz panels). Counted as measured, the owed time would hover at a whole frame and
  // now and then give a drawn frame 0 logic frames and the next 2: a visible hitch. Within a few
  // percent of 1, 2 or 1/2 logic frames a drawn frame counts exactly that; the game then runs
  // that much slower or faster than the wall clock, which nobody sees.
  constexpr double kSnap = 0.04;
  for (const double even : {1.0, 2.0, 0.5}) {
    if (std::abs(frames - even) <= kSnap * even) {
      frames = even;
      break;
    }
  }
  logicOwed_ += frames;
  // Owed time stays under one frame after each call, so a capped stall yields at most 20 frames.
  const int whole = static_cast<int>(std::floor(logicOwed_ + kTolerance));
  logicOwed_ -= whole;
  return whole;
}

double Clock::SinceLastLogicFrame() const { return std::clamp(logicOwed_, 0.0, 1.0) * kLogicFrame; }

int Clock::BeginFrame(double realSeconds) {
  unscaledDeltaTime_ = std::clamp(realSeconds, 0.0, kMaxFrameTime);
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  time_ += deltaTime_;
  unscaledTime_ += unscaledDeltaTime_;
  ++frameCount_;

  accumulator_ += deltaTime_;
  // A tiny tolerance keeps 50 steps in 60 frames of 1/60 s from losing one to rounding.
  constexpr double kEps = 1e-9;
  int steps = 0;
  while (accumulator_ + kEps >= kFixedStep && steps < kMaxStepsPerFrame) {
    accumulator_ -= kFixedStep;
    ++steps;
  }
  if (steps == kMaxStepsPerFrame) accumulator_ = std::min(accumulator_, kFixedStep);
  if (accumulator_ < 0) accumulator_ = 0;
  return steps;
}

}  // namespace engine
