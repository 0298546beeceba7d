#pragma once
// The world drawn at a fraction of the window's resolution: an offscreen colour and depth buffer
// of that size, stretched over the window before the interface is drawn at full resolution on
// top (drawn with a one-tap shader of its own, not blitted). The world is softened on its way to
// the window (a tent over each texel and its neighbours, made of two boxes of one linear tap each:
// the first at the buffer's own size, the second the stretch's own tap half a texel back), so the
// edges of the track and the hills ramp instead of showing the small buffer's steps. Used on
// software rasterisers, where the pixels of the track and the hills are most of a frame's cost; on
// a GPU the world is drawn straight into the window. The finished world stays in its buffers until
// the next Begin, so a frame whose world did not change shows it again.
// Needs a current GL context; GL 3.3 core and ES 3.0 (WebGL2) both have what it uses.
#include <span>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/copy_texture.h"

namespace engine {

class WorldTarget {
 public:
  WorldTarget() = default;
  ~WorldTarget();
  WorldTarget(const WorldTarget&) = delete;
  WorldTarget& operator=(const WorldTarget&) = delete;

  /// Builds the stretching shader. False when GL refused it (logged; the world is then blitted).
  bool Init(bool es);
  /// The program that softens and stretches (Ready after a successful Init), for others to copy with.
  const TextureCopy& Copier() const { return copy_; }
  /// The buffer size for a window of `drawable` pixels at `scale` (0 < scale <= 1), at least 1x1.
  static glm::ivec2 SizeFor(glm::ivec2 drawable, float scale);

  /// Binds the offscreen buffer of `size` pixels for drawing (made or resized as needed) and sets
  /// the viewport to it. False when GL refused the buffer (the caller then draws into the window).
  bool Begin(glm::ivec2 size);
  /// Softens the buffer (unless `soften` is false: a world drawn at the window's own size) and
  /// stretches it over the window's `drawable` pixels, and binds the window again. The world drawn
  /// since Begin is kept until the next Begin (or a new size). Non-empty `areas` (x, y, width,
  /// height, whole pixels) are all of the window the stretch draws: what the interface paints over
  /// in full is left out (more than 64 areas: the whole window). Stretched 1:1 the window shows the
  /// buffer under the whole tent; stretched twice its size, each texel spreads [1 3 4 4 3 1] / 8
  /// over the six pixels around its own two, each way.
  void End(glm::ivec2 drawable, bool soften = true, std::span<const glm::ivec4> areas = {});

  /// A world of `size` pixels is kept from the last End.
  bool Keeps(glm::ivec2 size) const { return kept_ && size == size_; }
  /// Stretches the kept world over the window again (over `areas` of it, as End), and binds the window.
  void Show(glm::ivec2 drawable, std::span<const glm::ivec4> areas = {});

 private:
  void Release();
  // Draws `texture` over all of `framebuffer` (0: the window) at `viewport` pixels with one linear
  // tap, its coordinates moved by `shift` (texture units); only over `rect` of it (lower and upper
  // corners, -1..1; none: all of it), in one draw.
  void Copy(unsigned texture, unsigned framebuffer, glm::ivec2 viewport, glm::vec2 shift,
            std::span<const glm::vec4> rects = {});
  unsigned LinearTexture(glm::ivec2 size) const;  // an RGBA8 texture sampled linearly, clamped
  glm::vec2 HalfTexel() const;                    // half a texel of the buffer, texture units
  TextureCopy copy_;  // softens and stretches (a blit, unsoftened, when it did not build)
  static constexpr int kMaxAreas = TextureCopy::kMaxRects;  // the areas the stretch draws in one go
  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;  // colour: a texture, the world as drawn
  unsigned softFramebuffer_ = 0, softColor_ = 0;      // the soften's first box, the same size (a texture)
  glm::ivec2 size_{0, 0};
  bool kept_ = false;
  bool softened_ = false;  // the kept world is softColor_, shown with the second box
  bool failed_ = false;
  bool es_ = false;
};

}  // namespace engine
