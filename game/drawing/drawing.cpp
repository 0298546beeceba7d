/*
 * Records a pointer stroke inside a fixed box and rebuilds the car's shape from it on release.
 * FrameStep samples the pointer into pointsToLR, Draw passes those points to ShapeBuilder, and
 * StuckChecker then lifts the car while a segment between its main nodes meets the track.
 * DrawPreset reaches the same Draw with a loaded stroke in place of a drawn one. Order matters:
 * curentCarPoints has to hold the new nodes before the lift test reads them.
 */
#include "game/drawing/drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/fx/particle_effect.h"
#include "engine/geometry/spline.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/store/store.h"
#include "engine/ui/poly_line.h"
#include "game/core/saved_keys.h"
#include "game/core/taptic_h8.h"
#include "game/drawing/perfect_system.h"
#include "game/drawing/shape_builder.h"
#include "game/vehicle/car.h"
#include "game/vehicle/crown.h"

namespace {

// The edges count as inside: x = 60 passes, x = 60.1 does not. z is ignored.
bool OutsideBox(glm::vec3 p) {
  return p.x < -Drawing::kBoxHalfWidth || p.x > Drawing::kBoxHalfWidth || p.y < -Drawing::kBoxHalfHeight ||
         p.y > Drawing::kBoxHalfHeight;
}

void SetTimeScale(engine::Runtime& runtime, double scale) { runtime.GetClock().SetTimeScale(scale); }

}  // namespace

void Drawing::Start() {
  pointsToLR.reserve(ShapeBuilder::kReservedPoints);
  work_.reserve(ShapeBuilder::kReservedPoints);
  curentCarPoints.reserve(ShapeBuilder::kReservedPoints);
  colliderQueue.Reserve(ShapeBuilder::kReservedPoints);

  if (body) {
    crown = &GetScene().CreateObject("CrownPos", body);
    if (Crown::instance) Crown::instance->crownPosMy = crown;
  }

  const int p = GetRuntime().GetStore().GetInt(keys::kPreset);
  const bool known = p >= 0 && p < static_cast<int>(carsPreset.size());
  if (known && carsPreset[p]) carsPreset[p]->SetActive(true);
  if (p == 0 && !carsPreset.empty() && carsPreset[0] && carsPreset[0]->Parent())
    carsPreset[0]->Parent()->SetActive(false);  // drawn cars show no ready-made look
  // cars_m gets its own bounds check because its length may differ from that of carsPreset.
  if (mr && p >= 0 && p < static_cast<int>(cars_m.size()) && cars_m[p]) mr->material = cars_m[p];
}

void Drawing::FrameStep() {
  engine::Runtime& runtime = GetRuntime();
  const engine::Input& input = runtime.GetInput();
  if (usePreset && usePreset->ActiveSelf() && RaceOver()) usePreset->SetActive(false);
  if (race && race->canDraw && paint) {
    if (ps1) ps1->SetEulerAngles({-100, 0, 0});
    if (ps2) ps2->SetEulerAngles({-100, 0, 0});

    // Under the canvas world x, y are window pixels, so the probe's local position is the pointer
    // in the zone's own units.
    const glm::vec2 pointer = input.PointerPosition();
    paint->SetPosition({pointer.x, pointer.y, paint->Position().z});
    temp = paint->LocalPosition();
    temp.y = std::clamp(temp.y, -kBoxHalfHeight, kBoxHalfHeight);
    temp.x = std::clamp(temp.x, -kBoxHalfWidth, kBoxHalfWidth);

    if (input.PointerDown()) {
      notField = false;
      pointsToLR.clear();
      SetLine(false);
      // The press point is kept unclamped, since a clamped one could never fail the box test
      // below. It is only a reference for spacing and is not added to the stroke.
      startPos = paint->LocalPosition();
      if (OutsideBox(startPos))
        notField = true;
      else if (race->_start)
        SetTimeScale(runtime, kSlowMotion);
    }

    if (!notField) {
      if (input.PointerHeld()) {
        if (learn && learn->ActiveSelf()) {
          learn->SetActive(false);
          race->alredyDraw = true;
        }
        // Measured to the clamped pointer, so pushing past an edge adds points only while sliding
        // along it. With the last point at (58, 10), a pointer at (75, 10) clamps to (60, 10), 2
        // units away, and adds nothing; at (75, 14) it clamps to (60, 14), about 4.5 away, and is
        // recorded.
        distance = glm::distance(startPos, temp);
        if (distance > kPointSpacing) {
          startPos = paint->LocalPosition();
          TapticH8::Impact(ImpactFeedbackH8::Light);
          startPos.y = std::clamp(startPos.y, -kBoxHalfHeight, kBoxHalfHeight);
          startPos.x = std::clamp(startPos.x, -kBoxHalfWidth, kBoxHalfWidth);
          pointsToLR.emplace_back(startPos.x, startPos.y);
          SetLine(true);
        }
      }
      if (crown) crown->SetEulerAngles({0, 0, 0});
      if (input.PointerUp()) {
        Draw();
        if (race->_start) SetTimeScale(runtime, 1);
      }
    }
  }

  if (input.DevKeyDown(engine::Key::T)) DrawPreset();
}

void Drawing::SetLine(bool withPoints) {
  if (!lr) return;
  if (withPoints)
    lr->SetPoints(pointsToLR);
  else
    lr->SetPoints({});
}

