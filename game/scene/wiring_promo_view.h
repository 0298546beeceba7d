#pragma once
// PromoView: keeps the advertising service's cross-promotion tile to the menus. The tile would sit
// over the track beside the player's car, so it is taken down when the race panel comes up and
// put back when the race panel goes (a reload brings it back anyway, through the adapter's
// initialisation handler).
//
// Needs: MyAdsManager::instance (nothing happens without it) and the race panel.
// Limits: only puts back a tile it took down itself, so a failed or absent service stays quiet.
#include "engine/core/component.h"
#include "engine/core/copy_map.h"

namespace engine {
class SceneObject;
}  // namespace engine

class PromoView : public engine::Behaviour<PromoView> {
 public:
  engine::SceneObject* racePanel = nullptr;  ///< the in-race panel

  void LateFrameStep() override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  bool hidden_ = false;
};
