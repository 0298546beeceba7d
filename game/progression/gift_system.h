#pragma once
// GiftSystem: keys towards the gift chest and the gift window. For now only what the race flow
// reads and calls exists, doing nothing yet.
#include "engine/core/component.h"

class GiftSystem : public engine::Behaviour<GiftSystem> {
 public:
  /// The scene's gift system, set when the component wakes; nullptr when there is none.
  static GiftSystem* instance;

  /// Keys held, 0..3; three keys open the gift window after a win.
  int keysCount = 0;

  /// Opens the gift window and refreshes its key display.
  void WindowOn() {}
  /// A key was picked up on the track.
  void KeyPlus() {}

  void Wake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

inline GiftSystem* GiftSystem::instance = nullptr;
