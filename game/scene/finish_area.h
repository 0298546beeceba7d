#pragma once
// The finish area of a built level: the Finish component on LevelInfo::finish, its row of
// celebration effects over the line, and the chest's opening clip (the object tagged "chest").
// Called by the level builder of the scene assembly with the level root it built.
#include "engine/core/scene.h"

class Finish;

/// Adds the Finish to `levelRoot`'s finish area with its celebration effects and the chest's clip.
/// nullptr (and a log line) when the root has no LevelInfo or no finish.
Finish* AddFinish(engine::Scene& scene, engine::SceneObject& levelRoot);
