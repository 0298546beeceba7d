#include "game/scene/level_parts.h"

#include "engine/core/runtime.h"
#include "engine/fx/particle_effect.h"
#include "engine/geometry/spline.h"
#include "engine/store/store.h"
#include "engine/ui/rect_transform.h"
#include "game/core/saved_keys.h"
#include "game/drawing/drawing.h"
#include "game/drawing/drawing_rig.h"
#include "game/flow/admins.h"
#include "game/flow/ui_controller.h"
#include "game/progression/customize_system.h"
#include "game/progression/gift_ui.h"
#include "game/progression/progression_ui.h"
#include "game/progression/shop_ui.h"
#include "game/scene/game_manager_fields.h"
#include "game/scene/ghost_switch.h"
#include "game/scene/level_scene.h"
#include "game/scene/level_select_page.h"
#include "game/scene/notice_banner.h"
#include "game/scene/pause_window.h"
#include "game/scene/preset_looks.h"
#include "game/scene/progression_hand_backs.h"
#include "game/scene/result_windows.h"
#include "game/scene/rival_view.h"
#include "game/scene/settings_window.h"
#include "game/scene/stuck_prompt.h"
#include "game/scene/window_frame.h"
#include "game/scene/wiring_name_echo.h"
#include "game/scene/wiring_promo_view.h"
#include "game/scene/wiring_wallet_view.h"
#include "game/scene/win_line.h"
#include "game/services/ads_ui.h"
#include "game/services/local_ad_service.h"
#include "game/services/my_ads_manager.h"
#include "game/vehicle/car.h"

