#pragma once
// MyAdsManager: the game's single point of contact with the advertising service. It turns the
// game's few requests (banner, cross-promotion, interstitials, rewarded videos, the privacy
// screen) into calls on the service and hands a rewarded video's result back to its caller. How
// often adverts appear and whether one is available are the service's decisions, not ours.
//
// Needs: an AdService. The scene assembly may give one (tests do); otherwise the process-wide
// LocalAdService::Shared() serves. The manager pumps the service from its frame step, which is
// how every callback reaches the game on the main thread.
// Limits: one per scene; a callback pending at a scene reload is dropped with the scene.
#include <functional>
#include <string_view>

#include "engine/core/component.h"

class AdService;

class MyAdsManager : public engine::Behaviour<MyAdsManager> {
 public:
  /// The scene's advertising adapter, set when it wakes; nullptr when there is none.
  static MyAdsManager* instance;

  /// The service to talk to; nullptr = LocalAdService::Shared().
  AdService* service = nullptr;
  /// Kept for the editor; no operation reads it.
  bool isCanShow = true;

  /// Control: an interstitial, if the service's display conditions allow.
  void ShowInterstitial();
  /// Control: an interstitial regardless of the service's display conditions.
  void ShowForcedInterstitial();
  /// Whether a rewarded video can be shown now.
  bool IsVideoReady() const;
  /// A rewarded video; `callback` gets true when the player earned the reward, false otherwise.
  /// Always called back, on the main thread from a later frame step (unless the scene reloads).
  void ShowVideo(std::function<void(bool)> callback);
  /// Control: a rewarded video whose result is ignored, when one is available; else nothing.
  void SkipLevel();
  /// Control: hides the cross-promotion, opens the privacy screen and shows the cross-promotion
  /// again once that screen closes.
  void PrivacyPolicy();
  /// Control: opens the privacy screen.
  void ShowGDPR();
  /// The interstitial completion handler: nothing to do.
  void MyInterstitialCompleteCallback() {}
  /// The service is ready: banner, then cross-promotion. The result is not inspected.
  void InitComplete(bool ready);

  /// The service in use (the given one or the shared local one).
  AdService& Service() const;

  void Wake() override;
  void Start() override;
  void FrameStep() override;
  void OnDestroy() override;
  bool CallOperation(std::string_view name) override;
};

inline MyAdsManager* MyAdsManager::instance = nullptr;
