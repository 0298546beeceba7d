#include "game/scene/wiring_promo_view.h"

#include "engine/core/scene_object.h"
#include "game/services/ad_service.h"
#include "game/services/my_ads_manager.h"

void PromoView::LateFrameStep() {
  MyAdsManager* ads = MyAdsManager::instance;
  if (!ads || !racePanel) return;
  const bool racing = racePanel->ActiveInScene();
  if (racing && !hidden_) {
    ads->Service().HideCrossPromo();
    hidden_ = true;
  } else if (!racing && hidden_) {
    ads->Service().ShowCrossPromo();
    hidden_ = false;
  }
}

void PromoView::RemapReferences(const engine::CopyMap& map) { map(racePanel); }
