// Frame-step overhead of the scene core: what a frame costs before any game code does real work.
#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"
#include "engine/resources/content.h"
#include "engine/store/memory_store.h"

namespace {

// As little as a component can do, so the figure is the engine's own walk over the scene.
class Tick : public engine::Behaviour<Tick> {
 public:
  void FrameStep() override { ++frames; }
  void PhysicsStep() override { ++steps; }
  int frames = 0;
  int steps = 0;
};

void BM_FrameStep(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  engine::MemoryStore store;
  engine::Content content(engine::Content::DefaultRoot());
  engine::Runtime runtime({.store = &store, .content = &content, .seed = 1});
  Tick* last = nullptr;
  runtime.SetAssembly([&](engine::Scene& scene) {
    for (int i = 0; i < objects; ++i) last = &scene.CreateObject("o").AddComponent<Tick>();
  });
  runtime.LoadScene();
  runtime.Frame(1.0 / 60.0);  // the starts are not part of a steady frame

  for (auto _ : state) {
    runtime.GetInput().BeginFrame();
    runtime.Frame(1.0 / 60.0);  // 50 physics steps in 60 frames, as in play
  }
  benchmark::DoNotOptimize(last->frames);
  state.SetItemsProcessed(state.iterations() * objects);
  // Seconds per object and frame.
  state.counters["per_object"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * objects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameStep)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
