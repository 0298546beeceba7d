#include "engine/render/view_frustum.h"

#include <cmath>

namespace engine {

ViewFrustum::ViewFrustum(const glm::mat4& m) {
  // Rows of the matrix (glm is column-major): clip = M · world, inside when -w <= x, y, z <= w.
  const auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  const glm::vec4 x = row(0), y = row(1), z = row(2), w = row(3);
  planes_ = {w + x, w - x, w + y, w - y, w + z, w - z};
}

bool ViewFrustum::MayShow(const glm::vec3& min, const glm::vec3& max, const glm::mat4& model) const {
  // The world box around the placed local box: its centre and its half extents along world axes.
  const glm::vec3 localCentre = (min + max) * 0.5f, localHalf = (max - min) * 0.5f;
  const glm::vec3 centre = glm::vec3(model * glm::vec4(localCentre, 1.0f));
  glm::vec3 half(0);
  for (int axis = 0; axis < 3; ++axis)
    for (int k = 0; k < 3; ++k) half[k] += std::abs(model[axis][k]) * localHalf[axis];
  for (const glm::vec4& p : planes_) {
    const float distance = p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w;
    const float reach = std::abs(p.x) * half.x + std::abs(p.y) * half.y + std::abs(p.z) * half.z;
    if (distance + reach < 0) return false;
  }
  return true;
}

}  // namespace engine
