#pragma once
// The windows at a race's end: the win window (with the unlocks' claims), the loss window and the
// milestone unlock window. Builders for the scene assembly only.
#include "engine/core/scene.h"

class Admins;
class UnlockedSystem;

namespace level_windows {

using engine::SceneObject;

/// The win window with the unlocks' claim buttons.
SceneObject& BuildWin(engine::Scene& scene, SceneObject& canvas, UnlockedSystem& unlocked);
/// The loss window; its button reloads the scene.
SceneObject& BuildLose(engine::Scene& scene, SceneObject& canvas, Admins& admins);
/// The milestone unlock window; its button is the game manager's ReloadAfterUnlcok.
SceneObject& BuildUnlock(engine::Scene& scene, SceneObject& canvas, Admins& admins, UnlockedSystem& unlocked);

}  // namespace level_windows
