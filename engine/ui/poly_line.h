#pragma once
// A poly-line: the stroke being drawn. Points are 2D, in the object's own local units (for the
// stroke, the drawing zone's units); the renderer draws them through the object's world matrix as
// one smooth thick line with round joins and caps. The points are always set as a whole array.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/scene_object.h"
#include "engine/ui/widget.h"

namespace engine {

struct PolyLineDef {
  /// Line width in local units.
  float width = 6;
  glm::vec4 color{1, 1, 1, 1};
  /// Capacity reserved up front, so strokes of up to this many points never allocate.
  size_t reservePoints = 512;
};

class PolyLine : public Behaviour<PolyLine>, public Widget, public PolyLineDef {
 public:
  PolyLine() { points_.reserve(reservePoints); }
  explicit PolyLine(const PolyLineDef& def) : PolyLineDef(def) { points_.reserve(reservePoints); }
  PolyLine(const PolyLine& other) : Behaviour(other), Widget(other), PolyLineDef(other), version_(other.version_) {
    points_.reserve(reservePoints > other.points_.size() ? reservePoints : other.points_.size());
    points_ = other.points_;
  }

  /// Replaces every point with a copy of `points` (an empty span clears the line).
  void SetPoints(std::span<const glm::vec2> points) {
    points_.assign(points.begin(), points.end());
    ++version_;
  }
  std::span<const glm::vec2> Points() const { return points_; }
  size_t PointCount() const { return points_.size(); }
  /// Bumped on every SetPoints, so the renderer rebuilds its strip only when needed.
  uint64_t Version() const { return version_; }

  bool BlocksPointer() const override { return false; }

 private:
  std::vector<glm::vec2> points_;
  uint64_t version_ = 1;
};

}  // namespace engine
