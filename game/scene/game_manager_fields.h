#pragma once
// Every field of the game manager the scene assembly fills: the widgets and panels of the menu,
// the search, the race panel, the tutorial and the result windows, the sprites it switches, the
// opponent names and flags, and the two cars. One call, after every window is built.
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "game/scene/menu_window.h"
#include "game/scene/race_panel.h"

class Admins;
class Car;
class UnlockedSystem;

struct GameManagerParts {
  const level_windows::Menu& menu;
  const level_windows::Search& search;
  const level_windows::Race& race;
  const level_windows::Learn& learn;
  UnlockedSystem* unlocked = nullptr;
  engine::SceneObject* unlockPanel = nullptr;
  engine::SceneObject* winPanel = nullptr;
  engine::SceneObject* losePanel = nullptr;
  engine::SceneObject* shopPanel = nullptr;
  engine::SceneObject* missionsPanel = nullptr;
  Car* my = nullptr;
  Car* bot = nullptr;
  /// The opponent nicknames (element 0 is never used).
  std::vector<std::string> nickNames;
};

/// Fills `admins`' editor fields from the built windows.
void FillGameManager(Admins& admins, const GameManagerParts& parts);
