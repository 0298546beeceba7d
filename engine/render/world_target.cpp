#include "engine/render/world_target.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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
  if (colorFramebuffer_) glDeleteFramebuffers(1, &colorFramebuffer_);
  softFramebuffer_ = softColor_ = colorFramebuffer_ = 0;
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  kept_ = false;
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
      // The soften's halfway step, and the finished world's colour again without the depth
      // buffer: its second pass draws there. Mesa's software rasteriser fills a texture-only
      // pass on its fast path only into a framebuffer without depth.
      glGenFramebuffers(1, &softFramebuffer_);
      softColor_ = LinearTexture(size);
      glBindFramebuffer(GL_FRAMEBUFFER, softFramebuffer_);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, softColor_, 0);
      bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
      glGenFramebuffers(1, &colorFramebuffer_);
      glBindFramebuffer(GL_FRAMEBUFFER, colorFramebuffer_);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
      complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
      if (!complete) {
        glDeleteFramebuffers(1, &softFramebuffer_);
        glDeleteTextures(1, &softColor_);
        glDeleteFramebuffers(1, &colorFramebuffer_);
        softFramebuffer_ = softColor_ = colorFramebuffer_ = 0;  // stretched unsoftened
      }
    }
  }
  kept_ = false;  // drawn over from here on
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_.x, size_.y);
  return true;
}

void WorldTarget::End(glm::ivec2 drawable, bool soften, std::span<const glm::ivec4> areas) {
  // Softened at the buffer's own size: a linear tap half a texel up and right averages each 2x2
  // block into the second buffer, and one half a texel down and left averages those back into the
  // first. The two boxes make a tent over each texel and its neighbours ([1 2 1] / 4 each way),
  // centred where it was, so the edges of the track and the hills ramp instead of showing the small
  // buffer's steps. Then stretched over the window.
  if (soften && copy_.Ready() && softFramebuffer_) {
    const glm::vec2 half(0.5f / static_cast<float>(size_.x), 0.5f / static_cast<float>(size_.y));
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    Copy(color_, softFramebuffer_, size_, half);
    Copy(softColor_, colorFramebuffer_, size_, -half);
    glDepthMask(GL_TRUE);
  }
  kept_ = true;
  Show(drawable, areas);
}

void WorldTarget::Show(glm::ivec2 drawable, std::span<const glm::ivec4> areas) {
  if (!kept_) return;
  if (copy_.Ready()) {
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // More areas than the shader holds: the whole window, as with none.
    if (areas.empty() || areas.size() > static_cast<size_t>(kMaxAreas)) {
      Copy(color_, 0, drawable, glm::vec2(0));
    } else {
      const glm::vec2 d(drawable);
      std::vector<glm::vec4> rects;
      rects.reserve(areas.size());
      for (const glm::ivec4& a : areas)
        if (a.z > 0 && a.w > 0)
          rects.emplace_back(glm::vec2(a.x, a.y) / d * 2.0f - 1.0f, glm::vec2(a.x + a.z, a.y + a.w) / d * 2.0f - 1.0f);
      if (!rects.empty()) Copy(color_, 0, drawable, glm::vec2(0), rects);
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
