/*
 * Moves a coin each frame in two phases split by elapsed time: an ease to the scatter point, then
 * fixed steps to the target.
 */
#include "game/progression/coin_fly.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "game/progression/economy.h"

void CoinFly::FrameStep() {
  engine::SceneObject& coin = Object();
  const float dt = static_cast<float>(GetRuntime().GetClock().DeltaTime());
  time += dt;
  glm::vec3 p = coin.Position();
  if (time < kScatterTime) {
    // Capped at 1 so a long frame cannot overshoot: 0.2 s gives 1.2, used as 1.
    const float k = std::clamp(dt * kScatterRate, 0.0f, 1.0f);
    coin.SetPosition(p + (pos - p) * k);
    return;
  }
  const glm::vec3 toTarget = target - p;
  const float distance = glm::length(toTarget);
  // Snapping within one step prevents both an overshoot and a division by zero.
  p = distance <= kFlightStep ? target : p + toTarget * (kFlightStep / distance);
  coin.SetPosition(p);
  if (std::abs(p.y - target.y) < kLandingTolerance) {
    coin.SetActive(false);
    if (Economy::instance) Economy::instance->AnimateMoney();
  }
}
