#pragma once
// A mesh's outline in the x-y plane: every triangle, taken through the object's world matrix and
// projected onto the plane, becomes a solid piece (coinciding and edge-on projections are
// dropped), so a generated wire or tube is solid where it is drawn. The offset shifts the mesh in
// local x and y.
// Meshes are shared and may be edited: the collider rebuilds when it goes live, when its object
// moves relative to its body, on SetMesh and on Refresh(); it also notices a changed mesh version
// when it goes live. Meant for meshes of up to a few thousand triangles, built at load.
#include "engine/geometry/mesh.h"
#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  explicit MeshCollider(MeshPtr mesh = nullptr, ColliderDef def = {}) : Collider(def), mesh_(std::move(mesh)) {}
  std::unique_ptr<Component> Clone() const override { return std::make_unique<MeshCollider>(*this); }

  const MeshPtr& GetMesh() const { return mesh_; }
  void SetMesh(MeshPtr mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
  }

 protected:
  void BuildShapes(ShapeSink& sink) const override;
  uint8_t StepsUsed() const override { return StepsOf<MeshCollider>(); }  // a collider has no step of its own

 private:
  MeshPtr mesh_;
};

}  // namespace engine
