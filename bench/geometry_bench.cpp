// Rebuilding the car body: a new stroke moves every main node, so the spline and its tube are
// built again. A stroke has up to 60 main nodes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/scene.h"
#include "engine/geometry/spline.h"
#include "engine/geometry/tube_mesh.h"
#include "tests/support/test_runtime.h"

namespace {

struct Body {
  testing_support::TestRuntime rt;
  engine::Spline* spline = nullptr;
  engine::TubeMesh* tube = nullptr;
  std::vector<engine::SceneObject*> nodes;

  explicit Body(int count) {
    engine::SceneObject& owner = rt.Scene().CreateObject("body");
    spline = &owner.AddComponent<engine::Spline>();
    for (int i = 0; i < count; ++i) {
      engine::SceneObject& node = rt.Scene().CreateObject("node", &owner);
      nodes.push_back(&node);
      spline->AddNode(&node);
    }
    Place(0);
    tube = &owner.AddComponent<engine::TubeMesh>();
    tube->radius = 0.3f;
    tube->sides = 8;
    tube->segmentsPerSpan = 4;
    tube->Refresh();
  }
  // A wavy stroke about 12 units long; `phase` changes its shape but not its size.
  void Place(float phase) {
    for (size_t i = 0; i < nodes.size(); ++i) {
      const float x = 12.0f * static_cast<float>(i) / static_cast<float>(nodes.size() - 1);
      nodes[i]->SetLocalPosition({x, 2.0f * std::sin(0.8f * x + phase), 0});
    }
  }
};

void BM_TubeRebuild60Nodes(benchmark::State& state) {
  Body body(60);
  float phase = 0;
  for (auto _ : state) {
    phase = phase > 1 ? 0 : phase + 0.5f;
    body.Place(phase);
    benchmark::DoNotOptimize(body.tube->Refresh());
    benchmark::DoNotOptimize(body.tube->mesh->vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(body.tube->mesh->vertices.size());
}
BENCHMARK(BM_TubeRebuild60Nodes)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_SplineClosestPoint60Nodes(benchmark::State& state) {
  Body body(60);
  float x = 0;
  for (auto _ : state) {
    x = x > 12 ? 0 : x + 0.37f;
    benchmark::DoNotOptimize(body.spline->ClosestPoint({x, 3, 0}, 5));
  }
}
BENCHMARK(BM_SplineClosestPoint60Nodes)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
