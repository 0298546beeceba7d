#pragma once
// Command-line options of the game window. They steer the platform only (window, screenshots, the
// random seed, the demo scene); nothing here reaches game rules.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/resources/content.h"

namespace engine {

struct PlatformOptions {
  /// Window size in screen points; portrait by default. Ignored with `fullscreen`.
  int windowWidth = 540;
  int windowHeight = 960;
  bool fullscreen = false;
  /// When set, runs `frames` frames at a fixed 1/60 s, writes the last one here as a PNG and exits.
  std::string screenshotPath;
  /// Frames to run before exiting (0 = run until quit). Defaults to 1 with a screenshot path.
  int frames = 0;
  /// Drawn frames a second the window aims for, 1..1000 (0 = the game's own target, paced by
  /// vsync). The game's logic keeps its fixed 60 frames a second of real time whatever this says;
  /// with `frames` each drawn frame counts exactly 1/fps s.
  int fps = 0;
  /// Seed of the runtime's random source; without --seed each run takes a fresh one from the
  /// system's entropy (EntropySeed), so every install meets other rivals and names.
  std::optional<uint64_t> seed;
  /// The world's resolution as a fraction of the window's (0.25..1); 0 = automatic (a lower one on
  /// software GL only). The interface is drawn at full resolution whatever this says.
  float worldScale = 0;
  /// Show the renderer's demo scene instead of the game.
  bool demo = false;
  /// --help was asked for: print Usage() and exit.
  bool help = false;
};

/// Parses the arguments after the program name. The error names the offending option.
Result<PlatformOptions> ParsePlatformOptions(std::span<const std::string_view> args);
/// As above, from main's arguments.
Result<PlatformOptions> ParsePlatformOptions(int argc, const char* const* argv);
/// A seed from the system's entropy source mixed with the clock (either alone may be weak on some
/// machines); never the same twice in practice.
uint64_t EntropySeed();
/// One line per option, for --help and for errors.
std::string PlatformUsage(std::string_view program);

}  // namespace engine
