#pragma once
// Triangle meshes: positions, normals, texture coordinates, triangle indices and bounds.
// Built by code (tubes, primitives, wire arches) and shared by drawing and collision.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Bounds {
  glm::vec3 min{0};
  glm::vec3 max{0};
  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Size() const { return max - min; }
};

class Mesh {
 public:
  /// For people and tools (the wire arch names its mesh); nothing looks meshes up by name.
  std::string name;
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;   ///< one per vertex, or empty
  std::vector<glm::vec2> uvs;       ///< one per vertex, or empty
  std::vector<uint32_t> indices;    ///< three per triangle, counter-clockwise seen from outside

  size_t TriangleCount() const { return indices.size() / 3; }
  /// Axis-aligned bounds of the vertices (all zero for an empty mesh).
  Bounds ComputeBounds() const;
  /// Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  void Clear();
  /// Bumped on every rebuild, so the renderer knows when to upload again.
  uint64_t version = 0;
  /// The same shape with fewer triangles, or none. A software rasteriser pays for every vertex
  /// and every thin triangle on the CPU, so there the renderer draws this instead wherever it
  /// would stray from the mesh by under a pixel. Whoever edits the mesh keeps it true or clears it.
  std::shared_ptr<const Mesh> lowDetail;
  /// How far (in the mesh's units) lowDetail strays from the mesh at most.
  float lowDetailError = 0;
  void MarkChanged() { ++version; }
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
