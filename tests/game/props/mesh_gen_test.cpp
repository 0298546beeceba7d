// The wire arch: its points along the catenary, the mesh copied along them, and the mended limits.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/physics/mesh_collider.h"
#include "game/props/mesh_gen.h"
#include "support/test_runtime.h"

namespace {

using engine::PrimitiveShape;
using engine::SceneObject;

// Sets up a whole scene in its constructor, so a test only has to read the results: two end
// objects, then a third carrying renderer, collider and generator. The raw pointers refer to
// objects in this runtime's scene, so they are good only while the Wire lives.
struct Wire {
  testing_support::TestRuntime rt;
  MeshGen* gen = nullptr;
  SceneObject* a = nullptr;
  SceneObject* b = nullptr;
  Wire(glm::vec3 from, glm::vec3 to, float catenary = 10, float resolution = 0.1f,
       PrimitiveShape shape = PrimitiveShape::Cube) {
    engine::Scene& s = rt.Scene();
    a = &s.CreateObject("P1");
    a->SetPosition(from);
    b = &s.CreateObject("P2");
    b->SetPosition(to);
    SceneObject& o = s.CreateObject("Wire");
    // Far from both ends on purpose: a generator later found between them was moved there by its
    // own build, not by the set-up.
    o.SetPosition({50, 50, 50});
    o.AddComponent<engine::MeshRenderer>();
    o.AddComponent<engine::MeshCollider>();
    gen = &o.AddComponent<MeshGen>();
    gen->p1 = a;
    gen->p2 = b;
    gen->wireCatenary = catenary;
    gen->wireResolution = resolution;
    gen->primitive = shape;
    // The fields must be filled in before this frame, since the points and the mesh are built from
    // them during it.
    rt.Run(1);
  }
  // Takes the highest y of all the points, not of the middle one, and measures it from the height
  // of p1. For level ends that peak is the rise of the arch.
  float MidRise() const {
    const auto& p = gen->Points();
    float top = -1e9f;
    for (const glm::vec3& q : p) top = std::max(top, q.y);
    return top - a->Position().y;
  }
};

TEST(MeshGen, PointsFollowTheCatenaryAndArchUpward) {
  Wire one({0, 0, 0}, {1, 0, 0});
  // A span of 1 in steps of 0.1 gives ten segments, and so eleven points with both ends counted.
  ASSERT_EQ(one.gen->Points().size(), 11u);
  EXPECT_NEAR(one.gen->wireResolution, 0.1f, 1e-5);
  for (size_t i = 0; i < 11; ++i) EXPECT_NEAR(one.gen->Points()[i].x, 0.1f * i, 1e-5);
  // The expected rises in this test all fit 13 * c * (cosh(L / 2c) - 1), with c the catenary and L
  // the span. Here c = 10 and L = 1: cosh(0.05) - 1 is about 0.00125, times 10 and times 13 gives
  // 0.1625.
  EXPECT_NEAR(one.MidRise(), 0.1625f, 1e-3);
  EXPECT_EQ(one.gen->Points().front(), glm::vec3(0));
  EXPECT_EQ(one.gen->Points().back(), glm::vec3(1, 0, 0));
  // Checked while this is the only generator, before the loop below builds others.
  EXPECT_EQ(MeshGen::instance, one.gen);

  struct Case {
    float catenary, rise;
  } cases[] = {{10, 16.59f}, {100, 1.625f}};
  for (const Case& c : cases) {
    Wire w({0, 0, 0}, {10, 0, 0}, c.catenary, 0.5f);
    EXPECT_NEAR(w.MidRise(), c.rise, 0.01f) << c.catenary;
  }
  // The rise is upward whichever way the wire runs.
  Wire back({10, 0, 0}, {0, 0, 0}, 100, 0.5f);
  EXPECT_NEAR(back.MidRise(), 1.625f, 0.01f);
}

TEST(MeshGen, TheMeshIsOneStretchedPrimitivePerSegmentInTheGeneratorsSpace) {
  struct Case {
    PrimitiveShape shape, built;
    float height;
  } cases[] = {{PrimitiveShape::Cube, PrimitiveShape::Cube, 1},
               {PrimitiveShape::Cylinder, PrimitiveShape::Cylinder, 2},
               {PrimitiveShape::Capsule, PrimitiveShape::Capsule, 2},
               {PrimitiveShape::Plane, PrimitiveShape::Cube, 1},
               {PrimitiveShape::Quad, PrimitiveShape::Cube, 1}};
  for (const Case& c : cases) {
    // Four segments of length 1. The large catenary keeps the arch almost flat, so the mesh's
    // reach along x can be compared with the span itself.
    Wire w({0, 0, 0}, {4, 0, 0}, 1000, 1.0f, c.shape);
    // A plane or a quad is replaced by a cube, and the replacement is written back to the field.
    EXPECT_EQ(w.gen->primitive, c.built);
    EXPECT_FLOAT_EQ(MeshGen::GetHeightByPrimitive(c.shape), c.height);
    const engine::MeshPtr& mesh = w.gen->GeneratedMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->name, "Quenvar");
    const auto counts = engine::CountsOf(c.built);
    EXPECT_EQ(mesh->vertices.size(), 4 * counts.vertices);
    EXPECT_EQ(mesh->indices.size(), 4 * counts.triangles * 3);
    EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
    SceneObject& o = w.gen->Object();
    EXPECT_EQ(o.GetComponent<engine::MeshRenderer>()->mesh, mesh);
    // Renderer and collider must hold the very mesh the generator made, so what is drawn and what
    // is hit cannot differ.
    EXPECT_EQ(o.GetComponent<engine::MeshCollider>()->GetMesh(), mesh);
    // The object went to the midpoint; in world space the wire spans the ends, segment by
    // segment at full length whatever the template's height.
    EXPECT_NEAR(o.Position().x, 2, 1e-4);
    float lo = 1e9f, hi = -1e9f;
    for (const glm::vec3& v : mesh->vertices) {
      // Vertices are stored in the generator's own space, so they have to go through its transform
      // before they can be compared with the ends.
      const float x = o.TransformPoint(v).x;
      lo = std::min(lo, x), hi = std::max(hi, x);
    }
    EXPECT_NEAR(lo, 0, 0.05f);
    EXPECT_NEAR(hi, 4, 0.05f);
  }
}

