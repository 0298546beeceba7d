#pragma once
// The game window's application: owns the window, the saved-state store, the content root, the
// runtime and the renderer, and runs the main loop, one drawn frame at a time:
//   input (events, queued) -> the logic frames due (each: its events, Runtime::Frame) -> draw -> swap.
// The game's logic runs in fixed frames of 1/60 s of real time (Clock::TakeLogicFrames), so a
// display at 30 or 144 Hz plays the same race; a drawn frame with no logic frame due draws nothing
// new and waits. The picture shows the state of the last logic frame (no interpolation).
// Drawn frames follow --fps or the clock's target frame rate, with vsync; --screenshot/--frames runs
// a fixed count of drawn frames of exactly 1/60 s (1/fps with --fps) each, so the picture does not
// depend on the machine's speed.
// F12 writes a PNG beside the save; F3 shows the drawn frame's time, its logic frames and physics
// steps, draw calls and triangles.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "engine/platform/platform_options.h"

namespace engine {

struct AppDef {
  PlatformOptions options;
  std::string title = "InkRace";
  /// Builds the scene; called at start and on every reload.
  Runtime::Assembly assembly;
};

class App {
 public:
  explicit App(AppDef def);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  /// Opens the window and runs until quit (or until the frame count is reached). Returns the
  /// process exit code: 0, or 1 when the window, GL or the screenshot failed.
  int Run();

  /// Folder of the save and the F12 screenshots: $XDG_DATA_HOME/inkrace, else ~/.local/share/inkrace.
  static std::filesystem::path DataDirectory();
  /// Folder of what can be made again (the font atlas): $XDG_CACHE_HOME/inkrace, else ~/.cache/inkrace.
  static std::filesystem::path CacheDirectory();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
