#pragma once
// The level select: a page opened from the menu with every level the player has reached and its
// best time, and the ghost switch (ghost_switch.h). Tapping a reached level races it as a
// level-select race (level_select_race.h); tapping the current level starts the ordinary race, as
// START does.
// In a level-select race's scene it also starts the race at once and turns the result windows'
// buttons into "AGAIN" and "MENU" (no payout: the race pays nothing and moves no counter).
//
// Runs at scene assembly (the builders) and as two small components (the page, the race flow).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/copy_map.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
class GhostCar;
class PauseMenu;

/// The page: fills its tiles from the saved state and the best times when the scene starts.
class LevelSelectPage : public engine::Behaviour<LevelSelectPage> {
 public:
  struct Tile {
    engine::Button* button = nullptr;
    engine::Label* time = nullptr;        ///< best time, or "-" when none
    engine::SceneObject* lock = nullptr;  ///< shown while the level is not reached
    engine::SceneObject* now = nullptr;   ///< marks the current level
  };
  std::vector<std::string> levels;          ///< layout files, in play order (tile i is level i)
  std::vector<Tile> tiles;                  ///< one per level
  engine::SceneObject* page = nullptr;      ///< the page (inactive until opened)
  engine::SceneObject* menu = nullptr;      ///< the menu it covers
  engine::Button* startButton = nullptr;    ///< the menu's START: the current level's ordinary race
  engine::SceneObject* openButton = nullptr;  ///< the menu's way in; hidden while no level is reached

  /// Opens and closes the page (the menu shows while it is closed).
  void Open();
  void Close();
  /// A tile's tap: the current level's ordinary race, or a level-select race of a reached level.
  void Pick(int index);
  /// Levels shown as reached (read at start).
  const std::vector<int>& Reached() const { return reached_; }
  int Current() const { return current_; }

  void Start() override;
  bool CallOperation(std::string_view name) override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  std::vector<int> reached_;
  int current_ = 0;
};

/// In a level-select race's scene: starts the race on the first frame, and keeps the win window to
/// its "AGAIN" and "MENU" buttons (the payout buttons stay hidden).
class LevelSelectRaceFlow : public engine::Behaviour<LevelSelectRaceFlow> {
 public:
  int level = 0;                                 ///< the level raced
  engine::Button* startButton = nullptr;         ///< pressed once, on the first frame
  engine::SceneObject* winPanel = nullptr;
  std::vector<engine::SceneObject*> payout;      ///< the win window's reward and payout buttons
  std::vector<engine::SceneObject*> raceButtons; ///< "AGAIN" and "MENU", shown in their place

  void Start() override;
  void LateFrameStep() override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  bool started_ = false;
};

struct LevelSelectDef {
  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* menu = nullptr;        ///< the menu panel: the "LEVELS" button goes on it
  engine::Button* startButton = nullptr;      ///< the menu's START
  engine::SceneObject* winPanel = nullptr;
  engine::SceneObject* winCard = nullptr;
  engine::SceneObject* loseCard = nullptr;
  GhostCar* ghost = nullptr;
  /// Set in a level-select race's scene: the level it races.
  std::optional<int> raceLevel;
};

/// Builds the page and its menu button; in a level-select race's scene also the race flow and the
/// result windows' "AGAIN" and "MENU" buttons.
LevelSelectPage& BuildLevelSelect(engine::Scene& scene, const LevelSelectDef& def);
/// In a level-select race's scene: the pause window's MENU goes back to the ordinary game, not
/// into this race again (its RESTART races the level again, as AGAIN does).
void RouteLevelSelectPause(engine::Scene& scene, PauseMenu& pause);
