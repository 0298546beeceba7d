#include "engine/ui/button.h"

#include <string>

#include "engine/core/log.h"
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
  if (onClick) onClick(*this);
  if (target && !operation.empty() && !target->CallOperation(operation))
    Log::Warning("Button '" + Object().Name() + "': its target has no operation '" + operation + "'");
}

void Button::OnDisable() {
  held_ = over_ = false;
  if (auto* ui = GetScene().FindSystem<UiSystem>()) ui->Forget(this);
}

void Button::OnDestroy() {
  if (auto* ui = GetScene().FindSystem<UiSystem>()) ui->Forget(this);
}

}  // namespace engine
