/*
 * Missing components are skipped, and the lambdas hold plain pointers to the game manager and the
 * level system, so both have to outlive the components connected here.
 */
#include "game/scene/progression_hand_backs.h"

#include <cassert>

#include "game/flow/admins.h"
#include "game/flow/level_system.h"
#include "game/progression/customize_system.h"
#include "game/progression/gift_system.h"
#include "game/progression/unlocked_system.h"

void ConnectProgression(const ProgressionHandBacks& def) {
  assert(def.admins && "ConnectProgression needs the game manager");
  Admins* admins = def.admins;
  if (UnlockedSystem* unlocked = def.unlocked) {
    // The id is read at each call, not copied now, so the unlocks follow the level as it changes
    // after connecting.
    if (LevelSystem* levels = def.levels) unlocked->levelIndex = [levels] { return levels->levelId; };
    unlocked->payOut = [admins](engine::SceneObject* button) { admins->ReloadSceneDelay(button); };
    unlocked->payOutTimes = [admins](engine::SceneObject* button, int mult) { admins->ReloadSceneDelayX(button, mult); };
    unlocked->moveOn = [admins] { admins->ReloadSceneDelay(); };
  }
  if (GiftSystem* gift = def.gift) gift->reloadDelay = [admins](int seconds) { admins->ReloadDelay(seconds); };
  if (CustomizeSystem* shop = def.shop) shop->selected = [admins](int preset) { admins->Selected(preset); };
}
