#pragma once
// LevelProgress: the one owner of the saved level and room counters.
//
//   "learn"      present once the tutorial race was won
//   "level"      index of the level layout; wraps to 0 past the end of the level list
//   "fakelevel"  the level number the player sees, from 1; never wraps
//   "fakeRoom"   0..4: the position within the current room of five levels
//   "rooms"      index of the room (theme); wraps to 0 past the end of the room list
//
// Every other file asks this type for the shown numbers and moves the counters only through
// Advance, StepBack and the two wraps. Reads bring a stored value outside its range to the
// nearest sane one (a value from an older build or edited by hand); additions saturate.
// A view over the store: cheap to make where it is needed, holds nothing of its own.
#include <cstddef>

namespace engine {
class Store;
}

class LevelProgress {
 public:
  /// Levels in a room; the last of them is raced without an opponent.
  static constexpr int kRoomLevels = 5;
  /// The highest level number shown (nine digits fit every label).
  static constexpr int kMaxShownLevel = 999'999'999;

  explicit LevelProgress(engine::Store& store) : store_(store) {}

  /// The tutorial race was won ("learn" is stored).
  bool TutorialWon() const;
  /// The level number shown, 1..kMaxShownLevel ("fakelevel").
  int ShownLevel() const;
  /// The number shown as the next level (ShownLevel + 1, saturated).
  int NextShownLevel() const;
  /// The level layout's index, 0 or more ("level"; WrapLevel keeps it inside the list).
  int LevelIndex() const;
  /// Position within the room, 0..kRoomLevels - 1 ("fakeRoom").
  int RoomStep() const;
  /// The room's index, 0 or more ("rooms"; WrapRoom keeps it inside the list).
  int Room() const;
  /// The opponent races this level: not in the tutorial, nor on the last level of a room.
  bool OpponentRaces() const;

  /// A new player: the shown level starts at 1.
  void StartNewPlayer();
  /// After a won race: the tutorial's win only stores "learn" (and returns false); any other
  /// win moves "level", "fakelevel" and "fakeRoom" on by one, and the fifth level of a room
  /// starts the next room ("rooms" + 1, "fakeRoom" 0). True when the counters moved.
  bool Advance();
  /// One level back: "level" and "fakelevel" (never below 0 and 1); the room counters stay.
  void StepBack();
  /// The counters as they stood when level `index` (0 or more) was first raced after the tutorial:
  /// "level" = index, "fakelevel" = index + 1, "fakeRoom" = index mod 5, "rooms" = index div 5,
  /// "learn" stored. Only for a scratch store (a race from the level select replays a level so).
  void PlaceAt(int index);
  /// The level index for a list of `count` layouts: an index past the end (or a negative one)
  /// starts the list again at 0, and that is stored.
  int WrapLevel(size_t count);
  /// Layout `index` is played in place of the stored one (which could not be loaded): it becomes
  /// the stored level index.
  void PlayInstead(int index);
  /// The room index for a list of `count` rooms, wrapped the same way ("rooms" is stored even
  /// when it was absent).
  int WrapRoom(size_t count);

 private:
  engine::Store& store_;
};
