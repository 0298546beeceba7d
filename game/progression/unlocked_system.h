#pragma once
// UnlockedSystem: milestone items granted at level-progress points. For now only the check the
// race flow asks before every reload exists, and it never finds an item due.
#include "engine/core/component.h"

class UnlockedSystem : public engine::Behaviour<UnlockedSystem> {
 public:
  /// True when a milestone item is due now (and records it as granted); false = go on reloading.
  bool CheckIn() { return false; }
};
