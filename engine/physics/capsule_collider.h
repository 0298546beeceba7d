#pragma once
// A capsule: a rectangle with round ends, `height` long overall (caps included) along its axis.
// The solver has no capsule, so it is built from two circles and the box between them (three
// shapes; the overlap counts twice in automatic masses, which moves no centre of mass).
#include "engine/physics/collider.h"

namespace engine {

enum class CapsuleAxis { X, Y };

class CapsuleCollider : public Collider {
 public:
  /// radius and overall height in local units; a height below 2 x radius is a circle.
  explicit CapsuleCollider(float radius = 0.5f, float height = 2, CapsuleAxis axis = CapsuleAxis::Y, ColliderDef def = {})
      : Collider(def), radius_(radius), height_(height), axis_(axis) {}
  std::unique_ptr<Component> Clone() const override { return std::make_unique<CapsuleCollider>(*this); }

  float Radius() const { return radius_; }
  float Height() const { return height_; }
  CapsuleAxis Axis() const { return axis_; }
  void SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
  }
  void SetHeight(float height) {
    height_ = height;
    ShapeChanged();
  }
  void SetAxis(CapsuleAxis axis) {
    axis_ = axis;
    ShapeChanged();
  }

 protected:
  void BuildShapes(ShapeSink& sink) const override;
  uint8_t StepsUsed() const override { return StepsOf<CapsuleCollider>(); }  // a collider has no step of its own

 private:
  float radius_;
  float height_;
  CapsuleAxis axis_;
};

}  // namespace engine
