/*
 * Chooses the win text on each enable; a null rival counts as a race driven alone.
 */
#include "game/scene/win_line.h"

#include "engine/core/scene_object.h"
#include "engine/ui/label.h"

void WinLine::OnEnable() {
  if (line) line->SetText(rival && rival->ActiveInScene() ? kBeatTheRival : kFinishedAlone);
}

void WinLine::RemapReferences(const engine::CopyMap& map) {
  map(line);
  map(rival);
}
