#pragma once
// StuckHelp: a car that makes no headway gets help, and nothing else changes. A line, a circle, a
// U or a car on its back can sit still for the whole race while the player wonders why; after
// kPromptSeconds of game time without progress a pulsing "Draw again!" shows over the pad and
// the drawing hint comes back, and after kButtonSeconds a button offers to put the car back on
// its last checkpoint. Progress is the car's best x along the track: it must gain more than
// kProgressStep units for the car to count as moving again, so a car rocking on one spot stays
// stuck. A race that moves never sees either.
//
// Needs: the scene's Drawing (its race flags and the player's car; a stroke in progress resets the
// wait), a `respawn` hand-back from the assembly (the level's checkpoints are the flow's), and the
// prompt, hint and button objects. Waits in game time, so the drawing slow motion and a pause
// stretch it.
#include <functional>
#include <string_view>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"

class Drawing;

class StuckHelp : public engine::Behaviour<StuckHelp> {
 public:
  /// Game seconds without progress before the prompt shows.
  static constexpr double kPromptSeconds = 4;
  /// Game seconds without progress before the checkpoint button shows.
  static constexpr double kButtonSeconds = 9;
  /// Units the best x must grow by to count as progress.
  static constexpr float kProgressStep = 2;

  Drawing* drawing = nullptr;
  /// "Draw again!" over the pad (pulses by its own animation).
  engine::SceneObject* prompt = nullptr;
  /// The drawing hint, shown again with the prompt; its words (when given) make room for it.
  engine::SceneObject* hint = nullptr;
  engine::SceneObject* hintWords = nullptr;
  /// The button that calls BackToCheckpoint.
  engine::SceneObject* button = nullptr;
  /// Puts the player's car back on its last checkpoint (the level's LevelInfo::Respawn).
  std::function<void()> respawn;

  /// Game seconds since the car last made progress during this race (0 outside a race).
  double StillSeconds() const { return still_; }
  /// The button's operation: the player's car back on its last checkpoint, the wait started anew.
  void BackToCheckpoint();

  void Start() override;
  void FrameStep() override;
  bool CallOperation(std::string_view name) override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  void Show(bool prompt, bool button);

  double still_ = 0;
  float best_ = 0;
  bool racing_ = false;
  bool prompting_ = false;
};
