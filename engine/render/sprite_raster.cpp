/*
 * Paints the built-in sprites and flags into RGBA pixels on the CPU. RasterizeBuiltinSprite picks
 * the picture by name: flags go to Flag, which colours each pixel from a small table of designs,
 * while most other shapes are given as a signed distance function that Shape samples at every
 * pixel centre and turns into an antialiased alpha over white. The glow writes its alpha directly.
 * No state is kept between calls apart from constant tables.
 */
#include "engine/render/sprite_raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ui/sprite_library.h"

namespace engine {
namespace {

using glm::vec2;
using Sdf = std::function<float(vec2)>;  // distance in pixels, negative inside

// Shrinks the box by r, measures to that, then takes r off again, which rounds the corners. With
// half = (30, 30) and r = 0, the point (33, 34) gives q = (3, 4) and distance 5, while (28, 10)
// lies inside at -2.
float Box(vec2 p, vec2 half, float r) {
  const vec2 q = glm::abs(p) - half + r;
  return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Clamping h keeps the nearest point between a and b, so a line thickened from this distance gets
// round ends. The two ends must differ, or the division is 0 / 0.
float Segment(vec2 p, vec2 a, vec2 b) {
  const vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h);
}

// Distance to a convex or star polygon given counter-clockwise (sign by winding number).
float Polygon(vec2 p, const vec2* v, int n) {
  // d stays a squared distance through the loop; the single root is taken at the end.
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  for (int i = 0, j = n - 1; i < n; j = i, ++i) {
    const vec2 e = v[j] - v[i], w = p - v[i];
    const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // Each edge crossed by a horizontal ray from p flips the sign, so an odd number of crossings
    // leaves s negative, meaning inside. One comparison includes its end and the other does not,
    // so a corner level with p is not counted twice.
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

void Shape(int size, const Sdf& sdf, SpritePixels& out) {
  out.width = out.height = size;
  out.rgba.assign(static_cast<size_t>(size * size) * 4, 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Centre-origin coordinates, y up, so shapes read the same as on screen.
      const vec2 p(static_cast<float>(x) + 0.5f - size * 0.5f, size * 0.5f - (static_cast<float>(y) + 0.5f));
      // Spreads the edge over one pixel: distance -0.5 or less is opaque, 0 gives alpha 128, and
      // 0.5 or more is clear.
      const float a = std::clamp(0.5f - sdf(p), 0.0f, 1.0f);
      uint8_t* px = &out.rgba[static_cast<size_t>(y * size + x) * 4];
      // Clear pixels are white too, so linear filtering at the edge doesn't pull in a dark fringe.
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
    }
}

using Rgb = glm::vec3;

// Our own flag designs: bands and crosses in pairs and triples of colours.
void Flag(int index, SpritePixels& out) {
  static const std::array<Rgb, 9> palette = {Rgb{0.85f, 0.15f, 0.2f}, Rgb{1, 1, 1},          Rgb{0.1f, 0.3f, 0.75f},
                                             Rgb{0.1f, 0.6f, 0.3f},   Rgb{1, 0.8f, 0.1f},    Rgb{0.08f, 0.08f, 0.1f},
                                             Rgb{0.95f, 0.5f, 0.1f},  Rgb{0.45f, 0.75f, 0.95f}, Rgb{0.55f, 0.2f, 0.6f}};
  struct Design {
    // a, b and c are palette indices; the cross and the disc use only a and b.
    int kind;  // 0 horizontal bands, 1 vertical bands, 2 cross, 3 diagonal, 4 disc on field
    int a, b, c;
  };
  static const std::array<Design, SpriteLibrary::kFlagCount> designs = {
      Design{0, 0, 1, 2}, {1, 3, 1, 0}, {2, 2, 1, 1}, {0, 5, 0, 4}, {4, 1, 0, 0}, {1, 2, 4, 0},
      {3, 3, 4, 2},       {0, 7, 1, 7}, {2, 0, 1, 1}, {1, 6, 1, 3}, {4, 2, 4, 4}, {0, 8, 4, 3}};
  const Design& d = designs[static_cast<size_t>(index) % designs.size()];
  const int w = static_cast<int>(SpriteLibrary::kFlagSize.x), h = static_cast<int>(SpriteLibrary::kFlagSize.y);
  out.width = w;
  out.height = h;
  out.rgba.assign(static_cast<size_t>(w * h) * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
      Rgb c;
      switch (d.kind) {
        // v grows from the first row down, so a is the top band, b the middle one and c the bottom
        // one.
        case 0: c = palette[static_cast<size_t>(v < 1.0f / 3 ? d.a : v < 2.0f / 3 ? d.b : d.c)]; break;
        case 1: c = palette[static_cast<size_t>(u < 1.0f / 3 ? d.a : u < 2.0f / 3 ? d.b : d.c)]; break;
        case 2: {
          // The upright covers u from 0.28 to 0.44, left of the middle, and the crossbar v from
          // 0.38 to 0.62.
          const bool bar = std::abs(u - 0.36f) < 0.08f || std::abs(v - 0.5f) < 0.12f;
          c = palette[static_cast<size_t>(bar ? d.b : d.a)];
          break;
        }
        // The sum is constant along a line falling from upper left to lower right through the
        // flag's centre (0.5 + 0.33 = 0.83). A sum of 0.8 takes a, 0.85 takes b and 0.95 takes c.
        case 3: c = palette[static_cast<size_t>(u + (1 - v) * 0.66f < 0.83f ? d.a : std::abs(u + (1 - v) * 0.66f - 0.83f) < 0.08f ? d.b : d.c)]; break;
        default: {
          // Measured in pixels rather than in u and v, so the disc stays round on a flag that
          // isn't square.
          const float dx = (u - 0.5f) * w, dy = (v - 0.5f) * h;
          const float r = std::sqrt(dx * dx + dy * dy) - h * 0.28f;
          const float t = std::clamp(0.5f - r, 0.0f, 1.0f);
          c = glm::mix(palette[static_cast<size_t>(d.a)], palette[static_cast<size_t>(d.b)], t);
          break;
        }
      }
      uint8_t* px = &out.rgba[static_cast<size_t>(y * w + x) * 4];
      for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
      px[3] = 255;
    }
}

}  // namespace

bool RasterizeBuiltinSprite(std::string_view name, SpritePixels& out) {
  // Must come before the substr below, which throws when a name is shorter than the prefix. On
  // every false return out is left as it was.
  if (!SpriteLibrary::IsBuiltin(name)) return false;
  if (auto flag = SpriteLibrary::FlagIndex(name)) {
    // Flag would wrap a large index round to another design, so out-of-range numbers are refused
    // here.
    if (*flag < 0 || *flag >= SpriteLibrary::kFlagCount) return false;
    Flag(*flag, out);
    return true;
  }
  const std::string_view shape = name.substr(SpriteLibrary::kBuiltinPrefix.size());
  const int n = static_cast<int>(SpriteLibrary::kBuiltinSize.x);
  const float half = n * 0.5f - 2.0f;  // a pixel of margin keeps linear filtering off the edge
  if (shape == "square") {
    Shape(n, [&](vec2 p) { return Box(p, vec2(half), 0); }, out);
  } else if (shape == "circle") {
    Shape(n, [&](vec2 p) { return glm::length(p) - half; }, out);
  } else if (shape == "ring") {
    // The band is centred at 0.82 of half and reaches 0.18 to either side, so it runs from 0.64 of
    // half out to half.
    Shape(n, [&](vec2 p) { return std::abs(glm::length(p) - half * 0.82f) - half * 0.18f; }, out);
  } else if (shape == "rounded") {
    Shape(n, [&](vec2 p) { return Box(p, vec2(half), half * 0.35f); }, out);
  } else if (shape == "star") {
    std::array<vec2, 10> v;
    for (int i = 0; i < 10; ++i) {
      // Starts straight up and steps by 36 degrees, with even corners as the tips and odd ones as
      // the notches at 0.45 of the radius.
      const float ang = 1.5707963f + static_cast<float>(i) * 3.14159265f / 5.0f;
      const float r = (i % 2 == 0 ? 1.0f : 0.45f) * half;
      v[static_cast<size_t>(i)] = vec2(std::cos(ang), std::sin(ang)) * r;
    }
    Shape(n, [&](vec2 p) { return Polygon(p, v.data(), 10); }, out);
  } else if (shape == "glow") {
    out.width = out.height = n;
    out.rgba.assign(static_cast<size_t>(n * n) * 4, 255);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const vec2 p(static_cast<float>(x) + 0.5f - n * 0.5f, static_cast<float>(y) + 0.5f - n * 0.5f);
        // Falls from 1 at the centre to 0 at the sprite's edge, with the corners clamped to 0.
        // Squaring softens the fade: halfway out, t = 0.5 gives alpha 64.
        const float t = std::clamp(1.0f - glm::length(p) / (n * 0.5f), 0.0f, 1.0f);
        out.rgba[static_cast<size_t>(y * n + x) * 4 + 3] = static_cast<uint8_t>(std::lround(t * t * 255.0f));
      }
  } else if (shape == "triangle") {
    const vec2 v[3] = {{-half, -half * 0.85f}, {half, -half * 0.85f}, {0, half * 0.9f}};
    Shape(n, [&](vec2 p) { return Polygon(p, v, 3); }, out);
  } else if (shape == "check") {
    Shape(n, [&](vec2 p) {
      // The smaller of the two distances joins the strokes, and subtracting 0.14 of half gives
      // them thickness and a round elbow.
      return std::min(Segment(p, {-half * 0.7f, 0}, {-half * 0.2f, -half * 0.5f}),
                      Segment(p, {-half * 0.2f, -half * 0.5f}, {half * 0.75f, half * 0.55f})) - half * 0.14f;
    }, out);
  } else if (shape == "cross") {
    Shape(n, [&](vec2 p) {
      const float k = half * 0.65f;
      return std::min(Segment(p, {-k, -k}, {k, k}), Segment(p, {-k, k}, {k, -k})) - half * 0.14f;
    }, out);
  } else if (shape == "arrow") {
    // Points right: the shaft's lower side, the head's three corners, then back along the upper
    // side, mirrored about y = 0.
    const vec2 v[7] = {{-half * 0.85f, -half * 0.22f}, {half * 0.1f, -half * 0.22f}, {half * 0.1f, -half * 0.6f},
                       {half * 0.9f, 0},               {half * 0.1f, half * 0.6f},   {half * 0.1f, half * 0.22f},
                       {-half * 0.85f, half * 0.22f}};
    Shape(n, [&](vec2 p) { return Polygon(p, v, 7); }, out);
  } else if (shape == "heart") {
    // Two round lobes over a point: the lobes' lower halves blend into the triangle's sides.
    const float r = half * 0.5f;
    // Each lobe's centre is 0.46 of half from the middle and its radius is 0.5, so the two overlap
    // slightly and leave no gap between them.
    const vec2 left(-half * 0.46f, half * 0.36f), right(half * 0.46f, half * 0.36f);
    const vec2 v[3] = {{-half * 0.92f, half * 0.2f}, {0, -half * 0.92f}, {half * 0.92f, half * 0.2f}};
    Shape(n, [&](vec2 p) {
      return std::min({glm::length(p - left) - r, glm::length(p - right) - r, Polygon(p, v, 3)});
    }, out);
  } else {
    // An unknown shape name fails before anything is drawn.
    return false;
  }
  return true;
}

}  // namespace engine
