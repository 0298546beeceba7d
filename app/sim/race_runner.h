#pragma once
// The headless race runner: one race of the real level scene with no window and no GL, played
// the way a person plays it. The pointer presses the menu's start button where the scene shows
// it, draws the stroke through the drawing zone when "Draw!" shows, and the T key builds a
// ready-made car; nothing in the race is set by hand. The only set-up outside the game's own
// operations is the saved state written before the scene is built (the level counters as the game
// holds them when the player first reaches the level asked for, and "preset")
// and, for the opponent racing alone, leaving the game manager without a player's car so the
// opponent has nobody to wait for.
//
// What it reports is read from the game's public state: the race flags and windows of Admins,
// the cars' Car read-outs, the opponent's Bot, the store's "money" and "keys". Respawns are seen
// as a car appearing, stopped, 3 units above its respawn checkpoint without having driven there.
//
// With --answer-stuck the player also answers the stuck car's help as a person would: when the
// "Draw again!" prompt shows it draws the given stroke on the pad, once for each time the car gets
// stuck (a car that gained ground since the last answer is stuck anew); when the checkpoint button
// shows, the pointer presses it where the screen shows it.
//
// Needs: a store and a content root owned by the caller. Deterministic: the same options, seed
// and store give the same summary (wall-clock time aside).
#include <functional>
#include <optional>
#include <vector>
#include <string>

#include <nlohmann/json.hpp>

#include "app/sim/sim_options.h"

namespace engine {
class Audio;
class Content;
class RecordFiles;
class Store;
}  // namespace engine

namespace inkrace_sim {

struct RaceSummary {
  std::optional<int> level;  ///< index of the level built (LevelSystem::levelId); none for the tutorial
  uint64_t seed = 1;
  /// No opponent races this level (the tutorial, the fifth level of a room); with --opponent-only
  /// nothing is raced then: the level is loaded and the summary says so.
  bool solo = false;
  bool finished = false;        ///< the player's car passed the finish
  std::string winner;           ///< "player", "opponent" or empty (null)
  std::optional<double> playerTime;    ///< game seconds from the race start (motors on)
  std::optional<double> opponentTime;  ///< as above
  int respawnsPlayer = 0;
  int respawnsOpponent = 0;
  int coins = 0;  ///< change of the store's "money" over the run
  int keys = 0;   ///< change of the store's "keys" over the run
  int boosts = 0;  ///< boost pads the player's car drove over
  int opponentRedraws = 0;  ///< shapes the opponent built besides its first and its respawns
  /// With --answer-stuck: strokes drawn because "Draw again!" showed, and presses of the checkpoint
  /// button (reported only when the player answers the help, so other runs print what they did).
  std::optional<int> stuckRedraws;
  std::optional<int> checkpointPresses;
  /// Where the player's car got to: race progress 0..1 and world x at the end of the run.
  double playerProgress = 0;
  double playerX = 0;
  /// The size score of the player's last shape (100 + its points and filled-in nodes): water slows
  /// a car by it, so a level's designer reads it here.
  double playerSize = 0;
  std::string window;  ///< "win", "loss" or empty (null)
  uint64_t frames = 0;  ///< drawn frames of --dt (the logic frames are game seconds × 60)
  uint64_t physicsSteps = 0;
  double gameSeconds = 0;
  double wallSeconds = 0;
  /// The level's best time after the run (seconds), and whether this run set it; the ghost of the
  /// best run before this one raced alongside (ghostRaced) and this run became the new ghost.
  std::optional<double> bestTime;
  bool newBest = false;
  bool ghostRaced = false;
  bool ghostSaved = false;
  /// The saved state after the run (name, level counters, wallet), so a second run can be checked
  /// against it.
  nlohmann::ordered_json saved;
  /// Seconds of the run (logic frames × Clock::kLogicFrame) at the start of the logic frames in
  /// which the countdown showed "3", "2", "1" and the start banner: when their beeps are due.
  std::vector<double> countdown;
  /// Set when the race could not be played at all (e.g. the scene has no start button).
  std::string error;
};

/// Where a run with sound plays it: `audio` for the runtime, and `pace(seconds)` called before
/// every frame with the run's time at that frame's start, to wait for the sound's clock.
struct RaceAudio {
  engine::Audio* audio = nullptr;
  std::function<void(double)> pace;
};

/// Plays one race on `store` as `options` say. Best times and ghosts are read from and written to
/// `files` (nullptr: files kept in memory for this run only).
RaceSummary RunRace(const SimOptions& options, engine::Store& store, engine::Content& content,
                    engine::RecordFiles* files = nullptr, const RaceAudio& sound = {});

/// The summary as one JSON object (times in game seconds, null where there is none).
nlohmann::ordered_json SummaryJson(const RaceSummary& summary);
/// The summary as one line of JSON text. Bytes of a saved text that are not UTF-8 (a name edited
/// by hand) come out as U+FFFD; the store keeps what it holds.
std::string SummaryText(const RaceSummary& summary);

}  // namespace inkrace_sim
