#pragma once
// A small race scene for the drawing tests: the game manager with the player's Car, the crown, the
// stroke store, a canvas with the drawing panel and the drawing rig, a flat track on the "Track"
// layer with optional extra blocks, and a car rig with the parts the conversion touches (main
// body, node parent, spline with its tube, two wheels and two gyros on hinges).
//
// Pointer input is scripted in window pixels; Press/Drag/Release take zone-local points and map
// them through the drawing zone's world matrix, as a finger on that spot of the screen would.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/geometry/spline.h"
#include "engine/geometry/tube_mesh.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/canvas.h"
#include "engine/ui/poly_line.h"
#include "game/drawing/drawing.h"
#include "game/drawing/drawing_rig.h"
#include "game/drawing/perfect_system.h"
#include "game/flow/admins.h"
#include "game/opponent/save_load.h"
#include "game/vehicle/car.h"
#include "game/vehicle/crown.h"
#include "tests/support/test_runtime.h"

namespace drawing_test {

/// A static block of track (or a "lose" pit) centred at `centre`, `size` wide and high.
struct Block {
  glm::vec2 centre;
  glm::vec2 size;
  std::string tag = "Track";
};

struct SceneOptions {
  /// Extra track pieces besides the flat ground (top at y = 0).
  std::vector<Block> blocks;
  /// Where the car's body stands before the first shape.
  glm::vec3 carAt{0, 1, 0};
};

inline void AssembleDrawingScene(engine::Scene& scene, const SceneOptions& options) {
  auto& world = scene.System<engine::PhysicsWorld>();
  const int track = world.AddLayer("Track");
  const int car = world.AddLayer("MyCar");

  engine::SceneObject& manager = scene.CreateObject("Manager");
  auto& admins = manager.AddComponent<Admins>();
  auto& strokes = manager.AddComponent<SaveLoad>();
  auto& crown = manager.AddComponent<Crown>();
  crown.crown = &scene.CreateObject("Crown Look");

  engine::SceneObject& canvasRoot = scene.CreateObject("Canvas");
  canvasRoot.AddComponent<engine::Canvas>();
  engine::SceneObject& drawPanel = scene.CreateObject("DrawPanel", &canvasRoot);
  drawPanel.SetLocalPosition({0, -400, 0});
  admins.drawPanel = &drawPanel;
  DrawingRig rig = BuildDrawingRig(scene, drawPanel, {.ratingParent = &canvasRoot});

  // Ground and blocks.
  auto block = [&](const Block& b) {
    engine::SceneObject& o = scene.CreateObject("Block", nullptr);
    o.SetTag(b.tag);
    o.SetPosition({b.centre, 0});
    o.AddComponent<engine::BoxCollider>(b.size, engine::ColliderDef{.layer = track});
  };
  block({{0, -5}, {1000, 10}});
  for (const Block& b : options.blocks) block(b);

  // Car rig.
  engine::SceneObject& root = scene.CreateObject("MyCar");
  root.SetPosition(options.carAt);
  auto& body = root.AddComponent<engine::RigidBody>(engine::RigidBodyDef{.kinematic = true});
  admins.my = &root.AddComponent<Car>();
  engine::SceneObject& meshGen = scene.CreateObject("MeshGen", &root);
  engine::SceneObject& ink = scene.CreateObject("Ink", &root);
  auto& spline = ink.AddComponent<engine::Spline>();
  ink.AddComponent<engine::TubeMesh>().spline = &spline;

  auto jointed = [&](const char* name, glm::vec3 local, float radius, bool wheel) {
    engine::SceneObject& o = scene.CreateObject(name, &root);
    o.SetLocalPosition(local);
    auto& rb = o.AddComponent<engine::RigidBody>(engine::RigidBodyDef{.kinematic = true});
    if (wheel) o.AddComponent<engine::CircleCollider>(radius, engine::ColliderDef{.density = 10, .layer = car});
    auto& hinge = o.AddComponent<engine::HingeJoint>();
    hinge.SetConnectedBody(&body);
    hinge.SetConnectedAnchor(local);
    return std::pair{&o, &rb};
  };
  auto [w1, w1rb] = jointed("Wheel1", {-3, 0, 0}, 0.6f, true);
  auto [w2, w2rb] = jointed("Wheel2", {3, 0, 0}, 0.6f, true);
  auto [h1, h1rb] = jointed("Hyro1", {0, 0, 0}, 0, false);
  auto [h2, h2rb] = jointed("Hyro2", {0, 0, 0}, 0, false);

  engine::SceneObject& node = scene.CreateObject("ColliderNode");
  node.AddComponent<engine::CircleCollider>(0.3f, engine::ColliderDef{.layer = car});
  node.SetActive(false);

  engine::SceneObject& drawingObject = scene.CreateObject("Drawing");
  auto& d = drawingObject.AddComponent<Drawing>();
  d.loadPreset = [&strokes](int preset) { return strokes.LoadPresets(preset); };
  rig.ApplyTo(d);
  d.tracklayer = engine::LayerBit(track);
  d.mySpline = &spline;
  d.body = &root;
  d.collider = &node;
  d.wheel1 = w1;
  d.wheel2 = w2;
  d.hyro1 = h1;
  d.hyro2 = h2;
  d.ps1 = &scene.CreateObject("Ps1");
  d.ps2 = &scene.CreateObject("Ps2");
  d.rbs = {&body, w1rb, w2rb, h1rb, h2rb};
  d.meshGen = &meshGen;
}

/// The scene, its runtime and a scripted finger.
class DrawingScene {
 public:
  explicit DrawingScene(SceneOptions options = {})
      : rt_([options](engine::Scene& s) { AssembleDrawingScene(s, options); }) {
    Step(2);  // wakes, starts and the first canvas layout
  }

