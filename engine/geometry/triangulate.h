#pragma once
// Triangulation of a simple polygon by ear clipping: the faces of track pieces and other outlines
// drawn in the x-y plane. O(n^2) in the number of corners at worst, near O(n) for long outlines with
// small ears (corners are bucketed on a grid for the ear tests); built at level load, never per frame.
//
// Limits: one outline without holes. Repeated consecutive corners and collinear runs are fine.
// A self-intersecting outline still yields n - 2 triangles (the remainder is clipped anyway) but
// some overlap; Triangulate notices by the covered area and returns false.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

/// Signed area of a closed outline: positive when its corners run counter-clockwise.
float SignedArea(std::span<const glm::vec2> outline);

/// Appends n - 2 triangles (indices into `outline`, each counter-clockwise whatever the outline's
/// own winding) to `out`. Fewer than three corners add nothing. Returns false when the outline is
/// not simple and a fallback fan had to finish the job.
bool Triangulate(std::span<const glm::vec2> outline, std::vector<uint32_t>& out);

}  // namespace engine
