/*
 * Turns one level object of a prop kind into scene objects with their meshes, collision and
 * behaviour components. BuildProp makes the prop's own object, then passes it to the builder of
 * its kind, which fills it in and, where needed, puts zones, effects or weights under a holder
 * shared by the level. The small helpers before the builders make meshes and find or create those
 * holders. Components are linked by plain pointers set here, so an object pointed to has to live
 * as long as the component that uses it.
 */
#include "game/scene/prop_builder.h"

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/trig.h"
#include "engine/fx/particle_effect.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/geometry/spline.h"
#include "engine/geometry/tube_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "game/props/bomb.h"
#include "game/props/bridge.h"
#include "game/props/bridge_release.h"
#include "game/props/car_detected.h"
#include "game/props/freeze.h"
#include "game/props/mesh_gen.h"
#include "game/props/people_wave.h"
#include "game/props/pulse.h"
#include "game/props/spline_animator_gravity.h"
#include "game/props/y_animator.h"
#include "game/scene/level_builder.h"

namespace {

using engine::Mesh;
using engine::MeshPtr;
using engine::PrimitiveShape;
using engine::SceneObject;
using glm::vec2;
using glm::vec3;
using scene_kit::Glow;
using scene_kit::Lit;
using scene_kit::MeshObject;
using scene_kit::Primitive;
using scene_kit::SeeThrough;

constexpr float kPi = 3.14159265f;
// The player's lane: loose props are solved with the player's car (see physics_world.h, "Lanes"),
// so they are drawn in its lane too.
constexpr float kPlayerLaneZ = 0;
// Just behind the track's back edge, where the crowd stands.
constexpr float kRoadsideZ = 5.6f;

// `src` through `m` appended to `out` (normals turned by m's rotation part).
void Append(Mesh& out, const Mesh& src, const glm::mat4& m) {
  // Taken before any vertex is added, because the source's indices count from its own first
  // vertex. With 24 vertices already in `out`, source index 3 becomes 27.
  const auto base = static_cast<uint32_t>(out.vertices.size());
  // The inverse transpose keeps normals at right angles to the surface under uneven scales such as
  // the crowd's (1.0, 0.65, 0.8), where the plain matrix would tilt them. It needs an invertible
  // matrix, so no axis of the scale may be zero. The result isn't of unit length, hence the
  // normalize below.
  const glm::mat3 turn = glm::mat3(glm::transpose(glm::inverse(m)));
  for (const vec3& v : src.vertices) out.vertices.push_back(vec3(m * glm::vec4(v, 1)));
  for (const vec3& n : src.normals) out.normals.push_back(glm::normalize(turn * n));
  for (const vec2& uv : src.uvs) out.uvs.push_back(uv);
  for (uint32_t i : src.indices) out.indices.push_back(base + i);
}

// The scale acts first and the move second, so `at` is in the units of the finished mesh and isn't
// scaled itself.
glm::mat4 Place(vec3 at, vec3 scale) { return glm::scale(glm::translate(glm::mat4(1), at), scale); }

// A primitive scaled into a mesh of its own: a body's object stays unscaled, so its collider and
// the mesh agree.
MeshPtr Scaled(PrimitiveShape shape, vec3 scale) {
  auto mesh = std::make_shared<Mesh>();
  Append(*mesh, *Primitive(shape), Place(vec3(0), scale));
  return mesh;
}

// A flat ring in the x-y plane facing the camera.
MeshPtr Ring(float inner, float outer, int segments = 40) {
  auto mesh = std::make_shared<Mesh>();
  // Runs one step past the last segment: the closing pair lies on the first pair but carries u = 1
  // instead of 0, so a texture doesn't run backwards across the seam. 40 segments give 41 pairs,
  // 82 vertices.
  for (int i = 0; i <= segments; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const vec2 d(engine::Cos(a), engine::Sin(a));
    for (float r : {inner, outer}) {
      mesh->vertices.push_back(vec3(d * r, 0));
      mesh->normals.push_back({0, 0, -1});
      // Comparing floats exactly works here because r is a copy of inner or outer; v is 0 on the
      // inner edge and 1 on the outer.
      mesh->uvs.push_back({static_cast<float>(i) / static_cast<float>(segments), r == inner ? 0.0f : 1.0f});
    }
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
    // Even vertices are inner and odd ones outer, so a and b are this pair and c and d the next.
    // Segment 0 gives the triangles 0, 2, 1 and 1, 2, 3; both wind the same way, which has to stay
    // so for them to face the same side.
    const uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
  }
  return mesh;
}

// One person of a crowd: body, head and raised arms in one mesh, standing on y = 0.
MeshPtr Person() {
  // Made on the first call and kept for the whole run, then shared by the figures of every crowd.
  // Treat the returned mesh as read-only: a change for one figure would show on all of them.
  static MeshPtr mesh;
  if (mesh) return mesh;
  mesh = std::make_shared<Mesh>();
  Append(*mesh, *Primitive(PrimitiveShape::Capsule), Place({0, 1.3f, 0}, {1.0f, 0.65f, 0.8f}));
  Append(*mesh, *Primitive(PrimitiveShape::Sphere), Place({0, 2.75f, 0}, vec3(0.9f)));
  for (float side : {-1.0f, 1.0f}) {
    glm::mat4 arm = glm::translate(glm::mat4(1), {side * 0.55f, 2.1f, 0});
    // The matrix now stands at the shoulder, and the arm is lifted by 0.45 before this turn, so it
    // swings about the shoulder and not about its own middle. For side 1 the angle is -0.45 rad,
    // which tips the up direction to about (0.43, 0.90), outwards; side -1 mirrors it.
    arm = glm::rotate(arm, side * -0.45f, {0, 0, 1});
    Append(*mesh, *Primitive(PrimitiveShape::Capsule), arm * Place({0, 0.45f, 0}, {0.28f, 0.45f, 0.28f}));
  }
  return mesh;
}

// The parts a prop needs beside its own object (zones, effects, wire ends, weights) go under
// "Prop Parts", next to the level's "Objects", which keep one child per level object.
SceneObject& Parts(engine::Scene& scene, SceneObject& objects) {
  // An `objects` without a parent holds the parts itself. The search by name comes first, so the
  // props of a level share one holder, and renaming it in one place only would create a new one
  // per call.
  SceneObject* level = objects.Parent() ? objects.Parent() : &objects;
  if (SceneObject* p = level->FindChild("Prop Parts")) return *p;
  return scene.CreateObject("Prop Parts", level);
}

// The level's templates for copies made at run time, switched off.
SceneObject& Templates(engine::Scene& scene, SceneObject& objects) {
  SceneObject& parent = Parts(scene, objects);
  if (SceneObject* t = parent.FindChild("Prop Templates")) return *t;
  SceneObject& t = scene.CreateObject("Prop Templates", &parent);
  t.SetActive(false);
  // Made together with the holder, so BuildPulse can look it up by name as soon as Templates has
  // returned.
  scene.CreateObject("Empty", &t);
  return t;
}

// Makes a box that reports overlaps without blocking anything, and returns its object so the
// caller can add the component that reacts to them.
SceneObject& Zone(engine::Scene& scene, SceneObject& parent, std::string name, vec2 at, vec2 size, int layer) {
  SceneObject& z = scene.CreateObject(std::move(name), &parent);
  z.SetPosition({at, 0});
  z.AddComponent<engine::BoxCollider>(size, engine::ColliderDef{.isTrigger = true, .layer = layer});
  return z;
}

// The two axes fall back separately: a level size of (5, 0) with the fallback (3, 16) gives (5,
// 16). Negative values count as not given.
vec2 SizeOr(const LevelObject& obj, vec2 fallback) {
  return {obj.size.x > 0 ? obj.size.x : fallback.x, obj.size.y > 0 ? obj.size.y : fallback.y};
}

void BuildBomb(engine::Scene& scene, SceneObject& parent, SceneObject& o, const LevelObject& obj, size_t index,
               const scene_kit::Layers& layers, const PropColours& colours) {
  const float z = -1.6f;  // in front of the lanes, so the cars never hide it
  MeshObject(scene, "Body", &o, Primitive(PrimitiveShape::Sphere), Lit(colours.bomb), {0, 0, z}, vec3(2.6f));
  MeshObject(scene, "Shine", &o, Primitive(PrimitiveShape::Sphere), Glow({1, 1, 1}, 0.6f), {-0.5f, 0.55f, z - 1.05f},
             vec3(0.5f));
  MeshObject(scene, "Cap", &o, Primitive(PrimitiveShape::Cylinder), Lit({0.45f, 0.45f, 0.5f}), {0, 1.35f, z},
             {0.8f, 0.2f, 0.8f});
  SceneObject& fuse = MeshObject(scene, "Fuse", &o, Primitive(PrimitiveShape::Cylinder), Lit({0.85f, 0.7f, 0.45f}),
                                 {0.3f, 1.85f, z}, {0.18f, 0.4f, 0.18f});
  fuse.SetLocalEulerAngles({0, 0, -30});
  MeshObject(scene, "Spark", &o, Primitive(PrimitiveShape::Sphere), Glow({1.0f, 0.75f, 0.2f}, 1.0f), {0.7f, 2.45f, z},
             vec3(0.55f));
  // Starts at scale zero, so the ring can't be seen until something scales it up; the bomb gets
  // its renderer below.
  SceneObject& ring = MeshObject(scene, "Ring", &o, Ring(1.35f, 1.75f), SeeThrough(colours.ring, 1.0f),
                                 {0, 0, z - 1.4f}, vec3(0));
  ring.GetComponent<engine::MeshRenderer>()->material->emission = glm::vec4(colours.ring * 0.9f, 1);

  // Placed under the parts and not under the bomb, so hiding or moving the bomb's object leaves
  // the explosion where it is.
  SceneObject& blast = scene.CreateObject("Blast " + std::to_string(index), &Parts(scene, parent));
  blast.SetPosition({obj.position, z});
  // The burst of 70 fits within the capacity of 90. Particles live up to 1.1 s, longer than the
  // 0.3 s duration, so the effect is still visible after emission has ended. Adding the index to
  // the seed gives each bomb of a level its own scatter, the same at every load.
  auto& effect = blast.AddComponent<engine::ParticleEffect>(engine::ParticleEffectDef{
      .duration = 0.3f, .burstCount = 70, .capacity = 90, .lifetimeMin = 0.5f, .lifetimeMax = 1.1f, .speedMin = 8,
      .speedMax = 22, .direction = {0, 1, 0}, .spreadAngle = 180, .gravity = {0, -14, 0}, .drag = 1.5f,
      .sizeMin = 1.2f, .sizeMax = 2.6f, .colorStart = {1, 0.85f, 0.3f, 1}, .colorEnd = {0.9f, 0.2f, 0.1f, 0},
      .spin = 90, .sprite = "builtin/glow", .additive = true, .seed = 31 + index});

  auto& bomb = o.AddComponent<Bomb>();
  bomb.pulse = ring.GetComponent<engine::MeshRenderer>();
  bomb.psExplosion = &effect;
  bomb.force = obj.props.force;
  bomb.radius = obj.props.radius;
  // For a bomb the level object's size is that of its trigger zone; the bomb's look has a fixed
  // size. zoneX shifts the zone along the track: a bomb at x = 40 with zoneX = -6 has its zone at
  // x = 34.
  const vec2 zoneSize = SizeOr(obj, {3, 16});
  Zone(scene, Parts(scene, parent), "Bomb Zone " + std::to_string(index), obj.position + vec2(obj.props.zoneX, 0), zoneSize, layers.props)
      .AddComponent<CarDetected>()
      .bomb = &bomb;
}

void BuildCube(engine::Scene& scene, SceneObject& o, const LevelObject& obj, const scene_kit::Layers& layers,
               const PropColours& colours) {
  const vec2 size = SizeOr(obj, {2, 2});
  o.SetTag("Cube");
  o.AddComponent<engine::RigidBody>(engine::RigidBodyDef{.angularDamping = 0.2f});
  // Crates go on the blocks layer, unlike the balls, batteries and weights on the props layer, so
  // a change to one layer's collisions doesn't reach the other. The collider and the mesh below
  // take the same x and y size; the depth of 2.6 is for the look alone.
  o.AddComponent<engine::BoxCollider>(size, engine::ColliderDef{.friction = 0.5f, .layer = layers.blocks});
  MeshObject(scene, "Crate", &o, Primitive(PrimitiveShape::Cube), Lit(colours.crate), {0, 0, kPlayerLaneZ},
             {size.x, size.y, 2.6f});
}

// Serves two kinds with the same Pulse and rigid body: "power" gets a box collider and a tag,
// while "pulse" gets a circle collider and a template sphere.
void BuildPulse(engine::Scene& scene, SceneObject& parent, SceneObject& o, const LevelObject& obj,
                const scene_kit::Layers& layers, const PropLook& look) {
  const bool power = obj.kind == "power";
  const float size = obj.props.size;
  SceneObject& templates = Templates(scene, parent);
  auto& pulse = o.AddComponent<Pulse>();
  // Templates has to be called before this line, since it creates the "Empty" child that is looked
  // up here.
  pulse.transparentGo = templates.FindChild("Empty");
  pulse.mat = SeeThrough({1, 1, 1}, 0.9f);
  pulse.min = obj.props.amplitude;
  o.AddComponent<engine::RigidBody>(engine::RigidBodyDef{.angularDamping = 0.5f});
  if (power) {
    // A battery: the glowing cell is the first child, whose mesh the pulse copies.
    o.SetTag("power");
    o.AddComponent<engine::BoxCollider>(vec2(size), engine::ColliderDef{.friction = 0.6f, .layer = layers.props});
    // Has to stay ahead of the bolt: were the bolt created first, it would be the first child and
    // its mesh would be the one copied.
    auto& cell = scene.CreateObject("Cell", &o);
    auto& r = cell.AddComponent<engine::MeshRenderer>();
    r.mesh = Scaled(PrimitiveShape::Cube, {size, size, size});
    r.material = Glow({1.0f, 0.82f, 0.18f}, 0.55f);
    // The outline is in fractions of the battery's size, so it grows with it: at size 2 the point
    // (0.1, 0.45) becomes (0.2, 0.9), inside the cell's half width of 1.
    const vec2 bolt[] = {{0.1f, 0.45f}, {-0.25f, -0.05f}, {0.02f, -0.05f}, {-0.1f, -0.45f}, {0.25f, 0.08f}, {-0.02f, 0.08f}};
    std::vector<vec2> scaled;
    for (vec2 p : bolt) scaled.push_back(p * size);
    // The offset sets the bolt 0.1 nearer the camera than the cell's front face, so the two don't
    // flicker through each other: at size 2 it is -1.1 against a face at -1.
    MeshObject(scene, "Bolt", &o, scene_kit::Slab(scaled, 0.2f, -size * 0.5f - 0.1f), Lit({0.2f, 0.16f, 0.3f}), vec3(0));
    // A battery leaves here with its bigSphere field untouched; the code below is for the ball
    // alone.
    return;
  }
  o.AddComponent<engine::CircleCollider>(size * 0.5f, engine::ColliderDef{.friction = 0.6f, .layer = layers.props});
  MeshPtr ball = Scaled(PrimitiveShape::Sphere, vec3(size));
  auto& r = o.AddComponent<engine::MeshRenderer>();
  r.mesh = ball;
  r.material = Glow(glm::mix(look.ground, vec3(0.3f, 0.9f, 1.0f), 0.7f), 0.45f);
  // Uses the same mesh as the ball, so both have the same size at scale 1. Each ball adds its own
  // "Big Sphere" to the shared templates, so the pulse is given a pointer: a lookup by name
  // couldn't tell them apart.
  SceneObject& sphere = MeshObject(scene, "Big Sphere", &templates, ball, SeeThrough({0.6f, 0.95f, 1.0f}, 0.3f), vec3(0));
  pulse.bigSphere = &sphere;
}

void BuildBridge(engine::Scene& scene, SceneObject& parent, SceneObject& o, const LevelObject& obj, size_t index,
                 const scene_kit::Layers& layers, const PropColours& colours) {
  const vec3 at[] = {{-1.3f, 4.2f, 0}, {0, 5.2f, 0}, {1.3f, 4.3f, 0}};
  for (int i = 0; i < 3; ++i) {
    MeshObject(scene, "Balloon", &o, Primitive(PrimitiveShape::Sphere), Glow(colours.balloons[static_cast<size_t>(i)], 0.25f), at[i],
               {2.0f, 2.4f, 2.0f});
    SceneObject& string = MeshObject(scene, "String", &o, Primitive(PrimitiveShape::Cylinder), Lit({0.95f, 0.95f, 0.95f}),
                                     at[i] * 0.5f + vec3(0, -0.4f, 0), {0.06f, glm::length(at[i]) * 0.45f, 0.06f});
    // Atan2 takes x before y to measure the angle from the vertical, and the minus sign leans the
    // string towards its balloon, as positive turns go anticlockwise. The balloon at (1.3, 4.3)
    // gives about 16.8 degrees, so the string is turned by -16.8.
    string.SetLocalEulerAngles({0, 0, -engine::Atan2(at[i].x, at[i].y) * 180 / kPi});
  }
  MeshObject(scene, "Basket", &o, Primitive(PrimitiveShape::Cube), Lit(colours.basket), {0, -0.3f, 0}, {1.4f, 1.0f, 1.4f});
  auto& bridge = o.AddComponent<Bridge>();
  // Starts disabled; the BridgeRelease on the zone below is what receives the pointer to it.
  bridge.SetEnabled(false);
  Zone(scene, Parts(scene, parent), "Bridge Zone " + std::to_string(index), obj.position + vec2(obj.props.zoneX, 0), SizeOr(obj, {3, 20}),
       layers.props)
      .AddComponent<BridgeRelease>()
      .bridge = &bridge;
}

void BuildCrowd(engine::Scene& scene, SceneObject& o, const LevelObject& obj, const PropLook& look) {
  // Replaces the depth of 0 that BuildProp has set, which would put the crowd among the lanes.
  o.SetPosition({obj.position, kRoadsideZ});
  const int count = obj.props.count;
  // Without a width from the level, a crowd gets 1.7 per person: 5 people stand across 8.5.
  const float width = obj.size.x > 0 ? obj.size.x : 1.7f * static_cast<float>(count);
  // The room's shirts, and one in the colour of its ground.
  std::vector<vec3> shirts = look.colours.shirts;
  // Makes the ground a tenth brighter, capped at 1 per channel. As this shirt is always added, the
  // list can't be empty and the modulo below never divides by zero.
  shirts.push_back(glm::min(look.ground * 1.1f, vec3(1)));
  for (int i = 0; i < count; ++i) {
    // Spreads the people from edge to edge: 5 across 8.5 stand 2.125 apart, from -4.25 to 4.25. A
    // single person stands in the middle, which also avoids dividing by count - 1 = 0. Every
    // second one stands 1.2 deeper, giving two staggered rows.
    const float x = count > 1 ? -width * 0.5f + width * static_cast<float>(i) / static_cast<float>(count - 1) : 0;
    MeshObject(scene, "Fan", &o, Person(), Lit(shirts[static_cast<size_t>(i) % shirts.size()]),
               {x, 0, (i % 2) * 1.2f});
  }
  o.AddComponent<PeopleWave>().speed = obj.props.speed;
}

void BuildBobber(engine::Scene& scene, SceneObject& o, const LevelObject& obj, const PropLook& look) {
  o.SetPosition({obj.position, -1.8f});
  // Freeze holds the sign at 90 degrees about the vertical; the look turns back so it faces the
  // camera and points to the finish.
  SceneObject& sign = scene.CreateObject("Look", &o);
  sign.SetLocalEulerAngles({0, -90, 0});
  const vec2 arrow[] = {{-2.2f, -0.6f}, {0.4f, -0.6f}, {0.4f, -1.5f}, {2.4f, 0}, {0.4f, 1.5f}, {0.4f, 0.6f}, {-2.2f, 0.6f}};
  std::vector<vec2> rim;
  // Grows the arrow by 18% and shifts it 0.1 to the right, so the white shows past both ends: the
  // tip goes from 2.4 to about 2.93 and the tail from -2.2 to about -2.50.
  for (vec2 p : arrow) rim.push_back(p * 1.18f + vec2(0.1f, 0));
  MeshObject(scene, "Rim", &sign, scene_kit::Slab(rim, 0.3f, 0.2f), Lit({1, 1, 1}), vec3(0));
  MeshObject(scene, "Arrow", &sign, scene_kit::Slab(arrow, 0.4f, 0), Glow(glm::mix(look.underside, {1, 0.5f, 0.1f}, 0.6f), 0.5f),
             vec3(0));
  auto& bob = o.AddComponent<YAnimator>();
  bob.yOffset = obj.props.yOffset;
  bob.speed = obj.props.speed;
  o.AddComponent<Freeze>();
}

void BuildGravity(engine::Scene& scene, SceneObject& parent, SceneObject& o, const LevelObject& obj, const scene_kit::Layers& layers,
                  const PropColours& colours) {
  SceneObject& rail = scene.CreateObject("Rail", &o);
  auto& spline = rail.AddComponent<engine::Spline>();
  std::vector<SceneObject*> nodes;
  for (vec2 p : obj.props.nodes) {
    SceneObject& n = scene.CreateObject("Node", &rail);
    n.SetPosition({p, kPlayerLaneZ});
    nodes.push_back(&n);
  }
  // Has to come before the weights are placed, because PositionAt below reads the curve these
  // nodes define.
  spline.SetNodes(nodes);
  // The nodes stay where the level puts them, so the curve needn't be worked out again while the
  // race runs.
  spline.updateMode = engine::SplineUpdateMode::Never;
  // The renderer first: the tube gives its mesh to the renderer it finds when it wakes.
  rail.AddComponent<engine::MeshRenderer>().material = Glow(colours.rail, 0.8f);
  auto& tube = rail.AddComponent<engine::TubeMesh>();
  tube.spline = &spline;
  tube.radius = 0.35f;
  tube.sides = 10;
  const int count = obj.props.count;
  for (int i = 0; i < count; ++i) {
    SceneObject& ball = scene.CreateObject("Weight", &Parts(scene, parent));
    // Puts each weight in the middle of its equal share of the rail, so none starts on an end: 4
    // weights sit at 0.125, 0.375, 0.625 and 0.875. With a count of 0 the loop doesn't run and
    // nothing is divided by zero.
    ball.SetPosition(spline.PositionAt((static_cast<float>(i) + 0.5f) / static_cast<float>(count)));
    // Weightless: the rail's pull is all that holds them, so a knocked weight always comes back.
    ball.AddComponent<engine::RigidBody>(engine::RigidBodyDef{.linearDamping = 0.6f, .angularDamping = 0.5f, .gravityScale = 0});
    ball.AddComponent<engine::CircleCollider>(0.9f, engine::ColliderDef{.friction = 0.5f, .layer = layers.props});
    // The scale of 1.8 is twice the collider's radius of 0.9, so the drawn ball and the solid one
    // match; change them together.
    MeshObject(scene, "Look", &ball, Primitive(PrimitiveShape::Sphere), Glow(colours.weight, 0.35f), vec3(0),
               vec3(1.8f));
    auto& pull = ball.AddComponent<SplineAnimatorGravity>();
    pull.spline = &spline;
    pull.gravityConstant = obj.props.gravityConstant;
    pull.iterations = obj.props.iterations;
  }
}

void BuildWire(engine::Scene& scene, SceneObject& parent, SceneObject& o, const LevelObject& obj, size_t index,
               const scene_kit::Layers& layers, const PropLook& look) {
  SceneObject& a = scene.CreateObject("Wire End 1 " + std::to_string(index), &Parts(scene, parent));
  a.SetPosition({obj.position, kTrackCentreZ});
  SceneObject& b = scene.CreateObject("Wire End 2 " + std::to_string(index), &Parts(scene, parent));
  b.SetPosition({obj.props.to, kTrackCentreZ});
  o.SetTag("Track");  // the cars drive on it as on the ground
  auto& wire = o.AddComponent<MeshGen>();
  wire.p1 = &a;
  wire.p2 = &b;
  wire.wireRadius = obj.props.wireRadius;
  wire.wireCatenary = obj.props.wireCatenary;
  wire.wireResolution = obj.props.wireResolution;
  wire.primitive = obj.props.primitive;
  o.AddComponent<engine::MeshRenderer>().material = Glow(glm::mix(look.underside, vec3(0.85f, 0.85f, 0.95f), 0.55f), 0.2f);
  // Neither the renderer nor this collider is given a mesh here, as the wire's shape comes from
  // MeshGen, out of the two ends and the settings above.
  o.AddComponent<engine::MeshCollider>(nullptr, engine::ColliderDef{.friction = 0.9f, .layer = layers.track});
}

}  // namespace

