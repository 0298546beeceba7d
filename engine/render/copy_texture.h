#pragma once

#include <span>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/gl_program.h"

namespace engine {

// What the world buffer and the kept picture share: a colour texture and one program that only
// samples it, the two shapes Mesa's software rasteriser fills on its fast path.

// An RGBA8 texture of `size`, clamped, filtered by `filter` (GL_LINEAR or GL_NEAREST), stored blue
// first where the API lets the caller say so (desktop GL): the same texels either way.
unsigned MakeCopyTexture(glm::ivec2 size, bool es, int filter);

// Copies a texture over axis-aligned rectangles of the bound framebuffer with one tap of it per
// pixel and nothing else. Each rectangle is two triangles made from the vertex index alone, all of
// them in one draw: Mesa's software rasteriser fills each six vertices that make such a rectangle
// on its fast path; one oversized triangle cut at the window's edges, or a strip, leaves a seam of
// tiles on the slow one. (A linear blit would stretch as well, but made that rasteriser compile a
// shader of its own at every launch.) The world's soften and stretch and the kept picture's copy
// all draw with it: a program held costs that driver about a MiB.
class TextureCopy {
 public:
  static constexpr int kMaxRects = 64;  // drawn in one go

  TextureCopy() = default;
  ~TextureCopy();
  TextureCopy(const TextureCopy&) = delete;
  TextureCopy& operator=(const TextureCopy&) = delete;

  /// Builds the program. False when GL refused it (logged).
  bool Build(bool es);
  bool Ready() const { return program_.Id() != 0 && vao_ != 0; }
  /// Draws `texture` (bound to unit 0) over `rects` (lower and upper corners, -1..1; none: all of
  /// the viewport, at most kMaxRects) of the bound framebuffer and viewport, each pixel taking the
  /// texture where the whole viewport would put it, moved by `shift` (texture units). The caller
  /// sets blending, depth and the texture's filter. The rectangles lie on the near plane (depth 0).
  void Draw(unsigned texture, glm::vec2 shift = {0, 0}, std::span<const glm::vec4> rects = {}) const;
  /// A rectangle of pixels (x, y, width, height) of a viewport of `size` pixels, as Draw takes it.
  static glm::vec4 ClipRect(glm::ivec4 pixels, glm::ivec2 size) {
    const glm::vec2 s(size);
    return {glm::vec2(pixels.x, pixels.y) / s * 2.0f - 1.0f, glm::vec2(pixels.x + pixels.z, pixels.y + pixels.w) / s * 2.0f - 1.0f};
  }

 private:
  GlProgram program_;
  int uShift_ = -1, uRects_ = -1;
  unsigned vao_ = 0;
};

}  // namespace engine
