// Ray casts, line casts and overlaps against layers; closed track pieces seen from beneath.
#include <gtest/gtest.h>

#include "car_rig.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/rigid_body.h"
#include "support/test_runtime.h"

using namespace engine;
using physics_test::BuildRollingTrack;
using physics_test::BuildSlab;
using testing_support::TestRuntime;

namespace {

// These tests place colliders at known coordinates and compare the answers of ray casts, line
// casts, overlaps and path queries with distances worked out by hand. They cover layer masks,
// triggers, one-sided chains, closed outlines and mesh shapes. The last test instead uses one
// query as the reference for another, over generated paths. Box supplies static unit squares,
// whose faces lie 0.5 from the given centre, and sets the tag to the name so that a hit can be
// recognised by either.
SceneObject& Box(Scene& s, const char* name, glm::vec3 at, int layer, bool trigger = false) {
  auto& o = s.CreateObject(name);
  o.SetTag(name);
  o.SetPosition(at);
  o.AddComponent<BoxCollider>(glm::vec2(1, 1), ColliderDef{.isTrigger = trigger, .layer = layer});
  return o;
}

TEST(Queries, RaycastSkipsLayersOutsideItsMaskAndReportsTheDistance) {
  int near = -1, far = -1;
  TestRuntime rt([&](Scene& s) {
    auto& w = s.System<PhysicsWorld>();
    near = w.AddLayer("Props");
    far = w.AddLayer("Track");
    // The trigger is the nearest object on the ray, so a query that failed to skip it would report
    // 1.5 instead of the crate's 4.5.
    Box(s, "Zone", {2, 0, 0}, near, true);
    Box(s, "Crate", {5, 0, 0}, near);
    Box(s, "Wall", {10, 0, 0}, far);
  });
  auto& w = rt.Scene().System<PhysicsWorld>();
  auto all = w.Raycast({0, 0, 0}, {1, 0, 0}, 100);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->tag, "Crate") << "a trigger is skipped unless asked for";
  EXPECT_NEAR(all->distance, 4.5f, 1e-4f);
  EXPECT_NEAR(all->point.x, 4.5f, 1e-4f);
  EXPECT_NEAR(all->normal.x, -1, 1e-5f);

  // The direction has length 3, yet the distance must come back as 9.5 world units, so it cannot
  // be scaled by the vector's length. The mask lets the ray pass the crate.
  auto track = w.Raycast({0, 0, 0}, {3, 0, 0}, 100, LayerBit(far));
  ASSERT_TRUE(track);
  EXPECT_EQ(track->object->Name(), "Wall");
  EXPECT_NEAR(track->distance, 9.5f, 1e-4f);
  // The wall has a collider but no RigidBody, so the hit names an object and no body.
  EXPECT_EQ(track->body, nullptr);

  // The wall's near face is at 9.5, just past this reach of 9.4.
  EXPECT_FALSE(w.Raycast({0, 0, 0}, {1, 0, 0}, 9.4f, LayerBit(far))) << "out of reach";
  EXPECT_FALSE(w.Raycast({0, 0, 0}, {1, 0, 0}, 100, LayerBit(w.AddLayer("Empty"))));
  auto trig = w.Raycast({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, true);
  ASSERT_TRUE(trig);
  EXPECT_EQ(trig->tag, "Zone");
  // The simulation is flat in x and y, so a direction along z leaves nothing to cast and gives no
  // hit.
  EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 1}, 100)) << "no direction in the plane";

  auto line = w.Linecast({20, 0, 0}, {0, 0, 0}, LayerBit(far));
  ASSERT_TRUE(line);
  EXPECT_NEAR(line->point.x, 10.5f, 1e-4f);
  // Coming from the right, the wall's face is at 10.5, so a line that ends at 11 stops half a unit
  // short.
  EXPECT_FALSE(w.Linecast({20, 0, 0}, {11, 0, 0}));
}

