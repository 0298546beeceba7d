#pragma once
// Bot: the opponent. For now only the call its respawn makes exists, doing nothing yet.
#include "engine/core/component.h"

class Bot : public engine::Behaviour<Bot> {
 public:
  /// Called when the opponent's car is put back on a checkpoint: its shape is to be rebuilt.
  void ReturnToCheckPoint() {}
};
