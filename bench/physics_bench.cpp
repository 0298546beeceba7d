// Physics through the engine layer: one fixed step of a race (two drawn cars of 60 circle nodes
// each, with wheels, wheel motors and gyros, on a 2,000-vertex closed track), and the rebuild of one
// car's 60 nodes that a redraw costs. Each reports the median and p99 of single operations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "tests/engine/physics/car_rig.h"
#include "tests/support/test_runtime.h"

namespace {

using physics_test::BuildCar;
using physics_test::BuildRollingTrack;
using physics_test::CarRig;
using physics_test::CarDef;
using physics_test::Drive;

struct Race {
  std::unique_ptr<testing_support::TestRuntime> rt;
  CarRig a, b;
};

// Cars: 0 = the first rig (60 nodes of radius 0.3 crowded on a 6-unit stroke, 0.1 apart, each
// overlapping a dozen others); 1 and 2 = as the game builds them: nodes 0.3 apart along an
// 18-unit arch (radius 0.3, resp. 0.4), wheels of 0.75 at 2,200 torque, gravity 20.
CarDef Car(int kind, glm::vec3 position, int layer) {
  if (kind == 0) return CarDef{.position = position, .layer = layer};
  return CarDef{.position = position + glm::vec3(0, 1, 0),
                .nodeRadius = kind == 1 ? 0.3f : 0.4f,
                .wheelRadius = 0.75f,
                .wheelDensity = 6.8f,
                .layer = layer,
                .stroke = physics_test::SpacedArch(60, 0.3f)};
}

// lanes: each car's layer in a lane of its own (a solver world each), as a race sets it up;
// without, both cars share one solver world and only the layer matrix keeps them apart.
std::unique_ptr<Race> NewRace(float opponentAhead = 0.5f, int kind = 0, bool lanes = true) {
  auto race = std::make_unique<Race>();
  Race* r = race.get();
  r->rt = std::make_unique<testing_support::TestRuntime>([r, opponentAhead, kind, lanes](engine::Scene& s) {
    auto& w = s.System<engine::PhysicsWorld>();
    const int track = w.AddLayer("Track");
    const int laneA = w.AddLayer("CarA");
    const int laneB = w.AddLayer("CarB");
    w.SetLayerCollision(laneA, laneB, false);
    if (lanes) {
      w.SetLayerLane(laneA, 0);
      w.SetLayerLane(laneB, 1);
    }
    if (kind != 0) w.SetGravity({0, -20, 0});
    BuildRollingTrack(s, -20, 1500, 2000, track);
    r->a = BuildCar(s, Car(kind, {0, 3, 0}, laneA));
    r->b = BuildCar(s, Car(kind, {opponentAhead, 3, 2}, laneB));
    const float force = kind == 0 ? 400 : 2200;
    Drive(r->a, -2500, force);
    Drive(r->b, -2500, force);
  });
  // Settle onto the track and get rolling: the steady state of a race.
  for (int i = 0; i < 100; ++i) r->rt->Scene().PhysicsStep(0.02);
  return race;
}

void Report(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

// First arg 0: the cars side by side (a race); 1: the opponent 60 units ahead, so the lanes'
// shapes never overlap in the plane (shows what overlapping lanes cost). Second arg: the car (see
// Car). The player's car's x after the run shows it raced rather than stalled.
void StepTwoCars(benchmark::State& state, bool lanes) {
  const float ahead = state.range(0) ? 60.0f : 0.5f;
  const int kind = static_cast<int>(state.range(1));
  auto race = NewRace(ahead, kind, lanes);
  float reached = 0;
  std::vector<double> us;
  us.reserve(1 << 16);
  int sinceReset = 0;
  for (auto _ : state) {
    if (++sinceReset == 1500) {  // the track ends after about 40 s of racing: start a new race
      state.PauseTiming();
      reached = std::max(reached, race->a.root->Position().x);
      race = NewRace(ahead, kind, lanes);
      sinceReset = 0;
      state.ResumeTiming();
    }
    const auto t0 = std::chrono::steady_clock::now();
    race->rt->Scene().PhysicsStep(0.02);
    const auto t1 = std::chrono::steady_clock::now();
    const double d = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(d);
    if (us.size() < us.capacity()) us.push_back(d * 1e6);
  }
  Report(state, us);
  state.counters["car_x"] = std::max(reached, race->a.root->Position().x);
}

void BM_PhysicsStepTwoCars(benchmark::State& state) { StepTwoCars(state, true); }
BENCHMARK(BM_PhysicsStepTwoCars)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The same race with both cars in one solver world: what the lanes save.
void BM_PhysicsStepTwoCarsOneWorld(benchmark::State& state) { StepTwoCars(state, false); }
BENCHMARK(BM_PhysicsStepTwoCarsOneWorld)
    ->ArgsProduct({{0}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A redraw: every node retired (inactive), moved to its new place, made active again, and the
// body's mass reapplied, as the stroke-to-car conversion does it. The race steps on between
// redraws (untimed), as in a game: the solver settles its bookkeeping of moved shapes in a step.
void BM_RebuildCarColliders(benchmark::State& state) {
  auto race = NewRace();
  std::vector<double> us;
  us.reserve(1 << 16);
  float scale = 0.95f;
  int sinceReset = 0;
  for (auto _ : state) {
    race->rt->Scene().PhysicsStep(0.02);
    if (++sinceReset == 1500) {
      race = NewRace();
      sinceReset = 0;
    }
    const auto t0 = std::chrono::steady_clock::now();
    for (auto* n : race->a.nodes) n->SetActive(false);
    for (auto* n : race->a.nodes) {
      n->SetLocalPosition(n->LocalPosition() * scale);
      n->SetActive(true);
    }
    benchmark::DoNotOptimize(race->a.body->Mass());
    const auto t1 = std::chrono::steady_clock::now();
    scale = 1.0f / scale;
    const double d = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(d);
    if (us.size() < us.capacity()) us.push_back(d * 1e6);
  }
  Report(state, us);
}
BENCHMARK(BM_RebuildCarColliders)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
