#pragma once
// The ready-made cars' looks on the track: one body paint and one ink trail per preset index,
// in the colours of the shop's pictures of the presets, so a car picked under CARS races in the
// colours it was shown in. Index 0 (the player draws) keeps the ordinary body and no trail.
#include <glm/vec4.hpp>

#include "engine/core/scene.h"

class Drawing;
struct CarRig;

/// Presets the shop sells (1..kPresetLookCount - 1); index 0 is "draw it yourself".
inline constexpr int kPresetLookCount = 9;

/// The body colour of ready-made car `preset` (1..8), as its shop picture shows it; a drawn car
/// (0) keeps the rig's own colour instead.
glm::vec4 PresetBodyColor(int preset);

/// Fills `drawing`'s carsPreset (trails under one "Preset Looks" object on the car, all inactive),
/// mr (the body tube's renderer) and cars_m (one material per preset index, 0 the rig's own).
void AttachPresetLooks(engine::Scene& scene, const CarRig& playerRig, Drawing& drawing);
