#include "engine/render/world_target.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>

#include "engine/core/log.h"

namespace engine {
namespace {

// One triangle over the whole window, from the vertex index alone.
const char* kStretchVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uWorld;
uniform vec2 uTexel;
layout(location = 0) out vec4 fragColor;
void main() {
  vec2 o = uTexel * 0.5;
  fragColor = 0.25 * (texture(uWorld, vUv - o) + texture(uWorld, vUv + o) +
                      texture(uWorld, vUv + vec2(o.x, -o.y)) + texture(uWorld, vUv + vec2(-o.x, o.y)));
}
)";

// The softened buffer drawn over the window with one linear tap: what a linear blit does, but a
// blit made Mesa's software rasteriser compile a shader of its own at every launch.
const char* kCopyFragment = R"(
in vec2 vUv;
uniform sampler2D uWorld;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uWorld, vUv); }
)";

}  // namespace

WorldTarget::~WorldTarget() {
  Release();
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool WorldTarget::Init(bool es) {
  if (!stretch_.Build("world-stretch", kStretchVertex, kStretchFragment, es)) return false;
  stretch_.Use();
  glUniform1i(stretch_.Uniform("uWorld"), 0);
  uTexel_ = stretch_.Uniform("uTexel");
  if (copy_.Build("world-copy", kStretchVertex, kCopyFragment, es)) {
    copy_.Use();
    glUniform1i(copy_.Uniform("uWorld"), 0);
  }
  glUseProgram(0);
  glGenVertexArrays(1, &vao_);
  return true;
}

void WorldTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteTextures(1, &color_);
  if (softFramebuffer_) glDeleteFramebuffers(1, &softFramebuffer_);
  if (softColor_) glDeleteTextures(1, &softColor_);
  softFramebuffer_ = softColor_ = 0;
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  keptFramebuffer_ = keptColor_ = 0;
  kept_ = false;
  size_ = {0, 0};
}

unsigned WorldTarget::LinearTexture(glm::ivec2 size) {
  unsigned id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return id;
}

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
    if (stretch_.Id()) {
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

void WorldTarget::End(glm::ivec2 drawable) {
  // Softened at the buffer's own size into the second buffer (a quarter of the window's pixels),
  // then stretched over the window like the unsoftened one would be.
  unsigned from = framebuffer_, fromColor = color_;
  if (stretch_.Id() && vao_ && softFramebuffer_) {
    glBindFramebuffer(GL_FRAMEBUFFER, softFramebuffer_);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    stretch_.Use();
    glUniform2f(uTexel_, 1.0f / static_cast<float>(size_.x), 1.0f / static_cast<float>(size_.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    from = softFramebuffer_;
    fromColor = softColor_;
  }
  keptFramebuffer_ = from;
  keptColor_ = fromColor;
  kept_ = true;
  Stretch(fromColor, drawable);
}

void WorldTarget::Show(glm::ivec2 drawable) {
  if (kept_) Stretch(keptColor_, drawable);
}

void WorldTarget::Stretch(unsigned texture, glm::ivec2 drawable) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, drawable.x, drawable.y);
  if (copy_.Id() && vao_) {
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    copy_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
