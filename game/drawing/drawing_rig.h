#pragma once
// The drawing zone's content, built once at scene assembly into the in-race drawing panel: the
// paper pad with its dashed border, the `paint` pointer probe, the stroke line, the `learn` hint
// (a pointing finger over "Draw your car!") and the PerfectSystem's rating label.
//
//   drawPanel
//     "ZoneDraw"        the zone: its local units are the stroke's units (box 120 x 94 around
//                       its origin), scaled by `zoneScale` canvas units per unit
//       "Pad"           light paper card, a little larger than the box; PadFade
//         "Dash i"      the dashed border just inside the card's edge
//       "Learn"         hint; a gentle loop moves the finger along a sample stroke
//       "Stroke"        PolyLine: thick dark ink with round ends
//       "Paint"         the probe Drawing moves to the pointer (no look)
//     "Ratings"         (under ratingParent) holds the label template "Perfect", inactive, with its
//                       pop-up Animation; PerfectSystem copies it into the ring at its start
//
// Needs: the interface and effects modules. Runs at assembly only.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/scene.h"

namespace engine {
class Label;
class PolyLine;
}  // namespace engine

class Drawing;
class PadFade;
class PerfectSystem;

struct DrawingRigDef {
  /// The panel's local units per stroke unit (the box is 120 x 94 stroke units); 1 when the panel
  /// is itself already scaled to stroke units.
  float zoneScale = 7.5f;
  /// Centre of the drawing box in the panel's local units.
  glm::vec2 zoneCenter{0, 0};
  /// Stroke line width, stroke units.
  float inkWidth = 2.6f;
  glm::vec4 ink{0.13f, 0.16f, 0.36f, 1};
  glm::vec4 paper{0.99f, 0.97f, 0.91f, 0.93f};
  glm::vec4 dash{0.55f, 0.60f, 0.72f, 0.9f};
  /// Parent of the rating labels (nullptr = the drawing panel) and their place in its units.
  engine::SceneObject* ratingParent = nullptr;
  glm::vec2 ratingPosition{0, 560};
  /// Rating text height in the rating parent's units.
  float ratingFontSize = 120;
  /// The scene's PerfectSystem to give the label to; nullptr adds one on a new root object.
  PerfectSystem* perfectSystem = nullptr;
};

struct DrawingRig {
  engine::SceneObject* zone = nullptr;
  engine::SceneObject* pad = nullptr;
  engine::SceneObject* paint = nullptr;
  engine::PolyLine* line = nullptr;
  engine::SceneObject* learn = nullptr;
  engine::Label* perfect = nullptr;
  PerfectSystem* perfectSystem = nullptr;
  /// On the pad: see-through while the finger is up during a race (pad_fade.h).
  PadFade* fade = nullptr;

  /// Fills the drawing component's zone fields: paint, lr, learn, zoneDraw.
  void ApplyTo(Drawing& drawing) const;
};

/// Builds the zone's content under `drawPanel` (see above).
DrawingRig BuildDrawingRig(engine::Scene& scene, engine::SceneObject& drawPanel, const DrawingRigDef& def = {});
