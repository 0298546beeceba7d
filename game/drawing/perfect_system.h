#pragma once
// PerfectSystem: the rating text shown for every drawing. For now only the flag the tutorial
// race sets and the calls the vehicle makes exist, doing nothing yet.
#include <string_view>

#include "engine/core/component.h"

class PerfectSystem : public engine::Behaviour<PerfectSystem> {
 public:
  /// The scene's rating system, set when the component wakes; nullptr when there is none.
  static PerfectSystem* instance;

  /// When set, every rating is shown (no 3 s pause between them); set for the tutorial race.
  bool timeStop = false;

  /// Shows a rating text for a stunt (a boost shows "CRAZY!").
  void Perfect(std::string_view text) { (void)text; }
  /// The player's car is in water (called every physics step it stays in).
  void Water() {}

  void Wake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

inline PerfectSystem* PerfectSystem::instance = nullptr;
