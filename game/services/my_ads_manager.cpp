/*
 * Passes the game's advert requests to the service that Service() picks at the moment of each
 * call. Start subscribes for readiness, which brings up the banner and the cross-promotion, and
 * FrameStep then feeds the service time so that its waiting handlers can run. OnDestroy has to
 * cancel those handlers because they capture this component or objects of the calling code.
 */
#include "game/services/my_ads_manager.h"

#include "engine/core/runtime.h"
#include "game/services/local_ad_service.h"
#include "game/core/sound_cue.h"

AdService& MyAdsManager::Service() const { return service ? *service : LocalAdService::Shared(); }

void MyAdsManager::Wake() { instance = this; }

void MyAdsManager::Start() {
  Service().SubscribeInitialised([this](bool ready) { InitComplete(ready); });
}

void MyAdsManager::FrameStep() {
  // Real time: a video lasts five seconds of the player's life, whatever the race's slow motion.
  Service().Update(GetRuntime().GetClock().UnscaledDeltaTime());
}

void MyAdsManager::OnDestroy() {
  // Every pending handler points into this scene; none may outlive it.
  Service().CancelHandlers();
  // Clears the pointer only while it still names this manager, so one that woke later keeps its
  // place.
  if (instance == this) instance = nullptr;
}

void MyAdsManager::InitComplete(bool ready) {
  (void)ready;
  Service().ShowBanner();
  Service().ShowCrossPromo();
}

void MyAdsManager::ShowInterstitial() { Service().ShowInterstitial(false); }

void MyAdsManager::ShowForcedInterstitial() { Service().ShowInterstitial(true); }

bool MyAdsManager::IsVideoReady() const { return Service().IsRewardedVideoAvailable(); }

void MyAdsManager::ShowVideo(std::function<void(bool)> callback) {
  SoundCue::Play("video_start");
  Service().ShowRewardedVideo([callback = std::move(callback)](bool rewarded) {
    SoundCue::Play("video_end");
    if (callback) callback(rewarded);
  });
}

void MyAdsManager::SkipLevel() {
  // What a skipped level grants is not decided; the result is heard and dropped.
  static const AdService::RewardHandler ignoreResult = [](bool) {};
  // ShowVideo plays its start sound before the service answers, so without this check a press with
  // no video would still be heard.
  if (Service().IsRewardedVideoAvailable()) ShowVideo(ignoreResult);
}

void MyAdsManager::PrivacyPolicy() {
  Service().HideCrossPromo();
  // The closing handler holds the service itself, so the tile returns on the one that hid it even
  // if `service` changes meanwhile.
  AdService* s = &Service();
  Service().ShowPrivacySettings([s] { s->ShowCrossPromo(); });
}

void MyAdsManager::ShowGDPR() { Service().ShowPrivacySettings(nullptr); }

// A matched name returns true even when the operation did nothing, as SkipLevel does with no
// video.
bool MyAdsManager::CallOperation(std::string_view name) {
  if (name == "ShowInterstitial") ShowInterstitial();
  else if (name == "ShowForcedInterstitial") ShowForcedInterstitial();
  else if (name == "SkipLevel") SkipLevel();
  else if (name == "PrivacyPolicy") PrivacyPolicy();
  else if (name == "ShowGDPR") ShowGDPR();
  else if (name == "MyInterstitialCompleteCallback") MyInterstitialCompleteCallback();
  else return Component::CallOperation(name);
  return true;
}
