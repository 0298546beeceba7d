#pragma once
// Builders of the shop and level-progress widgets: they make the canvas objects and fill the
// fields of CustomizeSystem and UnlockedSystem. Scene assembly only; each returns what the
// assembly still needs to place or bind.
//
// Layout: the shop pages are 940 x 1200 canvas units with a centred pivot (the pages the shop
// window gives its PageSystem); the win card is the 900 x 980 card of the win window.
#include <string>
#include <vector>

namespace engine {
class Content;
class Scene;
class SceneObject;
}  // namespace engine
class CustomizeSystem;
class UnlockedSystem;

/// Wheels 0..8 on `page1` and 9..17 on `page2`: a 3 x 3 grid of slots (roulette cell, wheel
/// button, selection frame) and the page's "SPIN 500" roulette button; sets the sprites and the
/// lists buttons, choseBgs, images and spinButtons.
void BuildWheelPages(engine::Scene& scene, engine::SceneObject& page1, engine::SceneObject& page2,
                     CustomizeSystem& customize);
/// The nine presets (0 = draw your own) as a 3 x 3 grid with the free roulette button, under a
/// 940 x 1200 `parent`; sets carImages, imagesPresets, choseBgsPresets and textPresets. Preset
/// names come from content/strokes/presets.json.
/// The ready-made cars' names by preset index from content/strokes/presets.json ("DRAW IT" for 0,
/// empty for a preset the file does not name; a log line when the file has no list).
std::vector<std::string> LoadPresetNames(const engine::Content& content);
void BuildPresetGrid(engine::Scene& scene, engine::SceneObject& parent, CustomizeSystem& customize);
/// The eighteen skin templates (content/wheels.json) under an inactive holder object, for wheels
/// of `radius` world units; sets `wheels`. The cars' holders are set by the caller.
void BuildWheelSkinTemplates(engine::Scene& scene, CustomizeSystem& customize, float radius);

/// The claim buttons of the win window under its card: "CLAIM x2" and "CLAIM x5" (a video each,
/// the x5 one inactive until the level offers it) and a plain "No, thanks" payout; sets x2Claim,
/// x5Claim and claim. They replace a plain continue button.
void BuildWinClaims(engine::Scene& scene, engine::SceneObject& winCard, UnlockedSystem& unlocked);
/// The level prize window (inactive) under `canvas`: the prize's picture and a "TAKE IT" button
/// that grants it; sets openWindow and prize. Returns the window.
engine::SceneObject& BuildPrizeWindow(engine::Scene& scene, engine::SceneObject& canvas, UnlockedSystem& unlocked);
/// The milestone item's picture under `parent` (the unlock window's card, at `parent`'s centre
/// plus 150 up); sets img.
void BuildMilestoneItem(engine::Scene& scene, engine::SceneObject& parent, UnlockedSystem& unlocked);
