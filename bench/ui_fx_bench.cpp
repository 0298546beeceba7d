// Per-frame cost of the interface dispatch (layout and pick over a menu-sized canvas) and of a
// full particle pool, the two models that run every frame whether or not anything happens.
#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"
#include "engine/fx/particle_effect.h"
#include "engine/resources/content.h"
#include "engine/store/memory_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_transform.h"

namespace {

// Lays out `widgets` panels in rows of ten under one canvas, gives every third a button, and times
// whole runtime frames over them.
void BM_UiFrame(benchmark::State& state) {
  const int widgets = static_cast<int>(state.range(0));
  engine::MemoryStore store;
  engine::Content content(engine::Content::DefaultRoot());
  engine::Runtime runtime({.store = &store, .content = &content, .seed = 1});
  runtime.SetAssembly([&](engine::Scene& s) {
    auto& root = s.CreateObject("Canvas");
    root.AddComponent<engine::Canvas>();
    for (int i = 0; i < widgets; ++i) {
      auto& o = s.CreateObject("w", &root);
      // The remainder picks the column and the integer quotient the row: widget 23 lands at x = 3
      // * 100 - 450 = -150, y = 2 * 60 - 900 = -780. A 90 by 50 panel in a 100 by 60 cell leaves a
      // gap of 10, so neighbours don't overlap.
      o.SetLocalPosition({static_cast<float>(i % 10) * 100 - 450, static_cast<float>(i / 10) * 60 - 900, 0});
      o.AddComponent<engine::RectTransform>(engine::RectDef{.size = {90, 50}});
      o.AddComponent<engine::Panel>();
      if (i % 3 == 0) o.AddComponent<engine::Button>();
    }
  });
  runtime.LoadScene();
  // One frame runs untimed, so work done just once after the load stays out of the measurement.
  runtime.Frame(1.0 / 60.0);
  engine::Input& input = runtime.GetInput();
  for (auto _ : state) {
    input.BeginFrame();
    input.FeedPointerMove({100, 100});
    runtime.Frame(1.0 / 60.0);
  }
  // Counting widgets as items makes the 50 and 300 runs comparable as a rate per widget.
  state.SetItemsProcessed(state.iterations() * widgets);
}
BENCHMARK(BM_UiFrame)->Arg(50)->Arg(300);

void BM_ParticleSimulate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::MemoryStore store;
  engine::Content content(engine::Content::DefaultRoot());
  engine::Runtime runtime({.store = &store, .content = &content, .seed = 1});
  // Null until the assembly callback has run, so Play has to come after LoadScene.
  engine::ParticleEffect* fx = nullptr;
  runtime.SetAssembly([&](engine::Scene& s) {
    // Births per second equal `count` and each particle lives exactly 1 s, so the population
    // levels off around `count`, which is also the capacity.
    fx = &s.CreateObject("fx").AddComponent<engine::ParticleEffect>(engine::ParticleEffectDef{
        .looping = true, .rate = static_cast<float>(count), .capacity = count, .lifetimeMin = 1,
        .lifetimeMax = 1, .spreadAngle = 60,
        .gravity = {0, -9.8f, 0}});
  });
  runtime.LoadScene();
  fx->Play();
  // 120 steps of 1/60 s are 2 s, twice the lifetime, so deaths are well under way before timing
  // starts.
  for (int i = 0; i < 120; ++i) fx->Simulate(1.0f / 60.0f);  // a steady pool: as many born as die
  for (auto _ : state) {
    fx->Simulate(1.0f / 60.0f);
    benchmark::DoNotOptimize(fx->Particles().data());
  }
  // The count is read once after the loop and stands for each iteration, which holds because the
  // pool is steady.
  state.SetItemsProcessed(state.iterations() * fx->AliveCount());
}
BENCHMARK(BM_ParticleSimulate)->Arg(256)->Arg(4096);

}  // namespace
