#pragma once
// The leader crown as the scene holds it: the Crown component on a marker object, and the visible
// crown ("Crown Look": a gold band with five gem-tipped points) under it, hidden until the race
// starts. The marker glides to whichever car leads.
#include <glm/vec3.hpp>

#include "engine/core/scene.h"

/// The leader crown marker at `position` (Crown on the root, "Crown Look" hidden).
engine::SceneObject& BuildCrown(engine::Scene& scene, glm::vec3 position);
