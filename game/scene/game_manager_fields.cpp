/*
 * Copies the widgets, panels, sprites and cars gathered by the scene assembly into the game
 * manager's fields. The pointers are handed over without a check, so one left null in the parts
 * arrives as null. The window structs are held by reference and have to live through the call.
 */
#include "game/scene/game_manager_fields.h"

#include <string>

#include "engine/ui/sprite_library.h"
#include "game/flow/admins.h"
#include "game/scene/window_frame.h"

void FillGameManager(Admins& admins, const GameManagerParts& parts) {
  admins.taptikImage = parts.menu.taptikImage;
  admins.taptikOn = scene_kit::kTaptikOn;
  admins.taptikOff = scene_kit::kTaptikOff;
  admins.flag = parts.search.flag;
  admins.flag2 = parts.race.flag2;
  admins.learnPanel = parts.learn.panel;
  admins.done = parts.learn.done;
  admins.huge = parts.learn.huge;
  admins.small = parts.learn.small;
  admins.preset = parts.menu.preset;
  admins.carsPreset = parts.menu.carsPreset;
  admins.havePreset = scene_kit::kHavePreset;
  admins.unlockedSystem = parts.unlocked;
  admins.inputField = parts.menu.inputField;
  admins.myName = parts.search.myName;
  admins.botName = parts.search.botName;
  admins.currentLevel = parts.menu.currentLevel;
  admins.nextLevel = parts.menu.nextLevel;
  admins.timer = parts.race.timer;
  admins.startText = parts.race.startText;
  admins.nickNameBot = parts.race.nickNameBot;
  admins.mainPanel = parts.menu.panel;
  admins.unlockPanel = parts.unlockPanel;
  admins.searchPanel = parts.search.panel;
  admins.gamePanel = parts.race.panel;
  admins.winPanel = parts.winPanel;
  admins.losePanel = parts.losePanel;
  admins.drawPanel = parts.race.drawPanel;
  admins.carShopPanel = parts.shopPanel;
  admins.missionsPanel = parts.missionsPanel;
  admins.points = parts.search.points;
  admins.nickNames = parts.nickNames;
  admins.point = "builtin/star";
  admins.img = parts.menu.img;
  admins.lvl = parts.menu.lvl;
  admins.menuAnimations = parts.menu.idle;
  // Flags are appended, not replaced, so a second call on the same manager would list them twice.
  // The names run from "builtin/flag/0" to kFlagCount - 1.
  for (int i = 0; i < engine::SpriteLibrary::kFlagCount; ++i) admins.flags.push_back("builtin/flag/" + std::to_string(i));
  // The container of the car list is found through its first entry, so `carsPreset` must hold at
  // least one object.
  admins.chosee = parts.menu.carsPreset.front()->Parent();
  admins.my = parts.my;
  admins.bot = parts.bot;
}
