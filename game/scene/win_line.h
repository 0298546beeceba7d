#pragma once
// WinLine: the win window's line under the reward says what was won. A race with a rival was won
// against it; a level without one (the fifth of a room, a lone race) was only driven to the end,
// so "beat the rival" would be a line about nobody. Set each time the window shows.
//
// Needs: the line and the rival's car object (active in the scene when the rival raced).
#include "engine/core/component.h"
#include "engine/core/copy_map.h"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

class WinLine : public engine::Behaviour<WinLine> {
 public:
  static constexpr const char* kBeatTheRival = "Your drawing beat the rival!";
  static constexpr const char* kFinishedAlone = "Your drawing made it to the finish!";

  engine::Label* line = nullptr;
  engine::SceneObject* rival = nullptr;

  void OnEnable() override;
  void RemapReferences(const engine::CopyMap& map) override;
};
