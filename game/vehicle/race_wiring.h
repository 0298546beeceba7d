#pragma once
// Race wiring: puts the two rig cars into a level scene and connects them to the race: the game
// manager's `my` and `bot` (the player's car calls Admins::Win at its finish), the level system's
// cars, the camera following the player's car, the crown's anchors, and a Finish on the level's
// finish area once the level is built.
//
// Call WireRace during scene assembly, after the LevelSystem and the Admins are created (the
// camera's follow then starts after the level system has placed car and camera at the start, so
// it keeps the offset the scene gave them). Call AddFinish from the level builder with the level
// root it built: the finish area is LevelInfo::finish, the chest is the object tagged "chest"
// (its Animation opens it); the row of celebration effects is made over the finish point.
#include "engine/core/scene.h"
#include "game/vehicle/car_rig.h"

class Admins;
class CameraFollow;
class Crown;
class Finish;
class LevelSystem;

struct RaceWiringDef {
  Admins* admins = nullptr;
  LevelSystem* levelSystem = nullptr;
  /// The camera object; gets a CameraFollow on the player's car (nullptr = none).
  engine::SceneObject* camera = nullptr;
  /// The crown marker's Crown (nullptr = none).
  Crown* crown = nullptr;
  /// Canvas object the cars' widgets go under (the in-race panel).
  engine::SceneObject* hud = nullptr;
  /// Where the cars are made (the level system moves them to the level's start).
  glm::vec3 position{0, 3, 0};
  /// Build the opponent's car too.
  bool withBot = true;
};

struct RaceCars {
  CarRig my;
  CarRig bot;  ///< all null when withBot is false
  CameraFollow* follow = nullptr;
};

/// Builds both cars inactive (the race set-up switches them on) and wires them as described above.
RaceCars WireRace(engine::Scene& scene, const RaceWiringDef& def);

/// Adds the Finish to `levelRoot`'s finish area with its celebration effects and the chest's clip.
/// nullptr (and a log line) when the root has no LevelInfo or no finish.
Finish* AddFinish(engine::Scene& scene, engine::SceneObject& levelRoot);