// Track pieces as closed solids, whichever way their outline was drawn.
TEST(Queries, ARayCastUpFromBeneathAClosedTrackPieceHitsItsUnderside) {
  TestRuntime rt([&](Scene& s) {
    BuildSlab(s, -20, 20, 2, 0);  // counter-clockwise chain loop, top y = 0, underside y = -2
    auto& cw = s.CreateObject("Clockwise");
    // These points run right along the top and then down, the opposite winding to the slab. The
    // final argument closes the loop.
    cw.AddComponent<ChainCollider>(std::vector<glm::vec2>{{30, 0}, {50, 0}, {50, -2}, {30, -2}}, true);
    auto& poly = s.CreateObject("Polygon");
    // The point at (65, -1) notches the underside, which makes this outline concave.
    poly.AddComponent<PolygonCollider>(std::vector<glm::vec2>{{60, 0}, {70, 0}, {70, -2}, {65, -1}, {60, -2}});
  });
  auto& w = rt.Scene().System<PhysicsWorld>();
  for (float x : {0.0f, 40.0f, 62.0f}) {
    auto up = w.Raycast({x, -5, 0}, {0, 1, 0}, 10);
    ASSERT_TRUE(up) << "at x " << x;
    // Left of the notch the underside climbs from (60, -2) to (65, -1), or 0.2 per unit. At x = 62
    // that gives -1.6, and so a distance of 3.4 from y = -5.
    const float underside = x > 60 ? -2 + (x - 60) * 0.2f : -2.0f;
    EXPECT_NEAR(up->point.y, underside, 1e-3f) << "at x " << x;
    EXPECT_NEAR(up->distance, underside + 5, 1e-3f);
    EXPECT_LT(up->normal.y, -0.9f) << "the underside faces down";
    auto down = w.Raycast({x, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->point.y, 0, 1e-3f);
    // At all three x values, y = -1 lies within the solid, so both rays start inside and must pass
    // out without a hit.
    EXPECT_FALSE(w.Raycast({x, -1, 0}, {0, 1, 0}, 10)) << "a ray starting inside sees no outline";
    EXPECT_FALSE(w.Raycast({x, -1, 0}, {0, -1, 0}, 10));
  }
}

TEST(Queries, AnOpenChainIsSolidOnTheSideItFaces) {
  TestRuntime rt([&](Scene& s) {
    auto& floor = s.CreateObject("Floor");
    floor.AddComponent<ChainCollider>(std::vector<glm::vec2>{{-10, 0}, {10, 0}}, false);  // drawn left to right
    auto& ceiling = s.CreateObject("Ceiling");
    auto& c = ceiling.AddComponent<ChainCollider>(std::vector<glm::vec2>{{20, 0}, {40, 0}}, false);
    // Both chains are drawn left to right; the facing alone makes this one solid from below
    // instead of from above.
    c.SetFacing(ChainFacing::Down);
  });
  auto& w = rt.Scene().System<PhysicsWorld>();
  EXPECT_TRUE(w.Raycast({0, 5, 0}, {0, -1, 0}, 10));
  EXPECT_FALSE(w.Raycast({0, -5, 0}, {0, 1, 0}, 10));
  EXPECT_TRUE(w.Raycast({30, -5, 0}, {0, 1, 0}, 10));
  EXPECT_FALSE(w.Raycast({30, 5, 0}, {0, -1, 0}, 10));
}

TEST(Queries, OverlapCircleFindsEachColliderWithinTheRadiusOnce) {
  SceneObject* ball = nullptr;
  TestRuntime rt([&](Scene& s) {
    s.System<PhysicsWorld>().SetGravity({0, 0, 0});
    // In, Zone and Capsule each come within 1.5 of the origin, while the near face of Out is 4.5
    // away and beyond the radius of 2.
    Box(s, "In", {2, 0, 0}, 0);
    Box(s, "Out", {5, 0, 0}, 0);
    Box(s, "Zone", {0, 2, 0}, 0, true);
    auto& cap = s.CreateObject("Capsule");
    cap.SetPosition({-2, 0, 0});
    cap.AddComponent<RigidBody>();
    cap.AddComponent<CapsuleCollider>(0.5f, 3.0f);  // three solver shapes, one collider
    ball = &cap;
  });
  auto& w = rt.Scene().System<PhysicsWorld>();
  std::vector<Collider*> found;
  w.OverlapSphere({0, 0, 0}, 2.0f, found);
  ASSERT_EQ(found.size(), 2u);
  // Results are expected in creation order, and the capsule appears once although several solver
  // shapes make it up.
  EXPECT_EQ(found[0]->Object().Name(), "In");
  EXPECT_EQ(found[1]->Object().Name(), "Capsule");
  EXPECT_EQ(found[1]->AttachedBody(), ball->GetComponent<RigidBody>());
  // Asking for triggers adds the zone as the third entry; the two from the previous call must not
  // be counted again.
  w.OverlapCircle({0, 0, 0}, 2.0f, found, kAllLayers, true);
  EXPECT_EQ(found.size(), 3u);
}

// A double-sided strip (front and back faces) standing in for a generated wire.
TEST(Queries, AMeshColliderIsSolidWhereTheMeshIsDrawn) {
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = {{-3, -0.1f, 0.2f}, {3, -0.1f, 0.2f}, {3, 0.1f, 0.2f}, {-3, 0.1f, 0.2f},
                    {-3, -0.1f, -0.2f}, {3, -0.1f, -0.2f}, {3, 0.1f, -0.2f}, {-3, 0.1f, -0.2f},
                    {-3, 0.1f, 0.2f}, {3, 0.1f, 0.2f}, {3, 0.1f, -0.2f}};  // top face: edge-on
  // The first two triangles wind counter-clockwise seen from +z, and the next two wind the other
  // way. In the last one all points have y = 0.1, so it has no area in the plane.
  mesh->indices = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 8, 9, 10};
  MeshCollider* mc = nullptr;
  TestRuntime rt([&](Scene& s) {
    auto& wire = s.CreateObject("Wire");
    wire.SetPosition({0, 2, 0});
    // The turn sends the strip's 6-unit length along y, so around the centre at y = 2 it spans y
    // -1 to 5 and x -0.1 to 0.1. Unturned, it would lie well below the ray at y = 4.
    wire.SetEulerAngles({0, 0, 90});  // stood upright
    mc = &wire.AddComponent<MeshCollider>(mesh);
  });
  EXPECT_EQ(mc->ShapeCount(), 2u) << "back faces and edge-on faces add nothing";
  auto& w = rt.Scene().System<PhysicsWorld>();
  auto hit = w.Raycast({-5, 4, 0}, {1, 0, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, -0.1f, 1e-3f);
  EXPECT_FALSE(w.Raycast({-5, 5.5f, 0}, {1, 0, 0}, 10)) << "above the top of the upright wire";
}

// The stuck check's path query must answer exactly what a line cast per segment answers: chains
// solid on one side, a concave polygon seen from inside one of its pieces, triggers, layers, a
// parked body's shapes and zero-length steps, over a few hundred seeded paths.
TEST(Queries, APathHitsWhereAndOnlyWhereOneOfItsSegmentsLinecastsAHit) {
  int track = -1, props = -1;
  TestRuntime rt([&](Scene& s) {
    auto& w = s.System<PhysicsWorld>();
    track = w.AddLayer("Track");
    props = w.AddLayer("Props");
    BuildRollingTrack(s, -30, 30, 40, track);
    auto& open = s.CreateObject("Open");
    open.AddComponent<ChainCollider>(std::vector<glm::vec2>{{-20, 8}, {-10, 10}, {0, 8}}, false,
                                     ColliderDef{.layer = track});
    auto& poly = s.CreateObject("Concave");
    poly.AddComponent<PolygonCollider>(std::vector<glm::vec2>{{10, 4}, {20, 4}, {20, 9}, {15, 6}, {10, 9}},
                                       ColliderDef{.layer = track});
    Box(s, "Zone", {-5, 4, 0}, track, true);
    Box(s, "Crate", {5, 3, 0}, props);
    auto& body = s.CreateObject("Body");
    body.SetPosition({-15, 3, 0});
    body.AddComponent<RigidBody>();
    // This test never steps the world after building it, so the body stays where it was placed
    // although it is dynamic.
    body.AddComponent<CircleCollider>(1.5f, ColliderDef{.layer = track});
  });
  auto& w = rt.Scene().System<PhysicsWorld>();
  // The fixed seed repeats the same paths on every run of a build, so a failing run number can be
  // looked at again. The unsigned arithmetic wraps by definition.
  uint32_t state = 12345;
  const auto next = [&] {
    state = state * 1664525u + 1013904223u;
    // Keeps the upper 24 bits, which a float holds exactly. The largest value is 16777215 /
    // 16777216, so the result is at least 0 and always below 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  struct Mask {
    LayerMask mask;
    bool triggers;
  };
  const Mask masks[] = {{kAllLayers, false}, {LayerBit(track), false}, {LayerBit(track), true}, {LayerBit(props), false}};
  int hits = 0, misses = 0;
  std::vector<glm::vec3> path;
  for (int run = 0; run < 400; ++run) {
    path.clear();
    glm::vec3 p(next() * 70 - 35, next() * 16 - 4, 0);
    // Gives 1 to 12 points. A single point has no segment, so the expected answer is then false.
    const int n = 1 + static_cast<int>(next() * 12);
    for (int i = 0; i < n; ++i) {
      path.push_back(p);
      if (next() > 0.1f) p += glm::vec3(next() * 6 - 3, next() * 6 - 3, 0);  // else a zero-length step
    }
    for (const Mask& m : masks) {
      bool expected = false;
      // The reference answer: true as soon as one segment hits, after which the short circuit
      // skips the remaining line casts.
      for (size_t i = 1; i < path.size(); ++i) expected = expected || w.Linecast(path[i - 1], path[i], m.mask, m.triggers);
      EXPECT_EQ(w.PathHits(path, m.mask, m.triggers), expected) << "run " << run << ", " << n << " points";
      (expected ? hits : misses)++;
    }
  }
  // 400 runs with four masks make 1600 comparisons. These two bounds keep the test from passing
  // merely because nearly all paths gave the same answer.
  EXPECT_GT(hits, 100) << "the paths must meet things";
  EXPECT_GT(misses, 100) << "and miss them";
  EXPECT_FALSE(w.PathHits({}, kAllLayers));
}

}  // namespace
