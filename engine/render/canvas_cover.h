#pragma once
// What the canvas's opaque panels hide of the world drawn before them: a panel painted in its full
// colour over a part of the window leaves nothing under it to be seen, so the world need not be
// drawn there, and one over the whole window (a window's opaque backdrop) hides the world
// entirely. Plain geometry, no GL.
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/ui_batch.h"

namespace engine {

/// An axis-aligned rectangle in drawable pixels (origin bottom-left); empty when min >= max.
struct PixelRect {
  glm::vec2 min{0}, max{0};
  bool Empty() const { return !(min.x < max.x && min.y < max.y); }
  float Area() const { return Empty() ? 0.0f : (max.x - min.x) * (max.y - min.y); }
};

/// The part of an opaque panel on `frame` that is its colour in full: the frame inset past its
/// rounded corners (`cornerRadius`), its border band (`borderWidth`) and its edge's fade
/// (`softness`), all in pixels, as the canvas batch insets an opaque panel's flat inside. Empty
/// for a turned or mirrored frame, whose inside is not a rectangle of the window.
PixelRect PanelInside(const UiFrame& frame, float cornerRadius, float borderWidth, float softness);

/// True when that inside covers the whole of a drawable of `drawable` pixels.
bool PanelCoversDrawable(const UiFrame& frame, float cornerRadius, float borderWidth, float softness,
                         glm::ivec2 drawable);

/// The texels of a buffer `scale` times the window's size (per axis) that lie inside `rect` with `pad`
/// texels to spare on every side (what a filter reading neighbours needs), clipped to a buffer of
/// `size` texels: x, y, width, height; width or height 0 when none do.
glm::ivec4 TexelsInside(const PixelRect& rect, glm::vec2 scale, int pad, glm::ivec2 size);

/// True when every texel rectangle of `kept` (x, y, width, height) lies inside one of `now`.
bool HolesCovered(std::span<const glm::ivec4> kept, std::span<const glm::ivec4> now);

/// The part of `rect` made of whole `tile` x `tile` squares of a drawable of `drawable` pixels whose
/// grid starts at its top-left corner (the order a software rasteriser keeps a window's rows in):
/// empty when no square lies wholly inside.
PixelRect TilesInside(const PixelRect& rect, int tile, glm::ivec2 drawable);

/// The whole pixels of a drawable of `drawable` pixels that lie outside every one of `covered` (a
/// pixel partly under one counts as outside), as rectangles (x, y, width, height) none of which
/// overlaps another, into `out`: where the world must still be stretched over the window.
void PixelsAround(std::span<const PixelRect> covered, glm::ivec2 drawable, std::vector<glm::ivec4>& out);

}  // namespace engine
