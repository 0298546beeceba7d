// The canvas with and without a depth buffer to sort its opaque panel insides by: the same picture
// either way (painter's order), and the insides drawn as plain colour in both. Opens a hidden GL
// context through SDL's offscreen driver (Mesa's software rasteriser) and draws into buffers of
// its own, one with a depth buffer and one without.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/platform/window.h"
#include "engine/render/ui_batch.h"
#include "support/offscreen_gl.h"

namespace {

constexpr int kSize = 96;

class CanvasDepth : public testing::Test {
 protected:
  void SetUp() override {
    const std::string err = testing_support::OpenOffscreenSoftwareWindow(window_, "canvas depth", 32, 32);
    ASSERT_EQ(err, "") << "no GL context through SDL's offscreen driver";
  }
  void TearDown() override {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(static_cast<GLsizei>(framebuffers_.size()), framebuffers_.data());
    glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    glDeleteRenderbuffers(static_cast<GLsizei>(renderbuffers_.size()), renderbuffers_.data());
  }

  // A kSize x kSize colour buffer, with a 24-bit depth and stencil buffer when `depth`; left bound.
  void BindTarget(bool depth) {
    GLuint fb = 0, color = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (depth) {
      GLuint rb = 0;
      glGenRenderbuffers(1, &rb);
      glBindRenderbuffer(GL_RENDERBUFFER, rb);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kSize, kSize);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb);
      renderbuffers_.push_back(rb);
    }
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    framebuffers_.push_back(fb);
    textures_.push_back(color);
    glViewport(0, 0, kSize, kSize);
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  // Opaque and see-through panels over and under one another, a shadowed panel, an image and a
  // line, in an order where drawing every opaque inside first (or last) would show.
  static void Paint(engine::UiBatch& ui) {
    using engine::UiFrame;
    ui.Begin({kSize, kSize});
    ui.AddPanel(UiFrame::FromRect({4, 4}, {70, 70}), {.color = {0.1f, 0.6f, 0.2f, 1}, .cornerRadius = 6});
    ui.AddPanel(UiFrame::FromRect({30, 30}, {92, 60}), {.color = {0.9f, 0.1f, 0.1f, 0.5f}, .cornerRadius = 3});
    ui.AddPanel(UiFrame::FromRect({50, 10}, {90, 50}),
                {.color = {0.1f, 0.2f, 0.9f, 1}, .cornerRadius = 4, .borderWidth = 2, .borderColor = {1, 1, 0, 1}});
    ui.AddShadowedPanel(UiFrame::FromRect({10, 62}, {60, 90}), {.color = {1, 1, 1, 1}, .cornerRadius = 5}, {3, -3},
                        {.color = {0, 0, 0, 0.4f}, .cornerRadius = 5, .softness = 4});
    ui.AddImage(UiFrame::FromRect({20, 40}, {40, 80}), 0, {0.2f, 0.9f, 0.9f, 0.6f});
    const glm::vec2 line[] = {{5, 90}, {90, 5}};
    ui.AddLine(line, 3, {1, 0.5f, 0, 0.8f}, false);
    ui.End();
  }

