#pragma once
// AdService: what the game asks of an advertising service, and nothing more. MyAdsManager is the
// only caller. LocalAdService (local_ad_service.h) is the implementation the game ships with.
//
// Every handler given here is called on the main thread, from the service's Update, which the
// game runs from a frame step: never from inside the call that hands the handler over, never from
// another thread. Handlers still pending when CancelHandlers() runs (a scene reload) are dropped.
#include <functional>

class AdService {
 public:
  using InitHandler = std::function<void(bool ready)>;
  /// true: the player earned the reward (watched to the end); false: closed early or no advert.
  using RewardHandler = std::function<void(bool rewarded)>;
  using CloseHandler = std::function<void()>;

  virtual ~AdService() = default;

  /// `handler` runs once the service is initialised (at the next Update when it already is).
  virtual void SubscribeInitialised(InitHandler handler) = 0;
  virtual void ShowBanner() = 0;
  virtual void ShowCrossPromo() = 0;
  virtual void HideCrossPromo() = 0;
  /// Shows an interstitial when the service's own conditions allow, or regardless with
  /// `ignoreConditions`; nothing when no advert is available.
  virtual void ShowInterstitial(bool ignoreConditions) = 0;
  virtual bool IsRewardedVideoAvailable() const = 0;
  /// Shows a rewarded video; `handler` learns whether it was earned (false at once, at the next
  /// Update, when no video is available or another advert is on screen).
  virtual void ShowRewardedVideo(RewardHandler handler) = 0;
  /// Opens the privacy and consent screen; `onClose` (may be empty) runs when it closes.
  virtual void ShowPrivacySettings(CloseHandler onClose) = 0;
  /// Drops every pending handler and takes down what the current scene showed (reload).
  virtual void CancelHandlers() = 0;
  /// Advances the service by `realSeconds` and delivers due handlers. Main thread, frame step.
  virtual void Update(double realSeconds) = 0;
};
