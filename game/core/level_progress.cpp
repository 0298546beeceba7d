/*
 * Keeps the player's progress in the store alone, so each getter reads it afresh and bounds what
 * it finds. The level index picks what is played, the shown level is the number counted from 1,
 * and the room step counts wins towards the next room. They move together in Advance and PlaceAt,
 * but other methods change only some of them.
 */
#include "game/core/level_progress.h"

#include <algorithm>

#include "engine/store/store.h"
#include "game/core/saved_keys.h"
#include "game/core/saved_values.h"

bool LevelProgress::TutorialWon() const { return store_.HasKey(keys::kLearn); }

int LevelProgress::ShownLevel() const { return std::clamp(store_.GetInt(keys::kFakeLevel), 1, kMaxShownLevel); }

// The sum is not clamped again, so on the last shown level it can exceed kMaxShownLevel.
int LevelProgress::NextShownLevel() const { return saved::AddSaturated(ShownLevel(), 1); }

int LevelProgress::LevelIndex() const { return std::max(store_.GetInt(keys::kLevel), 0); }

int LevelProgress::RoomStep() const { return std::clamp(store_.GetInt(keys::kFakeRoom), 0, kRoomLevels - 1); }

int LevelProgress::Room() const { return std::max(store_.GetInt(keys::kRooms), 0); }

// The last step of a room, kRoomLevels - 1, has no opponent, nor does anything before the tutorial
// is won.
bool LevelProgress::OpponentRaces() const { return TutorialWon() && store_.GetInt(keys::kFakeRoom) <= kRoomLevels - 2; }

void LevelProgress::StartNewPlayer() { store_.SetInt(keys::kFakeLevel, 1); }

bool LevelProgress::Advance() {
  // The first win only marks the tutorial as done; levels and rooms start counting with the next
  // one.
  if (!TutorialWon()) {
    store_.SetInt(keys::kLearn, 1);
    return false;
  }
  // Written in this order, each read back from the store: level, shown level, room step.
  store_.SetInt(keys::kLevel, std::max(saved::AddSaturated(LevelIndex(), 1), 0));
  store_.SetInt(keys::kFakeLevel, std::clamp(saved::AddSaturated(ShownLevel(), 1), 1, kMaxShownLevel));
  store_.SetInt(keys::kFakeRoom, RoomStep() + 1);
  // RoomStep is at most kRoomLevels - 1, so the step written above reaches kRoomLevels at most,
  // and then rolls over into the next room.
  if (store_.GetInt(keys::kFakeRoom) >= kRoomLevels) {
    store_.SetInt(keys::kRooms, saved::AddSaturated(Room(), 1));
    store_.SetInt(keys::kFakeRoom, 0);
  }
  return true;
}

// The room and its step stay as they are; the level stops at 0 and the shown level at 1.
void LevelProgress::StepBack() {
  store_.SetInt(keys::kLevel, std::max(saved::AddSaturated(LevelIndex(), -1), 0));
  store_.SetInt(keys::kFakeLevel, std::clamp(saved::AddSaturated(ShownLevel(), -1), 1, kMaxShownLevel));
}

// If kRoomLevels were 5, index 7 would give shown level 8, step 2 and room 1.
void LevelProgress::PlaceAt(int index) {
  const int n = std::max(index, 0);
  store_.SetInt(keys::kLearn, 1);
  store_.SetInt(keys::kLevel, n);
  store_.SetInt(keys::kFakeLevel, std::clamp(saved::AddSaturated(n, 1), 1, kMaxShownLevel));
  store_.SetInt(keys::kFakeRoom, n % kRoomLevels);
  store_.SetInt(keys::kRooms, n / kRoomLevels);
}

// An index past the list is reset to 0 in the store too, not just in the result. A count of 0 also
// returns 0, so the caller must check for an empty list before indexing.
int LevelProgress::WrapLevel(size_t count) {
  const int stored = store_.GetInt(keys::kLevel);
  if (stored < 0 || static_cast<size_t>(stored) >= count) {
    store_.SetInt(keys::kLevel, 0);
    return 0;
  }
  return stored;
}

// Only the level index changes; the shown level and the room progress keep their values.
void LevelProgress::PlayInstead(int index) { store_.SetInt(keys::kLevel, std::max(index, 0)); }

int LevelProgress::WrapRoom(size_t count) {
  if (!store_.HasKey(keys::kRooms)) store_.SetInt(keys::kRooms, 0);
  const int stored = store_.GetInt(keys::kRooms);
  if (stored < 0 || static_cast<size_t>(stored) >= count) {
    store_.SetInt(keys::kRooms, 0);
    return 0;
  }
  return stored;
}
