#pragma once
// A bent tube along a spline: the car body the player sees, and any pipe-like prop.
//
// Owns: the tube's mesh (shared with the MeshRenderer on the same object, which it finds or adds
// when it wakes). Needs: a Spline (its own object's unless one is assigned). The mesh is in the
// tube object's local space, as a MeshRenderer draws it.
//
// Rebuilds after the frame steps (late frame step) when the curve's version changed or the spline
// moved relative to the tube; a spline in Never mode therefore keeps its tube as built. Rebuild()
// forces it. Rings are spaced evenly by arc length; their frames are rotation minimising (double
// reflection), so the tube never twists, and a curve in the x-y plane keeps the first side of every
// ring on +z. Rebuilding a tube of the same size allocates nothing.
//
// Counts, for R = spans * segmentsPerSpan + 1 rings and s sides: R (s + 1) vertices (the seam is
// repeated for texture coordinates) and 2 s (R - 1) triangles, plus with caps 2 (s + 1) vertices and
// 2 s triangles. A spline with fewer than two distinct nodes gives an empty mesh. Texture u runs
// around (0 to 1), v along the tube (0 to 1).
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/geometry/mesh.h"

namespace engine {

class Spline;

class TubeMesh : public Behaviour<TubeMesh> {
 public:
  TubeMesh() = default;
  /// A copy takes the settings and spline, never the mesh: it builds its own when it wakes.
  TubeMesh(const TubeMesh& other);

  /// The curve to follow; null means the Spline on this object.
  Spline* spline = nullptr;
  /// In the tube object's units (world units when it is unscaled), > 0.
  float radius = 0.25f;
  /// Sides around the tube, 3..64.
  int sides = 8;
  /// Rings per span of the spline, 1..64.
  int segmentsPerSpan = 4;
  /// Closes both ends with flat discs.
  bool caps = true;
  /// The mesh written to; created when missing.
  MeshPtr mesh;

  /// Rebuilds now from the spline as it is.
  void Rebuild();
  /// Rebuilds if the curve or its placement changed since the last build; true when it did.
  bool Refresh();
  /// Spline version of the last build (0 before the first).
  uint64_t BuiltVersion() const { return builtVersion_; }

  void Wake() override;
  void LateFrameStep() override { Refresh(); }
  void RemapReferences(const CopyMap& map) override;

 private:
  Spline* Curve() const;
  void EnsureMesh();
  glm::mat4 SplineToLocal(const Spline& s) const;

  uint64_t builtVersion_ = 0;
  glm::mat4 builtPlacement_{0};
  int builtSettings_[3] = {0, 0, 0};
  float builtRadius_ = 0;
  bool builtCaps_ = false;
  // Scratch kept between rebuilds.
  std::vector<glm::vec3> centres_, tangents_;
  std::vector<glm::vec2> around_;  // cosine and sine of each side's angle
};

}  // namespace engine
