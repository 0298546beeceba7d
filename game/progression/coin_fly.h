#pragma once
// CoinFly: one coin of a coin burst. It eases towards its scatter point for the first 0.8 s, then
// flies straight into the money counter and, on landing, hides itself and pulses the counter
// (Economy::AnimateMoney), which is also when the counter first shows a burst's credit.
//
// Needs: Economy::instance for the landing (a coin landing in a scene without a wallet just hides).
// Limits: the flight step is a fixed distance per frame, not per second, so a slow frame rate
// slows the flight; a landed coin stays inactive until the scene reloads.
#include <glm/vec3.hpp>

#include "engine/core/component.h"

class CoinFly : public engine::Behaviour<CoinFly> {
 public:
  /// Seconds a coin spends scattering before it may fly; no coin lands sooner.
  static constexpr float kScatterTime = 0.8f;
  /// Rate (per second) of the ease towards the scatter point.
  static constexpr float kScatterRate = 6.0f;
  /// Flight step, world units (window pixels on the canvas) per frame.
  static constexpr float kFlightStep = 60.0f;
  /// A coin lands once its height is this close to the target's, world units.
  static constexpr float kLandingTolerance = 0.1f;

  glm::vec3 target{0};  ///< world position where the coin lands (the counter's marker at spawn)
  glm::vec3 pos{0};     ///< world scatter point the coin first eases towards
  float time = 0;       ///< seconds since the coin was made

  void FrameStep() override;
};
