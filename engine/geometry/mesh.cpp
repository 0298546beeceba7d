/*
 * Derives a mesh's box and smooth normals from its vertex and index arrays, and empties it for a
 * rebuild.
 */
#include "engine/geometry/mesh.h"

#include <glm/geometric.hpp>

namespace engine {

Bounds Mesh::ComputeBounds() const {
  if (vertices.empty()) return {};
  Bounds b{vertices[0], vertices[0]};
  for (const auto& v : vertices) {
    b.min = glm::min(b.min, v);
    b.max = glm::max(b.max, v);
  }
  return b;
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), glm::vec3(0));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // The cross product is left unnormalised: its length is twice the triangle's area, so larger
    // triangles weigh more in the sum.
    const glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) {
    const float len = glm::length(n);
    // A vertex in no triangle, or whose sum cancels out, would otherwise divide by zero.
    n = len > 1e-12f ? n / len : glm::vec3(0, 0, -1);
  }
}

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  uvs.clear();
  indices.clear();
  MarkChanged();
}

}  // namespace engine
