/*
 * Keeps a copy of the window's last picture and decides whether the next frame can reuse it. A
 * frame calls Begin and fills the record. If Same holds, Present alone shows it; if CanPatch
 * holds, Present is followed by the redrawn places and Patched; otherwise the frame is drawn in
 * full and ends with Drawn. record_ describes the frame in progress and last_ the one before, and
 * pictureKept_ may be true only while the texture shows what last_ describes.
 */
#include "engine/render/frame_keep.h"

#include <utility>

#include <epoxy/gl.h>

#include "engine/core/log.h"
#include "engine/render/copy_texture.h"

namespace engine {

FrameKeep::~FrameKeep() { Release(); }

bool FrameKeep::Init(bool es, const TextureCopy& copy) {
  es_ = es;
  copy_ = &copy;
  failed_ = !copy.Ready();
  return !failed_;
}

void FrameKeep::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteTextures(1, &color_);
  framebuffer_ = color_ = 0;
  size_ = {0, 0};
  pictureKept_ = false;
}

FrameKeep::Record& FrameKeep::Begin() {
  // Clearing keeps the vectors' capacity, so records of similar size are refilled without
  // allocating.
  record_.world.clear();
  record_.canvas.clear();
  return record_;
}

bool FrameKeep::Same(glm::ivec2 drawable) const {
  return pictureKept_ && drawable == size_ && record_ == last_;
}

bool FrameKeep::CanPatch(glm::ivec2 drawable) const {
  return pictureKept_ && drawable == size_ && record_.world == last_.world;
}

void FrameKeep::Patched(std::span<const glm::ivec4> rects) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
  glDisable(GL_SCISSOR_TEST);
  // glBlitFramebuffer takes corners, not sizes: a rectangle of (10, 20, 30, 40) is copied from
  // (10, 20) to (40, 60).
  for (const glm::ivec4& r : rects)
    glBlitFramebuffer(r.x, r.y, r.x + r.z, r.y + r.w, r.x, r.y, r.x + r.z, r.y + r.w, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  record_.world.swap(last_.world);
  record_.canvas.swap(last_.canvas);
}

void FrameKeep::Present(glm::ivec2 drawable) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, drawable.x, drawable.y);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_FALSE);
  // The window as one rectangle of two triangles, texel for pixel: on Mesa's software rasteriser
  // every tile of a window without a depth buffer is then copied on its fast path.
  copy_->Draw(color_);
  // Only the depth mask is put back; blending, depth test, culling and scissor stay off for
  // whatever draws next.
  glDepthMask(GL_TRUE);
}

void FrameKeep::Drawn(glm::ivec2 drawable, bool alike) {
  // Decided before the swap, while last_ is still the previous frame. An empty last_.world, as on
  // the first frame or after Forget, rules out keeping even when `alike` is set.
  const bool keep = !failed_ && !last_.world.empty() && (alike || record_ == last_);
  std::swap(record_, last_);
  if (!keep) {
    pictureKept_ = false;
    return;
  }
  if (drawable != size_ || !framebuffer_) {
    Release();
    // One nearest tap, texel for pixel: the shape the software rasteriser copies on its fast path.
    color_ = MakeCopyTexture(drawable, es_, GL_NEAREST);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
      Log::Warning("renderer: no buffer to keep a still frame in; every frame is drawn");
      Release();
      // Later frames then stop at the `keep` test instead of retrying the allocation; only Init
      // clears this.
      failed_ = true;
      return;
    }
    size_ = drawable;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, drawable.x, drawable.y, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  pictureKept_ = true;
}

void FrameKeep::Forget() {
  last_.world.clear();
  last_.canvas.clear();
  pictureKept_ = false;
}

}  // namespace engine
