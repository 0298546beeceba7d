// What the ghost costs a frame: recording the player's car (three transforms read, a sample every
// sixth frame) and replaying a recorded run (an interpolated pose on three objects). Target: under
// 5 microseconds a frame for each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/geometry/spline.h"
#include "engine/resources/content.h"
#include "engine/store/memory_store.h"
#include "game/ghost/ghost_car.h"
#include "game/ghost/ghost_recorder.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct GhostScene {
  engine::MemoryStore store;
  engine::Content content{engine::Content::DefaultRoot()};
  engine::Runtime runtime{{.store = &store, .content = &content, .seed = 1}};
  engine::SceneObject* body = nullptr;
  engine::SceneObject* wheel1 = nullptr;
  engine::SceneObject* wheel2 = nullptr;
  engine::Spline* spline = nullptr;
  GhostCar* ghost = nullptr;

  GhostScene() {
    runtime.SetAssembly([this](engine::Scene& s) {
      body = &s.CreateObject("Body");
      wheel1 = &s.CreateObject("Wheel1", body);
      wheel2 = &s.CreateObject("Wheel2", body);
      auto& meshGen = s.CreateObject("MeshGen", body);
      spline = &meshGen.AddComponent<engine::Spline>();
      std::vector<engine::SceneObject*> nodes;
      for (int i = 0; i < 40; ++i) {
        nodes.push_back(&s.CreateObject("Node", &meshGen));
        nodes.back()->SetLocalPosition({0.15f * i, std::sin(0.1f * i), 0});
      }
      spline->SetNodes(nodes);
      auto& root = s.CreateObject("Ghost");
      ghost = &root.AddComponent<GhostCar>();
      ghost->body = &s.CreateObject("Ghost Body", &root);
      ghost->wheel1 = &s.CreateObject("Ghost Wheel1", &root);
      ghost->wheel2 = &s.CreateObject("Ghost Wheel2", &root);
    });
    runtime.LoadScene();
    runtime.Frame(kFrame);
  }

  // The car as physics would leave it at race time t.
  void Drive(double t) {
    body->SetPose({18 * t, 2 * std::sin(1.5 * t), 0}, glm::angleAxis(0.3f * std::sin(static_cast<float>(t)), glm::vec3(0, 0, 1)));
    wheel1->SetLocalRotation(glm::angleAxis(static_cast<float>(-43.6 * t), glm::vec3(0, 0, 1)));
    wheel2->SetLocalRotation(glm::angleAxis(static_cast<float>(-43.6 * t), glm::vec3(0, 0, 1)));
  }
};

std::unique_ptr<GhostRecorder> MakeRecorder(GhostScene& g) {
  auto r = std::make_unique<GhostRecorder>();
  r->body = g.body, r->wheel1 = g.wheel1, r->wheel2 = g.wheel2, r->spline = g.spline;
  r->SetLevel("level1.json");
  r->Reset(r->Read());
  return r;
}

void BM_GhostRecordFrame(benchmark::State& state) {
  GhostScene g;
  auto recorder = MakeRecorder(g);
  recorder->Reserve(GhostRecorder::kReservedSeconds);  // as at scene start
  double t = 0;
  for (auto _ : state) {
    t += kFrame;
    if (t > 170) {  // a new race before the reserved room runs out
      state.PauseTiming();
      recorder = MakeRecorder(g);
      recorder->Reserve(GhostRecorder::kReservedSeconds);
      t = kFrame;
      state.ResumeTiming();
    }
    g.Drive(t);  // what the physics does anyway, so the read sees fresh transforms
    recorder->Record(t, recorder->Read());
  }
  benchmark::DoNotOptimize(recorder->Run().samples.data());
}
BENCHMARK(BM_GhostRecordFrame);

// The transforms the car's physics sets every frame, alone: the recorder's own share is the
// difference between this and BM_GhostRecordFrame.
void BM_GhostRecordFrameBaseline(benchmark::State& state) {
  GhostScene g;
  double t = 0;
  for (auto _ : state) {
    t += kFrame;
    g.Drive(t);
    benchmark::DoNotOptimize(g.body->Position());
  }
}
BENCHMARK(BM_GhostRecordFrameBaseline);

void BM_GhostReplayFrame(benchmark::State& state) {
  GhostScene g;
  auto recorder = MakeRecorder(g);
  for (double t = kFrame; t < 40; t += kFrame) {
    g.Drive(t);
    recorder->Record(t, recorder->Read());
  }
  recorder->Finish(40, recorder->Read());
  GhostRun run = recorder->Run();
  run.shapes.push_back({0, {{0, 0}, {1, 1}, {2, 0}}});
  g.ghost->Load(run);
  double t = 0;
  for (auto _ : state) {
    t += kFrame;
    if (t > 40) t = 0;  // the next race: the cursor walks back once
    g.ghost->PoseAt(t);
  }
  benchmark::DoNotOptimize(g.ghost->body->Position());
}
BENCHMARK(BM_GhostReplayFrame);

}  // namespace
