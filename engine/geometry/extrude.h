#pragma once
// Meshes from 2D outlines in the x-y plane (the plane the race is played in): solid slabs for
// track pieces and props, and flat ribbons for strokes and track tops. Built at load time or when
// a stroke changes, never in a steady frame; `out`'s capacity is reused.
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/geometry/mesh.h"

namespace engine {

struct SlabDef {
  /// Thickness along z, world units, > 0.
  float depth = 1;
  /// z of the slab's middle; the front face (towards the camera) is at z - depth / 2.
  float z = 0;
  /// Texture repeats per world unit on every face.
  float uvScale = 1;
};

/// A closed outline (either winding; a last corner equal to the first is dropped, as are repeated
/// corners) extruded along z: front face facing -z, back face facing +z, one flat wall per edge.
/// For n distinct corners: 6n vertices and 4n - 4 triangles (n - 2 per face, 2 per wall); fewer
/// than three corners give an empty mesh. Returns false when the outline is not simple (the
/// faces are still filled, but overlap).
bool BuildSlab(std::span<const glm::vec2> outline, const SlabDef& def, Mesh& out);

enum class RibbonFacing {
  Camera,  ///< lies in the x-y plane at z, the width across the line; normal -z (strokes)
  Up,      ///< stands along the line and spans the width in z, centred on z; normal to the
           ///< line's left (up for a line running towards +x): the top of a track
};

struct RibbonDef {
  /// Full width across the line (Camera) or along z (Up), world units.
  float width = 1;
  float z = 0;
  RibbonFacing facing = RibbonFacing::Camera;
  /// A sharp corner's mitre is cut to this many half-widths.
  float miterLimit = 4;
  /// Texture repeats per world unit along the line; v runs 0 to 1 across it.
  float uvScale = 1;
};

/// A strip along an open polyline (repeated points are skipped). For m distinct points: 2m
/// vertices and 2(m - 1) triangles; fewer than two give an empty mesh.
void BuildRibbon(std::span<const glm::vec2> points, const RibbonDef& def, Mesh& out);

/// The points of an open polyline a straighter line keeps: its ends, and every point the line
/// would otherwise stray from by more than `tolerance` (each dropped point lies within it of the
/// kept line). Replaces `out`.
void SimplifyLine(std::span<const glm::vec2> points, float tolerance, std::vector<glm::vec2>& out);

}  // namespace engine
