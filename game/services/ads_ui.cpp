#include "game/services/ads_ui.h"

#include <cmath>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_transform.h"
#include "game/services/local_ad_service.h"
#include "game/ui/kit.h"
#include "game/ui/switch.h"

using engine::Button;
using engine::Image;
using engine::ImageDef;
using engine::Label;
using engine::LabelDef;
using engine::Panel;
using engine::PanelDef;
using engine::RectDef;
using engine::SceneObject;
using glm::vec2;
using glm::vec4;
using namespace ::ui;


namespace {

// The film: 900 x 506 units; its wheels stand on a floor a little above its bottom edge.
constexpr float kFilmWheel = 210;
constexpr float kFilmFloor = -253 + kFilmWheel / 2 + 12;
// Wide enough for the widest screen the canvas meets (a landscape tablet is under 3,000 units).
constexpr float kBannerStripWidth = 6000;

}  // namespace

LocalAdService& AdsScreen::Service() const { return service ? *service : LocalAdService::Shared(); }

void AdsScreen::LateFrameStep() {
  LocalAdService& s = Service();
  using Overlay = LocalAdService::Overlay;
  // Back (Escape) leaves the advertised game's page, as a phone's back button leaves a page.
  if (s.OnScreen() == Overlay::Promo && GetRuntime().GetInput().KeyDown(engine::Key::Escape)) s.ClosePromoPage();
  SetActive(banner, s.BannerShown());
  SetActive(crossPromo, s.CrossPromoShown() && s.OnScreen() == Overlay::None);
  SetActive(interstitial, s.OnScreen() == Overlay::Interstitial);
  SetActive(video, s.OnScreen() == Overlay::Video);
  SetActive(privacy, s.OnScreen() == Overlay::Privacy);
  SetActive(promoPage, s.OnScreen() == Overlay::Promo);
  if (s.OnScreen() != Overlay::Video) videoSince_ = -1;
  if (s.OnScreen() == Overlay::Video) {
    if (videoSince_ < 0) videoSince_ = s.Now();
    const double t = s.Now() - videoSince_;
    for (size_t i = 0; i < filmWheels.size(); ++i) {
      if (!filmWheels[i]) continue;
      const glm::vec2 at = FilmWheelAt(static_cast<int>(i), t);
      filmWheels[i]->SetLocalPosition({at.x, at.y, 0});
      // Rolling to the right, a turn a second.
      filmWheels[i]->SetLocalEulerAngles({0, 0, static_cast<float>(-360.0 * std::fmod(t, 1.0))});
    }
    if (videoCountdown) {
      // Whole seconds only: the label is re-laid out when its text changes, not every frame.
      static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
      const int left = static_cast<int>(std::ceil(s.VideoRemaining()));
      videoCountdown->SetText(left >= 0 && left <= 9 ? kDigits[left] : "9");
    }
    if (videoProgress) videoProgress->fillAmount = static_cast<float>(s.VideoProgress());
  }
  if (consentState && s.OnScreen() == Overlay::Privacy) {
    switch (s.GetConsent()) {
      case LocalAdService::Consent::Personalised: consentState->SetText("Now: personalised adverts"); break;
      case LocalAdService::Consent::NonPersonalised: consentState->SetText("Now: adverts not based on you"); break;
      default: consentState->SetText("You have not chosen yet"); break;
    }
  }
}

glm::vec2 AdsScreen::FilmWheelAt(int wheel, double t) {
  // A ball's bounce: a parabola from the floor to kBounceHeight and back, the second wheel half a
  // bounce behind the first; the pair drifts from side to side over eight bounces.
  const double phase = std::fmod(t / kBounceTime + 0.5 * wheel, 1.0);
  const double up = 4 * phase * (1 - phase);
  const double drift = std::sin(2 * 3.14159265358979 * t / (8 * kBounceTime));
  const float x = (wheel == 0 ? -190.0f : 190.0f) + static_cast<float>(60 * drift);
  return {x, kFilmFloor + static_cast<float>(kBounceHeight * up)};
}

void AdsScreen::OpenPromoPage() {
  if (Service().OpenPromoPage() && onPromoPage) onPromoPage();
}

void AdsScreen::RemapReferences(const engine::CopyMap& map) {
  map(banner), map(crossPromo), map(interstitial), map(video), map(videoCountdown), map(videoProgress), map(privacy);
  map(consentState), map(promoPage), map(filmWheels);
}

