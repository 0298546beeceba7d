/*
 * Builds the three windows that close a race, each as a full-size panel under the canvas holding
 * one framed card. The builders share one sequence: make the panel and card, fill the card,
 * connect its controls, then switch the panel off and return it so the caller can show it later.
 * Nothing here decides which window appears. The unlock parts of a card are left to helpers that
 * receive the UnlockedSystem.
 */
#include "game/scene/result_windows.h"

#include <string>

#include "engine/fx/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/poly_line.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/admins.h"
#include "game/progression/shop_ui.h"
#include "game/progression/unlocked_system.h"
#include "game/scene/scene_kit.h"
#include "game/scene/window_frame.h"

namespace level_windows {

using engine::Button;
using engine::Panel;
using engine::PanelDef;
using engine::SceneObject;
using namespace scene_kit;

SceneObject& BuildWin(engine::Scene& scene, SceneObject& canvas, UnlockedSystem& unlocked) {
  SceneObject& panel = Full(scene, "Win Panel", canvas);
  SceneObject& card = Window(scene, panel, {900, 980}, kOrange, "YOU WIN!");
  PopOnShow(card);
  // The side stars end 145 units from the middle (230 less half of 170) and the centre star
  // reaches 115, which leaves a gap of 30 on each side. A larger size needs the x values moved
  // too.
  const struct { float x, y, size; } stars[] = {{-230, 250, 170}, {0, 290, 230}, {230, 250, 170}};
  for (const auto& s : stars) {
    SceneObject& star = Node(scene, "Star", card, {.size = {s.size, s.size}}, {s.x, s.y});
    Icon(star, "builtin/star", kYellow);
  }
  SceneObject& reward = Node(scene, "Reward", card, {.size = {420, 130}}, {0, 40});
  // The radius is half the node's height of 130, which rounds both ends fully.
  reward.AddComponent<Panel>(PanelDef{.color = {1.0f, 0.95f, 0.8f, 1}, .cornerRadius = 65});
  Icon(Node(scene, "Coin", reward, {.size = {96, 96}}, {-120, 0}), kCoin);
  Text(Node(scene, "Amount", reward, {.size = {220, 100}}, {50, 0}), "+40", 84, {0.85f, 0.5f, 0.05f, 1});
  Text(Node(scene, "Line", card, {.size = {760, 70}}, {0, -110}), "Your drawing beat the rival!", 48,
       Faded(kInk, 0.8f));
  BuildWinClaims(scene, card, unlocked);
  panel.SetActive(false);
  return panel;
}

SceneObject& BuildLose(engine::Scene& scene, SceneObject& canvas, Admins& admins) {
  SceneObject& panel = Full(scene, "Lose Panel", canvas);
  SceneObject& card = Window(scene, panel, {900, 900}, kRed, "SO CLOSE!");
  PopOnShow(card);
  SceneObject& heart = Node(scene, "Heart", card, {.size = {260, 260}}, {0, 170});
  Icon(heart, "builtin/heart", {0.93f, 0.4f, 0.45f, 1});
  Text(Node(scene, "Line", card, {.size = {760, 140}}, {0, -60}), "The rival crossed the line first.\nDraw a faster car!",
       50, Faded(kInk, 0.85f))
      .wrap = true;
  Button& retry = Pill(scene, "Try Again", card, {.size = {580, 180}}, {0, -290}, kOrange, "TRY AGAIN", 88);
  retry.Bind(admins, "ReloadScene");
  panel.SetActive(false);
  return panel;
}

SceneObject& BuildUnlock(engine::Scene& scene, SceneObject& canvas, Admins& admins, UnlockedSystem& unlocked) {
  SceneObject& panel = Full(scene, "Unlock Panel", canvas);
  SceneObject& card = Window(scene, panel, {900, 980}, kPurple, "NEW ITEM!");
  PopOnShow(card);
  Icon(Node(scene, "Shine", card, {.size = {620, 620}}, {0, 150}), "builtin/glow", {1, 0.85f, 0.3f, 0.8f});
  BuildMilestoneItem(scene, card, unlocked);
  Text(Node(scene, "Line", card, {.size = {760, 70}}, {0, -90}), "A reward for your progress!", 50,
       Faded(kInk, 0.85f));
  // The handler is named by text, so this string must keep the exact spelling Admins uses for it.
  Pill(scene, "Great", card, {.size = {560, 180}}, {0, -320}, kGreen, "GREAT!", 90).Bind(admins, "ReloadAfterUnlcok");
  panel.SetActive(false);
  return panel;
}

}  // namespace level_windows
