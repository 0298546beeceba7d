#pragma once
// The scene assembly's small toolbox: the collision layers every level uses, shared materials,
// and mesh objects; the canvas building blocks come from the interface kit (game/ui/kit.h).
//
// Needs: the engine's geometry, physics-layer and interface modules. Everything here runs at scene
// assembly or level load, never in a steady frame.
#include <span>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/scene.h"
#include "engine/geometry/material.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/primitives.h"
#include "game/ui/kit.h"

namespace scene_kit {

// --- collision layers ------------------------------------------------------------------------
/// Layer names. Both cars touch the track and the props, never each other; debris (broken glass)
/// touches only the track; blocks (a bomb's crates) touch the track and one another.
inline constexpr std::string_view kTrackLayer = "Track";
inline constexpr std::string_view kMyCarLayer = "MyCar";
inline constexpr std::string_view kBotCarLayer = "BotCar";
inline constexpr std::string_view kPropsLayer = "Props";
inline constexpr std::string_view kDebrisLayer = "Debris";
inline constexpr std::string_view kBlocksLayer = "Blocks";

struct Layers {
  int track = 0, myCar = 0, botCar = 0, props = 0, debris = 0, blocks = 0;
};
/// Adds the game's layers to the scene's physics and sets which pairs collide (idempotent).
Layers SetUpLayers(engine::Scene& scene);

// --- canvas: the house's one palette and interface kit (game/ui/) -----------------------------
using namespace ::ui;

// --- world -------------------------------------------------------------------------------------
engine::MaterialPtr Lit(glm::vec3 rgb);
engine::MaterialPtr Glow(glm::vec3 rgb, float emission = 0.6f);
engine::MaterialPtr SeeThrough(glm::vec3 rgb, float transparency);
/// One shared mesh per primitive shape (meshes are never edited after they are built).
engine::MeshPtr Primitive(engine::PrimitiveShape shape);
/// An object showing `mesh` with `material`, at a local position and scale under `parent`.
engine::SceneObject& MeshObject(engine::Scene& scene, std::string name, engine::SceneObject* parent,
                                engine::MeshPtr mesh, engine::MaterialPtr material, glm::vec3 localPosition,
                                glm::vec3 localScale = glm::vec3(1));
/// A solid extruded from a 2D outline (x-y, local units), `depth` thick along z around `z`.
engine::MeshPtr Slab(std::span<const glm::vec2> outline, float depth, float z = 0);

}  // namespace scene_kit
