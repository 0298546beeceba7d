// Redrawing the player's car mid-race: Drawing::Draw for strokes of 10, 40, 100, 400 and 1,000 points (the cost
// should grow linearly with the points) with the node
// pool already warm (the shape was drawn before), on a car rig with wheels, gyros, the spline and
// its tube, over a flat track. The counter "allocs" is the number of heap allocations one warm
// redraw makes (the target is 0); it comes from the global operator new below, which counts every
// allocation of this binary while a redraw is being counted.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/geometry/spline.h"
#include "engine/geometry/tube_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/drawing/drawing.h"
#include "game/drawing/perfect_system.h"
#include "game/flow/admins.h"
#include "game/vehicle/car.h"
#include "game/vehicle/crown.h"
#include "tests/support/test_runtime.h"
#include "bench/alloc_counter.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

long CountedAllocations() { return gAllocations.load(std::memory_order_relaxed); }

// These replace the global allocator, so free() on what they hand out is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

struct RedrawScene {
  testing_support::TestRuntime rt;
  Drawing* drawing = nullptr;
  engine::SceneObject* root = nullptr;
  std::vector<glm::vec2> stroke;

  explicit RedrawScene(int points) : rt([](engine::Scene& s) { Assemble(s); }) {
    drawing = rt.Scene().FindComponent<Drawing>();
    root = rt.Scene().Find("MyCar");
    // A wave across the box, the way a quick scribble fills it.
    for (int i = 0; i < points; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(points - 1);
      stroke.push_back({-58 + 116 * u, 20 * std::sin(6.28f * 2 * u)});
    }
    rt.Run(2);
    for (int i = 0; i < 3; ++i) Reset(), Redraw();  // the pool and every buffer reach their size
  }

  void Reset() {
    // Between redraws in a race the solver steps (which also empties its queue of moved shapes),
    // the components a redraw switched on for the first time start, and the car falls back onto
    // the track; step once, run the starts and put the car back by hand.
    rt.Scene().PhysicsStep(engine::Clock::kFixedStep);
    rt.Scene().RunStarts();
    root->SetPosition({0, 1, 0});
    drawing->wheel1->SetLocalPosition({-3, 0, 0});
    drawing->wheel2->SetLocalPosition({3, 0, 0});
  }
  void Redraw() {
    drawing->pointsToLR.assign(stroke.begin(), stroke.end());
    drawing->Draw();
  }

  static void Assemble(engine::Scene& scene) {
    auto& world = scene.System<engine::PhysicsWorld>();
    const int track = world.AddLayer("Track");
    const int car = world.AddLayer("MyCar");
    engine::SceneObject& manager = scene.CreateObject("Manager");
    auto& admins = manager.AddComponent<Admins>();
    manager.AddComponent<PerfectSystem>();
    manager.AddComponent<Crown>().crown = &scene.CreateObject("Crown Look");

    scene.CreateObject("Ground")
        .AddComponent<engine::BoxCollider>(glm::vec2(1000, 10), engine::ColliderDef{.layer = track})
        .Object()
        .SetPosition({0, -5, 0});

    engine::SceneObject& root = scene.CreateObject("MyCar");
    root.SetPosition({0, 1, 0});
    auto& body = root.AddComponent<engine::RigidBody>(engine::RigidBodyDef{.kinematic = true});
    admins.my = &root.AddComponent<Car>();
    engine::SceneObject& meshGen = scene.CreateObject("MeshGen", &root);
    engine::SceneObject& ink = scene.CreateObject("Ink", &root);
    auto& spline = ink.AddComponent<engine::Spline>();
    ink.AddComponent<engine::TubeMesh>().spline = &spline;

    std::vector<engine::RigidBody*> rbs{&body};
    auto jointed = [&](const char* name, glm::vec3 local, bool wheel) {
      engine::SceneObject& o = scene.CreateObject(name, &root);
      o.SetLocalPosition(local);
      rbs.push_back(&o.AddComponent<engine::RigidBody>(engine::RigidBodyDef{.kinematic = true}));
      if (wheel) o.AddComponent<engine::CircleCollider>(0.6f, engine::ColliderDef{.density = 10, .layer = car});
      auto& hinge = o.AddComponent<engine::HingeJoint>();
      hinge.SetConnectedBody(&body);
      hinge.SetConnectedAnchor(local);
      return &o;
    };
    engine::SceneObject* w1 = jointed("Wheel1", {-3, 0, 0}, true);
    engine::SceneObject* w2 = jointed("Wheel2", {3, 0, 0}, true);
    engine::SceneObject* h1 = jointed("Hyro1", {0, 0, 0}, false);
    engine::SceneObject* h2 = jointed("Hyro2", {0, 0, 0}, false);

    engine::SceneObject& node = scene.CreateObject("ColliderNode");
    node.AddComponent<engine::CircleCollider>(0.3f, engine::ColliderDef{.layer = car});
    node.SetActive(false);

    auto& d = scene.CreateObject("Drawing").AddComponent<Drawing>();
    d.tracklayer = engine::LayerBit(track);
    d.mySpline = &spline;
    d.body = &root;
    d.collider = &node;
    d.wheel1 = w1, d.wheel2 = w2, d.hyro1 = h1, d.hyro2 = h2;
    d.rbs = rbs;
    d.meshGen = &meshGen;
  }
};

void BM_DrawWarm(benchmark::State& state) {
  RedrawScene scene(static_cast<int>(state.range(0)));
  long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scene.Reset();
    state.ResumeTiming();
    const long before = gAllocations.load(std::memory_order_relaxed);
    scene.Redraw();
    allocations = gAllocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocs"] = static_cast<double>(allocations);
  state.counters["nodes"] = static_cast<double>(scene.drawing->meshGen->ChildCount());
}
BENCHMARK(BM_DrawWarm)->Arg(10)->Arg(40)->Arg(100)->Arg(400)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
