#pragma once
// The level scene: the one assembly every level, retry and next level is built from (the runtime
// calls it at start and on every reload).
//
// It holds, in creation order (components wake and start in that order): the camera, the light and
// the background gradient; the room templates and RoomS; the two car rigs and the leader crown; the
// progression and rating components; LevelSystem, whose level builder (level_builder.h) lays the
// track out of the level file and puts the cars and the camera on its start; the canvas with every
// window of the game (menu, search, race, result, unlock, tutorial, shop, missions); and Admins,
// the game manager, with every field filled; last, the check of its required wiring
// (level_wiring.h). AssembleLevelScene is the list of steps (level_parts.h) that build them.
//
// Content it reads: content/rooms.json, content/names/nicknames.json, content/sprites/ui/*.png
// (tools/make_sprites.py), and the level files through LevelSystem. A content file that fails to
// load is logged (file and field) and the scene goes on without it.
#include <string>
#include <vector>

#include "engine/core/scene.h"

/// Builds the whole level scene.
void AssembleLevelScene(engine::Scene& scene);

/// The opponent nicknames of content/names/nicknames.json ("names"; element 0 is never shown).
/// Empty, with a log line naming the file and the field, when it cannot be read.
std::vector<std::string> LoadNickNames(const engine::Scene& scene);
