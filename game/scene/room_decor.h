#pragma once
// The scenery of the rooms, built as templates the room selector copies: the far backdrop laid
// behind the track ("props": hills, dunes, peaks, city) and the small decoration placed along the
// track ("back": tree, cactus, pine, lamp). Templates are built switched off under `holder`;
// an unknown kind gives nullptr (the room then goes without).
#include <string_view>

#include "engine/core/scene.h"

/// Far from the lanes so the backdrop slides by slowly; x covers every shipped level.
inline constexpr float kBackdropNearZ = 45.0f;

engine::SceneObject* BuildPropsTemplate(engine::Scene& scene, engine::SceneObject& holder, std::string_view kind);
engine::SceneObject* BuildBackTemplate(engine::Scene& scene, engine::SceneObject& holder, std::string_view kind);
