#include "engine/render/world_target.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <epoxy/gl.h>

#include "engine/core/log.h"
#include "engine/render/copy_texture.h"

namespace engine {

WorldTarget::~WorldTarget() { Release(); }

bool WorldTarget::Init(bool es) {
  es_ = es;
  return copy_.Build(es);
}

void WorldTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteTextures(1, &color_);
  if (softFramebuffer_) glDeleteFramebuffers(1, &softFramebuffer_);
  if (softColor_) glDeleteTextures(1, &softColor_);
  softFramebuffer_ = softColor_ = 0;
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  kept_ = softened_ = false;
  size_ = {0, 0};
}

unsigned WorldTarget::LinearTexture(glm::ivec2 size) const { return MakeCopyTexture(size, es_, GL_LINEAR); }

glm::ivec2 WorldTarget::SizeFor(glm::ivec2 drawable, float scale) {
  scale = std::clamp(scale, 0.01f, 1.0f);
  const auto side = [&](int pixels) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * scale))); };
  return {side(drawable.x), side(drawable.y)};
}

bool WorldTarget::Begin(glm::ivec2 size) {
  if (failed_) return false;
  if (size != size_ || !framebuffer_) {
    Release();
    glGenFramebuffers(1, &framebuffer_);
    color_ = LinearTexture(size);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Warning("renderer: no offscreen buffer for the world; it is drawn at full resolution");
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      Release();
      failed_ = true;
      return false;
    }
    size_ = size;
    if (copy_.Ready()) {
      // The soften's first box, without the depth buffer: Mesa's software rasteriser fills a
      // texture-only pass on its fast path only into a framebuffer without depth.
      glGenFramebuffers(1, &softFramebuffer_);
      softColor_ = LinearTexture(size);
      glBindFramebuffer(GL_FRAMEBUFFER, softFramebuffer_);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, softColor_, 0);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &softFramebuffer_);
        glDeleteTextures(1, &softColor_);
        softFramebuffer_ = softColor_ = 0;  // stretched unsoftened
      }
    }
  }
  kept_ = false;  // drawn over from here on
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_.x, size_.y);
  return true;
}

void WorldTarget::End(glm::ivec2 drawable, bool soften, std::span<const glm::ivec4> areas) {
  // Softened by two boxes, which make a tent over each texel and its neighbours ([1 2 1] / 4 each
  // way), centred where it was: a linear tap half a texel up and right averages each 2x2 block of
  // the buffer into the second one at its own size, and the stretch taps that half a texel down
  // and left. Its one tap both averages back and stretches, so the tent costs a single pass of the
  // buffer's size more than the stretch (a pass of its own for the second box cost a tenth of a
  // race frame on the software rasteriser); stretched twice the size, the tent is a little
  // narrower than a separate second box would have made it.
  softened_ = soften && copy_.Ready() && softFramebuffer_;
  if (softened_) {
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    Copy(color_, softFramebuffer_, size_, HalfTexel());
    glDepthMask(GL_TRUE);
  }
  kept_ = true;
  Show(drawable, areas);
}

glm::vec2 WorldTarget::HalfTexel() const {
  return {0.5f / static_cast<float>(size_.x), 0.5f / static_cast<float>(size_.y)};
}

void WorldTarget::Show(glm::ivec2 drawable, std::span<const glm::ivec4> areas) {
  if (!kept_) return;
  if (copy_.Ready()) {
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    const unsigned texture = softened_ ? softColor_ : color_;
    const glm::vec2 shift = softened_ ? -HalfTexel() : glm::vec2(0);
    // More areas than the shader holds: the whole window, as with none.
    if (areas.empty() || areas.size() > static_cast<size_t>(kMaxAreas)) {
      Copy(texture, 0, drawable, shift);
    } else {
      std::array<glm::vec4, kMaxAreas> rects;
      size_t count = 0;
      for (const glm::ivec4& a : areas)
        if (a.z > 0 && a.w > 0) rects[count++] = TextureCopy::ClipRect(a, drawable);
      if (count > 0) Copy(texture, 0, drawable, shift, std::span<const glm::vec4>(rects.data(), count));
    }
    glDepthMask(GL_TRUE);
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void WorldTarget::Copy(unsigned texture, unsigned framebuffer, glm::ivec2 viewport, glm::vec2 shift,
                       std::span<const glm::vec4> rects) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, viewport.x, viewport.y);
  copy_.Draw(texture, shift, rects);
}

}  // namespace engine
