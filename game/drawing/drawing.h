#pragma once
// Drawing: the player's stroke capture. Disabled until the race set-up enables it. For now only
// the call the respawn makes exists.
#include "engine/core/component.h"

class Drawing : public engine::Behaviour<Drawing> {
 public:
  /// Called when the player's car is put back on a checkpoint; the stroke stays as it is.
  void ReturnToCheckPoint() {}
};
