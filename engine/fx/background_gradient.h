#pragma once
// The screen background: a vertical colour gradient drawn behind everything by the renderer.
// Colour keys sit at 0 (bottom of the window) … 1 (top); between keys the colour is linear, beyond
// the outer keys it holds. An empty gradient is plain white. The first active, enabled
// BackgroundGradient in the scene is the one drawn.
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/scene_object.h"

namespace engine {

struct GradientKey {
  /// 0 = bottom of the window, 1 = top.
  float position = 0;
  /// Straight alpha; alpha below 1 lets the clear colour show through.
  glm::vec4 color{1, 1, 1, 1};
};

struct Gradient {
  /// Ascending by position (BackgroundGradient sorts them; Evaluate expects them sorted).
  std::vector<GradientKey> keys;
  /// The colour at `t` (0 bottom … 1 top).
  glm::vec4 Evaluate(float t) const;
};

class BackgroundGradient : public Behaviour<BackgroundGradient> {
 public:
  BackgroundGradient() = default;
  explicit BackgroundGradient(Gradient g);
  BackgroundGradient(const BackgroundGradient&) = default;
  ~BackgroundGradient() override;

  const Gradient& GetGradient() const { return gradient_; }
  /// Replaces the gradient (keys are sorted here by position).
  void SetGradient(Gradient g);
  /// Bumped on every SetGradient.
  uint64_t Version() const { return version_; }

  /// The first active, enabled gradient of the scene, or nullptr (kept between calls, see
  /// first_active.h).
  static BackgroundGradient* Current(const Scene& scene);

  void OnEnable() override;
  void OnDisable() override;

 private:
  Gradient gradient_;
  uint64_t version_ = 1;
};

}  // namespace engine
