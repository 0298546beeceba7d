#pragma once
// Bridge: a floating prop that faces the main camera while it rises along its own up direction,
// without end, for as long as it is active and enabled. BridgeRelease (bridge_release.h) lets it go
// when a car passes.
#include "engine/core/scene_object.h"

class Bridge : public engine::Behaviour<Bridge> {
 public:
  /// Rise speed along the object's own up direction, units per second of game time.
  static constexpr float kRiseSpeed = 10;

  void FrameStep() override;
};