void Drawing::Draw() {
  const size_t n = pointsToLR.size();
  if (n < kMinPoints) {
    pointsToLR.clear();
    SetLine(false);
    return;
  }
  SetLine(false);  // the drawn line gives way to the car; pointsToLR stays until the next press

  const ShapeBuilder shape(GetScene(), *this);
  // Read before the shape is built, as StandAsDrawn later returns the body to this angle.
  if (!rbs.empty() && rbs[0]) drawnAngle_ = rbs[0]->Object().EulerAngles().z;
  // Scale must run first: Seat needs the low end of its extent and PlaceCrown the high end.
  const ShapeBuilder::Extent extent = shape.Scale(pointsToLR, 0, work_);
  shape.RetireShape();
  shape.Seat(extent.low, work_);
  shape.LiftBuriedEnds(work_);
  shape.PlaceBody(work_);
  shape.PlaceCrown(crown, 0, extent.high);

  // Emptied first so that the track test does not follow nodes of the previous shape.
  curentCarPoints.clear();
  shape.PlaceMainNodes(work_, &curentCarPoints);
  intermediates_ = shape.FillGaps(pointsToLR, work_);

  // Both the recorded points and the nodes added between them count towards the mass.
  const float fakeMass = ShapeBuilder::FakeMass(n, intermediates_);
  if (myCar) myCar->carFakeMass = fakeMass;
  if (PerfectSystem::instance) PerfectSystem::instance->RewardForDrawing(fakeMass);

  shape.FitJoints(work_);
  // Comes last because the test reads the world positions of the nodes placed above.
  StuckChecker();
}

void Drawing::StandAsDrawn() {
  if (rbs.empty() || !rbs[0]) return;
  // The wheels and gyros are children of the body: they turn with it, joints and all.
  engine::SceneObject& car = rbs[0]->Object();
  const glm::vec3 angles = car.EulerAngles();
  // Only the turn about z is restored; x and y keep their present values.
  car.SetEulerAngles({angles.x, angles.y, drawnAngle_});
  // Leftover spin would start turning the car away from the restored angle.
  rbs[0]->SetAngularVelocity(glm::vec3(0));
}

// Without race flags this is false even if the car has stopped working; without a car only `win`
// decides.
bool Drawing::RaceOver() const { return race && (race->win || (myCar && !myCar->Working())); }

void Drawing::DrawPreset() {
  if (RaceOver()) return;
  const int p = GetRuntime().GetStore().GetInt(keys::kPreset);
  // Done before the preset is checked, so the countdown is released even when no preset is
  // selected.
  if (learn && learn->ActiveSelf()) {
    learn->SetActive(false);
    if (race) race->alredyDraw = true;
  }
  if (p == 0 || !loadPreset) return;
  // A preset whose stroke is missing or broken was already logged by the loader; the car keeps
  // the shape it has rather than losing it to an empty one.
  std::optional<CarPos> shape = loadPreset(p);
  if (!shape) return;
  // Clearing and inserting keeps the capacity reserved in Start, which taking over the loaded
  // vector would not.
  pointsToLR.clear();
  pointsToLR.insert(pointsToLR.end(), shape->pos.begin(), shape->pos.end());
  SetLine(true);
  Draw();
}

// Joins the main nodes in stroke order and tests that path against the track layer. Without a
// physics world it reports no crossing, so no lift follows.
bool Drawing::ShapeCrossesTrack() const {
  auto* physics = GetScene().FindSystem<engine::PhysicsWorld>();
  if (!physics) return false;
  path_.clear();
  for (const engine::SceneObject* node : curentCarPoints) path_.push_back(node->Position());
  return physics->PathHits(path_, tracklayer);
}

void Drawing::StuckChecker() {
  stuckLifts_ = 0;
  LiftUntilClear();
}

// Adds to the count of the last StuckChecker instead of restarting it. After 2 lifts there, this
// one is the third and 47 remain; at 50 it still lifts once, then gives up if the shape still
// crosses.
void Drawing::CarStuck() {
  if (!Lift()) return;
  LiftUntilClear();
}

bool Drawing::Lift() {
  if (rbs.empty() || !rbs[0]) return false;
  // Moved directly, not through the solver, so the nodes under it are out of the track at once.
  engine::SceneObject& car = rbs[0]->Object();
  car.SetPosition(car.Position() + glm::vec3(0, kStuckLift, 0));
  ++stuckLifts_;
  return true;
}

void Drawing::LiftUntilClear() {
  // Tested before each lift, so a clear shape stays where it is. One that needs 7 units rises to
  // 3, 6 and then 9, and stops with a count of 3.
  while (ShapeCrossesTrack()) {
    // A shape under a ceiling that no lift clears would otherwise hold the game here for good.
    if (stuckLifts_ >= kMaxStuckLifts) {
      engine::Log::Warning("Drawing: shape still crosses the track after " + std::to_string(kMaxStuckLifts) +
                           " lifts; left where the last lift put it");
      return;
    }
    // Without a body the count would not grow, and the loop could run forever.
    if (!Lift()) return;
  }
}

// Runs an operation by its name. ReturnToCheckPoint has an empty body but still counts as handled;
// unknown names go to the base class, whose answer is returned.
bool Drawing::CallOperation(std::string_view name) {
  if (name == "Draw") Draw();
  else if (name == "DrawPreset") DrawPreset();
  else if (name == "StuckChecker") StuckChecker();
  else if (name == "CarStuck") CarStuck();
  else if (name == "ReturnToCheckPoint") ReturnToCheckPoint();
  else return Component::CallOperation(name);
  return true;
}

// Redirects the inherited rig's references first, then this class's own. `race` and `myCar` are
// left out; the game manager hands them over at its start.
void Drawing::RemapReferences(const engine::CopyMap& map) {
  RemapShapeReferences(map);
  map(learn), map(lr), map(crown), map(zoneDraw), map(paint), map(carsPreset), map(mr), map(usePreset);
}
