#pragma once
// One seedable random source for the whole game. The game seeds it from the clock; tests and the
// headless runner pass a fixed seed, so the same seed always gives the same race.
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }

  /// Restarts the sequence from `seed`.
  void Seed(uint64_t seed);
  /// Uniform integer in [a, b); returns a when b <= a.
  int Range(int a, int b);
  /// Uniform real in [a, b); returns a when b <= a.
  float Range(float a, float b);
  /// Uniform real in [0, 1).
  double Value();
  /// A seed taken from the wall clock, for the game's own start-up.
  static uint64_t ClockSeed();

 private:
  uint64_t Next();
  uint64_t state_[4] = {};
};

}  // namespace engine
