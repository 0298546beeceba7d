#pragma once
// The race clock, the ghost and the best times in the level scene: the read-outs they add to the
// race panel, the menu's level card and the result windows, and the components behind them, wired
// to the player's car. Runs at scene assembly only.
#include "engine/core/scene.h"

namespace engine {
class Label;
}
struct CarRig;
class BestRun;
class GhostCar;
class GhostRecorder;
class RaceClock;

/// Where the read-outs go: the panels the level scene built.
struct BestRunPanels {
  engine::SceneObject* race = nullptr;       ///< the in-race panel (the clock goes under its progress card)
  engine::SceneObject* levelCard = nullptr;  ///< the menu's level card
  engine::SceneObject* winCard = nullptr;    ///< the win window's card
  engine::SceneObject* loseCard = nullptr;   ///< the loss window's card
};

struct BestRunParts {
  RaceClock* clock = nullptr;
  GhostRecorder* recorder = nullptr;
  GhostCar* ghost = nullptr;
  BestRun* best = nullptr;
};

/// Builds the read-outs and the components, in the order their steps need (clock, recorder, ghost,
/// best run: all after the car rigs, which must already exist). BestRun's level is the layout
/// LevelSystem built (none in the tutorial), and a win is the game manager's `win`.
BestRunParts AttachBestRun(engine::Scene& scene, const CarRig& myRig, const BestRunPanels& panels);
