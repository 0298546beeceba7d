/*
 * Derives two visibility flags from other objects and writes each only when it differs. Without a
 * race panel the counter stays shown, and the card yields only to its covers.
 */
#include "game/scene/wiring_wallet_view.h"

#include "engine/core/scene_object.h"

bool WalletView::Wanted() const {
  if (!racePanel || !racePanel->ActiveSelf()) return true;
  for (const engine::SceneObject* w : windows)
    if (w && w->ActiveSelf()) return true;
  return false;
}

// Applies the rule once at start instead of waiting for the first late step.
void WalletView::Start() { LateFrameStep(); }

void WalletView::LateFrameStep() {
  if (!counter) return;
  const bool wanted = Wanted();
  if (counter->ActiveSelf() != wanted) counter->SetActive(wanted);
  if (raceTop) {
    bool giveWay = wanted && racePanel && racePanel->ActiveSelf();
    for (const engine::SceneObject* c : raceTopCovers) giveWay = giveWay || (c && c->ActiveInScene());
    if (raceTop->ActiveSelf() == giveWay) raceTop->SetActive(!giveWay);
  }
}

void WalletView::RemapReferences(const engine::CopyMap& map) {
  map(counter);
  map(racePanel);
  map(windows);
  map(raceTop);
  map(raceTopCovers);
}
