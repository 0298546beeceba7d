/*
 * Gathers the store's notice and the level's load problem into one text, once, on the first frame,
 * and puts it on the banner.
 */
#include "game/flow/player_notice.h"

#include "engine/core/runtime.h"
#include "engine/store/store.h"
#include "game/flow/level_system.h"

void PlayerNotice::FrameStep() {
  if (looked_) return;
  // Set before anything is read, so a frame that finds nothing also ends the looking.
  looked_ = true;
  std::string lines = GetRuntime().GetStore().Notice();
  if (LevelSystem* ls = LevelSystem::instance; ls && !ls->loadProblem.empty())
    lines += (lines.empty() ? "" : "\n") + ls->loadProblem;
  if (lines.empty()) return;
  shown_ = lines;
  if (text) text->SetText(shown_);
  if (banner) banner->SetActive(true);
}

void PlayerNotice::RemapReferences(const engine::CopyMap& map) {
  map(banner);
  map(text);
}
