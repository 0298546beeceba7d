/*
 * Assembles room scenery from primitives and extruded outlines, as inactive template objects under
 * a holder. The two public builders check the kind first, then create a root and fill it.
 * Backdrops are strewn along x from kFromX to kToX by Layer, Clouds and City, whose sizes and
 * steps come from Hash, so a given index yields the same value each time. Hills pass from Bump,
 * which makes the outline, to HillSlab, which turns it into a mesh and relies on that outline's
 * point order.
 */
#include "game/scene/room_decor.h"

#include <cmath>
#include <vector>

#include <glm/vec2.hpp>

#include "game/scene/scene_kit.h"

namespace {

using engine::PrimitiveShape;
using engine::SceneObject;
using glm::vec2;
using glm::vec3;
using scene_kit::MeshObject;
using scene_kit::Primitive;

constexpr float kFromX = -150, kToX = 1500;

// A cheap, fixed scatter so every run lays the same backdrop.
float Hash(int i) { return std::fmod(std::sin(static_cast<float>(i) * 12.9898f) * 43758.547f, 1.0f) * 0.5f + 0.5f; }

// Runs over the top from left to right, then adds the right and left foot corners 80 below the
// base line. HillSlab depends on that order and on the foot being exactly the last two points.
// Pointed with 2 segments gives (-w/2, 0), (0, h), (w/2, 0) before the foot.
std::vector<vec2> Bump(float width, float height, int segments, bool pointed) {
  std::vector<vec2> o;
  for (int i = 0; i <= segments; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(segments);
    const float y = pointed ? height * (1 - std::abs(2 * t - 1)) : height * std::sin(t * 3.14159265f);
    o.push_back({(t - 0.5f) * width, y});
  }
  o.push_back({width * 0.5f, -80});
  o.push_back({-width * 0.5f, -80});
  return o;
}

// A hill as one mesh: the bump over a plain block down to its foot. The block's two triangles fill
// whole squares of the screen, where the outline's fan of long thin triangles from its two foot
// corners crossed every square with several edges (a software rasteriser fills a square one
// triangle covers whole on a faster path). The same shape and corners, so the same look.
engine::MeshPtr HillSlab(const std::vector<vec2>& outline) {
  // The outline is the bump from its left end to its right end, then the foot's two corners.
  const std::vector<vec2> cap(outline.begin(), outline.end() - 2);
  // The last bump point sits just before the two foot corners. The cap needs at least three points
  // to enclose an area, so the outline must come from 2 segments or more.
  const vec2 right = outline[outline.size() - 3], left = outline.front();
  const vec2 block[] = {left, right, outline[outline.size() - 2], outline.back()};
  engine::MeshPtr mesh = scene_kit::Slab(cap, 6, 0);
  const engine::MeshPtr foot = scene_kit::Slab(block, 6, 0);
  // Taken before the foot's vertices are appended, since its indices count from 0 in its own
  // arrays: with 100 cap vertices, foot index 3 becomes 103. Editing in place is fine here because
  // Slab returns a new mesh, unlike the shared primitives.
  const auto first = static_cast<uint32_t>(mesh->vertices.size());
  mesh->vertices.insert(mesh->vertices.end(), foot->vertices.begin(), foot->vertices.end());
  mesh->normals.insert(mesh->normals.end(), foot->normals.begin(), foot->normals.end());
  mesh->uvs.insert(mesh->uvs.end(), foot->uvs.begin(), foot->uvs.end());
  for (uint32_t i : foot->indices) mesh->indices.push_back(first + i);
  mesh->MarkChanged();
  return mesh;
}

void Layer(engine::Scene& scene, SceneObject& root, float z, float spacing, float minH, float maxH, glm::vec3 color,
           bool pointed, int seed) {
  auto material = scene_kit::Lit(color);
  int i = seed;
  // Hash lies between 0 and 1, so a step is 0.7 to 1.3 spacings and a width 1.3 to 2.1. Two of the
  // narrowest hills reach 0.65 spacings each towards the other, which covers the longest step, so
  // no gap opens at the base. Changing one range means checking the other.
  for (float x = kFromX; x < kToX; x += spacing * (0.7f + 0.6f * Hash(i)), ++i) {
    const float h = minH + (maxH - minH) * Hash(i + 100);
    const float w = spacing * (1.3f + 0.8f * Hash(i + 200));
    // Two segments put a point exactly at the tip; an odd count would cut it flat. The round form
    // needs 16 to look curved.
    const auto outline = Bump(w, h, pointed ? 2 : 16, pointed);
    MeshObject(scene, "Hill", &root, HillSlab(outline), material, {x, -30, z});
    if (pointed && color.b > 0.7f) {  // snow caps on the frost peaks
      // At 0.72 of the height the peak's half-width is 0.5 * (1 - 0.72) = 0.14 of w, so the cap's
      // sides follow the slopes. Being 0.2 thicker and moved 0.1 nearer, its front stands 0.2
      // before the rock's and the two faces don't fight for depth.
      const vec2 cap[] = {{-w * 0.14f, h * 0.72f}, {0, h}, {w * 0.14f, h * 0.72f}};
      MeshObject(scene, "Snow", &root, scene_kit::Slab(cap, 6.2f, 0), scene_kit::Lit({1, 1, 1}), {x, -30, z - 0.1f});
    }
  }
}

void Clouds(engine::Scene& scene, SceneObject& root, glm::vec3 color) {
  auto material = scene_kit::Lit(color);
  int i = 0;
  for (float x = kFromX; x < kToX; x += 70 + 50 * Hash(i + 7), ++i) {
    SceneObject& cloud = scene.CreateObject("Cloud", &root);
    // At 85 along z the clouds lie behind both hill layers, which stand at 45 and 75.
    cloud.SetLocalPosition({x, 28 + 16 * Hash(i + 3), kBackdropNearZ + 40});
    for (int k = 0; k < 3; ++k)
      MeshObject(scene, "Puff", &cloud, Primitive(PrimitiveShape::Sphere), material,
                 {static_cast<float>(k - 1) * 6, k == 1 ? 2.5f : 0, 0}, vec3(k == 1 ? 11 : 8, k == 1 ? 8 : 6, 4));
  }
}

void City(engine::Scene& scene, SceneObject& root) {
  auto wall = scene_kit::Lit({0.14f, 0.12f, 0.30f});
  auto far = scene_kit::Lit({0.22f, 0.18f, 0.42f});
  auto window = scene_kit::Glow({1.0f, 0.85f, 0.45f}, 0.9f);
  int i = 0;
  for (float x = kFromX; x < kToX; x += 14 + 10 * Hash(i), ++i) {
    const float h = 20 + 35 * Hash(i + 50);
    const float w = 10 + 6 * Hash(i + 60);
    // Odd towers form the back row: 25 units further off, in the paler colour and without windows.
    const bool back = i % 2 == 1;
    const float z = kBackdropNearZ + (back ? 25.0f : 0.0f);
    // Centring at -25 + h / 2 keeps the foot at -25 whatever the height.
    MeshObject(scene, "Tower", &root, Primitive(PrimitiveShape::Cube), back ? far : wall, {x, -25 + h * 0.5f, z}, {w, h, 4});
    if (back) continue;
    // Rows stop 4 below the roof: a tower 40 high ends at 15, so they run from -20 to 10. Hash
    // lights only some of the places, and the quads sit 0.05 before the front face to stay
    // visible.
    for (float wy = -20; wy < -25 + h - 4; wy += 5)
      for (float wx = -w * 0.5f + 2; wx < w * 0.5f - 1.5f; wx += 3.2f)
        if (Hash(static_cast<int>(wx * 7 + wy * 13) + i) > 0.45f)
          MeshObject(scene, "Window", &root, Primitive(PrimitiveShape::Quad), window, {x + wx + 0.8f, wy, z - 2.05f},
                     {1.4f, 2, 1});
  }
  // A moon over the skyline.
  MeshObject(scene, "Moon", &root, Primitive(PrimitiveShape::Sphere), scene_kit::Glow({1.0f, 0.96f, 0.82f}, 1.0f),
             {60, 45, kBackdropNearZ + 60}, vec3(14));
}

}  // namespace

