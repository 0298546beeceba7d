/*
 * Shows either the rival's row or the solo caption, chosen once at start from the stored level
 * progress; a missing child is skipped.
 */
#include "game/scene/rival_row.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "game/core/level_progress.h"

void RivalRow::Start() {
  const bool rival = LevelProgress(GetRuntime().GetStore()).OpponentRaces();
  if (engine::SceneObject* row = Object().FindChild(kRivalChild)) row->SetActive(rival);
  if (engine::SceneObject* solo = Object().FindChild(kSoloChild)) solo->SetActive(!rival);
}
