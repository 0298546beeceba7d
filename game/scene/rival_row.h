#pragma once
// RivalRow: the opponent's line of the race panel (flag, name and progress bar). On a level raced
// alone (the tutorial, the fifth level of a room) there is no rival to follow, so at the scene's
// start the line hands its place to a "Solo" caption instead of showing a bar that never moves.
#include "engine/core/component.h"

class RivalRow : public engine::Behaviour<RivalRow> {
 public:
  static constexpr const char* kRivalChild = "Rival";  ///< flag, name and bar
  static constexpr const char* kSoloChild = "Solo";    ///< the caption shown on a solo level

  void Start() override;
};
