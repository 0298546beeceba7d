#pragma once
// Shows a mesh with a material at its object's world transform. The renderer reads it; nothing
// here draws.
//
// Materials are shared (see material.h): setting a parameter on `material` changes every renderer
// that shares it. OwnMaterial() gives this renderer a copy of its own first, for an effect that
// fades one object (a bomb's ring, a pulsing copy). A copied renderer shares its source's material,
// own or not, until it asks for its own.
#include "engine/core/scene_object.h"
#include "engine/geometry/material.h"
#include "engine/geometry/mesh.h"

namespace engine {

class MeshRenderer : public Behaviour<MeshRenderer> {
 public:
  MeshPtr mesh;
  MaterialPtr material;
  /// Cast no shadow / receive no light changes; purely for the draw order of see-through meshes.
  int sortingOrder = 0;

  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& other)
      : Behaviour(other), mesh(other.mesh), material(other.material), sortingOrder(other.sortingOrder) {}

  /// This renderer's own material: on the first call `material` is replaced by a copy of itself
  /// (a default material when there is none), so later changes show on this renderer only.
  Material& OwnMaterial() {
    if (!material || material != owned_) {
      material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
      owned_ = material;
    }
    return *material;
  }
  /// True while `material` is the copy OwnMaterial() made (assigning another material ends it).
  bool HasOwnMaterial() const { return material && material == owned_; }

 private:
  MaterialPtr owned_;  // held, so its address is never another material's
};

}  // namespace engine
