/*
 * Simulates an advertising service on a clock that only Update moves. Requests set the banner and
 * tile flags or take the one overlay slot, so two full-screen overlays cannot be up together.
 * Answers wait in a queue that Update drains after moving the clock and ending a finished video.
 * Consent stands apart from this flow: it is read at construction and written to disk by each
 * SetConsent.
 */
#include "game/services/local_ad_service.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/store/sqlite_store.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kConsentField = "consent";
constexpr const char* kPersonalised = "personalised";
constexpr const char* kNonPersonalised = "non-personalised";
}  // namespace

// The path is taken from def_ because def has already been moved from, so def_ must be declared
// before consentFile_.
LocalAdService::LocalAdService(LocalAdServiceDef def)
    : def_(std::move(def)), consentFile_(def_.consentFile.empty() ? DefaultConsentPath() : def_.consentFile) {
  due_.reserve(8);
  running_.reserve(8);
  LoadConsent();
}

// Built on the first call, so the environment is read once and later changes to it have no effect.
LocalAdService& LocalAdService::Shared() {
  static LocalAdService service(FromEnvironment());
  return service;
}

LocalAdServiceDef LocalAdService::FromEnvironment() {
  LocalAdServiceDef def;
  // Only the exact text "none" switches adverts off; an unset variable or another value keeps the
  // defaults.
  if (const char* mode = std::getenv("INKRACE_ADS"); mode && std::string(mode) == "none") def.available = false;
  return def;
}

fs::path LocalAdService::DefaultConsentPath() {
  // Next to the save, so clearing the game's folder clears both; the store's own rules decide it.
  return engine::SqliteStore::DefaultPath().parent_path() / "ads_consent.json";
}

// --- handlers ----------------------------------------------------------------------------------

void LocalAdService::Post(std::function<void()> call) {
  // Empty handlers are dropped here, so Update can call each queued entry without checking it.
  if (call) due_.push_back(std::move(call));
}

void LocalAdService::Update(double realSeconds) {
  if (realSeconds > 0) now_ += realSeconds;
  // Set before the handlers run, so one that asks for the banner is not refused. With adverts
  // unavailable this still happens, and the handlers hear false.
  if (!initialised_ && now_ >= def_.initDelay) initialised_ = true;
  if (initialised_ && !initHandlers_.empty()) {
    const bool ready = def_.available;
    for (auto& h : initHandlers_) Post([h = std::move(h), ready] { h(ready); });
    initHandlers_.clear();
  }
  // The small tolerance absorbs rounding in the summed clock: ten steps of 0.1 add up to slightly
  // under 1, which would otherwise hold a one-second video for another Update.
  if (overlay_ == Overlay::Video && now_ - videoStarted_ >= def_.videoLength - 1e-9) FinishVideo(true);

  if (due_.empty()) return;
  // Handlers run from a separate list, so one that posts another does not grow the list being
  // walked; the new entry waits for the next Update.
  running_.swap(due_);
  const unsigned generation = generation_;
  // A handler may call CancelHandlers, which changes the generation and stops the loop before the
  // remaining handlers reach a scene that is going.
  for (size_t i = 0; i < running_.size() && generation == generation_; ++i) running_[i]();
  running_.clear();
}

void LocalAdService::CancelHandlers() {
  // Tells an Update in progress to stop. running_ is left untouched because the handler executing
  // now may be stored in it.
  ++generation_;
  due_.clear();
  initHandlers_.clear();
  videoHandler_ = nullptr;
  privacyHandler_ = nullptr;
  // What was on screen belonged to the scene that is going; the next one asks again.
  overlay_ = Overlay::None;
  banner_ = false;
  crossPromo_ = false;
}

// --- adverts -----------------------------------------------------------------------------------

void LocalAdService::SubscribeInitialised(InitHandler handler) {
  if (handler) initHandlers_.push_back(std::move(handler));
}

// A request made before initialisation is not remembered, so callers have to ask again once their
// handler has run.
void LocalAdService::ShowBanner() { banner_ = def_.available && initialised_; }

void LocalAdService::ShowCrossPromo() { crossPromo_ = def_.available && initialised_; }

void LocalAdService::HideCrossPromo() { crossPromo_ = false; }

void LocalAdService::ShowInterstitial(bool ignoreConditions) {
  if (!def_.available || !initialised_ || overlay_ != Overlay::None) return;
  // Our display condition: at most one a minute, however often the game asks.
  if (!ignoreConditions && anyInterstitial_ && now_ - lastInterstitial_ < def_.interstitialGap) return;
  overlay_ = Overlay::Interstitial;
  lastInterstitial_ = now_;
  anyInterstitial_ = true;
  ++interstitials_;
}

void LocalAdService::CloseInterstitial() {
  if (overlay_ == Overlay::Interstitial) overlay_ = Overlay::None;
}

