#pragma once
// GhostRecorder: records the player's race for the ghost. From "GO!" to the finish it keeps the
// poses of the car's body and wheels on a grid of GhostRun::kInterval seconds (each interpolated
// between the two frames around its grid time) and every shape the car takes, with its time.
//
// Needs (set by the assembly, asserted at start): the race clock, the car's body and wheel
// objects, and the body's spline (a new shape shows as a new spline version). It only reads
// transforms: nothing of the physics is touched. Runs in the late frame step, after every frame
// step has moved the race on; capacity for a long race is reserved at start, so a steady frame
// allocates nothing (a new shape, a rare event, copies its nodes).
#include <cstddef>
#include <string_view>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"
#include "game/ghost/ghost_run.h"

namespace engine {
class Spline;
}
class RaceClock;

class GhostRecorder : public engine::Behaviour<GhostRecorder> {
 public:
  /// Seconds of race the recorder reserves room for at start.
  static constexpr double kReservedSeconds = 180;

  RaceClock* clock = nullptr;           ///< the race clock: "GO!", race time, the finish
  engine::SceneObject* body = nullptr;  ///< the car's main body
  engine::SceneObject* wheel1 = nullptr;
  engine::SceneObject* wheel2 = nullptr;
  engine::Spline* spline = nullptr;     ///< the curve through the body's nodes

  /// The run so far; whole once Complete().
  const GhostRun& Run() const { return run_; }
  /// The finish was recorded.
  bool Complete() const { return complete_; }
  /// Names the run's level (the layout file); the assembly's level code sets it once known.
  void SetLevel(std::string_view level) { run_.level = level; }

  /// The pose of the car now (angles unwrapped against the last reading).
  GhostPose Read();
  /// The steps LateFrameStep takes, public for tests and the bench: the pose the car has at "GO!"
  /// (kept until the first Record), one step at race time `t` > 0 with the car at `now`, and the
  /// finish at race time `t`.
  void Reserve(double seconds);
  void Reset(const GhostPose& atGo);
  void Record(double t, const GhostPose& now);
  void Finish(double t, const GhostPose& now);

  void Start() override;
  void LateFrameStep() override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  void CaptureShape(float time);
  GhostRun run_;
  GhostPose last_{};
  double lastTime_ = 0;
  double nextSample_ = 0;
  float raw_[3] = {};  // last wrapped angle read of body, wheel 1, wheel 2
  bool haveReading_ = false;
  bool recording_ = false;
  bool complete_ = false;
  uint64_t shapeVersion_ = 0;
};