AdsScreen& BuildAdsScreen(engine::Scene& scene, SceneObject& canvas, LocalAdService* service) {
  SceneObject& root = Node(scene, "Ads", canvas, {.stretch = true});
  AdsScreen& screen = root.AddComponent<AdsScreen>();
  screen.service = service;
  LocalAdService* svc = service ? service : &LocalAdService::Shared();

  // Banner: a strip along the bottom edge, like a house advert for our next game. Its content keeps
  // a phone's width in the middle; the strip itself runs on to both edges of any wider screen.
  SceneObject& banner = Node(scene, "Banner", root, {.size = {1080, 150}, .pivot = {0.5f, 0}, .anchored = true,
                                                     .anchor = {0.5f, 0}});
  Node(scene, "Strip", banner, {.size = {kBannerStripWidth, 150}, .pivot = {0.5f, 0}})
      .AddComponent<Panel>(PanelDef{.color = {0.12f, 0.13f, 0.24f, 0.95f}});
  Text(Node(scene, "Text", banner, {.size = {760, 100}}, {-60, 75}), "InkRace Rally - draw, drive, win!", 44, {.wrap = true});
  AdsScreen* sc = &screen;
  Pill(scene, "Get", banner, {180, 90}, {420, 75}, kGreen, "PLAY", 40).SetOnClick([sc] { sc->OpenPromoPage(); });
  Text(Node(scene, "Ad", banner, {.size = {60, 30}}, {-505, 130}), "AD", 22, {.color = {1, 1, 1, 0.6f}});
  screen.banner = &banner;

  // Cross-promotion: a small tile at the left edge.
  SceneObject& promo = Node(scene, "Cross Promo", root, {.size = {150, 150}, .anchored = true, .anchor = {0, 0.5f},
                                                         .anchoredPosition = {100, 150}});
  promo.AddComponent<Panel>(PanelDef{.color = kOrange, .cornerRadius = 40, .borderColor = kWhite,
                                     .borderWidth = 6, .shadow = true});
  promo.AddComponent<Image>(ImageDef{.sprite = "builtin/star", .color = {1, 0.95f, 0.6f, 1}, .preserveAspect = true});
  Text(Node(scene, "New", promo, {.size = {134, 40}}, {0, -53}), "NEW GAME", 26, {.wrap = true});
  promo.AddComponent<Button>().SetOnClick([sc] { sc->OpenPromoPage(); });
  screen.crossPromo = &promo;

  auto fullScreen = [&](const char* name, vec4 color) -> SceneObject& {
    SceneObject& o = Node(scene, name, root, {.stretch = true});
    o.AddComponent<Panel>(PanelDef{.color = color});
    return o;
  };

  // Interstitial: a full-screen card with a close cross.
  SceneObject& inter = fullScreen("Interstitial", {0.08f, 0.09f, 0.2f, 0.97f});
  Text(Node(scene, "Title", inter, {.size = {900, 200}}, {0, 250}), "Race your friends in InkRace Rally", 80, {.wrap = true});
  {
    SceneObject& art = Node(scene, "Art", inter, {.size = {500, 500}}, {0, -200});
    art.AddComponent<Image>(ImageDef{.sprite = "builtin/star", .color = kYellow, .preserveAspect = true,
                                     .raycastTarget = false});
  }
  CloseButton(scene, inter, {440, 820}).SetOnClick([svc] {
    svc->CloseInterstitial();
  });
  screen.interstitial = &inter;

  // Rewarded video: a dark screen, a playing film of bouncing wheels, a countdown and an early
  // close that forfeits the reward.
  SceneObject& video = fullScreen("Rewarded Video", {0.02f, 0.02f, 0.05f, 1});
  Text(Node(scene, "Title", video, {.size = {900, 140}}, {0, 420}), "Watch to the end for your reward", 60, {.wrap = true});
  SceneObject& film = Node(scene, "Film", video, {.size = {900, 506}}, {0, 0});
  film.AddComponent<Panel>(PanelDef{.color = kBlue, .cornerRadius = 30});
  for (const char* sprite : {"wheels/wheel_9", "wheels/wheel_4"}) {
    SceneObject& wheel = Node(scene, "Film Wheel", film, {.size = {kFilmWheel, kFilmWheel}});
    wheel.AddComponent<Image>(ImageDef{.sprite = sprite, .preserveAspect = true, .raycastTarget = false});
    screen.filmWheels.push_back(&wheel);
  }
  for (size_t i = 0; i < screen.filmWheels.size(); ++i) {
    const glm::vec2 at = AdsScreen::FilmWheelAt(static_cast<int>(i), 0);
    screen.filmWheels[i]->SetLocalPosition({at.x, at.y, 0});
  }
  SceneObject& bar = Node(scene, "Progress Back", video, {.size = {900, 30}}, {0, -300});
  bar.AddComponent<Panel>(PanelDef{.color = {1, 1, 1, 0.2f}, .cornerRadius = 15});
  SceneObject& fill = Node(scene, "Progress", bar, {.size = {900, 30}});
  screen.videoProgress = &fill.AddComponent<Image>(ImageDef{.sprite = "", .color = kYellow,
                                                            .type = engine::ImageType::Filled, .fillAmount = 0});
  SceneObject& count = Node(scene, "Countdown", video, {.size = {120, 120}}, {-440, 820});
  count.AddComponent<Panel>(PanelDef{.color = {1, 1, 1, 0.15f}, .cornerRadius = 60});
  screen.videoCountdown = &Text(Node(scene, "Seconds", count, {.size = {100, 100}}), "5", 64);
  CloseButton(scene, video, {440, 820}, {0.4f, 0.4f, 0.45f, 1}).SetOnClick([svc] { svc->CloseVideo(); });
  screen.video = &video;

  // Privacy: the consent choice, kept by the service in its own file.
  SceneObject& privacy = fullScreen("Privacy", {0.05f, 0.06f, 0.15f, 0.7f});
  SceneObject& card = Node(scene, "Card", privacy, {.size = {920, 1100}});
  card.AddComponent<Panel>(PanelDef{.color = {1, 1, 1, 0.98f}, .cornerRadius = 60, .shadow = true});
  Text(Node(scene, "Title", card, {.size = {800, 120}}, {0, 420}), "Privacy", 90, {.color = kInk});
  Text(Node(scene, "Text", card, {.size = {800, 300}}, {0, 200}),
       "Adverts keep InkRace free. May we show adverts chosen for you? You can change this here at any time.", 44,
       {.color = kInk, .wrap = true, .bold = false});
  screen.consentState = &Text(Node(scene, "Consent", card, {.size = {800, 60}}, {0, 20}), "", 40, {.color = {0.3f, 0.33f, 0.5f, 1}});
  Pill(scene, "Personalised", card, {720, 150}, {0, -130}, kGreen, "YES, CHOSEN FOR ME", 66).SetOnClick([svc] {
    svc->SetConsent(true);
  });
  Pill(scene, "Not Personalised", card, {720, 150}, {0, -310}, kBlue, "NO, KEEP THEM GENERAL", 66)
      .SetOnClick([svc] { svc->SetConsent(false); });
  Pill(scene, "Done", card, {400, 120}, {0, -470}, {0.45f, 0.47f, 0.6f, 1}, "DONE", 54).SetOnClick([svc] { svc->ClosePrivacy(); });
  screen.privacy = &privacy;

  // The advertised game's page, where the tile and the banner lead (an outside service opens the
  // game's store page there): the game, what it is, and the way back.
  SceneObject& page = fullScreen("Promo Page", {0.10f, 0.12f, 0.30f, 1});
  Text(Node(scene, "Title", page, {.size = {900, 150}}, {0, 600}), "InkRace Rally", 110,
       {.outline = kInk, .outlineWidth = 6});
  {
    SceneObject& art = Node(scene, "Art", page, {.size = {420, 420}}, {0, 240});
    Card(art, kOrange, 90);
    art.AddComponent<Image>(ImageDef{.sprite = "builtin/star", .color = {1, 0.95f, 0.6f, 1}, .preserveAspect = true,
                                     .raycastTarget = false});
    Text(Node(scene, "New", art, {.size = {380, 80}}, {0, -150}), "NEW GAME", 60, {.outline = kInk, .outlineWidth = 4});
  }
  Text(Node(scene, "Text", page, {.size = {860, 260}}, {0, -140}),
       "Draw your car, then race your friends' drawings live, on twenty new tracks. Coming soon.", 50,
       {.wrap = true, .bold = false});
  Pill(scene, "Back", page, {640, 150}, {0, -480}, kGreen, "BACK TO THE GAME", 60).SetOnClick([svc] {
    svc->ClosePromoPage();
  });
  CloseButton(scene, page, {440, 820}).SetOnClick([svc] { svc->ClosePromoPage(); });
  screen.promoPage = &page;

  for (SceneObject* o : {&banner, &promo, &inter, &video, &privacy, &page}) o->SetActive(false);
  return screen;
}
