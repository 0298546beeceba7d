#pragma once
// Pixels of the procedural sprites ("builtin/..." in sprite_library.h): white shapes on transparent
// (the widget's colour tints them) and coloured flags, drawn by signed distance with a one-pixel
// antialiased edge. Headless; the renderer uploads the result.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

struct SpritePixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  ///< straight alpha, rows top to bottom
};

/// Draws the builtin sprite `name`; false (and `out` untouched) for names that are not builtins.
bool RasterizeBuiltinSprite(std::string_view name, SpritePixels& out);

}  // namespace engine
