#include "game/scene/wiring_wallet_view.h"

#include "engine/core/scene_object.h"

bool WalletView::Wanted() const {
  if (!racePanel || !racePanel->ActiveSelf()) return true;
  for (const engine::SceneObject* w : windows)
    if (w && w->ActiveSelf()) return true;
  return false;
}

void WalletView::Start() { LateFrameStep(); }

void WalletView::LateFrameStep() {
  if (!counter) return;
  const bool wanted = Wanted();
  if (counter->ActiveSelf() != wanted) counter->SetActive(wanted);
  if (raceTop) {
    const bool overRace = wanted && racePanel && racePanel->ActiveSelf();
    if (raceTop->ActiveSelf() == overRace) raceTop->SetActive(!overRace);
  }
}

void WalletView::RemapReferences(const engine::CopyMap& map) {
  map(counter);
  map(racePanel);
  map(windows);
  map(raceTop);
}