bool LocalAdService::IsRewardedVideoAvailable() const {
  return def_.available && initialised_ && overlay_ == Overlay::None;
}

void LocalAdService::ShowRewardedVideo(RewardHandler handler) {
  if (!IsRewardedVideoAvailable()) {
    // No video: the caller still hears back, and like every answer it comes from Update.
    Post([h = std::move(handler)] {
      if (h) h(false);
    });
    return;
  }
  overlay_ = Overlay::Video;
  videoStarted_ = now_;
  videoHandler_ = std::move(handler);
}

void LocalAdService::CloseVideo() {
  if (overlay_ == Overlay::Video) FinishVideo(false);
}

void LocalAdService::FinishVideo(bool rewarded) {
  overlay_ = Overlay::None;
  // Queued even when the video was closed early, so the caller hears exactly one answer per video
  // unless the handlers are cancelled.
  Post([h = std::move(videoHandler_), rewarded] {
    if (h) h(rewarded);
  });
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  videoHandler_ = nullptr;
}

double LocalAdService::VideoRemaining() const {
  if (overlay_ != Overlay::Video) return 0;
  const double left = def_.videoLength - (now_ - videoStarted_);
  return left > 0 ? left : 0;
}

double LocalAdService::VideoProgress() const {
  if (overlay_ != Overlay::Video || def_.videoLength <= 0) return 0;
  // A video of length 5 started at 12 is at 0.4 when the clock reads 14, with 3 seconds remaining.
  const double p = (now_ - videoStarted_) / def_.videoLength;
  return p < 0 ? 0 : p > 1 ? 1 : p;
}

// --- the advertised game's page -----------------------------------------------------------------

bool LocalAdService::OpenPromoPage() {
  // Only what is on screen can be pressed, and never through another overlay.
  if (overlay_ != Overlay::None || !(banner_ || crossPromo_)) return false;
  overlay_ = Overlay::Promo;
  ++promoPages_;
  return true;
}

void LocalAdService::ClosePromoPage() {
  if (overlay_ == Overlay::Promo) overlay_ = Overlay::None;
}

// --- privacy -----------------------------------------------------------------------------------

void LocalAdService::ShowPrivacySettings(CloseHandler onClose) {
  // Consent is not an advert: the screen opens with adverts switched off too, but never over one.
  if (overlay_ != Overlay::None) {
    // The screen does not open, but the caller still gets its close callback at an Update and is
    // not left waiting.
    Post(std::move(onClose));
    return;
  }
  overlay_ = Overlay::Privacy;
  privacyHandler_ = std::move(onClose);
}

void LocalAdService::ClosePrivacy() {
  if (overlay_ != Overlay::Privacy) return;
  overlay_ = Overlay::None;
  Post(std::move(privacyHandler_));
  privacyHandler_ = nullptr;
}

void LocalAdService::SetConsent(bool personalised) {
  consent_ = personalised ? Consent::Personalised : Consent::NonPersonalised;
  SaveConsent();
}

void LocalAdService::LoadConsent() {
  std::error_code ec;
  if (!fs::exists(consentFile_, ec)) return;
  std::ifstream in(consentFile_);
  // With exceptions turned off, malformed text yields a discarded value, which the next test
  // catches; consent then stays as it was.
  const auto json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    engine::Log::Warning("ads consent: " + consentFile_.string() + " is not a JSON object; asking again");
    return;
  }
  const auto it = json.find(kConsentField);
  if (it == json.end() || !it->is_string()) {
    engine::Log::Warning("ads consent: " + consentFile_.string() + ": field \"consent\" missing or not a text");
    return;
  }
  const std::string value = it->get<std::string>();
  if (value == kPersonalised)
    consent_ = Consent::Personalised;
  else if (value == kNonPersonalised)
    consent_ = Consent::NonPersonalised;
  else
    engine::Log::Warning("ads consent: " + consentFile_.string() + ": field \"consent\" has unknown value \"" + value + "\"");
}

void LocalAdService::SaveConsent() const {
  std::error_code ec;
  if (consentFile_.has_parent_path()) fs::create_directories(consentFile_.parent_path(), ec);
  // Anything but Personalised is written as the refusal, so consent_ must be set before this runs.
  const nlohmann::json json = {{kConsentField, consent_ == Consent::Personalised ? kPersonalised : kNonPersonalised}};
  // Written beside and renamed over, so a crash mid-write never leaves half a file.
  const fs::path temp = consentFile_.string() + ".tmp";
  {
    // The inner block closes the stream before the rename, which some platforms refuse on an open
    // file.
    std::ofstream out(temp, std::ios::trunc);
    out << json.dump(1) << '\n';
    if (!out) {
      engine::Log::Error("ads consent: cannot write " + temp.string());
      return;
    }
  }
  fs::rename(temp, consentFile_, ec);
  if (ec) engine::Log::Error("ads consent: cannot replace " + consentFile_.string() + ": " + ec.message());
}
