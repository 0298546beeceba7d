#pragma once
// WalletView: when the wallet's counter is on screen. It lives on the canvas root above every
// window so a payout's coins are seen landing in it, but during a race the top of the screen
// belongs to the progress card: there it shows only while a window of the race's end is open, and
// the progress card gives up its place to it for that time (and to the tutorial's card while that
// shows).
//
// Needs: the counter, the race panel and the end-of-race windows, from the scene assembly.
// Limits: looks at the windows' own active flags once per frame, after sequences have run.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/copy_map.h"

namespace engine {
class SceneObject;
}  // namespace engine

class WalletView : public engine::Behaviour<WalletView> {
 public:
  engine::SceneObject* counter = nullptr;    ///< the wallet's counter (shown or hidden)
  engine::SceneObject* racePanel = nullptr;  ///< the in-race panel
  std::vector<engine::SceneObject*> windows;  ///< windows over the race that pay out (win, gift, prize …)
  engine::SceneObject* raceTop = nullptr;    ///< the race panel's card under the counter; hidden while it shows there
  /// Cards that take `raceTop`'s place while they are active in the scene (the tutorial's card).
  std::vector<engine::SceneObject*> raceTopCovers;

  /// True when the counter should show now.
  bool Wanted() const;
  void Start() override;
  void LateFrameStep() override;
  void RemapReferences(const engine::CopyMap& map) override;
};
