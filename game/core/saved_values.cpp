#include "game/core/saved_values.h"

#include <algorithm>
#include <cstdint>

#include "engine/store/store.h"
#include "game/core/saved_keys.h"

namespace saved {

int AddSaturated(int a, int b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

int ShownLevel(const engine::Store& store) { return std::clamp(store.GetInt(keys::kFakeLevel), 1, kMaxShownLevel); }

int LevelIndex(const engine::Store& store) { return std::max(store.GetInt(keys::kLevel), 0); }

int Money(const engine::Store& store) { return std::max(store.GetInt(keys::kMoney), 0); }

void StepLevel(engine::Store& store, int steps) {
  store.SetInt(keys::kLevel, std::max(AddSaturated(LevelIndex(store), steps), 0));
  store.SetInt(keys::kFakeLevel, std::clamp(AddSaturated(ShownLevel(store), steps), 1, kMaxShownLevel));
}

}  // namespace saved
