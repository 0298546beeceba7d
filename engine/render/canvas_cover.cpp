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

PixelRect TilesInside(const PixelRect& rect, int tile, glm::ivec2 drawable) {
  if (rect.Empty() || tile <= 0) return {};
  const float t = static_cast<float>(tile), top = static_cast<float>(drawable.y);
  // Rows counted down from the top edge; a square past the drawable's edge counts as inside.
  const float x0 = std::ceil(rect.min.x / t) * t, x1 = std::floor(rect.max.x / t) * t;
  const float y1 = top - std::ceil((top - rect.max.y) / t) * t, y0 = top - std::floor((top - rect.min.y) / t) * t;
  PixelRect out{{x0, y0}, {x1, y1}};
  // The last column and row may be cut short by the drawable's edge: whole there when the rectangle
  // reaches that edge.
  if (rect.max.x >= static_cast<float>(drawable.x)) out.max.x = rect.max.x;
  if (rect.min.y <= 0) out.min.y = rect.min.y;
  return out.Empty() ? PixelRect{} : out;
}

void PixelsAround(std::span<const PixelRect> covered, glm::ivec2 drawable, std::vector<glm::ivec4>& out) {
  out.clear();
  // The whole pixels under each rectangle, clipped to the drawable.
  std::vector<glm::ivec4> under;  // x0, y0, x1, y1
  for (const PixelRect& r : covered) {
    if (r.Empty()) continue;
    const int x0 = std::max(static_cast<int>(std::ceil(r.min.x)), 0), y0 = std::max(static_cast<int>(std::ceil(r.min.y)), 0);
    const int x1 = std::min(static_cast<int>(std::floor(r.max.x)), drawable.x);
    const int y1 = std::min(static_cast<int>(std::floor(r.max.y)), drawable.y);
    if (x0 < x1 && y0 < y1) under.push_back({x0, y0, x1, y1});
  }
  if (drawable.x <= 0 || drawable.y <= 0) return;
  if (under.empty()) {
    out.push_back({0, 0, drawable.x, drawable.y});
    return;
  }
  // Bands between the rectangles' lower and upper edges; in each, the spans no rectangle covers.
  // A span exactly the one below it grows that one instead of starting another.
  std::vector<int> edges{0, drawable.y};
  for (const glm::ivec4& u : under) edges.insert(edges.end(), {u.y, u.w});
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<glm::ivec2> spans;     // covered x0, x1 in this band
  std::vector<size_t> below, above;  // indices into out of the last band's spans, and this one's
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    const int y0 = edges[e], y1 = edges[e + 1];
    spans.clear();
    for (const glm::ivec4& u : under)
      if (u.y <= y0 && u.w >= y1) spans.push_back({u.x, u.z});
    std::sort(spans.begin(), spans.end(), [](const glm::ivec2& a, const glm::ivec2& b) { return a.x < b.x; });
    above.clear();
    const auto emit = [&](int x0, int x1) {
      if (x1 <= x0) return;
      for (size_t i : below) {
        glm::ivec4& o = out[i];
        if (o.x == x0 && o.z == x1 - x0 && o.y + o.w == y0) {
          o.w += y1 - y0;
          above.push_back(i);
          return;
        }
      }
      above.push_back(out.size());
      out.push_back({x0, y0, x1 - x0, y1 - y0});
    };
    int x = 0;
    for (const glm::ivec2& s : spans) {
      emit(x, s.x);
      x = std::max(x, s.y);
    }
    emit(x, drawable.x);
    std::swap(below, above);
  }
}

}  // namespace engine
