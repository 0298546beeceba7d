/*
 * Builds a playable level from its data: BuildLevel sets up the layers, gets the skeleton, dresses
 * the finish and the checkpoints, then adds the track pieces and the objects under two parents of
 * their own. A track piece goes from spline nodes to sampled top points, from those to an offset
 * underside, and from both to one collider and three coloured bands. Objects are chosen by their
 * `kind` string, with BuildProp asked first. Gameplay shapes lie in the x/y plane, while the looks
 * are spread in depth around kTrackCentreZ. The animation clips find their targets by child name,
 * so the names in the clips and in BuildObject must agree.
 */
#include "game/scene/level_builder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/trig.h"
#include "engine/fx/animation.h"
#include "engine/fx/particle_effect.h"
#include "engine/geometry/extrude.h"
#include "engine/geometry/spline.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/chain_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/rigid_body.h"
#include "game/flow/level_info.h"
#include "game/flow/level_skeleton.h"
#include "game/props/shape_of_glass.h"
#include "game/props/spline_control_node.h"
#include "game/scene/prop_builder.h"
#include "game/scene/scene_kit.h"

namespace {

using engine::PrimitiveShape;
using engine::SceneObject;
using glm::vec2;
using glm::vec3;
using scene_kit::Lit;
using scene_kit::MeshObject;
using scene_kit::Primitive;

// Samples of the top surface per world unit of track: fine enough that the chain follows the
// spline's curves to well under a wheel's radius.
constexpr float kSamplesPerUnit = 1.0f;
// Depth of the grass strip measured into the track from its top.
constexpr float kGrassDepth = 1.4f;
// How far the track's stand-ins may stray from its top (world units): half a pixel of the
// software path's world buffer at the race camera's distance.
constexpr float kStandInTolerance = 0.05f;

// A quarter turn clockwise: travel along (1, 0) gives (0, -1), straight down into the ground.
vec2 RightNormal(vec2 d) { return {d.y, -d.x}; }

// The top surface pushed `depth` into the solid (the solid lies on the right of travel, below a
// track that runs towards +x). Corner normals are mitred; on tight crests the push is shortened so
// the underside never folds over itself.
std::vector<vec2> OffsetBelow(const std::vector<vec2>& top, float depth) {
  // Needs at least two points, since the first step reads top[1], and no two neighbours may
  // coincide, or normalising their difference would divide by zero. BuildPiece ensures both before
  // it calls.
  const size_t n = top.size();
  std::vector<vec2> out(n);
  for (size_t i = 0; i < n; ++i) {
    // `a` is the direction into the point and `b` the direction out of it. At either end both are
    // the one segment there is, so the offset is square to it.
    const vec2 a = i > 0 ? glm::normalize(top[i] - top[i - 1]) : glm::normalize(top[1] - top[0]);
    const vec2 b = i + 1 < n ? glm::normalize(top[i + 1] - top[i]) : a;
    vec2 normal = RightNormal(a) + RightNormal(b);
    const float len = glm::length(normal);
    // If the line doubles straight back, the two normals cancel and the sum has no direction; the
    // incoming segment's normal stands in.
    normal = len > 1e-4f ? normal / len : RightNormal(a);
    // Dividing by the cosine of half the turn keeps the underside `depth` away from both segments,
    // not just from the corner. A 90 degree turn has a cosine of 0.707, so depth 1 becomes 1.41.
    // The floor of 0.35 limits the stretch to about 2.86 times the depth on very sharp corners.
    const float cosHalf = std::max(0.35f, glm::dot(normal, RightNormal(a)));
    float d = depth / cosHalf;
    // A right turn (crest) brings the offset inwards: keep it inside the local radius of curvature.
    const float turn = a.x * b.y - a.y * b.x;
    // The cross product is negative for a right turn: from (1, 0) to (0.8, -0.6) it is -0.6. Left
    // turns spread the offset points apart and need no limit, and the end points have no turn.
    if (turn < -1e-4f && i > 0 && i + 1 < n) {
      const float seg = std::min(glm::length(top[i] - top[i - 1]), glm::length(top[i + 1] - top[i]));
      // Rounding can take the dot product of two unit vectors slightly past 1, outside the arc
      // cosine's domain, hence the clamp.
      const float angle = engine::Acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
      // Segment length over turning angle approximates the radius of curvature. With a segment of
      // 1 and a turn of 0.5 radians the radius is 2, so the push stops at 1.8. The shorter
      // neighbour is used because it gives the tighter limit.
      if (angle > 1e-4f) d = std::min(d, 0.9f * seg / angle);
    }
    out[i] = top[i] + normal * d;
  }
  return out;
}

// Closed outline: the top left to right, then the underside back.
std::vector<vec2> Outline(const std::vector<vec2>& top, const std::vector<vec2>& under) {
  // The underside is appended in reverse so the outline runs on round the solid instead of
  // crossing itself. The two lines may differ in length, as the simplified ones do.
  std::vector<vec2> o(top);
  o.insert(o.end(), under.rbegin(), under.rend());
  return o;
}

// Builds one piece in a fixed order: nodes, spline, samples, collider, looks. The collider and the
// bands start from the same `top`, so what is seen matches what is driven on.
void BuildPiece(engine::Scene& scene, SceneObject& parent, const LevelPiece& piece, size_t index,
                const LevelLook& look, int trackLayer) {
  SceneObject& o = scene.CreateObject("Piece " + std::to_string(index), &parent);
  o.SetTag(piece.tag);
  auto& spline = o.AddComponent<engine::Spline>();
  spline.updateMode = engine::SplineUpdateMode::Never;
  std::vector<SceneObject*> nodes;
  for (size_t i = 0; i < piece.nodes.size(); ++i) {
    SceneObject& node = scene.CreateObject("Node " + std::to_string(i), &o);
    node.SetLocalPosition({piece.nodes[i], 0});
    node.AddComponent<SplineControlNode>();  // where the room's decoration may stand
    nodes.push_back(&node);
  }
  spline.SetNodes(nodes);

  std::vector<vec3> samples;
  // At least two samples per node keep short pieces with many nodes in shape; otherwise the length
  // decides. Four nodes over a length of 30.4 give max(8, 31 + 1) = 32 samples.
  const int count = std::max(static_cast<int>(piece.nodes.size()) * 2,
                             static_cast<int>(std::ceil(spline.Length() * kSamplesPerUnit)) + 1);
  spline.Sample(count, samples);
  std::vector<vec2> top;
  top.reserve(samples.size());
  // Drops z and any sample within 0.05 of the last one kept. This is what guarantees OffsetBelow
  // segments with a usable direction, for instance where two nodes share a place.
  for (const vec3& p : samples)
    if (top.empty() || glm::length(vec2(p) - top.back()) > 0.05f) top.emplace_back(p.x, p.y);
  // The piece object and its control nodes stay in the scene in this case; it just gets no
  // collider and no looks.
  if (top.size() < 2) {
    engine::Log::Warning("level piece " + std::to_string(index) + ": too short to build");
    return;
  }
  const std::vector<vec2> under = OffsetBelow(top, piece.thickness);
  const std::vector<vec2> outline = Outline(top, under);

  o.AddComponent<engine::ChainCollider>(outline, true, engine::ColliderDef{.friction = 0.9f, .layer = trackLayer});

  // Looks, in three bands from the top down: a light lip, the grass, the earth. Each band starts a
  // little inside the one above it, so no two faces lie on each other and flicker.
  // Each band has a stand-in whose upper and lower edges are straighter (SimplifyLine: every
  // dropped point within kStandInTolerance of them), which a software rasteriser draws where that
  // does not show (Mesh::lowDetail): far fewer thin triangles.
  const float grass = std::min(kGrassDepth, piece.thickness * 0.5f);
  std::vector<vec2> straighterUpper, straighterLower;
  // Makes the slab between two depths below the top, `from` and `to`, and `depth` thick along z.
  // At `from` = 0 the top line is used as it is, which keeps the visible surface on the collider's
  // edge.
  const auto band = [&](float from, float to, float depth) {
    const std::vector<vec2> upper = from > 0 ? OffsetBelow(top, from) : top, lower = OffsetBelow(top, to);
    engine::MeshPtr mesh = scene_kit::Slab(Outline(upper, lower), depth, kTrackCentreZ);
    engine::SimplifyLine(upper, kStandInTolerance, straighterUpper);
    engine::SimplifyLine(lower, kStandInTolerance, straighterLower);
    if (straighterUpper.size() + straighterLower.size() < upper.size() + lower.size()) {
      mesh->lowDetail = scene_kit::Slab(Outline(straighterUpper, straighterLower), depth, kTrackCentreZ);
      mesh->lowDetailError = kStandInTolerance;
    }
    return mesh;
  };
  // The bands also differ in z: the lip is 0.2 deeper than the earth and the grass 0.1 deeper, so
  // their side faces stay apart where they overlap. For a thickness of 4, the lip covers 0 to 0.4,
  // the grass 0.3 to 1.4 and the earth 1.3 to 4. The lip's colour is capped at 1 per channel:
  // ground 0.5 becomes 0.64, ground 0.9 would be 1.11 and becomes 1.
  MeshObject(scene, "Lip", &o, band(0, 0.4f, kTrackDepth + 0.2f), Lit(glm::min(look.ground * 1.18f + 0.05f, vec3(1))),
             vec3(0));
  MeshObject(scene, "Grass", &o, band(0.3f, grass, kTrackDepth + 0.1f), Lit(look.ground), vec3(0));
  MeshObject(scene, "Earth", &o, band(grass - 0.1f, piece.thickness, kTrackDepth), Lit(look.underside), vec3(0));
}

// A pole with a pennant, standing behind the lanes.
void BuildFlagPost(engine::Scene& scene, SceneObject& marker, glm::vec3 flagColor) {
  const float z = 3.4f;
  MeshObject(scene, "Pole", &marker, Primitive(PrimitiveShape::Cylinder), Lit({0.97f, 0.97f, 0.97f}),
             {0, 3.0f, z}, {0.35f, 4.0f, 0.35f});
  const vec2 pennant[] = {{0.2f, 7.6f}, {4.2f, 6.5f}, {0.2f, 5.2f}};
  // The pennant's corners and z are already in the marker's space, so its object stays at the
  // origin, unlike the pole and the knob, which are placed by position.
  MeshObject(scene, "Pennant", &marker, scene_kit::Slab(pennant, 0.25f, z), scene_kit::Glow(flagColor, 0.25f), vec3(0));
  MeshObject(scene, "Knob", &marker, Primitive(PrimitiveShape::Sphere), Lit({1.0f, 0.8f, 0.2f}), {0, 8.1f, z},
             vec3(0.7f));
}

void BuildFinishArch(engine::Scene& scene, SceneObject& finish) {
  // The finish point sits on the surface: two posts across the track, a chequered banner between.
  const float zFront = -2.6f, zBack = 4.6f;
  for (float z : {zFront, zBack})
    MeshObject(scene, "Post", &finish, Primitive(PrimitiveShape::Cylinder), Lit({0.95f, 0.95f, 0.97f}), {0, 6, z},
               {0.5f, 6.5f, 0.5f});
  SceneObject& banner = scene.CreateObject("Banner", &finish);
  banner.SetLocalPosition({0, 12.0f, 1.0f});
  const int columns = 8, rows = 2;
  // The span of 7.2 between the posts is split into eight square cells of 0.9. The banner hangs at
  // z = 1, halfway between the posts, so that 1 is taken off again in each cell's local z: the
  // first cell's centre is at -3.15 locally, which is -2.15 in the finish's space.
  const float cell = (zBack - zFront) / columns;
  auto black = Lit({0.1f, 0.1f, 0.14f});
  auto white = Lit({0.98f, 0.98f, 0.98f});
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      MeshObject(scene, "Cell", &banner, Primitive(PrimitiveShape::Cube), ((r + c) % 2) ? black : white,
                 {0, (static_cast<float>(r) - 0.5f) * cell, zFront - 1.0f + (static_cast<float>(c) + 0.5f) * cell},
                 {0.3f, cell, cell});
  // The start of the chequered strip on the ground, seen from the side as a band across the lanes.
  MeshObject(scene, "Line", &finish, Primitive(PrimitiveShape::Cube), white, {0, 0.05f, 1.0f}, {1.2f, 0.1f, 7.2f});
}

// Farther than a wide landscape window shows around the camera (40 units from the track, 60 degrees).
constexpr float kCoinSpinCullDistance = 80;

engine::AnimationClipPtr SpinClip() {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "spin";
  clip->wrap = engine::ClipWrap::Loop;
  // x stays at 90 so the coin remains on edge while y makes a full turn. The last key shows the
  // same pose as the first, so the loop has no visible jump.
  clip->tracks.push_back({"Look", engine::TrackProperty::EulerAngles, {{0, {90, 0, 0}}, {1.6f, {90, 360, 0}}}});
  return clip;
}

engine::AnimationClipPtr KeyClip() {
  // Collected: the key leaps up spinning, swells, shrinks away and switches itself off.
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "collect";
  clip->tracks.push_back({"Look", engine::TrackProperty::Position, {{0, {0, 0, 0}}, {0.45f, {0, 4, 0}}}});
  clip->tracks.push_back({"Look", engine::TrackProperty::EulerAngles, {{0, {0, 0, 0}}, {0.45f, {0, 540, 0}}}});
  // The scale reaches zero at 0.5 seconds, the same moment the next track switches the look off,
  // so nothing visible pops out of the scene.
  clip->tracks.push_back({"Look", engine::TrackProperty::Scale, {{0, vec3(1)}, {0.25f, vec3(1.5f)}, {0.5f, vec3(0)}}});
  clip->tracks.push_back({"Look", engine::TrackProperty::Active, {{0, vec3(1)}, {0.5f, vec3(0)}}});
  return clip;
}

engine::AnimationClipPtr ChestClip() {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "open";
  clip->tracks.push_back({"Lid", engine::TrackProperty::EulerAngles, {{0, {0, 0, 0}}, {0.25f, {0, 0, 75}}, {0.4f, {0, 0, 62}}}});
  // The glow is built switched off; it comes on at 0.1 seconds, when its scale track has its first
  // key.
  clip->tracks.push_back({"Glow", engine::TrackProperty::Active, {{0, vec3(0)}, {0.1f, vec3(1)}}});
  clip->tracks.push_back({"Glow", engine::TrackProperty::Scale, {{0.1f, vec3(0.2f)}, {0.5f, vec3(1.0f)}}});
  return clip;
}

// Each axis falls back on its own: a size of (3, 0) with the fallback (5, 1.2) gives (3, 1.2).
// Zero and negative values both count as not given.
vec2 SizeOr(const LevelObject& obj, vec2 fallback) {
  return {obj.size.x > 0 ? obj.size.x : fallback.x, obj.size.y > 0 ? obj.size.y : fallback.y};
}

// Volumes are triggers unless the caller says otherwise; "lose" and "chest" pass false and become
// solid.
engine::BoxCollider& Volume(SceneObject& o, vec2 size, int layer, bool trigger = true) {
  return o.AddComponent<engine::BoxCollider>(size, engine::ColliderDef{.isTrigger = trigger, .layer = layer});
}

// With `up` there is one wide arrow pointing up, for jumps; otherwise three in a row point along
// +x, for boosts. On a pad 6 wide the three centres lie at -1.68, 0 and 1.68.
void Chevrons(engine::Scene& scene, SceneObject& parent, vec2 size, float z, glm::vec3 color, bool up) {
  const int count = up ? 1 : 3;
  for (int i = 0; i < count; ++i) {
    const float cx = up ? 0 : (static_cast<float>(i) - 1) * size.x * 0.28f;
    const float h = size.y * 0.45f;
    std::vector<vec2> tri = up ? std::vector<vec2>{{-h * 1.6f, -h * 0.2f}, {h * 1.6f, -h * 0.2f}, {0, h * 1.1f}}
                               : std::vector<vec2>{{cx - h * 0.8f, -h}, {cx + h * 0.9f, 0}, {cx - h * 0.8f, h}};
    MeshObject(scene, "Arrow", &parent, scene_kit::Slab(tri, 0.4f, z), scene_kit::Glow(color, 0.5f), vec3(0));
  }
}

// Returns false just for a kind that neither BuildProp nor the list below knows, which BuildLevel
// reports as a warning. A new kind needs both an entry in kKinds and a branch of its own.
bool BuildObject(engine::Scene& scene, SceneObject& parent, const LevelObject& obj, size_t index,
                 const scene_kit::Layers& layers, const LevelLook& look) {
  if (BuildProp(scene, parent, obj, index, layers, {.ground = look.ground, .underside = look.underside, .colours = look.props})) return true;
  const std::string& kind = obj.kind;
  static const std::string_view kKinds[] = {"Boost", "Jump", "Water", "glass", "coins", "key", "vfx", "lose", "chest"};
  // Checked before anything is created, so an unknown kind leaves no empty object behind.
  if (std::find(std::begin(kKinds), std::end(kKinds), kind) == std::end(kKinds)) return false;
  SceneObject& o = scene.CreateObject(kind + " " + std::to_string(index), &parent);
  o.SetPosition({obj.position, 0});
  o.SetEulerAngles({0, 0, obj.angle});
  const float laneZ = kTrackCentreZ;

  if (kind == "Boost" || kind == "Jump") {
    const bool jump = kind == "Jump";
    const vec2 size = SizeOr(obj, jump ? vec2(5, 1.2f) : vec2(6, 1.2f));
    o.SetTag(kind);
    // The volume reaches 1.5 above the pad while its bottom edge stays put: a height of 1.2
    // becomes 2.7 and is raised by 0.75, covering -0.6 to 2.1. The extra height lets it catch a
    // car body riding over the pad.
    Volume(o, {size.x, size.y + 1.5f}, layers.props).SetOffset({0, 0.75f});
    const glm::vec3 base = jump ? glm::vec3(0.20f, 0.70f, 0.98f) : glm::vec3(1.0f, 0.45f, 0.12f);
    MeshObject(scene, "Pad", &o, Primitive(PrimitiveShape::Cube), scene_kit::Glow(base, 0.35f), {0, -0.2f, laneZ},
               {size.x, 0.5f, kTrackDepth - 0.6f});
    SceneObject& face = scene.CreateObject("Face", &o);
    face.SetLocalPosition({0, 0.45f, 0});
    Chevrons(scene, face, size, -2.35f, {1.0f, 0.92f, 0.35f}, jump);
    return true;
  }
  if (kind == "Water") {
    const vec2 size = SizeOr(obj, {20, 6});
    o.SetTag(kind);
    Volume(o, size, layers.props);
    MeshObject(scene, "Water", &o, Primitive(PrimitiveShape::Cube), scene_kit::SeeThrough({0.25f, 0.62f, 0.98f}, 0.55f),
               {0, 0, laneZ}, {size.x, size.y, kTrackDepth + 0.4f});
    MeshObject(scene, "Surface", &o, Primitive(PrimitiveShape::Cube), scene_kit::SeeThrough({0.75f, 0.92f, 1.0f}, 0.7f),
               {0, size.y * 0.5f, laneZ}, {size.x, 0.25f, kTrackDepth + 0.5f});
    return true;
  }
  if (kind == "glass") {
    const vec2 size = SizeOr(obj, {1, 8});
    // The pane and its shards are siblings, so either can be shown without the other. The tag goes
    // on the pane, since that is the object with the trigger volume, and not on the parent.
    SceneObject& pane = scene.CreateObject("Pane", &o);
    pane.SetTag("glass");
    Volume(pane, size, layers.props);
    MeshObject(scene, "Look", &pane, Primitive(PrimitiveShape::Cube), scene_kit::SeeThrough({0.55f, 0.88f, 1.0f}, 0.45f),
               {0, 0, laneZ}, {size.x, size.y, kTrackDepth - 0.4f});
    MeshObject(scene, "Frame", &pane, Primitive(PrimitiveShape::Cube), Lit({0.85f, 0.9f, 0.95f}),
               {0, size.y * 0.5f, laneZ}, {size.x + 0.3f, 0.3f, kTrackDepth - 0.2f});
    SceneObject& broken = scene.CreateObject("Broken", &o);
    auto shard = scene_kit::SeeThrough({0.55f, 0.88f, 1.0f}, 0.6f);
    for (int i = 0; i < 8; ++i) {
      const float fi = static_cast<float>(i);
      // The eight shards are spread evenly over 90 % of the height: for a pane 8 high, from -3.6
      // to 3.6. Sine and cosine of the index vary their place and size, so the pattern looks
      // irregular but is the same on each build.
      SceneObject& s = MeshObject(scene, "Shard", &broken, Primitive(PrimitiveShape::Cube), shard,
                                  {0.3f * engine::Sin(fi * 2.1f), (fi / 7.0f - 0.5f) * size.y * 0.9f, laneZ - 2.5f + 0.7f * fi},
                                  {size.x * 0.6f, 0.9f + 0.3f * engine::Cos(fi), 0.9f});
      s.SetLocalEulerAngles({0, 0, 25.0f * fi});
      s.AddComponent<engine::RigidBody>(engine::RigidBodyDef{.mass = 0.5f});
      s.AddComponent<engine::BoxCollider>(vec2(1), engine::ColliderDef{.layer = layers.debris});
    }
    // The shards clear away a few seconds after the pane breaks.
    broken.AddComponent<ShapeOfGlass>().seconds = obj.props.seconds;
    // Hidden from the start, so the delay in ShapeOfGlass counts from the moment the shards are
    // first shown and not from the level's start.
    broken.SetActive(false);
    return true;
  }
  if (kind == "coins") {
    o.SetTag(kind);
    // The collider sits on the parent and the spin acts on "Look", so turning the coin never turns
    // its trigger.
    o.AddComponent<engine::CircleCollider>(0.9f, engine::ColliderDef{.isTrigger = true, .layer = layers.props});
    SceneObject& look = MeshObject(scene, "Look", &o, Primitive(PrimitiveShape::Cylinder), scene_kit::Glow({1.0f, 0.78f, 0.15f}, 0.35f),
                                   {0, 0, 0}, {1.5f, 0.12f, 1.5f});
    look.SetLocalEulerAngles({90, 0, 0});
    // The spin is only seen: coins further from the camera than any window shows stand still.
    o.AddComponent<engine::Animation>(
        engine::AnimationDef{.clips = {SpinClip()}, .playAutomatically = true, .cullDistance = kCoinSpinCullDistance});
    return true;
  }
  if (kind == "key") {
    o.SetTag(kind);
    o.AddComponent<engine::CircleCollider>(1.4f, engine::ColliderDef{.isTrigger = true, .layer = layers.props});
    // The parts of the key hang under one "Look" at the origin, which lets the clip's tracks move,
    // turn, shrink and switch them off as a whole.
    SceneObject& look = scene.CreateObject("Look", &o);
    auto gold = scene_kit::Glow({1.0f, 0.74f, 0.12f}, 0.4f);
    MeshObject(scene, "Bow", &look, Primitive(PrimitiveShape::Cylinder), gold, {-1.0f, 0, 0}, {1.4f, 0.2f, 1.4f})
        .SetLocalEulerAngles({90, 0, 0});
    MeshObject(scene, "Hole", &look, Primitive(PrimitiveShape::Cylinder), Lit({0.45f, 0.3f, 0.05f}), {-1.0f, 0, -0.1f},
               {0.6f, 0.22f, 0.6f})
        .SetLocalEulerAngles({90, 0, 0});
    MeshObject(scene, "Shaft", &look, Primitive(PrimitiveShape::Cube), gold, {0.6f, 0, 0}, {2.2f, 0.35f, 0.3f});
    MeshObject(scene, "Tooth", &look, Primitive(PrimitiveShape::Cube), gold, {1.4f, -0.35f, 0}, {0.3f, 0.5f, 0.3f});
    MeshObject(scene, "Tooth", &look, Primitive(PrimitiveShape::Cube), gold, {0.9f, -0.3f, 0}, {0.3f, 0.4f, 0.3f});
    o.AddComponent<engine::Animation>(engine::AnimationDef{.clips = {KeyClip()}, .defaultClip = "collect"});
    return true;
  }
  if (kind == "vfx") {
    const vec2 size = SizeOr(obj, {1, 8});
    o.SetTag(kind);
    Volume(o, size, layers.props);
    MeshObject(scene, "Beam", &o, Primitive(PrimitiveShape::Cube), scene_kit::SeeThrough({1.0f, 0.9f, 0.4f}, 0.28f),
               {0, 0, laneZ}, {size.x, size.y, kTrackDepth});
    // The seed includes the object's index, so effects in one level burst differently from each
    // other yet repeat from build to build: object 4 gets seed 15.
    o.AddComponent<engine::ParticleEffect>(engine::ParticleEffectDef{.duration = 0.6f,
                                                                     .burstCount = 60,
                                                                     .capacity = 80,
                                                                     .lifetimeMin = 0.8f,
                                                                     .lifetimeMax = 1.4f,
                                                                     .speedMin = 6,
                                                                     .speedMax = 12,
                                                                     .direction = {0, 1, 0},
                                                                     .spreadAngle = 40,
                                                                     .gravity = {0, -12, 0},
                                                                     .sizeMin = 0.4f,
                                                                     .sizeMax = 0.8f,
                                                                     .colorStart = {1, 0.85f, 0.25f, 1},
                                                                     .colorEnd = {1, 0.35f, 0.6f, 0},
                                                                     .spin = 180,
                                                                     .sprite = "builtin/star",
                                                                     .seed = 11 + index});
    return true;
  }
  if (kind == "lose") {
    const vec2 size = SizeOr(obj, {6, 1});
    o.SetTag(kind);
    Volume(o, size, layers.props, false);
    auto red = scene_kit::Glow({0.9f, 0.15f, 0.2f}, 0.25f);
    // Spikes are about 1.2 wide and then stretched to fill the strip exactly. A width of 7 gives 5
    // spikes of 1.4 each, and a width of 1 still gets the minimum of two, each 0.5 wide.
    const int spikes = std::max(2, static_cast<int>(size.x / 1.2f));
    for (int i = 0; i < spikes; ++i) {
      const float x0 = -size.x * 0.5f + size.x * static_cast<float>(i) / static_cast<float>(spikes);
      const float w = size.x / static_cast<float>(spikes);
      const vec2 tri[] = {{x0, -size.y * 0.5f}, {x0 + w, -size.y * 0.5f}, {x0 + w * 0.5f, size.y * 1.2f}};
      MeshObject(scene, "Spike", &o, scene_kit::Slab(tri, kTrackDepth - 1.0f, laneZ), red, vec3(0));
    }
    return true;
  }
  if (kind == "chest") {
    const vec2 size = SizeOr(obj, {4, 3.2f});
    o.SetTag(kind);
    Volume(o, size, layers.props, false);
    const float z = laneZ;
    auto wood = Lit({0.62f, 0.36f, 0.16f});
    auto gold = scene_kit::Glow({1.0f, 0.78f, 0.2f}, 0.3f);
    // Box and lid together fill the collider's height. At the default 3.2, the box runs from -1.6
    // to 0.64 and the lid's top from 0.64 to 1.6.
    MeshObject(scene, "Box", &o, Primitive(PrimitiveShape::Cube), wood, {0, -size.y * 0.15f, z}, {size.x, size.y * 0.7f, 4.0f});
    MeshObject(scene, "Band", &o, Primitive(PrimitiveShape::Cube), gold, {0, -size.y * 0.15f, z}, {0.5f, size.y * 0.72f, 4.05f});
    // The lid turns about its back edge (the +x side, away from an arriving car).
    SceneObject& lid = scene.CreateObject("Lid", &o);
    lid.SetLocalPosition({size.x * 0.5f, size.y * 0.2f, z});
    // Shifted half a width towards -x, because the lid's origin is the hinge and not its middle.
    MeshObject(scene, "Top", &lid, Primitive(PrimitiveShape::Cube), wood, {-size.x * 0.5f, size.y * 0.15f, 0},
               {size.x, size.y * 0.3f, 4.0f});
    MeshObject(scene, "Lock", &lid, Primitive(PrimitiveShape::Cube), gold, {-size.x, 0, 0}, {0.4f, 0.6f, 0.8f});
    SceneObject& glow = MeshObject(scene, "Glow", &o, Primitive(PrimitiveShape::Sphere),
                                   scene_kit::SeeThrough({1.0f, 0.9f, 0.4f}, 0.5f), {0, size.y * 0.4f, z}, vec3(3.5f));
    glow.SetActive(false);
    o.AddComponent<engine::Animation>(engine::AnimationDef{.clips = {ChestClip()}, .defaultClip = "open"});
    return true;
  }
  return true;
}

// Pennant colours are handed out in turn, so a fifth checkpoint gets the first colour again.
const glm::vec3 kPennants[] = {{0.99f, 0.47f, 0.20f}, {0.22f, 0.56f, 0.96f}, {0.60f, 0.36f, 0.92f}, {0.93f, 0.27f, 0.30f}};

}  // namespace

