#pragma once
// SplineAnimatorCamera: a camera rig that flies along a spline at a steady pace (the spline's
// parameter is by arc length), one unit above it, looking ahead along the same spline.
#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"

namespace engine {
class Spline;
}

class SplineAnimatorCamera : public engine::Behaviour<SplineAnimatorCamera> {
 public:
  /// How a running parameter is folded into [start, end]; values as the content stores them.
  enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

  /// The path.
  engine::Spline* spline = nullptr;
  /// Parameter advance per second of game time.
  float speed = 1;
  /// How far ahead, in spline parameter, the rig looks.
  float targetOffSet = 0;
  WrapMode wrapMode = WrapMode::Once;
  /// The running parameter before folding.
  float passedTime = 0;

  /// `v` folded into [start, end] by `mode`: repeating (default, loop), clamped (once, clamp
  /// forever), back and forth (ping-pong); any other mode returns v unchanged.
  static float WrapValue(float v, float start, float end, WrapMode mode);

  void FrameStep() override;
  void RemapReferences(const engine::CopyMap& map) override;
};
