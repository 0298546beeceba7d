// One race frame with both rig cars driving over a rolling track: the controllers' motor, progress
// and read-out steps, merged contacts from body and wheels, and the physics steps under them.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"
#include "engine/physics/chain_collider.h"
#include "engine/resources/content.h"
#include "engine/store/memory_store.h"
#include "game/vehicle/car.h"
#include "game/vehicle/car_rig.h"

namespace {

void BM_RaceFrameTwoCars(benchmark::State& state) {
  engine::MemoryStore store;
  engine::Content content(INKRACE_SOURCE_CONTENT);
  engine::Runtime rt({.store = &store, .content = &content, .seed = 1});
  rt.SetAssembly([](engine::Scene& s) {
    std::vector<glm::vec2> pts;
    for (int i = 0; i <= 400; ++i) {
      const float x = -50.0f + 5.0f * static_cast<float>(i);
      pts.push_back({x, 3.0f * std::sin(x * 0.05f) + 1.5f * std::sin(x * 0.13f)});
    }
    pts.push_back({pts.back().x, -30});
    pts.push_back({pts.front().x, -30});
    auto& track = s.CreateObject("Track");
    track.SetTag("Track");
    track.AddComponent<engine::ChainCollider>(pts, true, engine::ColliderDef{.friction = 1});
    for (bool mine : {true, false}) {
      CarRig rig = BuildCarRig(s, {.myCar = mine, .position = {0, 5, 0}});
      rig.car->oneEngine = rig.car->twoEngine = true;
    }
  });
  rt.LoadScene();
  for (int i = 0; i < 120; ++i) rt.Frame(1.0 / 60);  // settle onto the track and get rolling
  for (auto _ : state) {
    rt.GetInput().BeginFrame();
    rt.Frame(1.0 / 60);
  }
  state.SetLabel("60 Hz frames, 2 cars");
}
BENCHMARK(BM_RaceFrameTwoCars)->Unit(benchmark::kMicrosecond)->Iterations(1500);

}  // namespace

// One whole headless race of the first level as the race runner plays it: the level scene built,
// the start button pressed, stored stroke 3 drawn with the pointer, the race driven to its result
// window. "game_s_per_wall_s" is the game time simulated per wall-clock second (target: 200 or more).
#include "app/sim/race_runner.h"

namespace {

void BM_WholeRaceLevel1(benchmark::State& state) {
  engine::Content content(INKRACE_SOURCE_CONTENT);
  inkrace_sim::SimOptions options;
  options.level = 0;
  options.seed = 1;
  auto stroke = inkrace_sim::ReadStrokeFile(std::string(INKRACE_SOURCE_CONTENT) + "/strokes/3.json");
  if (!stroke) {
    state.SkipWithError(stroke.error.c_str());
    return;
  }
  options.stroke = std::move(*stroke);
  double game = 0, wall = 0;
  for (auto _ : state) {
    engine::MemoryStore store;
    const inkrace_sim::RaceSummary race = inkrace_sim::RunRace(options, store, content);
    if (!race.error.empty()) {
      state.SkipWithError(race.error.c_str());
      return;
    }
    game += race.gameSeconds;
    wall += race.wallSeconds;
    state.counters["game_s"] = race.gameSeconds;
    state.counters["finished"] = race.finished ? 1 : 0;
  }
  state.counters["game_s_per_wall_s"] = wall > 0 ? game / wall : 0;
  state.SetLabel("level 1, stroke 3, 60 Hz");
}
BENCHMARK(BM_WholeRaceLevel1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