// The skeleton comes first because its root carries the LevelInfo that names the finish and the
// checkpoints. A missing finish or checkpoint parent is skipped, and the rest of the level is
// still built.
engine::SceneObject& BuildLevel(engine::Scene& scene, const LevelData& data, const LevelLook& look) {
  const scene_kit::Layers layers = scene_kit::SetUpLayers(scene);
  SceneObject& root = BuildLevelSkeleton(scene, data);
  auto* info = root.GetComponent<LevelInfo>();

  if (info && info->finish) BuildFinishArch(scene, *info->finish);
  if (info && info->checkPoint) {
    size_t k = 0;
    for (SceneObject* check : info->checkPoint->Children()) {
      // The post goes on the checkpoint's first child; one is created when the checkpoint has
      // none.
      SceneObject* marker = check->ChildCount() > 0 ? check->Child(0) : &scene.CreateObject("Marker", check);
      BuildFlagPost(scene, *marker, kPennants[k++ % std::size(kPennants)]);
    }
  }

  SceneObject& track = scene.CreateObject("Track", &root);
  // Order matters here: the control nodes are created piece by piece, and SettingSystem counts
  // them in creation order to decide which get a decoration.
  for (size_t i = 0; i < data.pieces.size(); ++i) BuildPiece(scene, track, data.pieces[i], i, look, layers.track);

  SceneObject& objects = scene.CreateObject("Objects", &root);
  // The index is the entry's place in the data, so object names and warnings still match the level
  // file after an entry is left out.
  for (size_t i = 0; i < data.objects.size(); ++i)
    if (!BuildObject(scene, objects, data.objects[i], i, layers, look))
      engine::Log::Warning("level \"" + data.file + "\": field \"objects[" + std::to_string(i) + "].kind\": unknown kind \"" +
                           data.objects[i].kind + "\", left out");
  return root;
}
