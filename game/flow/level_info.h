#pragma once
// LevelInfo: sits on the root of every level. Knows the finish and the ordered checkpoints,
// records the last checkpoint each car passed (8 units before reaching it, at most one per car
// per frame) and puts a car back 3 units above it on request (and on the M key for the player).
//
// Expects at least one checkpoint under `checkPoint`; the first checkpoint's first child is its
// marker (hidden, the race starts there); an Animation on or under each checkpoint plays when
// the player passes it. Cars are optional (a level shown without cars does nothing).
#include <vector>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"

namespace engine {
class Animation;
}

class LevelInfo : public engine::Behaviour<LevelInfo> {
 public:
  /// Units before a checkpoint's x at which a car counts as having passed it.
  static constexpr float kPassDistance = 8;
  /// Height above the checkpoint at which a car is put back, units.
  static constexpr float kRespawnHeight = 3;

  engine::SceneObject* finish = nullptr;        ///< the finish point (race progress is read against it)
  engine::SceneObject* checkPoint = nullptr;    ///< parent of the checkpoints, in order
  engine::SceneObject* currentCheck = nullptr;  ///< the player's respawn checkpoint
  engine::SceneObject* botCheck = nullptr;      ///< the opponent's respawn checkpoint
  engine::SceneObject* my = nullptr;            ///< the player's car (set by LevelSystem)
  engine::SceneObject* bot = nullptr;           ///< the opponent's car (set by LevelSystem)
  std::vector<engine::SceneObject*> checks;     ///< the checkpoints, built before the first frame
  std::vector<engine::Animation*> anims;        ///< per checkpoint, its first animation (or nullptr)
  int checkPointID = 0;                         ///< next checkpoint the player has to pass
  int botChekID = 0;                            ///< next checkpoint the opponent has to pass

  /// Puts the player's car back 3 units above its last checkpoint, stopped.
  void Respawn();
  /// Puts the opponent's car back 3 units above its last checkpoint, stopped, with a new shape.
  void RespawnBot();
  /// How many times each car was put back in this scene (read-outs for the race runner and tests).
  int Respawns() const { return respawns_; }
  int BotRespawns() const { return botRespawns_; }

  void Start() override;
  void FrameStep() override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  int respawns_ = 0;
  int botRespawns_ = 0;
};
