#pragma once
// MeshGen: a solid wire between two scene objects, built once before its first frame. The wire's
// points run from `p1` to `p2` about `wireResolution` apart, bowed upward along a catenary of
// parameter `wireCatenary`; one copy of a primitive shape is stretched and turned along each gap
// between neighbours, and the resulting mesh ("Quenvar") becomes the displayed mesh and the
// collision mesh of the generator's own object, which moves to the wire's midpoint. The wire is
// kept in the object's local space, so moving the object later does not move it.
//
// Needs: a MeshRenderer and a MeshCollider on the generator's object (either may be missing; the
// mesh then goes only where there is a taker). Limits: at most kMaxPoints points (the spacing grows
// to fit); a span whose catenary would overflow is drawn straight; a zero-length gap is left out.
// `wireResolution` and `wireCatenary` must be positive (level loading refuses other values; here a
// bad value builds nothing).
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/primitives.h"

class MeshGen : public engine::Behaviour<MeshGen> {
 public:
  /// The last generator that woke.
  static MeshGen* instance;
  /// The generated mesh's name.
  static constexpr const char* kMeshName = "Quenvar";
  /// Most points a wire gets; a longer or finer wire spaces them wider.
  static constexpr int kMaxPoints = 4096;
  /// Multiplies the catenary's rise.
  static constexpr float kRise = 13;

  /// Radius of the wire, units; each segment's cross-section is 2 x wireRadius.
  float wireRadius = 0.02f;
  /// The catenary parameter c, units; larger values bow the wire less.
  float wireCatenary = 10;
  /// Wanted spacing of the wire points, units; Regenerate overwrites it with the spacing used.
  float wireResolution = 0.1f;
  /// The two ends of the wire.
  engine::SceneObject* p1 = nullptr;
  engine::SceneObject* p2 = nullptr;
  /// Shape copied along each segment; Plane and Quad are replaced by (and rewritten to) Cube.
  engine::PrimitiveShape primitive = engine::PrimitiveShape::Cube;

  void Wake() override { instance = this; }
  void Start() override { Regenerate(); }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void RemapReferences(const engine::CopyMap& map) override { map(p1), map(p2); }

  /// Computes the wire points from p1 to p2 and builds the mesh along them.
  void Regenerate();
  /// Builds the mesh along a list of world points (segment b from point b to point b + 1).
  void GenerateWithPrimitive(std::span<const glm::vec3> points);
  /// Height along its up axis of a primitive's built-in mesh: 2 for capsule and cylinder, else 1.
  static float GetHeightByPrimitive(engine::PrimitiveShape shape);

  /// The wire points of the last Regenerate, world units.
  const std::vector<glm::vec3>& Points() const { return points_; }
  /// The last generated mesh (nullptr before the first build).
  const engine::MeshPtr& GeneratedMesh() const { return mesh_; }

 private:
  std::vector<glm::vec3> points_;
  engine::MeshPtr mesh_;
};
