/*
 * Keeps a button, its caption and the stored ghost setting in step. A press reaches Toggle by name
 * through CallOperation; Toggle flips the flag, stores it, tells the ghost and redraws the
 * caption. AttachGhostSwitch does the wiring for both builders, the free-standing pill and the
 * pause row.
 */
#include "game/scene/ghost_switch.h"

#include "engine/core/runtime.h"
#include "engine/store/record_files.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/ghost/ghost_car.h"
#include "game/ghost/ghost_settings.h"
#include "game/scene/pause_window.h"
#include "game/scene/scene_kit.h"

void GhostSwitch::Start() {
  hidden_ = ghost_settings::Hidden(GetRuntime().GetFiles());
  Show();
}

void GhostSwitch::Toggle() {
  hidden_ = !hidden_;
  ghost_settings::SetHidden(GetRuntime().GetFiles(), hidden_);
  if (ghost) ghost->SetHidden(hidden_);
  Show();
}

void GhostSwitch::Show() {
  if (caption) caption->SetText(hidden_ ? "GHOST: OFF" : "GHOST: ON");
}

// Must answer to the same name that AttachGhostSwitch binds to the button; other names go on to
// the base class.
bool GhostSwitch::CallOperation(std::string_view name) {
  if (name != "Toggle") return Component::CallOperation(name);
  Toggle();
  return true;
}

void GhostSwitch::RemapReferences(const engine::CopyMap& map) { map(caption), map(ghost); }

namespace {
constexpr glm::vec4 kSwitchColor{0.35f, 0.75f, 0.95f, 1};
}

// The "Caption" object has to exist below the button before this call; without it `caption` stays
// null and Show does nothing.
GhostSwitch& AttachGhostSwitch(engine::Button& button, GhostCar* ghost) {
  auto& ghostSwitch = button.Object().AddComponent<GhostSwitch>();
  ghostSwitch.ghost = ghost;
  if (engine::SceneObject* caption = button.Object().FindDescendant("Caption"))
    ghostSwitch.caption = caption->GetComponent<engine::Label>();
  // Shown right, from the first frame the switch is seen (its window may open later than Start).
  ghostSwitch.hidden_ = ghost_settings::Hidden(button.GetRuntime().GetFiles());
  ghostSwitch.Show();
  button.Bind(ghostSwitch, "Toggle");
  return ghostSwitch;
}

engine::Button& BuildGhostSwitch(engine::Scene& scene, engine::SceneObject& parent, glm::vec2 at, glm::vec2 size,
                                 GhostCar* ghost) {
  using namespace scene_kit;
  // The caption given here is a placeholder: the attach below replaces it with the stored choice.
  engine::Button& button = Pill(scene, "Ghost Switch", parent, {.size = size}, at, kSwitchColor, "GHOST: ON",
                                      size.y * 0.5f);
  AttachGhostSwitch(button, ghost);
  return button;
}

GhostSwitch& AddGhostPauseRow(engine::Scene& scene, PauseMenu& pause, GhostCar* ghost) {
  // The row's own press does nothing: the switch bound to the button flips the setting.
  engine::SceneObject& row = AddPauseRow(scene, pause, "Ghost Switch", "GHOST: ON", kSwitchColor, [] {});
  return AttachGhostSwitch(*row.GetComponent<engine::Button>(), ghost);
}