  engine::Runtime& Runtime() { return rt_.Runtime(); }
  engine::Scene& Scene() { return rt_.Scene(); }
  engine::MemoryStore& Store() { return rt_.Store(); }
  Drawing& D() { return *Scene().FindComponent<Drawing>(); }
  Admins& A() { return *Admins::ads; }
  engine::SceneObject& CarRoot() { return *Scene().Find("MyCar"); }
  double TimeScale() { return Runtime().GetClock().TimeScale(); }

  /// Window pixel of a zone-local point.
  glm::vec2 Pixel(glm::vec2 zoneLocal) {
    const glm::vec3 w = D().paint->Parent()->TransformPoint({zoneLocal, 0});
    return {w.x, w.y};
  }
  void Press(glm::vec2 zoneLocal) { script_.PointerDown(frame_, Pixel(zoneLocal)), Step(); }
  void DragTo(glm::vec2 zoneLocal) { script_.PointerMove(frame_, Pixel(zoneLocal)), Step(); }
  void Release(glm::vec2 zoneLocal) { script_.PointerUp(frame_, Pixel(zoneLocal)), Step(); }
  void TapKey(engine::Key key) {
    script_.Tap(frame_, key);
    Step(2);
  }
  /// A whole stroke: press on the first point, drag through the rest, release on the last.
  void Stroke(const std::vector<glm::vec2>& points) {
    Press(points.front());
    for (size_t i = 1; i < points.size(); ++i) DragTo(points[i]);
    Release(points.back());
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      script_.Feed(frame_++, Runtime().GetInput());
      Runtime().Frame(1.0 / 60.0);
    }
  }
  void RunGameSeconds(double seconds) {
    const double end = Runtime().GetClock().Time() + seconds;
    while (Runtime().GetClock().Time() < end) Step();
  }

  /// Collider nodes under the node parent that are active now.
  size_t ActiveNodes() {
    size_t count = 0;
    for (auto* c : D().meshGen->Children()) count += c->ActiveSelf() ? 1 : 0;
    return count;
  }
  /// Converts a stroke given directly (zone-local points), as a release would.
  void Convert(const std::vector<glm::vec2>& points) {
    D().pointsToLR = points;
    D().Draw();
  }

 private:
  testing_support::TestRuntime rt_;
  engine::ScriptedInput script_;
  uint64_t frame_ = 0;
};

}  // namespace drawing_test
