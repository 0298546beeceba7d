#pragma once
// Named collision layers and the matrix that says which layers touch.
//
// Owns: up to 32 layer names (index 0..31) and a symmetric collision matrix. Layer 0 is
// "Default" and exists from the start; every pair of layers collides until told otherwise.
// Casts and overlaps take a LayerMask (bit i = layer i). The game picks its own layers: the
// two lanes' cars, for instance, get one layer each with their pair switched off, and both
// keep colliding with the track and props.
// Lanes: a layer may belong to a lane (0..kMaxLanes-1), or be shared (-1, the default). Each lane is
// a solver world of its own, so colliders in different lanes never meet, whatever the matrix says,
// and cost each other nothing (see PhysicsWorld::SetLayerLane).
// Limits: a layer is never removed; a full registry answers -1 and logs.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// Bit i set = layer i included.
using LayerMask = uint32_t;
/// Every layer.
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
/// The mask of a single layer index (0..31); 0 for an index out of range.
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

class PhysicsLayers {
 public:
  static constexpr int kMaxLayers = 32;
  /// Lanes a world can be split into.
  static constexpr int kMaxLanes = 4;

  PhysicsLayers();

  /// Index of the layer called `name`, adding it when new. -1 (and a log line) when all 32 are used
  /// or the name is empty.
  int Add(std::string_view name);
  /// Index of the layer called `name`, or -1.
  int Index(std::string_view name) const;
  /// Name of a layer ("" for an unused or out-of-range index).
  const std::string& Name(int layer) const;
  /// Mask of the named layers; unknown names are skipped with a log line.
  LayerMask Mask(std::initializer_list<std::string_view> names) const;

  /// Whether colliders on layers a and b touch (both directions at once).
  void SetCollision(int a, int b, bool collide);
  bool Collides(int a, int b) const;
  /// The layers that layer `layer` touches.
  LayerMask CollisionMask(int layer) const;
  /// Bumped on every matrix change, so the world knows to refilter its colliders.
  uint64_t Version() const { return version_; }

  /// Puts a layer in lane 0..kMaxLanes-1, or makes it shared again with -1; false (and a log line)
  /// for a bad layer or lane. Only the world calls it (PhysicsWorld::SetLayerLane re-homes what is
  /// already built).
  bool SetLane(int layer, int lane);
  /// The lane of a layer, -1 when shared (and for an index out of range).
  int Lane(int layer) const;
  /// 1 + the highest lane any layer is in (1 when no layer has a lane).
  int LaneCount() const;

 private:
  std::array<std::string, kMaxLayers> names_;
  std::array<LayerMask, kMaxLayers> matrix_;
  std::array<int8_t, kMaxLayers> lanes_;
  uint64_t version_ = 0;
};

}  // namespace engine
