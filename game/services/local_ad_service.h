#pragma once
// LocalAdService: the advertising service the game ships with, standing in for an outside one.
// It owns the service's state for the whole run (not per scene): initialisation, the banner strip,
// the cross-promotion tile, interstitials with their display conditions, rewarded videos played
// as a full-screen overlay, the page of the game they advertise (what a press on the tile or the
// banner opens, as an outside service opens a store page), and the player's consent choice, kept in a file of its own next to the
// save ($XDG_DATA_HOME/inkrace/ads_consent.json) rather than in the game's store.
//
// The overlays themselves are drawn by AdsScreen (ads_ui.h), which reads the state here and whose
// buttons call the Close… and SetConsent operations.
//
// Environment: INKRACE_ADS=none makes no advert available (banner, cross-promotion, interstitials
// and videos all fail; a video request answers false), so the failure paths can be played.
// Limits: one advert on screen at a time; times are real seconds fed through Update.
#include <filesystem>
#include <functional>
#include <vector>

#include "game/services/ad_service.h"

struct LocalAdServiceDef {
  /// False: no advert is ever available (INKRACE_ADS=none).
  bool available = true;
  /// The consent file; empty = DefaultConsentPath().
  std::filesystem::path consentFile;
  /// Real seconds from the first Update until the service reports itself initialised.
  double initDelay = 0.5;
  /// Shortest real time between two interstitials shown under the display conditions, seconds.
  double interstitialGap = 60;
  /// Length of a rewarded video, real seconds; watched to the end it earns the reward.
  double videoLength = 5;
};

class LocalAdService : public AdService {
 public:
  /// What covers the screen.
  enum class Overlay { None, Interstitial, Video, Privacy, Promo };
  /// The player's choice on the privacy screen; Unknown until one is made.
  enum class Consent { Unknown, Personalised, NonPersonalised };

  explicit LocalAdService(LocalAdServiceDef def = {});

  /// The service the game uses when nothing else is given: INKRACE_ADS from the environment and
  /// the default consent file. Made on first use, lives until exit.
  static LocalAdService& Shared();
  /// INKRACE_ADS read into a definition ("none" = unavailable; anything else or unset = available).
  static LocalAdServiceDef FromEnvironment();
  /// $XDG_DATA_HOME/inkrace/ads_consent.json, else ~/.local/share/inkrace/ads_consent.json.
  static std::filesystem::path DefaultConsentPath();

  // --- AdService -------------------------------------------------------------------------------
  void SubscribeInitialised(InitHandler handler) override;
  void ShowBanner() override;
  void ShowCrossPromo() override;
  void HideCrossPromo() override;
  void ShowInterstitial(bool ignoreConditions) override;
  bool IsRewardedVideoAvailable() const override;
  void ShowRewardedVideo(RewardHandler handler) override;
  void ShowPrivacySettings(CloseHandler onClose) override;
  void CancelHandlers() override;
  void Update(double realSeconds) override;

  // --- what the screen shows -------------------------------------------------------------------
  bool Available() const { return def_.available; }
  bool Initialised() const { return initialised_; }
  bool BannerShown() const { return banner_; }
  bool CrossPromoShown() const { return crossPromo_; }
  Overlay OnScreen() const { return overlay_; }
  /// Real seconds left of the video on screen (0 when none).
  double VideoRemaining() const;
  /// Fraction of the video on screen already played, 0..1.
  double VideoProgress() const;
  /// Interstitials shown since the service was made.
  int InterstitialsShown() const { return interstitials_; }
  /// Times the advertised game's page was opened since the service was made.
  int PromoPagesOpened() const { return promoPages_; }
  /// Real seconds the service has run (the sum of Update times).
  double Now() const { return now_; }

  // --- the screen's buttons --------------------------------------------------------------------
  /// Closes the interstitial on screen.
  void CloseInterstitial();
  /// Closes the video on screen before its end: its handler gets false.
  void CloseVideo();
  /// Closes the privacy screen; its closing handler runs at the next Update.
  void ClosePrivacy();
  /// A press on the cross-promotion tile or the banner: opens the advertised game's page, when
  /// one of them is on screen and nothing covers it. True when the page opened.
  bool OpenPromoPage();
  /// Closes that page; the tile and the banner are as they were.
  void ClosePromoPage();
  /// The choice made on the privacy screen, saved to the consent file at once.
  void SetConsent(bool personalised);
  Consent GetConsent() const { return consent_; }
  const std::filesystem::path& ConsentFile() const { return consentFile_; }

 private:
  void Post(std::function<void()> call);
  void FinishVideo(bool rewarded);
  void LoadConsent();
  void SaveConsent() const;

  LocalAdServiceDef def_;
  std::filesystem::path consentFile_;
  Consent consent_ = Consent::Unknown;
  double now_ = 0;
  bool initialised_ = false;
  bool banner_ = false;
  bool crossPromo_ = false;
  Overlay overlay_ = Overlay::None;
  double videoStarted_ = 0;
  double lastInterstitial_ = 0;
  bool anyInterstitial_ = false;
  int interstitials_ = 0;
  int promoPages_ = 0;
  RewardHandler videoHandler_;
  CloseHandler privacyHandler_;
  std::vector<InitHandler> initHandlers_;
  std::vector<std::function<void()>> due_;   // handlers to run at the next Update
  std::vector<std::function<void()>> running_;  // the batch being run (kept to reuse its storage)
  unsigned generation_ = 0;  // bumped by CancelHandlers: a batch being run stops there
};
