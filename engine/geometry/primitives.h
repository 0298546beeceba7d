#pragma once
// Built-in primitive meshes, every one centred on its origin with outward normals, texture
// coordinates and counter-clockwise triangles seen from outside. The wire arch copies them along
// its segments, so their sizes and counts are fixed and documented here:
//
//   shape     size                                   vertices  triangles  detail
//   Sphere    diameter 1                                  425        720  24 around, 16 pole to pole
//   Capsule   height 2 along y, radius 0.5                450        768  24 around, 8 per cap
//   Cylinder  height 2 along y, diameter 1                100         96  24 around, flat caps
//   Cube      1 x 1 x 1                                    24         12  flat faces
//   Plane     10 x 10 in x-z, facing +y                   121        200  10 x 10 cells
//   Quad      1 x 1 in x-y, facing -z (the camera)          4          2
//
// Seams repeat their vertices (one extra column) so texture coordinates wrap cleanly; sphere and
// capsule poles have a vertex per column and no zero-area triangles.
#include <cstddef>

#include "engine/geometry/mesh.h"

namespace engine {

enum class PrimitiveShape { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

/// Vertex and triangle counts of a primitive, as in the table above.
struct PrimitiveCounts {
  size_t vertices = 0;
  size_t triangles = 0;
};

/// The documented counts of `shape`'s mesh.
PrimitiveCounts CountsOf(PrimitiveShape shape);

/// Fills `out` with the primitive (its previous contents are replaced; capacity is reused).
void BuildPrimitive(PrimitiveShape shape, Mesh& out);

/// A new mesh holding the primitive; each call gives a mesh of its own, free to edit.
MeshPtr CreatePrimitive(PrimitiveShape shape);

/// The same shape with half the columns around and half the bands (sphere 12 around and 8 pole to
/// pole, 168 triangles; capsule 4 bands per cap, 192; cylinder 48), for where the shape shows only
/// a few pixels wide; nullptr for the flat shapes, which have no coarser form.
MeshPtr CreateLowDetailPrimitive(PrimitiveShape shape);

/// One mesh per shape for the whole run, shared by every object showing it, with its low-detail
/// stand-in attached (Mesh::lowDetail, with its lowDetailError). Never edit it: CreatePrimitive gives a mesh of one's own.
MeshPtr SharedPrimitive(PrimitiveShape shape);

}  // namespace engine
