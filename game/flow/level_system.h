#pragma once
// LevelSystem: builds the one level of this scene and, at the race set-up, brings the cars and
// the drawing component to life. Reached as LevelSystem::instance.
//
// A level "template" is a level file under content/levels/ (levels/README.md); the list comes
// from the assembly, or from levels/index.json when the assembly leaves `levels` and `learnLevel`
// empty. Turning a LevelData into scene objects is the assembly's job (`buildLevel`, which must
// return a root carrying a LevelInfo); without one the bare skeleton of level_skeleton.h is
// built (finish, checkpoints with markers), which is all the race flow needs.
//
// The choice is made once, before the first frame: "level" picks the layout, or the tutorial
// while "learn" is absent. An index past the end of the list, or below 0, builds level 0 and
// stores "level" = 0. A layout that fails to load is logged (file and field) and the next one in
// the list that loads is built in its place (stored as "level", so a win moves past it); what went
// wrong is kept in `loadProblem` for the player's notice and the headless runner.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"

struct LevelData;
class LevelInfo;
class Drawing;

/// Builds the scene objects of a level; returns its root (carrying a LevelInfo), or nullptr.
using LevelBuilder = std::function<engine::SceneObject*(engine::Scene&, const LevelData&)>;

class LevelSystem : public engine::Behaviour<LevelSystem> {
 public:
  /// The scene's level system, set when it wakes.
  static LevelSystem* instance;

  Drawing* drawing = nullptr;          ///< the player's drawing component, enabled by Go()
  int levelId = 0;                     ///< index of the level built in this scene
  engine::SceneObject* bot = nullptr;  ///< the opponent's car, inactive until Go()
  engine::SceneObject* my = nullptr;   ///< the player's car, inactive until Go()
  std::string learnLevel;              ///< the tutorial layout (file under content/levels/)
  bool test = false;                   ///< play `levelsNew` instead of `levels`
  std::vector<std::string> levels;     ///< layouts in play order
  std::vector<std::string> levelsNew;  ///< an alternative list, used when `test` is set
  LevelInfo* li = nullptr;             ///< checkpoints and finish of the level built here
  std::vector<std::string> levelsArr;  ///< the list in use
  LevelBuilder buildLevel;             ///< set by the assembly; empty = the bare skeleton
  engine::SceneObject* levelRoot = nullptr;  ///< root of the level built here
  /// One line for the player when the chosen layout did not load (empty when it did).
  std::string loadProblem;
  /// The loader's own error for it (resource and field), for the log and the headless runner.
  std::string loadError;

  /// The race set-up: the player's car, the opponent (not in the tutorial, nor on the fifth level
  /// of a room), the drawing component.
  void Go();

  void Wake() override;
  void Start() override;
  void OnDestroy() override;
  void RemapReferences(const engine::CopyMap& map) override;
};
