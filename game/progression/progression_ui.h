#pragma once
// The canvas pieces of the wallet and the missions: builders that make the
// widgets under a given parent and fill the components' fields with them, plus the missions'
// editor content (descriptions, targets, rewards). The scene assembly calls them once per scene.
//
// Needs: the engine's interface module and the sprites under content/sprites/progression/
// (made by tools/make_progression_sprites.py). Runs at scene assembly only, never in a frame.
// Limits: sizes are canvas units of the 1080 x 1920 reference layout; every builder lays its
// piece out around the parent's origin (a window's centre) unless it says otherwise.
#include <functional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/scene.h"
#include "game/progression/missions_list.h"

class Economy;
class Missions;

namespace progression_ui {

/// Sprites the builders use and hand to the components.
inline constexpr std::string_view kCoinSprite = "progression/coin";
inline constexpr std::string_view kChestSprite = "progression/chest";
inline constexpr std::string_view kOpenChestSprite = "progression/chest_open";
inline constexpr std::string_view kMarkCollectedSprite = "builtin/star";
inline constexpr std::string_view kMarkEmptySprite = "builtin/ring";
/// Marks towards the main reward.
inline constexpr int kMarks = 5;

/// The three missions as shipped: 0 levels won, 1 seconds in the air (id 1), 2 boost pads.
std::vector<MissionsList> DefaultMissions();

/// What BuildMoneyCounter made.
struct MoneyCounter {
  engine::SceneObject* counter = nullptr;  ///< the pill that pulses (Economy::moneyGO)
  engine::SceneObject* marker = nullptr;   ///< its coin icon, where bursts land (Missions::moneyPos)
};
/// The money counter, a pill with a coin and the balance, anchored at `anchor` of `parent` (which
/// needs a RectTransform, like the canvas root or a full-screen panel; (1, 1) is the top-right
/// corner) and moved by `offset` (local units; the default tucks it into that corner). Fills
/// economy.money and economy.moneyGO, and missions->moneyPos when `missions` is given.
MoneyCounter BuildMoneyCounter(engine::Scene& scene, engine::SceneObject& parent, Economy& economy,
                               Missions* missions = nullptr, glm::vec2 anchor = {1, 1},
                               glm::vec2 offset = {-190, -108});

/// The coin of the coin bursts: an inactive template under `canvas` (the canvas root, so copies
/// draw above every window made before it). Fills missions.coin and missions.canvas.
engine::SceneObject& BuildCoinTemplate(engine::Scene& scene, engine::SceneObject& canvas, Missions& missions);

/// The missions window's content inside `window` (e.g. the menu's missions panel): a card with
/// the title, a close button calling `close` (the game manager's MissionsSwitch), the three mission rows (description,
/// progress bar, reward, claim overlay bound to Missions::CloseReward), the row of marks and the
/// main reward window (bound to Missions::MainReward). Fills missions.missions (DefaultMissions()
/// when it holds fewer than three entries), triggers, the two mark sprites and mainRewardWindow.
/// Returns the card.
engine::SceneObject& BuildMissionsWindow(engine::Scene& scene, engine::SceneObject& window, Missions& missions,
                                         std::function<void()> close = {});

/// The "reward waiting" badge on the corner of `button` (the menu's missions button, which needs a
/// RectTransform); inactive until a reward waits. Fills missions.warning.
engine::SceneObject& BuildMissionsWarning(engine::Scene& scene, engine::SceneObject& button, Missions& missions);

}  // namespace progression_ui
