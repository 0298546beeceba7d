#pragma once
// A circle (a sphere, seen in the plane) around the offset point.
#include "engine/physics/collider.h"

namespace engine {

class CircleCollider : public Collider {
 public:
  /// radius in local units (> 0), scaled by the larger of the object's x and y world scales.
  explicit CircleCollider(float radius = 0.5f, ColliderDef def = {}) : Collider(def), radius_(radius) {}
  std::unique_ptr<Component> Clone() const override { return std::make_unique<CircleCollider>(*this); }

  float Radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
  }

 protected:
  void BuildShapes(ShapeSink& sink) const override;
  uint8_t StepsUsed() const override { return StepsOf<CircleCollider>(); }  // a collider has no step of its own

 private:
  float radius_;
};

/// The same collider under the name 3D content uses.
using SphereCollider = CircleCollider;

}  // namespace engine
