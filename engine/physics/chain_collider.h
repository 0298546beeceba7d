#pragma once
// A chain of edges through points in the object's local space (shifted by the offset): the
// usual shape of a track, smooth to drive over (no bumps where edges meet).
//
// A loop is a closed solid outline: its winding is normalised so it is solid from outside (a
// ray cast up from beneath a track piece hits its underside; a body pushed inside falls through).
// An open chain collides on one side only, a limit of the solver: `facing` picks which. Up (the
// default) makes it a floor whatever order the points come in; AsGiven keeps the given order,
// solid on the right of the direction of travel (so a floor runs right to left).
// Points closer than 0.01 units to the previous one are dropped.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/collider.h"

namespace engine {

class Spline;

enum class ChainFacing {
  Up,       ///< open chain solid from above (runs right to left)
  Down,     ///< open chain solid from below (a ceiling)
  AsGiven,  ///< solid on the right of the given order
};

class ChainCollider : public Collider {
 public:
  explicit ChainCollider(std::vector<glm::vec2> points = {}, bool loop = false, ColliderDef def = {})
      : Collider(def), points_(std::move(points)), loop_(loop) {}
  std::unique_ptr<Component> Clone() const override { return std::make_unique<ChainCollider>(*this); }

  const std::vector<glm::vec2>& Points() const { return points_; }
  bool Loop() const { return loop_; }
  /// At least 2 points (3 for a loop); fewer give no shape.
  void SetPoints(std::vector<glm::vec2> points, bool loop);
  ChainFacing Facing() const { return facing_; }
  void SetFacing(ChainFacing facing);

  /// Samples `samples` points (>= 2) evenly along a spline, turns them into this object's local
  /// space and uses them as the chain (a snapshot: later changes of the spline are not followed).
  void SetFromSpline(const Spline& spline, int samples, bool loop = false);
  /// As above from world points sampled by the caller (x, y used; z dropped).
  void SetFromWorldPoints(const std::vector<glm::vec3>& worldPoints, bool loop = false);

 protected:
  void BuildShapes(ShapeSink& sink) const override;
  uint8_t StepsUsed() const override { return StepsOf<ChainCollider>(); }  // a collider has no step of its own

 private:
  std::vector<glm::vec2> points_;
  bool loop_;
  ChainFacing facing_ = ChainFacing::Up;
};

}  // namespace engine
