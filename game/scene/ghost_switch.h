#pragma once
// The ghost switch: a "GHOST: ON" / "GHOST: OFF" pill that hides or shows the ghost of the best
// run. The choice is kept in its record file beside the save (ghost_settings.h), so it holds for
// every later race; the ghost of this scene follows it at once. The level select and the pause
// window each have one.
#include <glm/vec2.hpp>

#include "engine/core/copy_map.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
class GhostCar;
class PauseMenu;

/// Sits on the switch's button; reads the setting when it starts, flips it on a press.
class GhostSwitch : public engine::Behaviour<GhostSwitch> {
 public:
  engine::Label* caption = nullptr;  ///< "GHOST: ON" / "GHOST: OFF"
  GhostCar* ghost = nullptr;         ///< this scene's ghost; may be null

  /// Flips the stored choice and shows it.
  void Toggle();
  /// The ghost is hidden (as stored).
  bool Hidden() const { return hidden_; }

  void Start() override;
  bool CallOperation(std::string_view name) override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  friend GhostSwitch& AttachGhostSwitch(engine::Button& button, GhostCar* ghost);
  void Show();
  bool hidden_ = false;
};

/// Makes `button` (with a "Caption" label below it) the ghost switch: its caption shows the stored
/// choice from now on, and a press flips it.
GhostSwitch& AttachGhostSwitch(engine::Button& button, GhostCar* ghost);
/// Builds the switch under `parent` at `at` (local canvas units), `size` wide and high.
engine::Button& BuildGhostSwitch(engine::Scene& scene, engine::SceneObject& parent, glm::vec2 at, glm::vec2 size,
                                 GhostCar* ghost);
/// Adds the switch to the pause window as a row of its own.
GhostSwitch& AddGhostPauseRow(engine::Scene& scene, PauseMenu& pause, GhostCar* ghost);
