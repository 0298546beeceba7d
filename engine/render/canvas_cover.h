#pragma once
// Whether one opaque panel of the canvas paints every pixel of the window (a window's opaque
// backdrop): then nothing drawn before it can show, and the world under the canvas need not be
// drawn. Plain geometry, no GL.
#include <glm/vec2.hpp>

#include "engine/render/ui_batch.h"

namespace engine {

/// True when the panel on `frame` (drawable pixels) covers the whole of a drawable of `drawable`
/// pixels with its colour in full: upright, and with its rounded corners (`cornerRadius`), its
/// border band (`borderWidth`) and its edge's fade (`softness`, pixels) all beyond the drawable's
/// edges. The caller checks that the panel is opaque.
bool PanelCoversDrawable(const UiFrame& frame, float cornerRadius, float borderWidth, float softness,
                         glm::ivec2 drawable);

}  // namespace engine
