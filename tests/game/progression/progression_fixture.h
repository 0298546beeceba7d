#pragma once
// A small scene for the progression tests: a canvas with the wallet's counter, the coin template
// and the missions window built by the game's own builders, found again through the static
// instances after every reload. `tweak` edits the editor content before the components start.
#include <functional>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/progression/coin_fly.h"
#include "game/progression/economy.h"
#include "game/progression/missions.h"
#include "game/progression/progression_ui.h"
#include "tests/support/test_runtime.h"

namespace progression_test {

struct Scene {
  std::function<void(engine::Scene&, engine::SceneObject& canvas)> extra;  ///< more pieces (gift window …)
  std::function<void(Missions&)> tweak;                                    ///< editor content edits
};

inline std::function<void(engine::Scene&)> Assembly(Scene options = {}) {
  return [options](engine::Scene& scene) {
    engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>(engine::RectDef{.size = {1080, 1920}});
    engine::SceneObject& systems = scene.CreateObject("Systems");
    Economy& economy = systems.AddComponent<Economy>();
    Missions& missions = systems.AddComponent<Missions>();
    progression_ui::BuildMoneyCounter(scene, canvas, economy, &missions);
    engine::SceneObject& window = scene.CreateObject("MissionsPanel", &canvas);
    window.AddComponent<engine::RectTransform>(engine::RectDef{.size = {1080, 1920}});
    progression_ui::BuildMissionsWindow(scene, window, missions);
    engine::SceneObject& menuButton = scene.CreateObject("MissionsButton", &canvas);
    menuButton.AddComponent<engine::RectTransform>(engine::RectDef{.size = {200, 200}});
    progression_ui::BuildMissionsWarning(scene, menuButton, missions);
    if (options.extra) options.extra(scene, canvas);
    progression_ui::BuildCoinTemplate(scene, canvas, missions);  // last: coins draw on top
    if (options.tweak) options.tweak(missions);
  };
}

/// Coins still in the air.
inline int FlyingCoins(engine::Scene& scene) {
  std::vector<CoinFly*> coins;
  scene.FindComponents(coins, /*activeOnly=*/true);
  return static_cast<int>(coins.size());
}

inline const std::string& Shown() { return Economy::instance->money->Text(); }

}  // namespace progression_test
