// What the track props cost a race frame: one whole headless race (the race runner's, stored
// stroke 3, 60 Hz) of the level with every kind of prop (level 3: bombs and crates, pulsing balls,
// the battery, balloons, a crowd, a bobbing sign, gravity weights, the wire arch) against level 1,
// which has none. "us_per_frame" is the wall-clock cost of one frame, physics steps included.
#include <benchmark/benchmark.h>

#include "app/sim/race_runner.h"
#include "engine/resources/content.h"
#include "engine/store/memory_store.h"

namespace {

void BM_RaceFrameByLevel(benchmark::State& state) {
  engine::Content content(INKRACE_SOURCE_CONTENT);
  inkrace_sim::SimOptions options;
  options.level = static_cast<int>(state.range(0));
  options.seed = 1;
  auto stroke = inkrace_sim::ReadStrokeFile(std::string(INKRACE_SOURCE_CONTENT) + "/strokes/3.json");
  if (!stroke) {
    state.SkipWithError(stroke.error.c_str());
    return;
  }
  options.stroke = std::move(*stroke);
  double wall = 0;
  uint64_t frames = 0;
  for (auto _ : state) {
    engine::MemoryStore store;
    const inkrace_sim::RaceSummary race = inkrace_sim::RunRace(options, store, content);
    if (!race.error.empty()) {
      state.SkipWithError(race.error.c_str());
      return;
    }
    wall += race.wallSeconds;
    frames += race.frames;
  }
  state.counters["us_per_frame"] = frames ? 1e6 * wall / static_cast<double>(frames) : 0;
  state.SetLabel(state.range(0) == 2 ? "level 3, every prop" : "level 1, no props");
}
BENCHMARK(BM_RaceFrameByLevel)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
