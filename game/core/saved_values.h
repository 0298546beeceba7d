#pragma once
// Saved counters read and moved the safe way: a value stored by an older build, edited by hand or
// pushed to the edge of an int by a long run never wraps into a negative balance or a level below 1.
// Reads bring an absurd stored value to the nearest sane one; additions saturate.
#include <climits>

namespace engine {
class Store;
}

namespace saved {

/// The highest level number shown to the player (nine digits fit every label).
inline constexpr int kMaxShownLevel = 999'999'999;

/// a + b, held at INT_MIN / INT_MAX instead of wrapping.
int AddSaturated(int a, int b);

/// "fakelevel", the level number shown from 1, read as 1..kMaxShownLevel.
int ShownLevel(const engine::Store& store);
/// "level", the index of the level layout, read as 0 or more (the level list wraps it further).
int LevelIndex(const engine::Store& store);
/// "money", read as 0..INT_MAX.
int Money(const engine::Store& store);

/// Moves the shown level and the layout index together by `steps` (negative goes back), keeping
/// the shown level within 1..kMaxShownLevel and the index at 0 or more.
void StepLevel(engine::Store& store, int steps);

}  // namespace saved
