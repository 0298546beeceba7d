#pragma once
// Shows a mesh with a material at its object's world transform. The renderer reads it; nothing
// here draws.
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
};

}  // namespace engine
