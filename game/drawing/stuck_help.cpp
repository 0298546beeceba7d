#include "game/drawing/stuck_help.h"

#include "engine/core/runtime.h"
#include "game/drawing/drawing.h"
#include "game/core/race_flags.h"
#include "game/vehicle/car.h"

void StuckHelp::Start() {
  still_ = 0;
  racing_ = false;
  prompting_ = false;
  if (prompt) prompt->SetActive(false);
  if (button) button->SetActive(false);
}

void StuckHelp::FrameStep() {
  const RaceFlags* race = drawing ? drawing->race : nullptr;
  const Car* car = drawing ? drawing->myCar : nullptr;
  const bool racing = race && race->_start && race->canDraw && !race->lose && car && car->Object().ActiveInScene();
  if (!racing) {
    if (racing_) Show(false, false);
    racing_ = false;
    still_ = 0;
    return;
  }
  const float x = car->Object().Position().x;
  const engine::Input& input = GetRuntime().GetInput();
  const bool stroking = input.PointerHeld() && drawing && !drawing->notField;
  if (!racing_ || stroking || x > best_ + kProgressStep) {
    // A new race, a new stroke under way, or headway: the wait starts again from here (a stroke
    // keeps the best x, so a redraw that still goes nowhere is prompted again).
    if (!racing_ || !stroking) best_ = x;
    racing_ = true;
    still_ = 0;
    Show(false, false);
    return;
  }
  still_ += GetRuntime().GetClock().DeltaTime();
  Show(still_ >= kPromptSeconds, still_ >= kButtonSeconds);
}

void StuckHelp::Show(bool showPrompt, bool showButton) {
  if (prompt && prompt->ActiveSelf() != showPrompt) prompt->SetActive(showPrompt);
  if (button && button->ActiveSelf() != showButton) button->SetActive(showButton);
  if (showPrompt == prompting_) return;
  prompting_ = showPrompt;
  // The hint comes back with the prompt, its own words giving way to the prompt's.
  if (hint && showPrompt) hint->SetActive(true);
  if (hint && !showPrompt) hint->SetActive(false);
  if (hintWords) hintWords->SetActive(!showPrompt);
}

void StuckHelp::BackToCheckpoint() {
  const RaceFlags* race = drawing ? drawing->race : nullptr;
  if (!respawn || !race || !race->_start) return;
  respawn();
  // Put back as it was: a car that lay on its back stands on its wheels again.
  drawing->StandAsDrawn();
  if (drawing->myCar) best_ = drawing->myCar->Object().Position().x;
  still_ = 0;
  Show(false, false);
}

bool StuckHelp::CallOperation(std::string_view name) {
  if (name == "BackToCheckpoint") {
    BackToCheckpoint();
    return true;
  }
  return false;
}

void StuckHelp::RemapReferences(const engine::CopyMap& map) {
  map(drawing), map(prompt), map(hint), map(hintWords), map(button);
}
