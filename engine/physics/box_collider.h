#pragma once
// An axis-aligned box in the object's local space (turned and scaled with it), centred on the offset.
#include <glm/vec2.hpp>

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  /// Full width and height in local units (> 0).
  explicit BoxCollider(glm::vec2 size = {1, 1}, ColliderDef def = {}) : Collider(def), size_(size) {}
  std::unique_ptr<Component> Clone() const override { return std::make_unique<BoxCollider>(*this); }

  glm::vec2 Size() const { return size_; }
  void SetSize(glm::vec2 size) {
    size_ = size;
    ShapeChanged();
  }

 protected:
  void BuildShapes(ShapeSink& sink) const override;
  uint8_t StepsUsed() const override { return StepsOf<BoxCollider>(); }  // a collider has no step of its own

 private:
  glm::vec2 size_;
};

}  // namespace engine
