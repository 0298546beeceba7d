// The level and room counters: every move of them as a row of stored values before and after,
// the shown numbers, the opponent's levels and the wraps of the two lists.
#include "game/core/level_progress.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "engine/store/memory_store.h"
#include "game/core/saved_keys.h"

namespace {

// "learn" (absent when not set), "level", "fakelevel", "fakeRoom", "rooms".
struct Counters {
  // Stands for the presence of the key, not for its value.
  bool learn;
  int level, fakeLevel, fakeRoom, rooms;
  bool operator==(const Counters&) const = default;
};

// Writes a row into an empty store. The learn key is left out when false, because its mere
// presence marks the tutorial as won.
void Store(engine::Store& store, const Counters& c) {
  if (c.learn) store.SetInt(keys::kLearn, 1);
  store.SetInt(keys::kLevel, c.level);
  store.SetInt(keys::kFakeLevel, c.fakeLevel);
  store.SetInt(keys::kFakeRoom, c.fakeRoom);
  store.SetInt(keys::kRooms, c.rooms);
}

// The inverse of Store, so that a whole row can be compared at once, including counters a move
// should have left alone.
Counters Read(const engine::Store& store) {
  return {store.HasKey(keys::kLearn), store.GetInt(keys::kLevel), store.GetInt(keys::kFakeLevel),
          store.GetInt(keys::kFakeRoom), store.GetInt(keys::kRooms)};
}

std::string Show(const Counters& c) {
  return std::string(c.learn ? "learn " : "") + "level " + std::to_string(c.level) + " fakelevel " +
         std::to_string(c.fakeLevel) + " fakeRoom " + std::to_string(c.fakeRoom) + " rooms " + std::to_string(c.rooms);
}

enum class Move { Advance, StepBack };

struct MoveCase {
  const char* what;
  Move move;
  Counters before, after;
  // Rows that step back hold false here, because StepBack returns nothing and the test's own flag
  // stays false.
  bool moved;  // Advance's answer
};

// A room has five steps, 0 to 4. A win at step 4 goes to step 0 and adds a room; a stored step of
// 9 is first brought to 4, so it does the same and rooms go from 2 to 3. The row with INT_MIN
// shows values repaired before the step: level ends at 0 and the shown level at 1, without
// overflow.
const MoveCase kMoves[] = {
    {"the tutorial's win only records it", Move::Advance, {false, 0, 1, 0, 0}, {true, 0, 1, 0, 0}, false},
    {"a win moves level, shown level and room step", Move::Advance, {true, 2, 3, 1, 0}, {true, 3, 4, 2, 0}, true},
    {"the fifth win of a room starts the next", Move::Advance, {true, 4, 5, 4, 0}, {true, 5, 6, 0, 1}, true},
    {"a room step out of range counts from the nearest", Move::Advance, {true, 0, 1, 9, 2}, {true, 1, 2, 0, 3}, true},
    {"the shown level and the rooms saturate", Move::Advance, {true, INT_MAX, LevelProgress::kMaxShownLevel, 4, INT_MAX},
     {true, INT_MAX, LevelProgress::kMaxShownLevel, 0, INT_MAX}, true},
    {"a step back moves level and shown level only", Move::StepBack, {true, 3, 4, 2, 1}, {true, 2, 3, 2, 1}, false},
    {"never below the first level", Move::StepBack, {true, 0, 1, 0, 0}, {true, 0, 1, 0, 0}, false},
    {"absurd stored values step back from sane ones", Move::StepBack, {true, INT_MIN, INT_MIN, 0, 0}, {true, 0, 1, 0, 0}, false},
};

// Every row gets its own store, so no row depends on the order of the table.
TEST(LevelProgress, EveryMoveOfTheCounters) {
  for (const MoveCase& c : kMoves) {
    engine::MemoryStore store;
    Store(store, c.before);
    LevelProgress progress(store);
    bool moved = false;
    if (c.move == Move::Advance) moved = progress.Advance();
    else progress.StepBack();
    EXPECT_EQ(Read(store), c.after) << c.what << ": got " << Show(Read(store)) << ", want " << Show(c.after);
    EXPECT_EQ(moved, c.moved) << c.what;
  }
}

// A stored row and what the getters make of it. The opponent races only once the tutorial is won
// and the room step is below 4, which is why a stored step of 7, read as 4, also means racing
// alone.
struct ShownCase {
  Counters stored;
  int shown, next, index, roomStep, room;
  bool opponent;
};

// The getters must tolerate bad stored values: -5 reads as shown level 1 and index 0. The shown
// level stops at its maximum, but the next one is still that plus one.
TEST(LevelProgress, ShownNumbersAndTheOpponentsLevels) {
  const ShownCase cases[] = {
      {{false, 0, 0, 0, 0}, 1, 2, 0, 0, 0, false},  // a fresh store: tutorial, level 1
      {{true, 0, 1, 0, 0}, 1, 2, 0, 0, 0, true},
      {{true, 6, 7, 3, 1}, 7, 8, 6, 3, 1, true},
      {{true, 7, 8, 4, 1}, 8, 9, 7, 4, 1, false},  // the fifth level of a room: raced alone
      {{true, -5, -5, -1, -3}, 1, 2, 0, 0, 0, true},
      {{true, 0, INT_MAX, 7, 0}, LevelProgress::kMaxShownLevel, LevelProgress::kMaxShownLevel + 1, 0, 4, 0, false},
  };
  for (const ShownCase& c : cases) {
    engine::MemoryStore store;
    Store(store, c.stored);
    // Const, since reading the numbers must not need to change the counters.
    const LevelProgress progress(store);
    const std::string row = Show(c.stored);
    EXPECT_EQ(progress.TutorialWon(), c.stored.learn) << row;
    EXPECT_EQ(progress.ShownLevel(), c.shown) << row;
    EXPECT_EQ(progress.NextShownLevel(), c.next) << row;
    EXPECT_EQ(progress.LevelIndex(), c.index) << row;
    EXPECT_EQ(progress.RoomStep(), c.roomStep) << row;
    EXPECT_EQ(progress.Room(), c.room) << row;
    EXPECT_EQ(progress.OpponentRaces(), c.opponent) << row;
  }
}

// An index is kept while it is below the count, so 4 of 5 stays and 5 of 5 becomes 0. A negative
// index goes to 0, not to the last entry, and an empty list gives 0 as well.
TEST(LevelProgress, TheListsWrapToTheirFirstEntryAndStoreIt) {
  struct Case {
    std::optional<int> stored;
    size_t count;
    int index;
  } cases[] = {{2, 5, 2}, {4, 5, 4}, {5, 5, 0}, {-1, 5, 0}, {0, 0, 0}, {std::nullopt, 3, 0}};
  for (const Case& c : cases) {
    for (bool rooms : {false, true}) {
      engine::MemoryStore store;
      const std::string_view key = rooms ? keys::kRooms : keys::kLevel;
      if (c.stored) store.SetInt(key, *c.stored);
      LevelProgress progress(store);
      const int got = rooms ? progress.WrapRoom(c.count) : progress.WrapLevel(c.count);
      const std::string row = std::string(key) + " " + (c.stored ? std::to_string(*c.stored) : "absent") +
                              " of " + std::to_string(c.count);
      EXPECT_EQ(got, c.index) << row;
      EXPECT_EQ(store.GetInt(key), c.index) << row;
      // The value check cannot tell a stored 0 from a default of 0, so the key itself is looked
      // for. Only the room makes this promise here; nothing is claimed about an absent level.
      if (rooms) {
        EXPECT_TRUE(store.HasKey(key)) << row << ": the room is stored even when it was absent";
      }
    }
  }
}

TEST(LevelProgress, ALayoutPlayedInsteadBecomesTheStoredLevel) {
  engine::MemoryStore store;
  LevelProgress progress(store);
  progress.PlayInstead(3);
  EXPECT_EQ(progress.LevelIndex(), 3);
  // A negative layout is stored as 0. The 3 set before it shows that the call really overwrote the
  // level.
  progress.PlayInstead(-2);
  EXPECT_EQ(store.GetInt(keys::kLevel), 0);
}

TEST(LevelProgress, ANewPlayerStartsAtLevelOne) {
  engine::MemoryStore store;
  LevelProgress(store).StartNewPlayer();
  EXPECT_EQ(store.GetInt(keys::kFakeLevel), 1);
  // Starting anew must not mark the tutorial as won.
  EXPECT_FALSE(store.HasKey(keys::kLearn));
}

}  // namespace