bool BuildProp(engine::Scene& scene, SceneObject& parent, const LevelObject& obj, size_t index,
               const scene_kit::Layers& layers, const PropLook& look) {
  // Tested before anything is created, so an object of another kind leaves nothing behind in the
  // scene.
  if (!IsPropKind(obj.kind)) return false;
  SceneObject& o = scene.CreateObject(obj.kind + " " + std::to_string(index), &parent);
  o.SetPosition({obj.position, 0});
  o.SetEulerAngles({0, 0, obj.angle});
  const std::string& kind = obj.kind;
  // A new kind needs a branch here as well as an entry in IsPropKind. With the entry alone it
  // would become a bare object, and the caller would still be told that it was built.
  if (kind == "bomb") BuildBomb(scene, parent, o, obj, index, layers, look.colours);
  else if (kind == "Cube") BuildCube(scene, o, obj, layers, look.colours);
  else if (kind == "pulse" || kind == "power") BuildPulse(scene, parent, o, obj, layers, look);
  else if (kind == "bridge") BuildBridge(scene, parent, o, obj, index, layers, look.colours);
  else if (kind == "crowd") BuildCrowd(scene, o, obj, look);
  else if (kind == "bobber") BuildBobber(scene, o, obj, look);
  else if (kind == "gravity") BuildGravity(scene, parent, o, obj, layers, look.colours);
  else if (kind == "wire") BuildWire(scene, parent, o, obj, index, layers, look);
  return true;
}
