#pragma once
// PromoView: keeps the advertising service's cross-promotion tile to the bare menu. The service
// draws it over everything, so over the race it would sit beside the player's car and over a
// window (shop, missions) on the window's card: it is taken down while the menu is away or
// covered, and put back when the menu shows again (a reload brings it back anyway, through the
// adapter's initialisation handler).
//
// Needs: MyAdsManager::instance (nothing happens without it), the menu panel and the windows that
// open over it.
// Limits: only puts back a tile it took down itself, so a failed or absent service stays quiet.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/copy_map.h"

namespace engine {
class SceneObject;
}  // namespace engine

class PromoView : public engine::Behaviour<PromoView> {
 public:
  engine::SceneObject* menu = nullptr;         ///< the menu panel
  std::vector<engine::SceneObject*> covers;    ///< windows over the menu that hide the tile

  /// True when the tile may show now: the menu is on and nothing covers it.
  bool Wanted() const;
  void LateFrameStep() override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  bool hidden_ = false;
};
