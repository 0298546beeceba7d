#pragma once
// NameEcho: the rival's name floats over its car as well as in the race panel. The game manager
// names the rival on the panel's label during the search; this copies that name onto the label
// that rides over the opponent's car whenever it changes.
#include "engine/core/component.h"
#include "engine/core/copy_map.h"
#include "engine/ui/label.h"

class NameEcho : public engine::Behaviour<NameEcho> {
 public:
  engine::Label* source = nullptr;  ///< the label the name is written to
  engine::Label* target = nullptr;  ///< the label that repeats it

  void LateFrameStep() override;
  void RemapReferences(const engine::CopyMap& map) override { map(source), map(target); }
};
