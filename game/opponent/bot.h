#pragma once
// Bot: the opponent's car component. It builds the opponent's body from a stored stroke picked at
// random (the same conversion as the player's drawing, in the opponent's lane z = 2, without the
// rating or the lift out of the track, with a probe that keeps the front end out of a wall),
// stops the opponent when it leads by more than 100 units until the player is past it, redraws it
// when it has been nearly still for a second, and rebuilds it when it is sent back to a checkpoint.
// A development mode lets a person draw the opponent's stroke with the pointer and save it.
//
// Owns: the opponent's collider-node pool (colliderQueue), its crown anchor "CrownPos" under
// `body`, and a cache of the stored strokes it has read in this scene.
//
// Needs: the race flags (`race`, for _start) and the two cars (`myCar`, `botCar`), handed over by
// the game manager at its start; SaveLoad::instance for the strokes, Crown::instance for the crown
// marker, the own car's respawn for the H key, the physics world for the probes.
// Every field below is filled by the scene assembly (game/opponent/bot_rig.h); a missing one is
// skipped, never dereferenced.
//
// Stored strokes that are missing, malformed or empty were logged by SaveLoad when read; Bot then
// takes the next stroke that loads (in the order after the random one) and, when none does, keeps
// the shape it has. Each stroke is read once per scene; a redraw after that allocates nothing
// once the pool is as large as the largest shape.
#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_layers.h"
#include "game/core/car_pos.h"
#include "game/core/race_flags.h"
#include "game/drawing/node_queue.h"
#include "game/drawing/shape_builder.h"

namespace engine {
class PolyLine;
}  // namespace engine

class Car;
class Drawing;

class Bot : public engine::Behaviour<Bot>, public ShapeRig {
 public:
  // --- constants ------------------------------------------------------------------------------
  /// Stored opponent strokes "1" … "11"; GetRandomCar picks in [1, kStrokeCount + 1).
  static constexpr int kStrokeCount = 11;
  /// World depth of the opponent's shape (its lane behind the player's).
  static constexpr float kLaneZ = 2;
  /// Lead in world x (strictly more) at which the opponent stops to wait for the player.
  static constexpr float kWaitLead = 100;
  /// Speed of the main body below which the opponent counts as stuck, units per second.
  static constexpr float kStuckSpeed = 10;
  /// Seconds of game time (strictly more) below kStuckSpeed before a redraw.
  static constexpr float kStuckSeconds = 1;
  /// Factor of the front end's depth into an obstacle by which the shape moves back.
  static constexpr float kWallPushBack = 1.4f;
  /// The crown anchor sits this far along x from the body.
  static constexpr float kCrownOffsetX = -2;
  /// Development capture: zone-local distance between recorded points (strictly more) and the
  /// half side of the square the points are clamped to.
  static constexpr float kDevPointSpacing = 2;
  static constexpr float kDevClamp = 50;

  // --- race wiring (not editor content) ------------------------------------------------------
  RaceFlags* race = nullptr;  ///< the game manager's race flags; catch-up and unsticking run while _start
  Car* myCar = nullptr;       ///< the player's car, the one the opponent waits for
  Car* botCar = nullptr;      ///< the opponent's own car (its score and motors)

  // --- editor content (filled by the scene assembly) -----------------------------------------
  Drawing* drawing = nullptr;              ///< the player's drawing; disabled in the development mode
  bool drawBotCar = false;                 ///< development mode: the pointer draws the opponent's stroke
  int carID = 0;                           ///< kept for the editor; nothing reads it
  engine::PolyLine* lr = nullptr;          ///< development mode: shows the stroke being drawn
  engine::SceneObject* zoneDraw = nullptr; ///< kept for the editor; nothing reads it
  engine::SceneObject* paint = nullptr;    ///< development mode: pointer probe in the drawing zone
  engine::SceneObject* nick = nullptr;     ///< the opponent's name label; goes under `crown` at set-up

  // --- state -----------------------------------------------------------------------------------
  float distance = 0;              ///< development mode: pointer's distance from the last point
  glm::vec3 startPos{0};           ///< development mode: last recorded point (or the press point)
  glm::vec3 mousePos{0};           ///< kept for the editor; nothing reads it
  float time = 0;                  ///< game seconds spent below kStuckSpeed during the race
  engine::SceneObject* crown = nullptr;  ///< "CrownPos" under `body`, created at set-up
  std::vector<glm::vec2> pointsToLR;     ///< development mode: the stroke being drawn, zone-local
  bool stopDraw = false;           ///< kept for the editor; nothing reads it
  CarPos myCarInfo;                ///< development mode: the last hand-drawn stroke
  bool stop = false;               ///< the motors were switched off to wait for the player
  float distPlayers = 0;           ///< the player's x minus the opponent's x, last race frame

  // --- operations ------------------------------------------------------------------------------
  /// A stored stroke picked at random among 1 … 11; when it does not load, the next one that does
  /// (r+1 … 11, then 1 … r−1). nullptr when none loads. The stroke stays owned by this component.
  const CarPos* GetRandomCar();
  /// Builds the opponent's shape from `carPos` (any number of points >= 1). A stroke with no
  /// points changes nothing and returns false.
  bool Draw(const CarPos& carPos);
  /// The opponent was sent back to a checkpoint: the old shape goes and a new random one is built
  /// where the car is now (it travels with the car). With no stroke to load the shape stays.
  void ReturnToCheckPoint();

  // --- read-outs (race summary, tests) --------------------------------------------------------
  /// Shapes built in this scene (set-up, redraws, respawns, development strokes).
  int Draws() const { return draws_; }
  /// The stored stroke of the last GetRandomCar that found one (1 … 11), 0 before any.
  int LastStroke() const { return lastStroke_; }

  void Start() override;
  void FrameStep() override;
  bool CallOperation(std::string_view name) override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  void RetireShape();
  void PullBackFromWall();
  Car* OwnCar() const;
  void CatchUp();
  /// Redraws a shape that has stood still (below kStuckSpeed) for kStuckSeconds; not while catch-up
  /// holds the motors off (`stop`) nor once the opponent has finished.
  void Unstick();
  void DevelopmentCapture();
  void RedrawRandom();

  // Strokes read so far, by number; a failed read is remembered so it is logged only once.
  std::array<std::optional<CarPos>, kStrokeCount + 1> strokes_{};
  std::array<bool, kStrokeCount + 1> read_{};
  int draws_ = 0;
  int lastStroke_ = 0;
};
