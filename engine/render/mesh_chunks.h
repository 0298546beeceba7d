#pragma once
// Long meshes (a level's track is one strip tens of screens long) split into runs of consecutive
// triangles, each with its own box, so a frame draws only the stretch the camera can see. The
// triangles keep their order: the runs drawn are the visible chunks merged where they touch, and
// what reaches the screen is exactly what drawing the whole mesh gives.
// Plain maths, no GL.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/geometry/mesh.h"

namespace engine {

class ViewFrustum;

struct MeshChunk {
  uint32_t firstIndex = 0;  ///< into the mesh's index list
  uint32_t indexCount = 0;
  Bounds bounds;            ///< of the chunk's triangles, in the mesh's space
};

/// A stretch of the index list to draw in one call.
struct IndexRun {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class MeshChunks {
 public:
  /// Meshes with fewer triangles are drawn whole: a test per chunk would cost more than it saves.
  static constexpr uint32_t kMinTriangles = 2048;
  static constexpr uint32_t kTrianglesPerChunk = 128;

  /// Splits `indices` (three per triangle, each below vertices.size()) into chunks of
  /// `trianglesPerChunk`; none when the mesh has fewer than `minTriangles`.
  void Build(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices,
             uint32_t trianglesPerChunk = kTrianglesPerChunk, uint32_t minTriangles = kMinTriangles);
  bool Empty() const { return chunks_.empty(); }
  const std::vector<MeshChunk>& Chunks() const { return chunks_; }

  /// The stretches of chunks that may show through `frustum` with the mesh placed by `model`, in
  /// index order, neighbours merged; replaces `runs`. Returns the number of indices in them.
  uint32_t Visible(const ViewFrustum& frustum, const glm::mat4& model, std::vector<IndexRun>& runs) const;

 private:
  std::vector<MeshChunk> chunks_;
};

}  // namespace engine
