#pragma once
// A plain panel: a rounded rectangle of one colour filling its object's rectangle, with an optional
// border and a soft drop shadow (the windows and cards of the menus).
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/scene_object.h"
#include "engine/ui/widget.h"

namespace engine {

struct PanelDef {
  glm::vec4 color{1, 1, 1, 1};
  /// Corner radius in local units; clamped by the renderer to half the shorter side.
  float cornerRadius = 0;
  /// Border inside the edge; width in local units, 0 for none.
  glm::vec4 borderColor{0, 0, 0, 1};
  float borderWidth = 0;
  /// A blurred copy of the shape beneath the panel, moved by shadowOffset (local units).
  bool shadow = false;
  glm::vec4 shadowColor{0, 0, 0, 0.3f};
  glm::vec2 shadowOffset{0, -10};
  /// Blur radius of the shadow in local units.
  float shadowBlur = 18;
  /// Panels stop presses from reaching what lies beneath unless this is cleared.
  bool raycastTarget = true;
};

class Panel : public Behaviour<Panel>, public Widget, public PanelDef {
 public:
  Panel() = default;
  explicit Panel(const PanelDef& def) : PanelDef(def) {}

  bool BlocksPointer() const override { return raycastTarget; }
};

}  // namespace engine
