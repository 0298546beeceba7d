#pragma once
// SettingSystem: scatters the room's roadside decoration along the track before the first frame.
// It takes the current room's `backPrefab` (through `roomBackPrefab`, set by the assembly), finds every SplineControlNode in the scene (in creation
// order) and puts one copy on node 0, 10, 20, …: grown by a random 100..129 % and set back
// kDepthUnit x a random 50..79 along +z, drawn from the game's random source. Its frame step does
// nothing. Without a room or a decoration it places nothing.
#include <functional>
#include <vector>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"

class SplineControlNode;

class SettingSystem : public engine::Behaviour<SettingSystem> {
 public:
  /// Nodes from one decoration to the next.
  static constexpr int kEvery = 10;
  /// The random scale factor is a whole percentage in [100, 130).
  static constexpr int kScaleMin = 100, kScaleMax = 130;
  /// The random depth is a whole number in [50, 80) of these units along +z (5 to 8 units behind
  /// the template's own place at the track's back edge).
  static constexpr int kDepthMin = 50, kDepthMax = 80;
  static constexpr float kDepthUnit = 0.1f;

  /// The decoration to place; replaced before the first frame by the current room's backPrefab.
  engine::SceneObject* prefab = nullptr;
  /// Hands back the current room's backPrefab (RoomS lives above this folder); may be empty, and
  /// may hand back nullptr (the room goes without).
  std::function<engine::SceneObject*()> roomBackPrefab;

  void Start() override;
  void RemapReferences(const engine::CopyMap& map) override;

  /// The copies placed, in node order.
  const std::vector<engine::SceneObject*>& Placed() const { return placed_; }

 private:
  std::vector<SplineControlNode*> poins;
  int i = 0;
  std::vector<engine::SceneObject*> placed_;
};
