#pragma once
// The pieces every window of the level scene shares: our own sprite names, the drawing box, the
// pictures of the ready-made cars, a panel over the whole canvas, the pop-up frame (dimmer, card,
// ribbon title) and the pop-in it shows with. Builders for the scene assembly only.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/scene.h"
#include "engine/fx/animation.h"

namespace scene_kit {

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
/// A node that fills `parent` (a window's panel).
engine::SceneObject& Full(engine::Scene& scene, std::string name, engine::SceneObject& parent);
/// The window frame every pop-up shares under `panel`: a dimmed screen, an opaque white card of
/// `size` at height `y`, a ribbon of colour `ribbon` with `title`. Returns the card.
engine::SceneObject& Window(engine::Scene& scene, engine::SceneObject& panel, glm::vec2 size, glm::vec4 ribbon,
                            std::string title, float y = 0);
/// A scale pop-in clip: from 0.3 through `peak` to 1 in a third of a second.
engine::AnimationClipPtr PopClip(std::string name, float peak = 1.15f);
/// `o` pops in whenever it is shown.
void PopOnShow(engine::SceneObject& o);

}  // namespace scene_kit
