/*
 * Splits the testing options from the command line and later turns them into store values, session
 * values and helper objects in the first scene. TakeDevOptions runs first and only records what
 * was asked, passing unknown arguments on in order; ApplyDevOptions then acts on the record. The
 * game's window calls it before it assembles the level, because the assembly reads what is stored
 * here.
 */
#include "app/inkrace/dev_options.h"

#include <charconv>

#include "app/inkrace/dev_open.h"
#include "app/inkrace/dev_watch.h"
#include "engine/core/runtime.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/store/memory_store.h"
#include "game/core/saved_keys.h"
#include "game/flow/level_select_race.h"

namespace inkrace_app {
namespace {

// Presses the start button the way a finger would reach it, through the button itself.
class DevStartPress : public engine::Behaviour<DevStartPress> {
 public:
  int frame = 0;
  void FrameStep() override {
    // The count goes up before the comparison, so the first step is frame 1 and the default of 0
    // is not matched. Equality, not >=, keeps the press to a single frame.
    if (++seen_ != frame) return;
    std::vector<engine::Button*> buttons;
    GetScene().FindComponents(buttons, true);
    // The loop goes on after a match, so each listed button of this name is clicked.
    for (auto* b : buttons)
      if (b->Object().Name() == "Start Button") b->Click();
  }

 private:
  int seen_ = 0;
};

}  // namespace

// A whole number in [low, high] from the argument after option i; false when there is none.
static bool TakeNumber(int argc, const char* const* argv, int& i, int low, int high, int& out) {
  // Moves the caller's i onto the value, so the option loop does not read it again as an argument.
  const std::string_view v = i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
  int n = 0;
  const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
  // The whole argument must be digits with an optional minus: "12x" stops at the x and fails, as
  // does a number too big for int. out is written only on success, so a default survives a
  // failure.
  if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size() || n < low || n > high) return false;
  out = n;
  return true;
}

// The first bad value ends the parse with error set and rest incomplete, so callers check error
// first. The views in rest point into argv, which must outlive them. A repeated option keeps its
// last value.
DevParse TakeDevOptions(int argc, const char* const* argv) {
  DevParse p;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--dev") {
      p.options.devKeys = true;
    } else if (a == "--dev-skip-tutorial") {
      p.options.skipTutorial = true;
    } else if (a == "--dev-watch") {
      p.options.watch = true;
    } else if (a == "--dev-press-start") {
      if (!TakeNumber(argc, argv, i, 1, 1 << 30, p.options.pressStartFrame)) {
        p.error = "--dev-press-start needs a frame number of 1 or more";
        return p;
      }
    } else if (a == "--dev-money") {
      if (!TakeNumber(argc, argv, i, 0, 1 << 30, p.options.money)) {
        p.error = "--dev-money needs a balance of 0 or more";
        return p;
      }
    } else if (a == "--dev-keys") {
      if (!TakeNumber(argc, argv, i, 0, 3, p.options.keys)) {
        p.error = "--dev-keys needs 0, 1, 2 or 3";
        return p;
      }
    } else if (a == "--dev-level-select-race") {
      if (!TakeNumber(argc, argv, i, 0, 1 << 16, p.options.levelSelectRace)) {
        p.error = "--dev-level-select-race needs a level index of 0 or more";
        return p;
      }
    } else if (a == "--dev-open") {
      const std::string_view v = i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
      // A name is known if its walk has steps, while the message prints a separate list; a new
      // walk belongs in both.
      if (!IsDevOpenName(v)) {
        p.error = "--dev-open needs one of " + std::string(DevOpenNames());
        return p;
      }
      p.options.open = std::string(v);
    } else {
      p.rest.push_back(a);
    }
  }
  return p;
}

std::string DevUsage() {
  return "testing only (screenshots, driving scripts; no rule of the game changes):\n"
         "  --dev                   switch on the development keys (reload, skip, win, money, wipe the save)\n"
         "  --dev-skip-tutorial     play an ordinary race even on a fresh save\n"
         "  --dev-press-start N     press the start button on frame N\n"
         "  --dev-watch             print what the game shows (start button, drawing zone, race, result)\n"
         "  --dev-open NAME         walk to a window: " + std::string(DevOpenNames()) + "\n"
         "  --dev-money N           store a balance of N first\n"
         "  --dev-keys N            store N keys (0-3) first\n"
         "  --dev-level-select-race N  race level index N as from the level select (saved state untouched)\n";
}

void ApplyDevOptions(engine::Scene& scene, const DevOptions& options) {
  engine::Store& store = scene.GetRuntime().GetStore();
  // The input outlives the scene, so switching the keys on once serves every reload.
  if (options.devKeys) scene.GetRuntime().GetInput().SetDevKeys(true);
  if (options.watch) AddDevWatch(scene);
  // A value already saved under this key is left as it is.
  if (options.skipTutorial && !store.HasKey(keys::kLearn)) store.SetInt(keys::kLearn, 1);
  // A balance of 0 is a real request and gets stored; just the negative default skips the write.
  if (options.money >= 0) store.SetInt(keys::kMoney, options.money);
  if (options.keys >= 0) store.SetInt(keys::kKeys, options.keys);
  if (!options.open.empty()) AddDevOpen(scene, options.open);
  // Asked for before the level scene's assembly reads it, as the level select asks the next scene.
  if (options.levelSelectRace >= 0)
    scene.GetRuntime().GetSession().SetInt(level_select_race::kSessionKey, options.levelSelectRace);
  if (options.pressStartFrame > 0) {
    // Made before the assembly's own objects, it steps first and presses on the frame asked for.
    scene.CreateObject("Dev Start Press").AddComponent<DevStartPress>().frame = options.pressStartFrame;
  }
}

}  // namespace inkrace_app