TEST(MeshGen, MovingTheGeneratorLaterDoesNotMoveTheWire) {
  Wire w({0, 0, 0}, {6, 0, 0}, 50, 0.5f);
  SceneObject& o = w.gen->Object();
  // Twelve segments make sure that vertex 7 exists. It is read in the generator's own space, so
  // the check is on the stored mesh, not on where the object carries it.
  const glm::vec3 before = w.gen->GeneratedMesh()->vertices[7];
  o.SetPosition({-20, 5, 0});
  o.SetEulerAngles({0, 0, 45});
  w.rt.Run(5);
  EXPECT_EQ(w.gen->GeneratedMesh()->vertices[7], before);  // built once, never again
}

TEST(MeshGen, MendedLimitsGiveAnEmptyOrStraightWireAndNeverNaN) {
  // One point: no segment, an empty mesh, the generator on p2.
  Wire shortOne({0, 0, 0}, {0.05f, 0, 0});
  // The span of 0.05 is shorter than one step of 0.1. The mesh is still created, only without
  // vertices, unlike the bad settings below, which leave it null.
  EXPECT_EQ(shortOne.gen->Points().size(), 1u);
  EXPECT_TRUE(shortOne.gen->GeneratedMesh()->vertices.empty());
  EXPECT_NEAR(shortOne.gen->Object().Position().x, 0.05f, 1e-6);
  // Both ends in one place.
  Wire none({3, 3, 0}, {3, 3, 0});
  EXPECT_TRUE(none.gen->GeneratedMesh()->vertices.empty());
  // A span whose cosh overflows is straight; a huge span is capped in points.
  Wire longOne({0, 0, 0}, {5000, 0, 0}, 1, 0.1f);
  // 5000 / 0.1 would ask for some 50,000 points, so the cap decides the count. With a catenary of
  // 1 the half span gives cosh(2500), which is beyond even a double.
  EXPECT_EQ(longOne.gen->Points().size(), static_cast<size_t>(MeshGen::kMaxPoints));
  for (const glm::vec3& p : longOne.gen->Points()) ASSERT_TRUE(std::isfinite(p.y) && p.y == 0);
  for (const glm::vec3& v : longOne.gen->GeneratedMesh()->vertices) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  // Bad settings build nothing.
  for (float bad : {0.0f, -1.0f}) {
    // Each bad value is tried in one setting while the other is good, so either one alone must
    // stop the build.
    Wire res({0, 0, 0}, {5, 0, 0}, 10, bad);
    EXPECT_FALSE(res.gen->GeneratedMesh());
    Wire cat({0, 0, 0}, {5, 0, 0}, bad, 0.1f);
    EXPECT_FALSE(cat.gen->GeneratedMesh());
  }
  // A zero-length gap is left out.
  Wire gaps({0, 0, 0}, {1, 0, 0});
  std::vector<glm::vec3> pts = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  // Called directly, this replaces the ten-segment mesh of the first frame. Four points make three
  // gaps, the middle one of length zero, which leaves two cubes.
  gaps.gen->GenerateWithPrimitive(pts);
  EXPECT_EQ(gaps.gen->GeneratedMesh()->vertices.size(), 2 * engine::CountsOf(PrimitiveShape::Cube).vertices);
}

}  // namespace
