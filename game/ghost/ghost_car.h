#pragma once
// GhostCar: the see-through copy of the player's best run on this level, driving beside the
// player's car from its recorded poses. It has no rigid body and no collider: it is drawn, never
// simulated, so it can neither touch nor slow anything in the race.
//
// Needs (set by the assembly): the race clock (race time and "GO!"), the player's car object (the
// ghost shows from the race set-up, when that car appears), and the ghost's own objects: a body
// and two wheels, each with its looks below it, and the see-through material of its shapes. Load()
// builds one tube per recorded shape once, so a steady frame only poses three objects and switches
// a shape at its recorded time: no allocation.
//
// After the player's finish the ghost drives on to the end of its run. Once the race's result is
// on screen (`resultShown`) a ghost still driving leaves the race: the world behind the result
// window comes to rest, and a ghost already at the end of its run stays there, still.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"
#include "engine/geometry/material.h"
#include "game/ghost/ghost_run.h"

class RaceClock;

class GhostCar : public engine::Behaviour<GhostCar> {
 public:
  /// Depth of the ghost's lane: between the player's car (0) and the rival's (2).
  static constexpr float kLane = 1.0f;

  RaceClock* clock = nullptr;
  engine::SceneObject* playerCar = nullptr;  ///< the ghost shows while this object does
  engine::SceneObject* body = nullptr;       ///< posed as the recorded body; the shapes go below it
  engine::SceneObject* wheel1 = nullptr;
  engine::SceneObject* wheel2 = nullptr;
  engine::MaterialPtr material;              ///< see-through look of the body's tube
  float tubeRadius = 0.3f;
  /// True once the race's result is on screen (optional: without it the ghost never leaves).
  std::function<bool()> resultShown;

  /// Takes a run to replay (a copy; the caller's may go). Builds the shapes' tubes.
  void Load(const GhostRun& run);
  bool Loaded() const { return loaded_; }
  const GhostRun& Run() const { return run_; }
  /// The player's choice: a hidden ghost is not drawn (it still follows the race).
  void SetHidden(bool hidden) { hidden_ = hidden; }
  bool Hidden() const { return hidden_; }
  /// The ghost is drawn now.
  bool Showing() const;

  /// Poses the ghost at race time `t` (what the late frame step does with the clock's time).
  void PoseAt(double t);

  void Start() override;
  void LateFrameStep() override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  void Show(bool show);
  GhostRun run_;
  std::vector<engine::SceneObject*> shapes_;
  size_t cursor_ = 0;
  size_t shape_ = 0;
  double afterFinish_ = 0;
  bool loaded_ = false;
  bool hidden_ = false;
  bool shown_ = false;
  bool left_ = false;  // left the race behind its result
};
