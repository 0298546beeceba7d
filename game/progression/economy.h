#pragma once
// Economy: the money wallet. For now only the credit the track's coins make exists, doing
// nothing yet; the wallet itself (saved money, the counter, coin flights) is built on this class.
#include "engine/core/component.h"

class Economy : public engine::Behaviour<Economy> {
 public:
  /// The scene's wallet, set when the component wakes; nullptr when there is none.
  static Economy* instance;

  /// Credits `money` (a collected coin gives 1).
  void PlusMoney(int money) { (void)money; }

  void Wake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

inline Economy* Economy::instance = nullptr;
