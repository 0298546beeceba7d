#pragma once
// The smaller levels of a texture, made on the CPU. Asking GL for them (glGenerateMipmap) made
// Mesa's software rasteriser compile a shader of its own at every launch, not kept in its shader
// cache: a third of the time to the first frame. Each level is the one before it filtered
// linearly at half the size (width and height halved, rounded down, at least 1), which is what
// generating them by a linear blit gives; for even sizes it is the mean of each 2x2 block.
// Headless; the renderer uploads the levels.
#include "engine/render/sprite_raster.h"

namespace engine {

/// The level below `level` (straight-alpha RGBA, rows top to bottom). A 1x1 level gives itself.
SpritePixels HalveLevel(const SpritePixels& level);

}  // namespace engine
