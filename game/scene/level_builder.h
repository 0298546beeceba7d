#pragma once
// Turns a level layout (game/flow/level_data.h) into the level's scene objects:
//
//   root "Level <name>"          LevelInfo (finish, checkPoint)
//     "Finish"                   at the finish point; a chequered arch shows it
//     "CheckPoints"              one child per checkpoint, in race order
//       "CheckPoint k"           Animation "pass" (the marker pops)
//         "Marker"               a flag post
//     "Track"
//       "Piece k"                tag "Track": Spline over its "Node i" children, a closed chain
//                                collider on the track layer, the earth slab and the grass strip
//     "Objects"
//       "<kind> k"               one per track object, tagged with its kind (see below)
//
// Track objects: "Boost", "Jump", "Water", "coins", "key" (Animation "collect"), "vfx" are trigger
// volumes; "lose" (spikes) and "chest" (Animation "open" lifts its lid) are solid. "glass" is a
// holder whose first child "Pane" is the tagged trigger and whose second child "Broken" (inactive)
// is the shattered pane (ShapeOfGlass hides it `seconds` after it shows). The track props (bomb,
// Cube, pulse, power, bridge, crowd, bobber, gravity, wire) are built by prop_builder.h. Every
// track node carries a SplineControlNode. An unknown kind is logged (file and kind) and left out.
//
// Runs at level load only. The look (colours) comes from the room.
#include <glm/vec3.hpp>

#include "engine/core/scene.h"
#include "game/flow/level_data.h"
#include "game/flow/prop_colours.h"

struct LevelLook {
  glm::vec3 ground{0.42f, 0.75f, 0.33f};     ///< grass strip on top of the track, RGB 0..1
  glm::vec3 underside{0.55f, 0.38f, 0.24f};  ///< the earth below it, RGB 0..1
  PropColours props;                         ///< how the room dresses the track props
};

/// Depth of the track along z, centred between the two lanes (z = 0 and z = 2), world units.
inline constexpr float kTrackDepth = 7.0f;
inline constexpr float kTrackCentreZ = 1.0f;

/// Builds the whole level under a new root and returns the root (it carries the LevelInfo).
engine::SceneObject& BuildLevel(engine::Scene& scene, const LevelData& data, const LevelLook& look = {});
