#pragma once
// A headless runtime for tests: memory store, the source tree's content, fixed seed, fixed frames.
// The development keys are on, as the tests press them; a test of the player's build turns them off.
#include <functional>

#include "engine/core/runtime.h"
#include "engine/resources/content.h"
#include "engine/store/memory_store.h"

namespace testing_support {

class TestRuntime {
 public:
  /// `contentRoot`: where resources are read from; a temporary folder for tests that need their own files.
  /// `audio`: what the game plays sounds on (owned by the caller); none is silence.
  explicit TestRuntime(std::function<void(engine::Scene&)> assembly = {}, uint64_t seed = 1,
                       std::filesystem::path contentRoot = INKRACE_SOURCE_CONTENT, engine::Audio* audio = nullptr)
      : content_(std::move(contentRoot)),
        runtime_({.store = &store_, .content = &content_, .seed = seed, .audio = audio}) {
    runtime_.GetInput().SetDevKeys(true);
    runtime_.SetAssembly(std::move(assembly));
    runtime_.LoadScene();
  }
  engine::Runtime& Runtime() { return runtime_; }
  engine::Scene& Scene() { return runtime_.GetScene(); }
  engine::MemoryStore& Store() { return store_; }
  engine::Clock& Clock() { return runtime_.GetClock(); }
  /// Runs `frames` frames of `dt` real seconds each.
  void Run(int frames, double dt = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) {
      runtime_.GetInput().BeginFrame();
      runtime_.Frame(dt);
    }
  }
  /// Runs frames until `seconds` of game time have passed.
  void RunGameSeconds(double seconds, double dt = 1.0 / 60.0) {
    const double end = runtime_.GetClock().Time() + seconds - 1e-9;
    while (runtime_.GetClock().Time() < end) Run(1, dt);
  }

 private:
  engine::MemoryStore store_;
  engine::Content content_;
  engine::Runtime runtime_;
};

}  // namespace testing_support
