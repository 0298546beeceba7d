#pragma once
// PlayerNotice: tells the player, in plain words on screen, what keeps this run from being the
// ordinary one: a save that is not being kept (in use by another copy, from a newer version,
// unwritable: Store::Notice) or a level that did not load (LevelSystem::loadProblem).
//
// Needs the banner and its label (set by the assembly) and runs after the level system has chosen
// its level: it looks once, on its first frame, and shows the banner only when there is something
// to say. The banner stays up for the whole scene; nothing the player does depends on it.
#include <string>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"
#include "engine/ui/label.h"

class PlayerNotice : public engine::Behaviour<PlayerNotice> {
 public:
  engine::SceneObject* banner = nullptr;  ///< inactive until there is a notice
  engine::Label* text = nullptr;          ///< the notice, one line per problem

  /// What is shown now ("" when the banner is down).
  const std::string& Shown() const { return shown_; }

  void FrameStep() override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  bool looked_ = false;
  std::string shown_;
};