  static std::vector<unsigned char> Read() {
    std::vector<unsigned char> px(kSize * kSize * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
  }

  engine::Window window_;
  std::vector<GLuint> framebuffers_, textures_, renderbuffers_;
};

TEST_F(CanvasDepth, PaintsTheSamePictureWithoutADepthBufferAsWithOne) {
  engine::UiBatch sorted, painted;
  BindTarget(true);
  ASSERT_TRUE(sorted.Init(window_.IsEs(), nullptr));
  Paint(sorted);
  const std::vector<unsigned char> withDepth = Read();
  const int sortedSolids = sorted.SolidQuads();

  BindTarget(false);
  ASSERT_TRUE(painted.Init(window_.IsEs(), nullptr));
  Paint(painted);
  const std::vector<unsigned char> without = Read();

  ASSERT_TRUE(sorted.DepthSorted());
  ASSERT_FALSE(painted.DepthSorted());
  // Both draw the opaque insides as plain colour (the green, blue and white panels).
  EXPECT_EQ(sortedSolids, 3);
  EXPECT_EQ(painted.SolidQuads(), 3);
  int differing = 0;
  for (size_t i = 0; i < withDepth.size(); ++i)
    if (std::abs(withDepth[i] - without[i]) > 1) ++differing;
  EXPECT_EQ(differing, 0);

  // And the picture is the one painted in order: the see-through red over the green inside, the
  // opaque blue inside over the red, the green inside alone where nothing lies over it.
  const auto at = [&](int x, int y, int c) { return static_cast<int>(without[(y * kSize + x) * 4 + c]); };
  const auto near = [](int value, int want) { return std::abs(value - want) <= 2; };
  EXPECT_PRED2(near, at(40, 35, 0), (26 + 230) / 2);  // red at half over green
  EXPECT_PRED2(near, at(40, 35, 1), (153 + 26) / 2);
  EXPECT_PRED2(near, at(70, 40, 2), 230);  // blue inside, nothing of the red left
  EXPECT_PRED2(near, at(70, 40, 0), 26);
  EXPECT_PRED2(near, at(15, 15, 1), 153);  // green inside
}

TEST_F(CanvasDepth, ALinesProgramBuiltWhenTheFirstLineIsDrawnPaintsTheSamePicture) {
  engine::UiBatch eager, late;
  BindTarget(false);
  ASSERT_TRUE(eager.Init(window_.IsEs(), nullptr));
  Paint(eager);
  const std::vector<unsigned char> built = Read();
  BindTarget(false);
  ASSERT_TRUE(late.Init(window_.IsEs(), nullptr, /*linesWhenDrawn=*/true));
  Paint(late);
  EXPECT_EQ(Read(), built);
  EXPECT_EQ(late.DrawCalls(), eager.DrawCalls());
}

TEST_F(CanvasDepth, AFrameOfMoreQuadsThanTheBatchStartsWithDrawsEveryOne) {
  // 2,304 quads of 2 x 2 pixels cover the target (the batch makes room for 1,024 at first), each a
  // colour of its place; then a small frame again, drawn from the grown room.
  engine::UiBatch ui;
  BindTarget(false);
  ASSERT_TRUE(ui.Init(window_.IsEs(), nullptr));
  constexpr int kCell = 2, kCells = kSize / kCell;
  const auto colour = [](int cx, int cy) { return glm::vec4(cx / 47.0f, cy / 47.0f, (cx + cy) % 2, 1); };
  ui.Begin({kSize, kSize});
  for (int cy = 0; cy < kCells; ++cy)
    for (int cx = 0; cx < kCells; ++cx)
      ui.AddImage(engine::UiFrame::FromRect({cx * kCell, cy * kCell}, {(cx + 1) * kCell, (cy + 1) * kCell}), 0,
                  colour(cx, cy));
  ui.End();
  EXPECT_EQ(ui.Triangles(), static_cast<size_t>(2 * kCells * kCells));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  const std::vector<unsigned char> px = Read();
  int wrong = 0;
  for (int cy = 0; cy < kCells; ++cy)
    for (int cx = 0; cx < kCells; ++cx) {
      const glm::vec4 want = colour(cx, cy);
      const unsigned char* p = &px[((cy * kCell + 1) * kSize + cx * kCell + 1) * 4];
      for (int c = 0; c < 3; ++c) wrong += std::abs(p[c] - static_cast<int>(std::lround(want[c] * 255))) > 2;
    }
  EXPECT_EQ(wrong, 0);

  ui.Begin({kSize, kSize});
  ui.AddImage(engine::UiFrame::FromRect({0, 0}, {kSize, kSize}), 0, {1, 0, 0, 1});
  ui.End();
  EXPECT_EQ(Read()[(50 * kSize + 50) * 4], 255);
}

}  // namespace
