#pragma once
// PerfectSystem: the rating text shown for every drawing. For now only the flag the tutorial
// race sets exists.
#include "engine/core/component.h"

class PerfectSystem : public engine::Behaviour<PerfectSystem> {
 public:
  /// The scene's rating system, set when the component wakes; nullptr when there is none.
  static PerfectSystem* instance;

  /// When set, every rating is shown (no 3 s pause between them); set for the tutorial race.
  bool timeStop = false;

  void Wake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

inline PerfectSystem* PerfectSystem::instance = nullptr;
