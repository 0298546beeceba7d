#pragma once
// The menu and the windows it opens: the main panel (title, name, level progress, the shop, cars,
// missions and haptics buttons, start), the wheel shop, the ready-made cars and the missions
// window's panel. Builders for the scene assembly only; the game manager gets the widgets.
#include <vector>

#include "engine/core/scene.h"

class Admins;
class CustomizeSystem;
class Missions;
class PageSystem;
namespace engine {
class Animation;
class Image;
class Label;
class TextField;
}  // namespace engine

namespace level_windows {

using engine::Image;
using engine::Label;
using engine::SceneObject;

struct Menu {
  SceneObject* panel;
  Image* taptikImage;
  engine::TextField* inputField;
  Label* currentLevel;
  Label* nextLevel;
  Label* lvl;
  std::vector<SceneObject*> img;
  Image* preset;
  std::vector<SceneObject*> carsPreset;
  SceneObject* presetButton;
  SceneObject* missionsButton;
  std::vector<engine::Animation*> idle;  ///< the title's bob and the start button's pulse
};

/// The main menu panel under `canvas`; its buttons are bound to the game manager's controls.
Menu BuildMenu(engine::Scene& scene, SceneObject& canvas, Admins& admins);
/// The wheel shop window (two pages of nine wheels, its page system in `pages`), closed by ShopSwitch.
SceneObject& BuildShop(engine::Scene& scene, SceneObject& canvas, Admins& admins, CustomizeSystem& customize,
                       PageSystem*& pages);
/// The ready-made cars window; its close button goes back to `menu`.
SceneObject& BuildCars(engine::Scene& scene, SceneObject& canvas, SceneObject& menu, CustomizeSystem& customize);
/// The missions window's panel; its close button is the game manager's MissionsSwitch.
SceneObject& BuildMissions(engine::Scene& scene, SceneObject& canvas, Missions& missions, Admins& admins);

}  // namespace level_windows
