#pragma once
// Splines: a smooth curve through an ordered list of scene-object nodes (the car body's main
// nodes, a track's control nodes, a camera rail).
//
// Owns: the built curve (a centripetal Catmull-Rom through every node, so no loops or cusps
// between close nodes) and an arc-length table over it. Needs: only the nodes' world positions.
// Limits: open curves only; nodes are read, never owned — a node destroyed while still listed is
// the caller's mistake (retire nodes by deactivating them, and ClearNodes before reusing them).
//
// Parameter t in [0, 1] is by ARC LENGTH: t = 0.5 is half-way along the curve, whatever the node
// spacing, so a rail advanced at a steady rate in t moves at a steady speed. Values outside [0, 1]
// are clamped.
//
// The curve is kept in the local space of the spline's own object: a spline that rides with its
// nodes (a car body carrying its collider nodes) does not rebuild while it drives. Every position
// in and out of the API is a world position.
//
// Update modes: Auto notices moved nodes on the next query and rebuilds; Never keeps the
// curve as it was last built, whatever the nodes do. Editing the node list (ClearNodes, AddNode,
// SetNodes) and Rebuild() always rebuild, in either mode. A steady frame allocates nothing: buffers
// keep their capacity across rebuilds of the same size.
//
// Degenerate lists never give NaN: no nodes is the point (0, 0, 0) (world origin); one node, or
// nodes that all coincide, is that point; two nodes are a straight line. Where no direction exists
// the tangent is +x (along the track).
#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {

class SceneObject;

enum class SplineUpdateMode {
  Auto,   ///< rebuild when a node's position changes (checked when the curve is read)
  Never,  ///< keep the built curve; only node-list edits and Rebuild() change it
};

class Spline : public Behaviour<Spline> {
 public:
  /// Whether moving nodes rebuilds the curve.
  SplineUpdateMode updateMode = SplineUpdateMode::Auto;
  /// Arc-length samples per span (between two neighbouring nodes), 2..256; more is smoother
  /// parameter spacing and a finer first guess for closest-point searches.
  int samplesPerSpan = 16;

  // --- nodes ----------------------------------------------------------------------------------
  /// Forgets every node (the objects themselves are untouched).
  void ClearNodes();
  /// Appends a node at the end of the curve. A null node is ignored.
  void AddNode(SceneObject* node);
  /// Replaces the whole list at once (one rebuild).
  void SetNodes(std::span<SceneObject* const> nodes);
  const std::vector<SceneObject*>& Nodes() const { return nodes_; }
  size_t NodeCount() const { return nodes_.size(); }

  // --- curve ----------------------------------------------------------------------------------
  /// World position at arc-length parameter t in [0, 1] (clamped).
  glm::vec3 PositionAt(float t) const;
  /// Unit world tangent (direction of travel) at t in [0, 1] (clamped); +x where undefined.
  glm::vec3 TangentAt(float t) const;
  /// Arc-length parameter in [0, 1] of the point of the curve closest to a world position.
  /// A coarse search over the arc-length samples, then `refinementSteps` Newton steps on the
  /// exact curve (0 = the sampled polyline's answer; 5 is well under 1e-3 units for car-sized curves).
  float ClosestParameter(glm::vec3 position, int refinementSteps = 5) const;
  /// World point of the curve closest to a world position (see ClosestParameter).
  glm::vec3 ClosestPoint(glm::vec3 position, int refinementSteps = 5) const;
  /// Length of the curve in world units (0 for fewer than two distinct nodes).
  float Length() const;
  /// `count` world points evenly spaced by arc length from t = 0 to t = 1 (count >= 2, else
  /// clamped to 2; an empty spline gives an empty list). Reuses `out`'s capacity.
  void Sample(int count, std::vector<glm::vec3>& out) const;
  /// As Sample, with unit world tangents alongside (for tubes and ribbons).
  void Sample(int count, std::vector<glm::vec3>& positions, std::vector<glm::vec3>& tangents) const;
  /// As Sample with tangents, in the spline object's own space (unit tangents there): what a mesh
  /// riding with the spline needs, free of the rounding of world positions far from the origin.
  void SampleLocal(int count, std::vector<glm::vec3>& positions, std::vector<glm::vec3>& tangents) const;
  /// Number of spans (distinct neighbouring node pairs) of the built curve.
  int SpanCount() const;

  // --- building -------------------------------------------------------------------------------
  /// In Auto mode, rebuilds if a node moved (by more than 1e-5 units, in the spline object's
  /// space; nodes below the spline's object are placed through their local transforms, so a
  /// spline carried rigidly with its nodes never rebuilds, however far it drives) since the last build; returns true when the curve changed. Queries call it
  /// themselves, so an Auto spline nobody reads costs nothing; meshes call it once per frame.
  bool Refresh() const;
  /// Rebuilds from the nodes' current positions now, whatever the mode.
  void Rebuild();
  /// Bumped on every rebuild: compare it to notice a changed curve without comparing points.
  uint64_t Version() const { return version_; }

  // --- engine hooks ---------------------------------------------------------------------------
  void RemapReferences(const CopyMap& map) override;

 private:
  struct Span {
    glm::vec3 a, b, c, d;  // P(u) = ((a u + b) u + c) u + d, u in [0, 1], spline-local space
  };

  void Build() const;
  bool NodesMoved() const;
  void EnsureBuilt() const;
  /// Curve parameter (span index + u) from arc length s, and back.
  float CurveParamFromLength(float s) const;
  float LengthFromCurveParam(float g) const;
  float SegmentLength(float g0, float g1) const;
  float ClosestCurveParam(glm::vec3 local, int refinementSteps) const;
  glm::vec3 LocalTangent(float g) const;
  glm::vec3 LocalPoint(float g) const;
  glm::vec3 LocalDerivative(float g) const;
  glm::vec3 LocalSecondDerivative(float g) const;
  glm::vec3 ToWorld(glm::vec3 local) const;
  glm::vec3 ToWorldDirection(glm::vec3 local) const;

  std::vector<SceneObject*> nodes_;

  // The built curve; mutable because const queries build lazily.
  mutable std::vector<glm::vec3> builtNodes_;   // node positions (spline-local) at the last build
  mutable std::vector<glm::vec3> points_;       // distinct consecutive points the spans run through
  mutable std::vector<Span> spans_;
  mutable std::vector<float> arc_;              // cumulative length at each sample, spans*S + 1
  mutable std::vector<glm::vec3> samplePoints_; // curve point at each sample (coarse searches)
  mutable int samples_ = 16;                    // samplesPerSpan used by the built table
  mutable bool built_ = false;
  mutable uint64_t version_ = 0;
};

}  // namespace engine
