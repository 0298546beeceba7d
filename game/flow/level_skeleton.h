#pragma once
// The bare skeleton of a level: a root carrying LevelInfo, the finish point and the checkpoints
// in order, each with a marker child and a pop animation. The race flow needs nothing more; the
// scene assembly builds the track, props and looks on top (under the same root).
//
//   root "Level <name>"  (LevelInfo)
//     "Finish"           at data.finish
//     "CheckPoints"      checkPoint parent
//       "CheckPoint k"   at data.checkpoints[k] (Animation "pass": the marker pops)
//         "Marker"       the flag the player sees
#include "engine/core/scene.h"
#include "game/flow/level_data.h"

/// Builds the skeleton of `data` as a new root object at the origin.
engine::SceneObject& BuildLevelSkeleton(engine::Scene& scene, const LevelData& data);
