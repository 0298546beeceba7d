#pragma once
// Whether a mesh's back faces can never show: every part of it is a closed surface wound
// counter-clockwise seen from outside. Such a mesh may be drawn with its back faces culled, with
// the same picture for any eye outside it, and a software rasteriser then fills half the pixels.
// Vertices at the same place (a cube's corners, split for their normals) count as one; the answer
// is false whenever in doubt (an open edge, an inside-out part, a seam that does not meet exactly).
#include <cstdint>
#include <span>

#include <glm/vec3.hpp>

namespace engine {

bool IsClosedOutward(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices);

}  // namespace engine
