#pragma once
// ShapeBuilder: the steps that turn a stroke into a car's shape, shared by the player's drawing
// (Drawing) and the opponent (Bot) so both cars are built the same way.
//
// Owns nothing: it works on one car's parts (ShapeRig, a base of the calling component) for the
// length of one conversion. The caller keeps the order of the
// steps and adds what only its car does (the opponent's wall probe, the player's rating and lift
// out of the track).
//
// Needs: the scene (node copies, the physics world for the probes). A missing part is skipped,
// never dereferenced.
//
// Units: strokes are zone-local (the drawing box is x in [-60, 60], y in [-47, 47]); working
// points are world units at a scale of 0.1 with z the car's lane. No step allocates once the
// pool and the caller's working points hold as many nodes as the shape needs.
#include <cstddef>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/copy_map.h"
#include "engine/physics/physics_layers.h"
#include "game/drawing/node_queue.h"

namespace engine {
class ParticleEffect;
class RigidBody;
class Scene;
class SceneObject;
class Spline;
}  // namespace engine

/// The parts of one car a shape is built into: editor content of the player's Drawing and of the
/// opponent's Bot (both derive from it), filled by the scene assembly.
struct ShapeRig {
  engine::LayerMask tracklayer = 0;            ///< the track; every probe is against it
  engine::Spline* mySpline = nullptr;          ///< curve through the main nodes (its tube is the body)
  engine::SceneObject* body = nullptr;         ///< the car body, placed at each shape's centroid
  engine::SceneObject* collider = nullptr;     ///< template of one collider node
  engine::SceneObject* wheel1 = nullptr;       ///< wheel with a hinge joint, at the first point
  engine::SceneObject* wheel2 = nullptr;       ///< wheel with a hinge joint, at the last point
  engine::SceneObject* hyro1 = nullptr;        ///< gyro joint objects, back on the body's centre
  engine::SceneObject* hyro2 = nullptr;
  engine::SceneObject* ps1 = nullptr;          ///< wheel effect objects, placed with the wheels
  engine::SceneObject* ps2 = nullptr;
  std::vector<engine::RigidBody*> rbs;         ///< the car's bodies; 0 is the main body
  engine::ParticleEffect* ps = nullptr;        ///< effect placed at each shape's centroid
  engine::SceneObject* meshGen = nullptr;      ///< parent of every collider node (moves with rbs[0])
  NodeQueue colliderQueue;                     ///< idle collider nodes, first in first out

  /// Points the references above into a copy's subtree (the owner's RemapReferences calls it).
  void RemapShapeReferences(const engine::CopyMap& map);
  /// Intermediate nodes of the current shape.
  int IntermediateNodes() const { return intermediates_; }

 protected:
  std::vector<glm::vec3> work_;  // the working points of the conversion, world units, z the lane
  int intermediates_ = 0;
};

class ShapeBuilder {
 public:
  /// Zone-local units to world units.
  static constexpr float kScale = 0.1f;
  /// World gap between neighbouring points above which intermediate nodes fill it, and their spacing.
  static constexpr float kNodeSpacing = 0.7f;
  /// World height added to the seated shape.
  static constexpr float kClearance = 2;
  /// Length of every probe ray, world units.
  static constexpr float kRayLength = 1000;
  /// Zone-local height added to a stroke point so the box bottom maps to height 0.
  static constexpr float kBoxBottomOffset = 47;
  /// Stroke points' lowest height starts here; 999 is far above anything a box or a stroke holds.
  static constexpr float kInitialLow = 999;
  /// The car's rating weight before its nodes are counted.
  static constexpr float kBaseFakeMass = 100;
  /// Mass of the main body before its main nodes are counted.
  static constexpr float kBaseMass = 100;
  /// The crown marker rides at the stroke's top divided by this.
  static constexpr float kCrownDivisor = 2.7f;
  /// Points reserved by the callers; strokes hold up to a few hundred, more grows the buffers once.
  static constexpr size_t kReservedPoints = 512;

  /// Lowest and highest scaled point of a stroke, before seating (world units).
  struct Extent {
    float low = kInitialLow;
    float high = 0;
  };

  ShapeBuilder(engine::Scene& scene, ShapeRig& rig) : scene_(scene), rig_(rig) {}

  /// Scales `stroke` into `work` at depth `laneZ`, centred in x on the body so a redraw leaves
  /// the car where it is along the track.
  Extent Scale(std::span<const glm::vec2> stroke, float laneZ, std::vector<glm::vec3>& work) const;
  /// Every node under meshGen goes idle into the pool (once) and the spline is emptied.
  void RetireShape() const;
  /// Shows the wheels and seats `work` so its lowest point is at the probing wheel's height,
  /// the wheel over the higher ground winning.
  void Seat(float low, std::span<glm::vec3> work) const;
  /// An end over a pit ("lose") is buried in the track above it: lifts `work` by the track's
  /// distance above each such end, then by kClearance.
  void LiftBuriedEnds(std::span<glm::vec3> work) const;
  /// Puts the body and the effect at the centroid of `work` (at depth 0, whatever the lane).
  void PlaceBody(std::span<const glm::vec3> work) const;
  /// Resets the crown anchor to `offsetX` along x and the crown marker to the height that
  /// follows the stroke's top as drawn; returns that height.
  float PlaceCrown(engine::SceneObject* anchor, float offsetX, float high) const;
  /// One main node per point, on the spline; the placed ones are also listed in `listed` if given.
  void PlaceMainNodes(std::span<const glm::vec3> work, std::vector<engine::SceneObject*>* listed) const;
  /// Intermediate nodes where neighbouring stroke points are more than kNodeSpacing apart in the
  /// world; returns how many. The gap is measured on the stroke itself: the world points differ
  /// from it only by a shift, and this keeps a gap of exactly 7 zone units out of float noise.
  int FillGaps(std::span<const glm::vec2> stroke, std::span<const glm::vec3> work) const;
  /// The rating weight of a shape of `points` main nodes and `intermediates` more.
  static float FakeMass(size_t points, int intermediates);
  /// Main body's mass from the point count, wheels on the ends, gyros back on the centre, and
  /// every body dynamic again.
  void FitJoints(std::span<const glm::vec3> work) const;
  /// A node from the pool, or a new copy of the template under meshGen, active at world `p`;
  /// nullptr when the pool is empty and there is no template.
  engine::SceneObject* PlaceNode(glm::vec3 p) const;
  /// Sets the hinge joint's connected anchor to `world`, in the connected body's own space.
  static void SetConnectedAnchor(engine::SceneObject* jointObject, glm::vec3 world);

 private:
  engine::Scene& scene_;
  ShapeRig& rig_;
};
