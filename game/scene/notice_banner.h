#pragma once
// The notice banner on the menu panel (what keeps this run from being an ordinary one) and its
// PlayerNotice.
#include "engine/core/scene.h"

class PlayerNotice;

/// Builds the banner under the full-screen `panel` (made after the panel's own widgets, it draws over them).
PlayerNotice& BuildNoticeBanner(engine::Scene& scene, engine::SceneObject& panel);
