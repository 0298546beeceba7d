#pragma once
// A solid simple polygon (either winding, convex or not; no holes) in the object's local space,
// shifted by the offset. Convex outlines of up to 8 corners are one solver shape; others are
// split into triangles, which are solid inside too.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/physics/collider.h"

namespace engine {

class PolygonCollider : public Collider {
 public:
  explicit PolygonCollider(std::vector<glm::vec2> points = {}, ColliderDef def = {})
      : Collider(def), points_(std::move(points)) {}
  std::unique_ptr<Component> Clone() const override { return std::make_unique<PolygonCollider>(*this); }

  const std::vector<glm::vec2>& Points() const { return points_; }
  /// At least three corners; fewer give no shape.
  void SetPoints(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
  }

 protected:
  void BuildShapes(ShapeSink& sink) const override;
  uint8_t StepsUsed() const override { return StepsOf<PolygonCollider>(); }  // a collider has no step of its own

 private:
  std::vector<glm::vec2> points_;
};

}  // namespace engine
