#pragma once
// The pieces the level scene's windows share beyond the interface kit (game/ui/kit.h, whose
// window frame, dimmer and pop-in they use): our own sprite names, the drawing box and the
// pictures of the ready-made cars. Builders for the scene assembly only.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/scene.h"
#include "game/ui/kit.h"

namespace scene_kit {

using namespace ::ui;

// Sprites of our own (tools/make_sprites.py writes them under content/sprites/ui/).
inline constexpr const char* kTaptikOn = "ui/taptik_on";
inline constexpr const char* kTaptikOff = "ui/taptik_off";
inline constexpr const char* kCarIcon = "ui/car";
inline constexpr const char* kHavePreset = "ui/car_ok";
inline constexpr const char* kShopIcon = "ui/shop";
inline constexpr const char* kMissionsIcon = "ui/missions";
inline constexpr const char* kPencil = "ui/pencil";
inline constexpr const char* kCoin = "ui/coin";

// The drawing box in zone-local units, and how large one such unit is on the canvas.
inline constexpr glm::vec2 kDrawBox{120, 94};
inline constexpr float kZoneScale = 7.5f;  // 900 x 705 canvas units

/// The ready-made car shapes the previews show (zone-local units), one per preset index 1..8.
std::vector<glm::vec2> PresetStroke(int preset);
/// A miniature car under `parent`: the preset's stroke and two wheels at its ends.
void CarPicture(engine::Scene& scene, engine::SceneObject& parent, int preset, float scale, glm::vec4 color);
}  // namespace scene_kit
