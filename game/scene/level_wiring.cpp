/*
 * Collects the names of references and callbacks the level scene still has unset. The check goes
 * in stages: the component pointers, then the fields the assembly fills, then those handed over at
 * start, and each stage relies on the pointers tested in the first. LevelWiringCheck asks for
 * every stage from its Start, keeps the list and logs it before asserting.
 */
#include "game/scene/level_wiring.h"

#include <cassert>

#include "engine/core/log.h"
#include "game/drawing/drawing.h"
#include "game/drawing/perfect_system.h"
#include "game/flow/admins.h"
#include "game/flow/level_info.h"
#include "game/flow/level_system.h"
#include "game/opponent/bot.h"
#include "game/progression/customize_system.h"
#include "game/progression/economy.h"
#include "game/progression/gift_system.h"
#include "game/progression/missions.h"
#include "game/progression/unlocked_system.h"
#include "game/vehicle/car.h"

std::vector<std::string> MissingWiring(const LevelWiring& w, bool started) {
  std::vector<std::string> gaps;
  auto need = [&gaps](bool set, const char* what) {
    if (!set) gaps.emplace_back(what);
  };
  // The components themselves first: without one, nothing of it can be checked.
  need(w.admins, "Admins");
  need(w.levels, "LevelSystem");
  need(w.drawing, "Drawing");
  need(w.opponent, "Bot");
  need(w.my, "Car (player)");
  need(w.bot, "Car (opponent)");
  need(w.unlocked, "UnlockedSystem");
  need(w.gift, "GiftSystem");
  need(w.shop, "CustomizeSystem");
  need(w.rating, "PerfectSystem");
  need(w.missions, "Missions");
  need(w.economy, "Economy");
  // The checks below dereference these pointers, so a null one ends the check here. With shop and
  // economy null the result is just "CustomizeSystem" and "Economy"; gaps in fields show up only
  // once both are set.
  if (!gaps.empty()) return gaps;

  const Admins& a = *w.admins;
  // Related fields share one entry: with only searchPanel null, the text still names all three
  // panels.
  need(a.mainPanel && a.gamePanel && a.searchPanel, "Admins.mainPanel/searchPanel/gamePanel");
  need(a.winPanel && a.losePanel && a.unlockPanel, "Admins.winPanel/losePanel/unlockPanel");
  need(a.carShopPanel && a.missionsPanel, "Admins.carShopPanel/missionsPanel");
  // Being set is not enough: a reference to a car other than the one in the wiring counts as a
  // gap.
  need(a.my == w.my && a.bot == w.bot, "Admins.my/bot");
  need(a.unlockedSystem == w.unlocked, "Admins.unlockedSystem");
  // LevelSystem holds the cars' scene objects, not their Car components, hence Object().
  need(w.levels->my == &w.my->Object() && w.levels->bot == &w.bot->Object(), "LevelSystem.my/bot");
  need(w.levels->drawing == w.drawing, "LevelSystem.drawing");
  need(static_cast<bool>(w.levels->buildLevel), "LevelSystem.buildLevel");
  need(static_cast<bool>(w.drawing->loadPreset), "Drawing.loadPreset");
  need(w.drawing->body && w.drawing->collider && w.drawing->meshGen, "Drawing.body/collider/meshGen");
  need(w.opponent->drawing == w.drawing, "Bot.drawing");
  need(static_cast<bool>(w.unlocked->levelIndex), "UnlockedSystem.levelIndex");
  need(w.unlocked->payOut && w.unlocked->payOutTimes, "UnlockedSystem.payOut/payOutTimes");
  need(static_cast<bool>(w.unlocked->moveOn), "UnlockedSystem.moveOn");
  need(static_cast<bool>(w.gift->reloadDelay), "GiftSystem.reloadDelay");
  need(static_cast<bool>(w.shop->selected), "CustomizeSystem.selected");
  need(w.my->slider && w.bot->slider, "Car.slider");
  // Before the components start, the fields below may rightly be empty and would be reported as
  // false gaps.
  if (!started) return gaps;

  // Handed over by the game manager at its start.
  need(w.my->race == w.admins && w.bot->race == w.admins, "Car.race");
  need(w.drawing->race == w.admins && w.drawing->myCar == w.my, "Drawing.race/myCar");
  need(w.opponent->race == w.admins && w.opponent->myCar == w.my && w.opponent->botCar == w.bot,
       "Bot.race/myCar/botCar");
  need(static_cast<bool>(w.rating->tutorialStep), "PerfectSystem.tutorialStep");
  // Handed over by the level system once its level is built.
  if (w.levels->li) {
    need(w.my->finishPoint && w.bot->finishPoint, "Car.finishPoint");
    need(w.my->respawn && w.bot->respawn, "Car.respawn");
  }
  return gaps;
}

void LevelWiringCheck::Start() {
  gaps = MissingWiring(wiring, true);
  for (const std::string& gap : gaps) engine::Log::Error("level scene: " + gap + " is not wired");
  // Comes after the logging because a failed assert aborts; with NDEBUG it compiles away and only
  // the log and gaps remain.
  assert(gaps.empty() && "the level scene's assembly left required wiring out");
}