// Checking the kind before creating the root leaves no empty object behind for an unknown one. The
// final else stands for "city", so a new kind needs both an entry in the check and a branch of its
// own.
engine::SceneObject* BuildPropsTemplate(engine::Scene& scene, engine::SceneObject& holder, std::string_view kind) {
  if (kind != "hills" && kind != "dunes" && kind != "peaks" && kind != "city") return nullptr;
  SceneObject& root = scene.CreateObject("Props " + std::string(kind), &holder);
  if (kind == "hills") {
    // The far layer is the taller one, so its tops can show above the near hills.
    Layer(scene, root, kBackdropNearZ + 30, 70, 25, 45, {0.55f, 0.80f, 0.52f}, false, 1);
    Layer(scene, root, kBackdropNearZ, 55, 14, 28, {0.38f, 0.68f, 0.36f}, false, 2);
    Clouds(scene, root, {1, 1, 1});
  } else if (kind == "dunes") {
    Layer(scene, root, kBackdropNearZ + 30, 80, 20, 40, {0.96f, 0.70f, 0.48f}, false, 3);
    Layer(scene, root, kBackdropNearZ, 60, 12, 24, {0.90f, 0.58f, 0.36f}, false, 4);
    MeshObject(scene, "Sun", &root, Primitive(PrimitiveShape::Sphere), scene_kit::Glow({1.0f, 0.85f, 0.45f}, 1.0f),
               {40, 18, kBackdropNearZ + 70}, vec3(22));
  } else if (kind == "peaks") {
    Layer(scene, root, kBackdropNearZ + 30, 60, 45, 70, {0.62f, 0.72f, 0.92f}, true, 5);
    Layer(scene, root, kBackdropNearZ, 45, 25, 40, {0.78f, 0.86f, 0.98f}, true, 6);
    Clouds(scene, root, {0.96f, 0.98f, 1});
  } else {
    City(scene, root);
  }
  root.SetActive(false);
  return &root;
}

