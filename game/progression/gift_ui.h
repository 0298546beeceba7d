#pragma once
// The canvas pieces of the gift chest: the gift window (nine chests, the key display, the video
// offer and the money prize template) and the menu's key slots. Builders fill GiftSystem's fields
// with what they make; the scene assembly calls them once per scene.
//
// Needs: the interface module and the sprites under content/sprites/progression/, as
// progression_ui.h. Runs at scene assembly only.
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/scene.h"

class GiftSystem;

namespace progression_ui {

inline constexpr std::string_view kKeySprite = "progression/key";
inline constexpr std::string_view kNoKeySprite = "progression/key_empty";

/// The gift window under `parent`, inactive: title, nine chest buttons bound to
/// GiftSystem::PrizeSelect, the key display, the video offer bound to GiftSystem::KeysReset and
/// the money prize template. Fills giftWindow, buttons, keys, keysButon, adButton, prize and the
/// sprites white, key and noKey; an empty `prizes` gets the shipped kind, money (a wheel a chest
/// would empty the 500-money wheel roulette within a few windows). Returns the window.
engine::SceneObject& BuildGiftWindow(engine::Scene& scene, engine::SceneObject& parent, GiftSystem& gift);

/// The menu's three key slots, centred at `at` (local units of `parent`). Fills gift.keysMenu.
engine::SceneObject& BuildMenuKeys(engine::Scene& scene, engine::SceneObject& parent, GiftSystem& gift,
                                   glm::vec2 at);

}  // namespace progression_ui
