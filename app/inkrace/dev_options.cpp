#include "app/inkrace/dev_options.h"

#include <charconv>

#include "app/inkrace/dev_watch.h"
#include "engine/core/runtime.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "game/core/saved_keys.h"

namespace inkrace_app {
namespace {

// Presses the start button the way a finger would reach it, through the button itself.
class DevStartPress : public engine::Behaviour<DevStartPress> {
 public:
  int frame = 0;
  void FrameStep() override {
    if (++seen_ != frame) return;
    std::vector<engine::Button*> buttons;
    GetScene().FindComponents(buttons, true);
    for (auto* b : buttons)
      if (b->Object().Name() == "Start Button") b->Click();
  }

 private:
  int seen_ = 0;
};

}  // namespace

DevParse TakeDevOptions(int argc, const char* const* argv) {
  DevParse p;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--dev-skip-tutorial") {
      p.options.skipTutorial = true;
    } else if (a == "--dev-watch") {
      p.options.watch = true;
    } else if (a == "--dev-press-start") {
      const std::string_view v = i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
      int n = 0;
      const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
      if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size() || n < 1) {
        p.error = "--dev-press-start needs a frame number of 1 or more";
        return p;
      }
      p.options.pressStartFrame = n;
    } else {
      p.rest.push_back(a);
    }
  }
  return p;
}

std::string DevUsage() {
  return "development (screenshots):\n"
         "  --dev-skip-tutorial     play an ordinary race even on a fresh save\n"
         "  --dev-press-start N     press the start button on frame N\n"
         "  --dev-watch             print what the game shows (start button, drawing zone, race, result)\n";
}

void ApplyDevOptions(engine::Scene& scene, const DevOptions& options) {
  engine::Store& store = scene.GetRuntime().GetStore();
  if (options.watch) AddDevWatch(scene);
  if (options.skipTutorial && !store.HasKey(keys::kLearn)) store.SetInt(keys::kLearn, 1);
  if (options.pressStartFrame > 0) {
    // Made before the assembly's own objects, it steps first and presses on the frame asked for.
    scene.CreateObject("Dev Start Press").AddComponent<DevStartPress>().frame = options.pressStartFrame;
  }
}

}  // namespace inkrace_app
