/*
 * Writes only when the two texts differ, so an unchanged name costs no SetText.
 */
#include "game/scene/wiring_name_echo.h"


void NameEcho::LateFrameStep() {
  if (!source || !target || target->Text() == source->Text()) return;
  target->SetText(source->Text());
}
