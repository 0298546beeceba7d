#pragma once
// AdsScreen: draws the local advertising service on the canvas (banner strip, cross-promotion
// tile, interstitial, the rewarded-video overlay with its countdown, the privacy screen, the
// advertised game's page) by mirroring the service's state every frame; its buttons call the
// service. BuildAdsScreen makes the widgets; nothing here decides when an advert shows.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include <glm/vec2.hpp>

#include "engine/core/copy_map.h"

namespace engine {
class Image;
class Label;
class Scene;
class SceneObject;
}  // namespace engine
class LocalAdService;
class MyAdsManager;

class AdsScreen : public engine::Behaviour<AdsScreen> {
 public:
  LocalAdService* service = nullptr;       ///< the service drawn (nullptr = LocalAdService::Shared())
  engine::SceneObject* banner = nullptr;   ///< strip along the bottom edge
  engine::SceneObject* crossPromo = nullptr;
  engine::SceneObject* interstitial = nullptr;
  engine::SceneObject* video = nullptr;    ///< the full-screen video overlay
  engine::Label* videoCountdown = nullptr;
  engine::Image* videoProgress = nullptr;  ///< a filled bar
  /// The wheels of the video's film, bouncing and rolling while it plays (one bounce apart).
  std::vector<engine::SceneObject*> filmWheels;
  engine::SceneObject* privacy = nullptr;
  engine::Label* consentState = nullptr;
  engine::SceneObject* promoPage = nullptr;  ///< the advertised game's page (tile and banner lead there)
  /// Runs when a press opened that page: the player has left the game for it (a race pauses).
  std::function<void()> onPromoPage;

  /// A press on the cross-promotion tile or the banner's PLAY.
  void OpenPromoPage();

  LocalAdService& Service() const;
  void LateFrameStep() override;
  void RemapReferences(const engine::CopyMap& map) override;

  /// Seconds one bounce of a film wheel takes, and how high it bounces (local units of the film).
  static constexpr double kBounceTime = 0.8;
  static constexpr float kBounceHeight = 190;
  /// Where a film wheel stands on the film's floor, `t` real seconds into the video.
  static glm::vec2 FilmWheelAt(int wheel, double t);

 private:
  double videoSince_ = -1;  // the service's time when the video on screen began; < 0: none
};

/// Builds the advertising overlays under `canvas` (drawn over everything made before it, so
/// build it last) and an AdsScreen on them, drawing `service` (nullptr = the shared one).
AdsScreen& BuildAdsScreen(engine::Scene& scene, engine::SceneObject& canvas, LocalAdService* service = nullptr);
