#include "engine/time/clock.h"

#include <algorithm>

namespace engine {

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
