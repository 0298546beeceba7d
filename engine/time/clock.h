#pragma once
// Frame time, game time and the fixed physics step. One clock lives for the whole run, so the
// global time scale survives a scene reload.
//
// Frame time = real frame time (capped at 1/3 s) x time scale. Game time is the sum of frame times.
// Physics steps are 0.02 s of game time each, run as often as the accumulated game time allows
// (at most `maxStepsPerFrame` in one frame; the rest is dropped, so a stall never snowballs).
//
// Logic frames: the window and the headless runner never hand the display's frame time to the
// game. TakeLogicFrames turns it into whole logic frames of kLogicFrame real seconds, and each runs
// as one BeginFrame(kLogicFrame): every frame step, probe and timer then sees the same frames at 30,
// 60 or 144 drawn frames a second, and a race plays bit for bit the same. A drawn frame may run 0, 1
// or several logic frames; the owed time is counted in logic frames with a tolerance far below a
// microsecond, so a 60 Hz display runs exactly one per drawn frame, never 0 or 2.
#include <cstdint>

namespace engine {

class Clock {
 public:
  /// Seconds of game time one physics step covers.
  static constexpr double kFixedStep = 0.02;
  /// Longest real frame time counted, in seconds.
  static constexpr double kMaxFrameTime = 1.0 / 3.0;
  /// Upper bound on physics steps in one frame.
  static constexpr int kMaxStepsPerFrame = 17;

  /// Real seconds one logic frame covers (its game time is this times the time scale).
  static constexpr double kLogicFrame = 1.0 / 60.0;
  /// Upper bound on logic frames one drawn frame runs: kMaxFrameTime's worth.
  static constexpr int kMaxLogicFramesPerDraw = 20;

  /// Adds a drawn frame that lasted `realSeconds` (capped at kMaxFrameTime) and returns how many
  /// whole logic frames are now due, 0..kMaxLogicFramesPerDraw; the caller runs each with
  /// BeginFrame(kLogicFrame) (through Runtime::Frame). Time beyond the cap is dropped; a frame
  /// within 4% of 1, 2 or 1/2 logic frames counts as exactly that (a 60, 30 or 120 Hz display's
  /// jitter gives an even cadence, never 0 then 2).
  int TakeLogicFrames(double realSeconds);
  /// Real seconds since the last logic frame handed out came due, [0, kLogicFrame).
  double SinceLastLogicFrame() const;
  /// Real seconds until the next logic frame is due, (0, kLogicFrame], for a loop that waits.
  double UntilNextLogicFrame() const { return kLogicFrame - SinceLastLogicFrame(); }
  /// When logic frame `index` (0-based) of the `count` the last TakeLogicFrames handed out came
  /// due, on a caller's clock that reads `now`: they fall kLogicFrame apart, the last one
  /// SinceLastLogicFrame() before now. The window gives each the input from before that moment.
  double LogicFrameDue(double now, int index, int count) const {
    return now - SinceLastLogicFrame() - (count - 1 - index) * kLogicFrame;
  }

  /// Starts a frame that lasted `realSeconds`; returns how many physics steps it runs.
  int BeginFrame(double realSeconds);

  /// Frame time of the current frame in seconds of game time.
  double DeltaTime() const { return deltaTime_; }
  /// Real frame time of the current frame (capped), seconds.
  double UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Game time in seconds since the clock started; advances with the time scale.
  double Time() const { return time_; }
  /// Real time in seconds since the clock started (capped frames summed).
  double UnscaledTime() const { return unscaledTime_; }
  /// Game time at the current physics step (advances by kFixedStep per step).
  double FixedTime() const { return fixedTime_; }
  /// Frames begun since the clock started.
  uint64_t FrameCount() const { return frameCount_; }
  /// Physics steps run since the clock started.
  uint64_t PhysicsStepCount() const { return physicsSteps_; }

  /// Global time scale, >= 0 (1 = real time, 0.2 = a fifth of the speed).
  double TimeScale() const { return timeScale_; }
  void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }

  /// Frames per second the main loop aims for (0 = as fast as vsync allows).
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  /// Called by the scene around each physics step.
  void MarkPhysicsStep() { ++physicsSteps_; fixedTime_ += kFixedStep; }

 private:
  double timeScale_ = 1.0;
  double deltaTime_ = 0;
  double unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedTime_ = 0;
  double accumulator_ = 0;
  double logicOwed_ = 0;  // logic frames owed; may dip a hair below 0 (the tolerance), never drifts
  uint64_t frameCount_ = 0;
  uint64_t physicsSteps_ = 0;
  int targetFrameRate_ = 60;
};

}  // namespace engine
