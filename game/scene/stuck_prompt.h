#pragma once
// The stuck car's help on screen (game/drawing/stuck_help.h): a pulsing "Draw again!" over the
// drawing pad, in place of the hint's words, and a "BACK TO CHECKPOINT" button beside the pad,
// mirrored from the ready-made car's button. Runs at scene assembly only.
#include "engine/core/scene.h"

class Drawing;
class StuckHelp;

struct StuckPromptDef {
  Drawing* drawing = nullptr;
  /// The drawing zone (stroke units) and the hint in it (the drawing rig's zone and learn).
  engine::SceneObject* zone = nullptr;
  engine::SceneObject* hint = nullptr;
  /// The race panel the button goes under.
  engine::SceneObject* racePanel = nullptr;
};

/// Builds the prompt and the button (both hidden) and adds the StuckHelp that shows them.
StuckHelp& WireStuckPrompt(engine::Scene& scene, const StuckPromptDef& def);