namespace level_steps {
namespace {

using namespace scene_kit;

// The drawing's references into the player's car rig: the body its strokes become.
void WireDrawing(LevelParts& p) {
  Drawing& drawing = *p.drawing;
  const CarRig& rig = p.myRig;
  drawing.tracklayer = engine::LayerBit(p.layers.track) | engine::LayerBit(p.layers.props);  // the pits are props
  drawing.body = rig.root;
  drawing.rbs = rig.rbs;
  drawing.meshGen = rig.meshGen;
  drawing.mySpline = rig.meshGen->GetComponent<engine::Spline>();
  // New nodes are copies of one of the rig's own, kept aside so the shape's retirement never
  // touches it.
  drawing.collider = &p.scene.Instantiate(*rig.nodes.front(), p.templates);
  drawing.wheel1 = rig.wheel1;
  drawing.wheel2 = rig.wheel2;
  drawing.hyro1 = rig.hyro1;
  drawing.hyro2 = rig.hyro2;
  drawing.ps = rig.ps;
  AttachPresetLooks(p.scene, p.myRig, drawing);
  drawing.ps1 = &rig.ps1->Object();
  drawing.ps2 = &rig.ps2->Object();
}

}  // namespace

// The menu, with the level's line on its level card and the privacy button.
void BuildMenuScreen(LevelParts& p) {
  engine::Scene& scene = p.scene;
  p.menu = BuildMenu(scene, *p.canvas, *p.admins);
  if (SceneObject* card = p.LevelCard()) {
    *p.levelIdea = &Text(Node(scene, "Level Idea", *card, {.size = {900, 96}}, {0, -212}), "", 40, kWhite, kInk, 4);
    (*p.levelIdea)->wrap = true;
    (*p.levelIdea)->shrinkToFit = true;
  }
  // The privacy and consent screen, next to the haptics switch.
  SceneObject& privacy = Node(scene, "Privacy Button", *p.menu.panel,
                              {.size = {110, 110}, .anchored = true, .anchor = {1, 1}, .anchoredPosition = {-250, -95}});
  Card(privacy, kWhite, 55);
  privacy.AddComponent<Button>().Bind(*p.adsManager, "PrivacyPolicy");
  Text(Node(scene, "Info", privacy, {.size = {80, 80}}), "i", 66, kInk);
}

// The race panel with the drawing pad in its zone and the stuck prompt over it.
void BuildRaceScreen(LevelParts& p) {
  p.race = BuildRace(p.scene, *p.canvas);
  // The drawing pad in the race panel's zone (already in stroke units).
  const DrawingRig pad = BuildDrawingRig(p.scene, *p.race.drawPanel,
                                         {.zoneScale = 1, .ratingParent = p.race.panel, .ratingPosition = {0, 540},
                                          .perfectSystem = p.perfect});
  pad.ApplyTo(*p.drawing);
  // A car that goes nowhere gets "Draw again!" over the pad, then a way back to its checkpoint.
  WireStuckPrompt(p.scene, {.drawing = p.drawing, .zone = pad.zone, .hint = pad.learn, .racePanel = p.race.panel});
  WireDrawing(p);
}

// The search, the tutorial card, the win, prize, loss and unlock windows and the best run's views.
void BuildResultWindows(LevelParts& p) {
  engine::Scene& scene = p.scene;
  SceneObject& canvas = *p.canvas;
  p.search = BuildSearch(scene, canvas);
  p.learn = BuildLearn(scene, canvas);
  p.win = &BuildWin(scene, canvas, *p.unlocked);
  auto& winLine = p.win->AddComponent<WinLine>();
  winLine.line = p.win->FindDescendant("Line")->GetComponent<engine::Label>();
  winLine.rival = &p.Bot().Object();
  p.prizeWindow = &BuildPrizeWindow(scene, canvas, *p.unlocked);
  p.lose = &BuildLose(scene, canvas, *p.admins);
  p.bestRun = AttachBestRun(scene, p.myRig, {.race = p.race.panel, .levelCard = p.LevelCard(),
                                             .winCard = p.win->FindChild("Card"), .loseCard = p.lose->FindChild("Card")});
  p.unlock = &BuildUnlock(scene, canvas, *p.admins, *p.unlocked);
}

// The shop, the ready-made cars, the missions (with the menu's badge), the keys and the chests.
void BuildShopScreens(LevelParts& p) {
  engine::Scene& scene = p.scene;
  SceneObject& canvas = *p.canvas;
  PageSystem* pages = nullptr;
  p.shop = &BuildShop(scene, canvas, *p.admins, *p.customize, pages);
  p.cars = &BuildCars(scene, canvas, *p.menu.panel, *p.customize);
  p.missions = &BuildMissions(scene, canvas, *p.missionsSystem, *p.admins);
  progression_ui::BuildMissionsWarning(scene, *p.menu.missionsButton, *p.missionsSystem);
  // Keys between the wallet and the haptics switch; the chests open over the win window.
  progression_ui::BuildMenuKeys(scene, *p.menu.panel, *p.gift, {0, 865});
  p.giftWindow = &progression_ui::BuildGiftWindow(scene, canvas, *p.gift);
}

// The wallet's counter over every window, so the coins of a payout are seen landing in it, and
// the notice of what keeps this run from being an ordinary one.
void BuildWalletAndNotice(LevelParts& p) {
  const auto counter =
      progression_ui::BuildMoneyCounter(p.scene, *p.canvas, *p.economy, p.missionsSystem, {0, 1}, {210, -95});
  auto& walletView = p.canvas->AddComponent<WalletView>();
  walletView.counter = counter.counter;
  walletView.racePanel = p.race.panel;
  // A race from the level select pays nothing: the wallet stays away from its end (its coins are
  // picked up on a scratch store and go with it).
  if (!p.levelSelectRace) walletView.windows = {p.win, p.prizeWindow, p.unlock, p.giftWindow};
  walletView.raceTop = p.race.panel->FindChild("Progress Card");
  walletView.raceTopCovers = {p.learn.panel};
  // A save not kept, a level that did not load: on the menu, where the player looks before a race.
  BuildNoticeBanner(p.scene, *p.menu.panel);
}

// Beside the drawing zone, the chosen ready-made car in one press (the T key does the same);
// shown only with a car chosen, which the menu may change up to the start.
void WireUsePreset(LevelParts& p) {
  Button& usePreset = Pill(p.scene, "Use My Car", *p.race.panel,
                           {.size = {320, 100}, .anchored = true, .anchor = {0.5f, 0}, .anchoredPosition = {300, 1000}},
                           {}, kPurple, "USE MY CAR", 44);
  usePreset.Bind(*p.drawing, "DrawPreset");
  usePreset.Object().SetActive(false);
  p.usePreset = &usePreset;
  p.drawing->usePreset = &usePreset.Object();
  // The player's car puts on the chosen wheels as the race starts (choosing in the shop does not
  // change the car), once: every copy stays on the holder.
  p.StartButton()->onClick = [shop = p.customize, usePreset = &usePreset.Object(), dressed = false](Button& start) mutable {
    usePreset->SetActive(start.GetRuntime().GetStore().GetInt(keys::kPreset) != 0);
    if (dressed) return;
    shop->SpawnWheel();
    dressed = true;
  };
}

// The level select page, and the cars button that opens the ready-made cars in place of the menu.
void WireMenuPages(LevelParts& p) {
  BuildLevelSelect(p.scene, {.canvas = p.canvas, .menu = p.menu.panel, .startButton = p.StartButton(),
                             .winPanel = p.win, .winCard = p.win->FindChild("Card"),
                             .loseCard = p.lose->FindChild("Card"), .ghost = p.bestRun.ghost,
                             .raceLevel = p.levelSelectRace});
  SceneObject* carsPanel = p.cars;
  SceneObject* menuPanel = p.menu.panel;
  p.menu.presetButton->GetComponent<Button>()->onClick = [carsPanel, menuPanel](Button&) {
    carsPanel->SetActive(true);
    menuPanel->SetActive(false);
  };
}

// The game manager's fields, progression's hand-backs, and the race panel's views of the cars.
void WireGameManager(LevelParts& p) {
  Car& my = p.My();
  Car& bot = p.Bot();
  FillGameManager(*p.admins, {.menu = p.menu, .search = p.search, .race = p.race, .learn = p.learn,
                              .unlocked = p.unlocked, .unlockPanel = p.unlock, .winPanel = p.win, .losePanel = p.lose,
                              .shopPanel = p.shop, .missionsPanel = p.missions, .my = &my, .bot = &bot,
                              .nickNames = LoadNickNames(p.scene)});
  ConnectProgression({.admins = p.admins, .levels = p.levelSystem, .unlocked = p.unlocked, .gift = p.gift,
                      .shop = p.customize});
  // The name over the rival's car repeats the one the search gave the race panel.
  auto& echo = p.canvas->AddComponent<NameEcho>();
  echo.source = p.race.nickNameBot;
  echo.target = p.botParts.nickLabel;
  RivalView& rivalView =
      WireRivalView(p.scene, *p.canvas, {.camera = p.world.camera, .player = &my.Object(), .rival = &bot.Object(),
                                         .nick = p.botParts.nickLabel, .racePanel = p.race.panel,
                                         .below = p.race.drawPanel, .above = p.race.panel->FindChild("Progress Card")});
  if (p.usePreset) rivalView.clearOf.push_back(&p.usePreset->Object());
  rivalView.giveWayTo = {&p.race.timer->Object(), &p.race.startText->Object()};
  // The race panel shows both cars' progress and the player's read-outs.
  my.slider = p.race.mySlider;
  bot.slider = p.race.botSlider;
  for (SceneObject* w : {&my.carSpeed->Object(), &my.airTimeText->Object(), my.winnerText}) w->SetParent(p.race.panel, false);
  // Kept for its instance; nothing reads its references, so none is filled.
  p.scene.CreateObject("UI Controller").AddComponent<UIController>();
}

// Over the windows: the pause window, the adverts, the settings and, last, the flying coins.
void BuildOverlays(LevelParts& p) {
  engine::Scene& scene = p.scene;
  SceneObject& canvas = *p.canvas;
  // Escape or the race panel's pause button: resume, restart or back to the menu.
  p.pause = &BuildPauseWindow(scene, canvas, *p.race.panel);
  AddGhostPauseRow(scene, *p.pause, p.bestRun.ghost);
  if (p.levelSelectRace) RouteLevelSelectPause(scene, *p.pause);
  // The adverts cover everything but the coins, which land after a video's reward.
  AdsScreen& adsScreen = BuildAdsScreen(scene, canvas);
  // The tile goes to the free strip left of the preset preview, under the level's caption and over
  // the shop button, and only the bare menu shows it.
  if (auto* rect = adsScreen.crossPromo->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {100, -195};
  auto& promoView = canvas.AddComponent<PromoView>();
  promoView.menu = p.menu.panel;
  promoView.covers = {p.missions, p.shop, p.cars};
  // The tile or the banner opens the advertised game's page: a race left for it waits, paused.
  PauseMenu* pause = p.pause;
  adsScreen.onPromoPage = [pause] {
    if (pause->CanPause() && !pause->Paused()) pause->Pause();
  };
  pause->screenCovered = [&adsScreen] { return adsScreen.Service().OnScreen() != LocalAdService::Overlay::None; };
  // The settings pop up over the menu: the tile goes while they show, as under the other windows.
  promoView.covers.push_back(BuildSettingsWindow(scene, canvas, *p.menu.panel).window);
  // Under those windows and the adverts' pages the menu's idle animations rest: a still screen.
  p.admins->menuCovered = [covers = promoView.covers, &adsScreen] {
    if (adsScreen.Service().OnScreen() != LocalAdService::Overlay::None) return true;
    for (const SceneObject* w : covers)
      if (w && w->ActiveInScene()) return true;
    return false;
  };
  // Last child of the canvas: flying coins draw over every window.
  progression_ui::BuildCoinTemplate(scene, canvas, *p.missionsSystem);
}

}  // namespace level_steps
