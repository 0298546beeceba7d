/*
 * Keeps saved integers within range: a sum stops at the int limits, and a negative stored balance
 * reads as 0.
 */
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

int Money(const engine::Store& store) { return std::max(store.GetInt(keys::kMoney), 0); }

}  // namespace saved
