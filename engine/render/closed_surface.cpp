#include "engine/render/closed_surface.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {
namespace {

struct PositionKey {
  int64_t x, y, z;
  bool operator==(const PositionKey&) const = default;
};

struct PositionHash {
  size_t operator()(const PositionKey& k) const {
    return (static_cast<size_t>(k.x) * 0x9E3779B1u) ^ (static_cast<size_t>(k.y) * 0x85EBCA77u) ^
           (static_cast<size_t>(k.z) * 0xC2B2AE3Du);
  }
};


uint32_t Find(std::vector<uint32_t>& parent, uint32_t a) {
  while (parent[a] != a) a = parent[a] = parent[parent[a]];
  return a;
}

}  // namespace

bool IsClosedOutward(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices) {
  if (indices.size() < 12 || indices.size() % 3 != 0) return false;  // a closed solid has at least 4 faces
  // One id per place: positions are snapped to a grid of 1/65536 of the mesh's size, so the seam of
  // a solid of revolution (its last column at cos 2 pi, not quite 1) closes.
  glm::vec3 lo(vertices.empty() ? glm::vec3(0) : vertices[0]), hi = lo;
  for (const glm::vec3& p : vertices) lo = glm::min(lo, p), hi = glm::max(hi, p);
  const glm::vec3 extent = hi - lo;
  const double step = std::max({extent.x, extent.y, extent.z, 1e-6f}) / 65536.0;
  const auto snap = [step](float v) { return static_cast<int64_t>(std::llround(static_cast<double>(v) / step)); };
  std::unordered_map<PositionKey, uint32_t, PositionHash> ids;
  ids.reserve(vertices.size());
  std::vector<uint32_t> idOf(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const glm::vec3 p = vertices[i];
    idOf[i] = ids.try_emplace({snap(p.x), snap(p.y), snap(p.z)}, static_cast<uint32_t>(ids.size())).first->second;
  }
  // Each directed edge adds one and its reverse takes one away: a closed, consistently wound
  // surface leaves every edge at zero.
  std::unordered_map<uint64_t, int> balance;
  balance.reserve(indices.size());
  std::vector<uint32_t> parent(ids.size());
  std::iota(parent.begin(), parent.end(), 0u);
  std::vector<glm::dvec3> corner(ids.size());
  for (size_t i = 0; i < vertices.size(); ++i) corner[idOf[i]] = vertices[i];
  const auto key = [](uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; };
  for (size_t t = 0; t < indices.size(); t += 3) {
    uint32_t v[3];
    for (int k = 0; k < 3; ++k) {
      if (indices[t + k] >= vertices.size()) return false;
      v[k] = idOf[indices[t + k]];
    }
    if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) continue;  // covers no pixel
    for (int k = 0; k < 3; ++k) {
      const uint32_t a = v[k], b = v[(k + 1) % 3];
      const uint32_t lo = std::min(a, b), hi = std::max(a, b);
      balance[key(lo, hi)] += a < b ? 1 : -1;
      parent[Find(parent, a)] = Find(parent, b);
    }
  }
  for (const auto& [_, b] : balance)
    if (b != 0) return false;
  // Every connected part must enclose a positive volume (wound outward), not an inside-out one.
  std::vector<double> volume(ids.size(), 0.0);
  std::vector<char> used(ids.size(), 0);
  bool any = false;
  for (size_t t = 0; t < indices.size(); t += 3) {
    const uint32_t a = idOf[indices[t]], b = idOf[indices[t + 1]], c = idOf[indices[t + 2]];
    if (a == b || b == c || a == c) continue;
    volume[Find(parent, a)] += glm::dot(corner[a], glm::cross(corner[b], corner[c]));
    used[a] = used[b] = used[c] = 1;
    any = true;
  }
  if (!any) return false;
  for (uint32_t id = 0; id < parent.size(); ++id)
    if (used[id] && Find(parent, id) == id && volume[id] <= 0.0) return false;
  return true;
}

}  // namespace engine
