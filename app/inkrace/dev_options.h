#pragma once
// Testing-only options of the game window, for looking at the game's screens from a script
// (screenshots under Xvfb). They are taken out of the command line before the platform reads it
// and never change a rule of the game:
//   --dev-skip-tutorial   stores "learn" before the scene is built, so the race is an ordinary one
//                         (search screen, opponent) even on a fresh save
//   --dev-press-start N   presses the menu's start button on frame N (N >= 1)
//   --dev-watch           prints what the game shows to stdout, for a driving script (dev_watch.h)
//   --dev-open NAME       walks the first scene to one of its windows (dev_open.h)
//   --dev-money N         stores a balance of N before the first scene is built (N >= 0)
//   --dev-keys N          stores N keys (0 to 3) before the first scene is built
//   --dev-level-select-race N  the first scene races level index N as from the level select
//   --dev                 switches on the development keys (R, Space, S, Left Shift, A, M, T, …);
//                         without it a key press does nothing, so no stray key touches the save
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"

namespace inkrace_app {

struct DevOptions {
  bool skipTutorial = false;
  int pressStartFrame = 0;  ///< 0 = never
  bool watch = false;
  std::string open;  ///< empty = none
  int money = -1;    ///< -1 = leave the saved balance
  int keys = -1;     ///< -1 = leave the saved keys
  int levelSelectRace = -1;  ///< -1 = the ordinary first scene
  bool devKeys = false;  ///< the development keys are live for the whole run
};

struct DevParse {
  DevOptions options;
  std::vector<std::string_view> rest;  ///< the arguments the platform parses
  std::string error;                   ///< names the offending option; empty when fine
};

/// Splits the development options off `argc`/`argv` (program name dropped).
DevParse TakeDevOptions(int argc, const char* const* argv);
/// One line per option, for --help.
std::string DevUsage();
/// Applies the options to a freshly assembled scene.
void ApplyDevOptions(engine::Scene& scene, const DevOptions& options);

}  // namespace inkrace_app
