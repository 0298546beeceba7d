#include "game/scene/wiring_promo_view.h"

#include "engine/core/scene_object.h"
#include "game/services/ad_service.h"
#include "game/services/my_ads_manager.h"

bool PromoView::Wanted() const {
  if (!menu || !menu->ActiveInScene()) return false;
  for (const engine::SceneObject* w : covers)
    if (w && w->ActiveInScene()) return false;
  return true;
}

void PromoView::LateFrameStep() {
  MyAdsManager* ads = MyAdsManager::instance;
  if (!ads) return;
  const bool wanted = Wanted();
  if (!wanted) {
    // Every frame, not once: the service's own initialisation shows the tile whenever it ends,
    // which may be after the menu has gone.
    ads->Service().HideCrossPromo();
    hidden_ = true;
  } else if (hidden_) {
    ads->Service().ShowCrossPromo();
    hidden_ = false;
  }
}

void PromoView::RemapReferences(const engine::CopyMap& map) {
  map(menu);
  map(covers);
}
