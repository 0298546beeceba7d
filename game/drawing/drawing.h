#pragma once
// Drawing: the player's stroke and the car built from it.
//
// Owns: the stroke being drawn (pointsToLR, shown by the stroke line `lr`), the pool of the car's
// collider nodes (colliderQueue), the main nodes of the current shape (curentCarPoints) and the
// spline through them, whose bent tube is the body the player sees.
//
// Needs: the race flags (`race`: canDraw, _start, alredyDraw) and the player's Car (`myCar`, its
// carFakeMass), both handed over by the game manager at its start; PerfectSystem::instance for the
// rating, Crown::instance for the crown anchor, `loadPreset` (set by the scene assembly) for the
// ready-made cars, and the physics world for the probes. Every field below is filled by the scene
// assembly; a missing one is skipped, never dereferenced (no flags: nobody may draw).
//
// Units: stroke points are zone-local (the `paint` probe's local position inside the drawing zone),
// the drawing box being x in [-60, 60] and y in [-47, 47]; they become world units at a scale of
// 0.1, the box bottom at height 0 before the shape is seated on the ground under the car.
//
// Limits: the lift out of the track (StuckChecker) gives up after kMaxStuckLifts lifts of 3 units
// and leaves the car where the last one put it. A warm redraw of a shape no larger than an
// earlier one allocates nothing: the pool, the working points and the node lists keep their
// capacity.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"
#include "engine/geometry/material.h"
#include "engine/physics/physics_layers.h"
#include "game/core/car_pos.h"
#include "game/core/race_flags.h"
#include "game/drawing/node_queue.h"
#include "game/drawing/shape_builder.h"

namespace engine {
class MeshRenderer;
class PolyLine;
}  // namespace engine

class Car;

class Drawing : public engine::Behaviour<Drawing>, public ShapeRig {
 public:
  // --- the drawing box and the conversion's constants --------------------------------------
  /// Half the drawing box, zone-local units.
  static constexpr float kBoxHalfWidth = 60;
  static constexpr float kBoxHalfHeight = 47;
  /// Zone-local distance the pointer must move from the last point before a new one is recorded.
  static constexpr float kPointSpacing = 3;
  /// Global time scale while the finger is down during a race.
  static constexpr double kSlowMotion = 0.2;
  /// Fewer recorded points than this build nothing.
  static constexpr size_t kMinPoints = 3;
  /// World units of one lift out of the track.
  static constexpr float kStuckLift = 3;
  /// Lifts before StuckChecker gives up (a shape under a ceiling no lift clears).
  static constexpr int kMaxStuckLifts = 50;

  // --- editor content (filled by the scene assembly) -----------------------------------------
  engine::SceneObject* learn = nullptr;        ///< the drawing hint, hidden by the first stroke
  engine::PolyLine* lr = nullptr;              ///< the stroke line, zone-local points
  engine::SceneObject* crown = nullptr;        ///< "CrownPos" under `body`, created at set-up
  engine::SceneObject* zoneDraw = nullptr;     ///< the drawing zone (nothing reads it)
  engine::SceneObject* paint = nullptr;        ///< pointer probe inside the drawing zone
  std::vector<engine::SceneObject*> carsPreset;  ///< ready-made looks by preset index
  engine::MeshRenderer* mr = nullptr;          ///< renderer whose material follows the preset
  std::vector<engine::MaterialPtr> cars_m;     ///< material by preset index

  // --- race wiring (not editor content) ----------------------------------------------------------
  RaceFlags* race = nullptr;   ///< the game manager's race flags, handed over at its start
  Car* myCar = nullptr;        ///< the player's car, whose carFakeMass each shape sets
  /// The race's "use my car" button (optional): it goes once the race is over for the player.
  engine::SceneObject* usePreset = nullptr;
  /// The stroke of ready-made car `preset` (1..8); nullopt when it is missing or broken.
  std::function<std::optional<CarPos>(int preset)> loadPreset;

  // --- state -------------------------------------------------------------------------------------
  float distance = 0;              ///< zone-local distance of the last sample from the last point
  glm::vec3 startPos{0};           ///< last recorded point (or the press point), zone-local
  glm::vec3 mousePos{0};           ///< kept for the editor; nothing reads it
  std::vector<glm::vec2> pointsToLR;             ///< the stroke being drawn, zone-local
  std::vector<engine::SceneObject*> curentCarPoints;  ///< main nodes of the shape, stroke order
  glm::vec3 temp{0};               ///< the pointer clamped to the drawing box, zone-local
  bool notField = false;           ///< the current press began outside the box

  // --- operations ----------------------------------------------------------------------------
  /// Called when the player's car is put back on a checkpoint; the stroke stays as it is.
  void ReturnToCheckPoint() {}
  /// Turns the car to stand as its shape was built (the shape is laid out upright in the world at
  /// the body's turn of that moment), so a car on its back stands on its wheels again. For the
  /// stuck car's way out; a respawn on its own keeps the car's turn.
  void StandAsDrawn();
  /// Turns pointsToLR into the car's shape; fewer than three points only empty the stroke.
  void Draw();
  /// Control and the T key: builds the selected preset's shape (hides the hint even with none).
  /// Nothing once the race is over: the player's car has finished, or the race was won without.
  void DrawPreset();
  bool RaceOver() const;
  /// Lifts the car 3 units at a time while a segment between main nodes crosses the track.
  void StuckChecker();
  /// One lift of 3 units, then the same test again (part of StuckChecker's count).
  void CarStuck();

  /// Lifts made by the last StuckChecker.
  int LastStuckLifts() const { return stuckLifts_; }

  void Start() override;
  void FrameStep() override;
  bool CallOperation(std::string_view name) override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  void SetLine(bool withPoints);
  bool ShapeCrossesTrack() const;
  void LiftUntilClear();
  bool Lift();

  int stuckLifts_ = 0;
  mutable std::vector<glm::vec3> path_;  // the main nodes' positions for the stuck check
  float drawnAngle_ = 0;  // the body's turn about z, degrees, when the current shape was built
};
