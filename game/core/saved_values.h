#pragma once
// Saved counters read and moved the safe way: a value stored by an older build, edited by hand or
// pushed to the edge of an int by a long run never wraps into a negative balance or a level below 1.
// Reads bring an absurd stored value to the nearest sane one; additions saturate. The level and
// room counters have their own owner, LevelProgress (game/core/level_progress.h).
#include <climits>

namespace engine {
class Store;
}

namespace saved {

/// a + b, held at INT_MIN / INT_MAX instead of wrapping.
int AddSaturated(int a, int b);

/// "money", read as 0..INT_MAX.
int Money(const engine::Store& store);

}  // namespace saved