// As with the props, the last branch serves the one remaining kind, "lamp". The depth offset is in
// the parts rather than the root, so a copy can be placed by its root on the track's own line.
engine::SceneObject* BuildBackTemplate(engine::Scene& scene, engine::SceneObject& holder, std::string_view kind) {
  if (kind != "tree" && kind != "cactus" && kind != "pine" && kind != "lamp") return nullptr;
  SceneObject& root = scene.CreateObject("Back " + std::string(kind), &holder);
  const float z = 5.5f;  // just behind the track's back edge
  if (kind == "tree") {
    MeshObject(scene, "Trunk", &root, Primitive(PrimitiveShape::Cylinder), scene_kit::Lit({0.5f, 0.32f, 0.18f}), {0, 2.5f, z},
               {0.9f, 2.5f, 0.9f});
    MeshObject(scene, "Leaves", &root, Primitive(PrimitiveShape::Sphere), scene_kit::Lit({0.30f, 0.66f, 0.30f}), {0, 6.5f, z},
               vec3(5.5f, 5, 5));
  } else if (kind == "cactus") {
    auto green = scene_kit::Lit({0.36f, 0.62f, 0.32f});
    MeshObject(scene, "Stem", &root, Primitive(PrimitiveShape::Capsule), green, {0, 3.5f, z}, {1.4f, 2.2f, 1.4f});
    MeshObject(scene, "Arm", &root, Primitive(PrimitiveShape::Capsule), green, {1.3f, 4, z}, {0.9f, 1.0f, 0.9f});
    MeshObject(scene, "Arm", &root, Primitive(PrimitiveShape::Capsule), green, {-1.2f, 3.2f, z}, {0.9f, 0.8f, 0.9f});
  } else if (kind == "pine") {
    MeshObject(scene, "Trunk", &root, Primitive(PrimitiveShape::Cylinder), scene_kit::Lit({0.45f, 0.3f, 0.2f}), {0, 1.2f, z},
               {0.8f, 1.2f, 0.8f});
    for (int k = 0; k < 3; ++k) {
      // The tiers are 6, 4.5 and 3 wide with bases at 2, 4.4 and 6.8. Each is 4 high, so it
      // overlaps the next by 1.6 and the tree ends at 10.8.
      const float w = 6 - 1.5f * static_cast<float>(k), y = 2.0f + 2.4f * static_cast<float>(k);
      const vec2 tri[] = {{-w * 0.5f, y}, {w * 0.5f, y}, {0, y + 4}};
      // Slab already builds the mesh around z, so the object stays at the origin; giving z again
      // would double the offset.
      MeshObject(scene, "Tier", &root, scene_kit::Slab(tri, 2.5f, z), scene_kit::Lit({0.2f, 0.5f, 0.42f}), vec3(0));
    }
  } else {
    MeshObject(scene, "Pole", &root, Primitive(PrimitiveShape::Cylinder), scene_kit::Lit({0.25f, 0.25f, 0.32f}), {0, 4, z},
               {0.4f, 4, 0.4f});
    MeshObject(scene, "Bulb", &root, Primitive(PrimitiveShape::Sphere), scene_kit::Glow({1.0f, 0.9f, 0.55f}, 1.0f),
               {0, 8.3f, z}, vec3(1.4f));
  }
  root.SetActive(false);
  return &root;
}
