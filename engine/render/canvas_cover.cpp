#include "engine/render/canvas_cover.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

bool PanelCoversDrawable(const UiFrame& frame, float cornerRadius, float borderWidth, float softness,
                         glm::ivec2 drawable) {
  // Turned or mirrored frames are left to the batch: only an upright rectangle is judged here.
  if (frame.halfX.y != 0 || frame.halfY.x != 0 || frame.halfX.x <= 0 || frame.halfY.y <= 0) return false;
  const float hw = frame.halfX.x, hh = frame.halfY.y;
  // What the panel's shader draws short of its full colour: the corners' arcs, the border inside
  // the edge and the fade across it (UiBatch::AddPanel), plus a pixel for rounding.
  const float radius = std::clamp(cornerRadius, 0.0f, std::min(hw, hh));
  const float margin = radius + std::max(borderWidth, 0.0f) + std::max(softness, 1.0f) + 1.0f;
  return frame.center.x - hw <= -margin && frame.center.y - hh <= -margin &&
         frame.center.x + hw >= static_cast<float>(drawable.x) + margin &&
         frame.center.y + hh >= static_cast<float>(drawable.y) + margin;
}

}  // namespace engine
