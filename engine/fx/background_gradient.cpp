/*
 * Computes a vertical gradient's colour and picks the scene's current background. SetGradient
 * sorts the keys, which Evaluate depends on, and raises the version. Enabling, disabling and
 * destruction all invalidate the cached answer behind Current.
 */
#include "engine/fx/background_gradient.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/fx/first_active.h"

namespace engine {

glm::vec4 Gradient::Evaluate(float t) const {
  if (keys.empty()) return glm::vec4(1);
  if (t <= keys.front().position) return keys.front().color;
  if (t >= keys.back().position) return keys.back().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    const GradientKey& b = keys[i];
    // Stops at the first key at or above t: between keys at 0.5 and 1, t = 0.75 gives f = 0.5.
    if (t > b.position) continue;
    const GradientKey& a = keys[i - 1];
    const float span = b.position - a.position;
    const float f = span > 0 ? (t - a.position) / span : 1.0f;
    return a.color + (b.color - a.color) * f;
  }
  return keys.back().color;
}

BackgroundGradient::BackgroundGradient(Gradient g) { SetGradient(std::move(g)); }

void BackgroundGradient::SetGradient(Gradient g) {
  // Stable, because the order of keys sharing a position decides which colour lies on each side of
  // that hard edge.
  std::stable_sort(g.keys.begin(), g.keys.end(),
                   [](const GradientKey& a, const GradientKey& b) { return a.position < b.position; });
  gradient_ = std::move(g);
  ++version_;
}

namespace {
FirstActive<BackgroundGradient> gCurrent;
}  // namespace

BackgroundGradient::~BackgroundGradient() { gCurrent.Changed(); }
void BackgroundGradient::OnEnable() { gCurrent.Changed(); }
void BackgroundGradient::OnDisable() { gCurrent.Changed(); }

BackgroundGradient* BackgroundGradient::Current(const Scene& scene) { return gCurrent.Get(scene); }

}  // namespace engine
