#include "game/drawing/pad_fade.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/ui/panel.h"
#include "game/drawing/drawing.h"

bool PadFade::WantsFull() const {
  // The drawing's race flags: no race, or one the player may not draw in, wants no fade.
  const RaceFlags* race = drawing ? drawing->race : nullptr;
  if (!race || !race->_start || !race->canDraw) return true;
  const engine::Input& input = const_cast<PadFade*>(this)->GetRuntime().GetInput();
  return input.PointerHeld() && drawing && !drawing->notField;
}

void PadFade::Start() {
  looks_.clear();
  for (engine::Panel* p : paper)
    if (p) looks_.push_back({p, p->color, p->shadowColor, kSeeThrough});
  for (engine::Panel* p : frame)
    if (p) looks_.push_back({p, p->color, p->shadowColor, kFrameSeeThrough});
  opacity_ = 1;
}

void PadFade::FrameStep() {
  const float target = WantsFull() ? 1.0f : kSeeThrough;
  if (target > opacity_) {
    // A press must find the pad there for the first point it draws.
    opacity_ = 1;
  } else {
    const float dt = static_cast<float>(GetRuntime().GetClock().UnscaledDeltaTime());
    opacity_ = std::max(target, opacity_ - kRate * dt);
  }
  Apply();
}

void PadFade::Apply() {
  // opacity_ runs from kSeeThrough (see-through) to 1 (fully there); each part keeps its own floor.
  const float t = (opacity_ - kSeeThrough) / (1 - kSeeThrough);
  for (const Look& l : looks_) {
    const float share = l.seeThrough + (1 - l.seeThrough) * t;
    l.panel->color.a = l.color.a * share;
    l.panel->shadowColor.a = l.shadow.a * share;
  }
}

void PadFade::RemapReferences(const engine::CopyMap& map) {
  map(drawing);
  for (auto*& p : paper) map(p);
  for (auto*& p : frame) map(p);
  looks_.clear();  // a copy takes its own look at its start
}
