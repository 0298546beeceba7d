/*
 * Cuts an index list into consecutive boxed chunks once, then tests those boxes against the
 * frustum for each query. Visible reads only what the last Build stored, so a changed mesh needs a
 * new Build first.
 */
#include "engine/render/mesh_chunks.h"

#include <algorithm>

#include "engine/render/view_frustum.h"

namespace engine {

void MeshChunks::Build(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices,
                       uint32_t trianglesPerChunk, uint32_t minTriangles) {
  chunks_.clear();
  const uint32_t triangles = static_cast<uint32_t>(indices.size() / 3);
  if (triangles < std::max(minTriangles, 1u) || trianglesPerChunk == 0) return;
  const uint32_t per = trianglesPerChunk * 3;
  chunks_.reserve((triangles + trianglesPerChunk - 1) / trianglesPerChunk);
  // With 300 triangles at 128 per chunk, the chunks hold 384, 384 and 132 indices.
  for (uint32_t first = 0; first < triangles * 3; first += per) {
    MeshChunk c;
    c.firstIndex = first;
    c.indexCount = std::min(per, triangles * 3 - first);
    c.bounds.min = c.bounds.max = vertices[indices[first]];
    for (uint32_t i = first; i < first + c.indexCount; ++i) {
      c.bounds.min = glm::min(c.bounds.min, vertices[indices[i]]);
      c.bounds.max = glm::max(c.bounds.max, vertices[indices[i]]);
    }
    chunks_.push_back(c);
  }
}

uint32_t MeshChunks::Visible(const ViewFrustum& frustum, const glm::mat4& model, std::vector<IndexRun>& runs) const {
  runs.clear();
  uint32_t total = 0;
  for (const MeshChunk& c : chunks_) {
    if (!frustum.MayShow(c.bounds.min, c.bounds.max, model)) continue;
    // Only chunks with no hidden one between them touch: of four 384-index chunks, 0, 1 and 3
    // visible give runs {0, 768} and {1152, 384}.
    if (!runs.empty() && runs.back().firstIndex + runs.back().indexCount == c.firstIndex)
      runs.back().indexCount += c.indexCount;
    else
      runs.push_back({c.firstIndex, c.indexCount});
    total += c.indexCount;
  }
  return total;
}

}  // namespace engine
