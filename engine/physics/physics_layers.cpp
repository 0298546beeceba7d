/*
 * Keeps three parallel arrays indexed by layer: a name, a row of collision bits and a lane. Names
 * become indices through a linear scan, and the matrix and lane calls work on those indices. An
 * index out of range never reaches the arrays: setters leave the state alone and getters give a
 * neutral answer.
 */
#include "engine/physics/physics_layers.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {
// Name() returns a reference, so its fallback must outlive the call.
const std::string kNoName;
bool Valid(int layer) { return layer >= 0 && layer < PhysicsLayers::kMaxLayers; }
}  // namespace

PhysicsLayers::PhysicsLayers() {
  matrix_.fill(kAllLayers);
  lanes_.fill(-1);
  names_[0] = "Default";
}

int PhysicsLayers::Add(std::string_view name) {
  if (name.empty()) {
    Log::Error("Physics layer: an empty name cannot be a layer");
    return -1;
  }
  if (int i = Index(name); i >= 0) return i;
  for (int i = 0; i < kMaxLayers; ++i) {
    // An empty name marks a free slot, which is why Add refuses empty names.
    if (names_[i].empty()) {
      names_[i] = std::string(name);
      return i;
    }
  }
  Log::Error("Physics layer: all 32 layers are in use, cannot add '" + std::string(name) + "'");
  return -1;
}

int PhysicsLayers::Index(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kMaxLayers; ++i)
    if (names_[i] == name) return i;
  return -1;
}

const std::string& PhysicsLayers::Name(int layer) const { return Valid(layer) ? names_[layer] : kNoName; }

LayerMask PhysicsLayers::Mask(std::initializer_list<std::string_view> names) const {
  LayerMask mask = 0;
  for (auto n : names) {
    const int i = Index(n);
    if (i < 0) {
      Log::Warning("Physics layer: unknown layer '" + std::string(n) + "' left out of a mask");
      continue;
    }
    mask |= LayerBit(i);
  }
  return mask;
}

void PhysicsLayers::SetCollision(int a, int b, bool collide) {
  if (!Valid(a) || !Valid(b)) return;
  // Both rows are compared afterwards so that a call changing nothing leaves the version alone; a
  // bump makes the world refilter every fixture in all lanes.
  const LayerMask beforeA = matrix_[a], beforeB = matrix_[b];
  if (collide) {
    matrix_[a] |= LayerBit(b);
    matrix_[b] |= LayerBit(a);
  } else {
    matrix_[a] &= ~LayerBit(b);
    matrix_[b] &= ~LayerBit(a);
  }
  if (matrix_[a] != beforeA || matrix_[b] != beforeB) ++version_;
}

bool PhysicsLayers::Collides(int a, int b) const { return Valid(a) && Valid(b) && (matrix_[a] & LayerBit(b)) != 0; }

bool PhysicsLayers::SetLane(int layer, int lane) {
  if (!Valid(layer) || lane < -1 || lane >= kMaxLanes) {
    Log::Error("Physics layer: cannot put layer " + std::to_string(layer) + " in lane " + std::to_string(lane));
    return false;
  }
  lanes_[layer] = static_cast<int8_t>(lane);
  return true;
}

int PhysicsLayers::Lane(int layer) const { return Valid(layer) ? lanes_[layer] : -1; }

int PhysicsLayers::LaneCount() const {
  int n = 1;
  // Shared layers add l + 1 = 0, so they never raise n; with lanes -1, 0 and 2 the result is 3.
  for (int8_t l : lanes_) n = std::max(n, l + 1);
  return n;
}

LayerMask PhysicsLayers::CollisionMask(int layer) const { return Valid(layer) ? matrix_[layer] : 0; }

}  // namespace engine
