/*
 * Replays a recorded run on three scene objects. Load copies the run and builds one tube per shape
 * below the body, with the first one switched on. The late frame step decides whether the ghost
 * shows, turns the race clock into a time within the run, and lets PoseAt place the parts and swap
 * tubes. The sample cursor and shape index are kept between frames, so each lookup starts where
 * the last one ended.
 */
#include "game/ghost/ghost_car.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/geometry/spline.h"
#include "engine/geometry/tube_mesh.h"
#include "game/vehicle/race_clock.h"

namespace {

void Place(engine::SceneObject* o, const GhostPart& p) {
  if (!o) return;
  o->SetPose({p.position.x, p.position.y, GhostCar::kLane},
             glm::angleAxis(glm::radians(p.angle), glm::vec3(0, 0, 1)));
}

}  // namespace

void GhostCar::Start() { Show(false); }

void GhostCar::Load(const GhostRun& run) {
  run_ = run;
  cursor_ = 0;
  shape_ = 0;
  for (engine::SceneObject* s : shapes_) s->SetActive(false);
  shapes_.clear();
  // PoseAt indexes shapes_ by shape_, which needs at least one shape; a run without samples or
  // shapes, or a missing body, keeps the ghost hidden.
  loaded_ = body && !run_.samples.empty() && !run_.shapes.empty();
  if (!loaded_) return;
  engine::Scene& scene = GetScene();
  for (size_t i = 0; i < run_.shapes.size(); ++i) {
    engine::SceneObject& shape = scene.CreateObject("Ghost Shape " + std::to_string(i), body);
    auto& spline = shape.AddComponent<engine::Spline>();
    spline.updateMode = engine::SplineUpdateMode::Never;
    std::vector<engine::SceneObject*> nodes;
    for (glm::vec2 n : run_.shapes[i].nodes) {
      engine::SceneObject& node = scene.CreateObject("Node", &shape);
      // The nodes were recorded in the body's own frame, so below the body they follow its pose
      // without being moved again.
      node.SetLocalPosition({n.x, n.y, 0});
      nodes.push_back(&node);
    }
    spline.SetNodes(nodes);
    auto& renderer = shape.AddComponent<engine::MeshRenderer>();
    renderer.material = material;
    renderer.sortingOrder = 1;
    auto& tube = shape.AddComponent<engine::TubeMesh>();
    tube.spline = &spline;
    tube.radius = tubeRadius;
    tube.sides = 10;
    shape.SetActive(i == 0);
    shapes_.push_back(&shape);
  }
  PoseAt(0);
}

bool GhostCar::Showing() const { return shown_; }

void GhostCar::Show(bool show) {
  shown_ = show;
  for (engine::SceneObject* o : {body, wheel1, wheel2})
    if (o && o->ActiveSelf() != show) o->SetActive(show);
}

void GhostCar::PoseAt(double t) {
  if (!loaded_) return;
  const GhostPose pose = run_.PoseAt(t, cursor_);
  Place(body, pose.body);
  Place(wheel1, pose.wheel1);
  Place(wheel2, pose.wheel2);
  const size_t shape = run_.ShapeAt(t, shape_);
  if (shape != shape_ && shape < shapes_.size()) {
    shapes_[shape_]->SetActive(false);
    shapes_[shape]->SetActive(true);
    shape_ = shape;
  }
}

void GhostCar::LateFrameStep() {
  const bool show = loaded_ && !hidden_ && !left_ && playerCar && playerCar->ActiveInScene();
  if (show != shown_) Show(show);
  if (!show || !clock) return;
  // After the player's finish the ghost drives on at game time to its own finish.
  if (clock->Finished()) afterFinish_ += GetRuntime().GetClock().DeltaTime();
  // Before "GO!" the ghost waits at its first pose. After the finish the gathered time is added:
  // 21.0 on the clock and 0.5 gathered give 21.5.
  const double t = clock->Started() ? clock->Seconds() + afterFinish_ : 0.0;
  // A ghost at or past its duration fails the first test and stays; left_ keeps one that leaves
  // from showing again.
  if (t < run_.duration && resultShown && resultShown()) {
    left_ = true;
    Show(false);
    return;
  }
  PoseAt(t);
}

void GhostCar::RemapReferences(const engine::CopyMap& map) {
  map(clock), map(playerCar), map(body), map(wheel1), map(wheel2), map(shapes_);
}
