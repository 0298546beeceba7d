#pragma once
// BestRun: the player's best on this scene's level, and what a race does with it. At scene start
// it reads the level's best time (shown on the menu's level card) and its ghost (handed to the
// GhostCar); when the player's car finishes it writes the race time into the result windows,
// submits a win to the best times and, on a new best, stores the recorded run as the level's new
// ghost. The tutorial has no level name, so it keeps no best.
//
// Needs (set by the assembly, asserted at start): the race clock, the ghost recorder, the ghost car,
// and two hand-backs: the layout file of this scene's level ("" for none) and how the race ended.
// Labels are optional. Best times and ghosts are record files beside the save (the runtime's
// GetFiles()), never saved-state keys; a ghost file that is damaged, cut short or recorded
// elsewhere is ignored with one log line.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"
#include "game/progression/best_times.h"

namespace engine {
class Label;
}
class GhostCar;
class GhostRecorder;
class RaceClock;

class BestRun : public engine::Behaviour<BestRun> {
 public:
  RaceClock* clock = nullptr;         ///< race time and the finish
  GhostRecorder* recorder = nullptr;  ///< the run stored as the new ghost on a new best
  GhostCar* ghost = nullptr;          ///< gets the stored ghost and the hide setting at start
  /// The layout file of the level this scene races ("" for the tutorial); asked once, at start.
  std::function<std::string()> levelOf;
  /// How the race ended: true a win, false a loss, nothing while the game manager has yet to
  /// decide (it may read the finish after this component, later in the same frame or the next).
  std::function<std::optional<bool>()> outcome;

  engine::Label* menuBest = nullptr;     ///< level card: "BEST 23.4"
  engine::SceneObject* menuBestPill = nullptr;  ///< what holds menuBest; hidden without a best
  engine::Label* winTime = nullptr;      ///< win window: "TIME 23.4"
  engine::Label* winBest = nullptr;      ///< win window: "NEW BEST! -1.2 s", or "BEST 21.0"
  engine::SceneObject* newBestBadge = nullptr;  ///< shown on a new best only
  engine::Label* loseTime = nullptr;     ///< loss window: "TIME 23.4"

  /// The level's layout file, as read at start.
  const std::string& Level() const { return level_; }
  /// The best times (also for the level select).
  BestTimes& Times() { return *times_; }
  /// What the finish did to the best time; nothing before a won finish.
  const std::optional<BestTimes::Submission>& Result() const { return result_; }
  /// The recorded run was stored as the level's ghost.
  bool GhostSaved() const { return ghostSaved_; }

  void Start() override;
  void LateFrameStep() override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  void LoadGhost();
  std::string level_;
  std::shared_ptr<BestTimes> times_;  // shared by a copy (state is per scene anyway)
  std::optional<BestTimes::Submission> result_;
  bool handled_ = false;
  bool ghostSaved_ = false;
};
