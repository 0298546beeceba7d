/*
 * Shrinks an RGBA image to half size with bilinear filtering. The sample positions and weights are
 * worked out once per column and once per row, then combined for every target pixel.
 */
#include "engine/render/mip_chain.h"

#include <algorithm>
#include <cmath>

namespace engine {

SpritePixels HalveLevel(const SpritePixels& level) {
  SpritePixels out;
  out.width = std::max(1, level.width / 2);
  out.height = std::max(1, level.height / 2);
  out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  // Empty or too short input gives a zeroed image of the target size, so the sampling below never
  // reads past the buffer.
  if (level.width <= 0 || level.height <= 0 || level.rgba.size() < static_cast<size_t>(level.width) * level.height * 4) {
    std::fill(out.rgba.begin(), out.rgba.end(), uint8_t{0});
    return out;
  }
  // Where each target pixel's centre falls in the source, in source texels, and the two texels
  // either side with the weight of the second; clamped at the edges.
  struct Tap {
    int a, b;
    float t;
  };
  const auto taps = [](int from, int to) {
    std::vector<Tap> v(static_cast<size_t>(to));
    const float scale = static_cast<float>(from) / static_cast<float>(to);
    for (int i = 0; i < to; ++i) {
      // Going from 4 texels to 2, pixel 0 lands at 0.5, an even mix of texels 0 and 1; from 5 to 2
      // it lands at 0.75, so texel 1 weighs 0.75.
      const float c = std::clamp((static_cast<float>(i) + 0.5f) * scale - 0.5f, 0.0f, static_cast<float>(from - 1));
      const int a = static_cast<int>(std::floor(c));
      v[static_cast<size_t>(i)] = {a, std::min(a + 1, from - 1), c - static_cast<float>(a)};
    }
    return v;
  };
  const std::vector<Tap> xs = taps(level.width, out.width), ys = taps(level.height, out.height);
  const auto at = [&](int x, int y, int c) {
    return static_cast<float>(level.rgba[(static_cast<size_t>(y) * level.width + x) * 4 + c]);
  };
  uint8_t* dst = out.rgba.data();
  // Rows, columns, then channels: `dst` just steps forward, so this order must match the pixel
  // layout.
  for (const Tap& y : ys)
    for (const Tap& x : xs)
      for (int c = 0; c < 4; ++c) {
        const float top = at(x.a, y.a, c) + (at(x.b, y.a, c) - at(x.a, y.a, c)) * x.t;
        const float bottom = at(x.a, y.b, c) + (at(x.b, y.b, c) - at(x.a, y.b, c)) * x.t;
        *dst++ = static_cast<uint8_t>(std::lround(std::clamp(top + (bottom - top) * y.t, 0.0f, 255.0f)));
      }
  return out;
}

}  // namespace engine
