#pragma once
// A level-select race: a level the player has already reached, raced again from the level select
// with its rival and its ghost, that leaves every saved-state key as it found it. The level
// counters, the wallet, the keys and the missions do not move; the best time and the ghost (record
// files of their own, not keys) do.
//
// How: the request is a session value (it survives the reload, never the run), and the scene it
// asks for runs on the runtime's scratch store, positioned as the level was when the player first
// raced it ("level" = n, "fakelevel" = n + 1, "fakeRoom" = n mod 5, "rooms" = n div 5), so the same
// rules pick its room, its rival and the rival's speed. Every write of that scene is dropped at the
// next scene load.
//
// Also here: which levels count as reached, for the level select.
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class Runtime;
class Store;
}  // namespace engine

namespace level_select_race {

/// Session key holding the level index a level-select race is asked for.
inline constexpr std::string_view kSessionKey = "levelSelectRace";

/// Asks for a level-select race of level `index` and reloads the scene.
void Request(engine::Runtime& runtime, int index);
/// Back to the ordinary game (the menu of the current level): drops the request and reloads.
void ReturnToMenu(engine::Runtime& runtime);
/// The level index asked for, if any.
std::optional<int> Requested(engine::Runtime& runtime);

/// For the scene assembly, before any component reads the store: when a level-select race is
/// asked for, puts the scene on a scratch store positioned at that level and returns its index.
std::optional<int> Prepare(engine::Runtime& runtime);

/// The level the ordinary game races next: "level", or 0 when it points past the list.
int CurrentLevel(engine::Store& saved, int levelCount);
/// The level indices the player has reached, ascending: every level up to the current one (all of
/// them once the levels have started again from the first), and any level with a best time
/// (`won`, one flag per level). None before the tutorial is won.
std::vector<int> ReachedLevels(engine::Store& saved, int levelCount, const std::vector<bool>& won);

}  // namespace level_select_race
