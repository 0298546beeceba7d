// Which levels the level select offers, and how a race from it is positioned.
#include <gtest/gtest.h>

#include <vector>

#include "engine/store/memory_store.h"
#include "game/core/level_progress.h"
#include "game/core/saved_keys.h"
#include "game/flow/level_select_race.h"

namespace {

TEST(LevelSelectRace, TheLevelsReachedAreThoseUpToTheCurrentOnePlusEveryWonOne) {
  struct Case {
    bool learn;
    int level, fakeLevel;
    std::vector<bool> won;
    int current;
    std::vector<int> reached;
  } cases[] = {
      {false, 0, 1, {}, 0, {}},                             // the tutorial is not won yet
      {true, 0, 1, {}, 0, {0}},                             // the first level
      {true, 2, 3, {}, 2, {0, 1, 2}},
      {true, 1, 7, {}, 1, {0, 1, 2, 3, 4}},                 // gone round once: every level
      {true, 9, 3, {false, false, false, true}, 0, {0, 3}},  // "level" past the list, a best on 4
      {true, -2, 1, {}, 0, {0}},
  };
  for (const Case& c : cases) {
    engine::MemoryStore store;
    if (c.learn) store.SetInt(keys::kLearn, 1);
    store.SetInt(keys::kLevel, c.level);
    store.SetInt(keys::kFakeLevel, c.fakeLevel);
    EXPECT_EQ(level_select_race::CurrentLevel(store, 5), c.current) << c.level;
    EXPECT_EQ(level_select_race::ReachedLevels(store, 5, c.won), c.reached) << c.level << " " << c.fakeLevel;
  }
}

TEST(LevelSelectRace, ARaceIsPositionedAsItsLevelWasFirstRaced) {
  engine::MemoryStore store;
  LevelProgress progress(store);
  progress.PlaceAt(7);
  EXPECT_TRUE(progress.TutorialWon());
  EXPECT_EQ(progress.LevelIndex(), 7);
  EXPECT_EQ(progress.ShownLevel(), 8);
  EXPECT_EQ(progress.RoomStep(), 2);
  EXPECT_EQ(progress.Room(), 1);
  EXPECT_TRUE(progress.OpponentRaces());
  progress.PlaceAt(9);
  EXPECT_FALSE(progress.OpponentRaces()) << "the fifth level of a room has no rival";
}

}  // namespace
