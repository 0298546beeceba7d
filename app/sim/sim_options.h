#pragma once
// The headless race runner's command line: what race to play and how the player draws it.
//
// Files named on the command line (strokes) are read and checked here, so a bad argument or a
// bad file is one clear message before any scene is built. Stroke points are drawing-box units
// (x -60..60, y -47..47), the stored-stroke JSON form {"pos":[{"x":..,"y":..},...]}.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/car_pos.h"

namespace inkrace_sim {

/// A stroke drawn again during the race.
struct Redraw {
  double time = 0;  ///< game seconds from the start of the race (motors on)
  std::string file;
  CarPos stroke;
};

struct SimOptions {
  /// Level index: the store is placed at it (LevelProgress::PlaceAt) before the scene is built; unset = the store's own.
  std::optional<int> level;
  /// Leave "learn" absent: the tutorial race (only on a store that has not won it).
  bool tutorial = false;
  uint64_t seed = 1;
  /// Drawn frame time in real seconds, (0, 1/3]: how the display's frames fall. The game's logic runs
  /// in its own frames of Clock::kLogicFrame, so a race is the same at any value.
  double dt = 1.0 / 60.0;
  /// The run stops after this much game time, seconds (menu, search and countdown included).
  double maxSeconds = 180;
  /// The player's first stroke, drawn when "Draw!" shows.
  std::optional<CarPos> stroke;
  std::string strokeFile;
  std::vector<Redraw> redraws;  ///< in ascending time
  /// Answers the stuck car's help as a player would: when "Draw again!" shows, this stroke is drawn
  /// on the pad (once for each time the car gets stuck), and when the checkpoint button shows, the
  /// pointer presses it. Unset: the player ignores the help, as every run did before.
  std::optional<CarPos> answerStuck;
  std::string answerStuckFile;
  /// Ready-made car 1..8: stored as "preset" and built with the T key when "Draw!" shows.
  std::optional<int> preset;
  /// The opponent races alone: the player never draws and is not waited for.
  bool opponentOnly = false;
  /// Plays the race's sound on SDL's audio output (SDL_AUDIODRIVER=disk records it to a file), every
  /// frame waiting for the sound's clock, so what is heard falls at the frame it belongs to; the run
  /// goes on for kAudioTail seconds after the result window so the recording shows how it ends.
  bool audio = false;
  static constexpr double kAudioTail = 2.0;
  /// Folder of a store kept across runs (DIR/save.db); empty = a fresh temporary store.
  std::string saveDir;
  /// When set, every logic frame's poses of both cars are written here as hexadecimal floats, one
  /// line a logic frame, so two builds' (or two --dt's) races can be compared frame by frame.
  std::string traceFile;
  bool help = false;
  /// Set by the runner: the store had no "learn" when the scene was built.
  bool tutorialRace = false;
};

struct SimParse {
  SimOptions options;
  std::string error;  ///< one line naming the argument or file; empty when fine
};

/// Parses the arguments after the program name, reading the stroke files they name.
SimParse ParseSimOptions(std::span<const std::string_view> args);
/// Largest stroke file read (a stroke of CarPos::kMaxPoints points is a few hundred kilobytes).
inline constexpr size_t kMaxStrokeFileBytes = 4u << 20;
/// Reads a stored-stroke file; the error names the file (a folder, an endless or oversized input).
engine::Result<CarPos> ReadStrokeFile(const std::string& path);
std::string SimUsage();

}  // namespace inkrace_sim
