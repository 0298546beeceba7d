#include "engine/ui/button.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Button::PointerPressed(glm::vec2) { held_ = over_ = true; }

void Button::PointerReleased(glm::vec2, bool over) {
  held_ = over_ = false;
  if (over && interactable && IsActiveAndEnabled()) Click();
}

void Button::Click() {
  ++clicks_;
  // A click may reload the scene at once (outside a frame), destroying this button, its function
  // and its target while the click runs: everything the click needs is taken first, and nothing
  // of the old scene is touched once a reload has happened.
  Runtime& runtime = GetRuntime();
  const uint64_t reloads = runtime.ReloadCount();
  Component* const boundTarget = target;
  const std::string boundOperation = operation;
  const std::string name = Object().Name();
  if (onClick) {
    // Held here while it runs; it goes back afterwards so that state it keeps between clicks stays.
    std::function<void(Button&)> click = std::move(onClick);
    onClick = nullptr;
    click(*this);
    if (runtime.ReloadCount() != reloads) return;
    if (!onClick) onClick = std::move(click);
  }
  if (boundTarget && !boundOperation.empty() && !boundTarget->CallOperation(boundOperation))
    Log::Warning("Button '" + name + "': its target has no operation '" + boundOperation + "'");
}

void Button::OnDisable() {
  held_ = over_ = false;
  if (auto* ui = GetScene().FindSystem<UiSystem>()) ui->Forget(this);
}

void Button::OnDestroy() {
  if (auto* ui = GetScene().FindSystem<UiSystem>()) ui->Forget(this);
}

}  // namespace engine
