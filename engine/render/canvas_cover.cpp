#include "engine/render/canvas_cover.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelRect PanelInside(const UiFrame& frame, float cornerRadius, float borderWidth, float softness) {
  // Turned or mirrored frames are left alone: only an upright rectangle is judged here.
  if (frame.halfX.y != 0 || frame.halfY.x != 0 || frame.halfX.x <= 0 || frame.halfY.y <= 0) return {};
  const glm::vec2 half{frame.halfX.x, frame.halfY.y};
  // As the canvas batch cuts an opaque panel's flat middle out.
  const float radius = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
  const float inset = PanelInset(radius, softness, borderWidth);
  return {frame.center - half + inset, frame.center + half - inset};
}

bool PanelCoversDrawable(const UiFrame& frame, float cornerRadius, float borderWidth, float softness,
                         glm::ivec2 drawable) {
  const PixelRect inside = PanelInside(frame, cornerRadius, borderWidth, softness);
  return !inside.Empty() && inside.min.x <= 0 && inside.min.y <= 0 && inside.max.x >= static_cast<float>(drawable.x) &&
         inside.max.y >= static_cast<float>(drawable.y);
}

glm::ivec4 TexelsInside(const PixelRect& rect, glm::vec2 scale, int pad, glm::ivec2 size) {
  if (rect.Empty() || scale.x <= 0 || scale.y <= 0) return {0, 0, 0, 0};
  const int x0 = std::max(static_cast<int>(std::ceil(rect.min.x * scale.x)) + pad, 0);
  const int y0 = std::max(static_cast<int>(std::ceil(rect.min.y * scale.y)) + pad, 0);
  const int x1 = std::min(static_cast<int>(std::floor(rect.max.x * scale.x)) - pad, size.x);
  const int y1 = std::min(static_cast<int>(std::floor(rect.max.y * scale.y)) - pad, size.y);
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool HolesCovered(std::span<const glm::ivec4> kept, std::span<const glm::ivec4> now) {
  for (const glm::ivec4& k : kept) {
    bool inside = false;
    for (const glm::ivec4& n : now)
      inside = inside || (n.x <= k.x && n.y <= k.y && n.x + n.z >= k.x + k.z && n.y + n.w >= k.y + k.w);
    if (!inside) return false;
  }
  return true;
}

}  // namespace engine
