/*
 * Runs TurnOnCross when asked for it by name, leaves other names to the base class, and remaps the
 * panel references.
 */
#include "game/flow/ui_controller.h"

UIController* UIController::instance = nullptr;

bool UIController::CallOperation(std::string_view name) {
  if (name != "TurnOnCross") return Component::CallOperation(name);
  TurnOnCross();
  return true;
}

void UIController::RemapReferences(const engine::CopyMap& map) {
  map(plus), map(gamePanel), map(drawPanel), map(mainPanel), map(tryAgain);
}
