#pragma once
// Builds the track props of a level (the kinds of game/flow/prop_params.h) out of their level
// objects: each kind's components from game/props/, its collision and its looks. Called by the
// level builder for every object; runs at level load only.
//
//   "bomb k"     Bomb, its "Ring" (the pulse, a renderer of its own), body, fuse and spark;
//                siblings "Bomb Zone k" (trigger, CarDetected) and "Blast k" (the effect)
//   "Cube k"     a loose crate tagged "Cube" (rigid body on the props layer)
//   "pulse k"    a ball (rigid body, mesh) with Pulse; "power k" likewise, tagged "power", its look
//                as the first child
//   "bridge k"   balloons with Bridge (switched off) and "Bridge Zone k" (BridgeRelease)
//   "crowd k"    PeopleWave over its people, standing behind the lanes
//   "bobber k"   an arrow sign pointing to the finish with YAnimator and Freeze
//   "gravity k"  a glowing rail (Spline + tube) and its balls with SplineAnimatorGravity
//   "wire k"     MeshGen between "Wire End 1/2" (tag "Track", solid on the track layer)
// The zones, effects, weights, wire ends and templates go under "Prop Parts" beside "Objects"
// (the level root's child), so "Objects" keeps one child per level object.
#include <glm/vec3.hpp>

#include "engine/core/scene.h"
#include "game/flow/level_data.h"
#include "game/flow/prop_colours.h"
#include "game/scene/scene_kit.h"

/// Colours of a room the props take on (the track's top and body colours).
struct PropLook {
  glm::vec3 ground{0.42f, 0.75f, 0.33f};
  glm::vec3 underside{0.55f, 0.38f, 0.24f};
  PropColours colours;  ///< crates, bombs, balloons, crowd and rails
};

/// Builds `obj` under `parent` when its kind is a track prop; false for any other kind.
bool BuildProp(engine::Scene& scene, engine::SceneObject& parent, const LevelObject& obj, size_t index,
               const scene_kit::Layers& layers, const PropLook& look);
