// The kept frame: on a software rasteriser a frame whose world is kept and whose canvas sends GL
// exactly what the frame before sent is one copy of the frame before's picture; anything that
// changes what reaches the window draws the frame anew at once. Opens a hidden GL context through
// SDL's offscreen driver (Mesa's software rasteriser).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/fx/camera.h"
#include "engine/fx/light.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/geometry/primitives.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/resources/content.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_transform.h"
#include "support/offscreen_gl.h"
#include "support/test_runtime.h"

namespace {

using engine::SceneObject;

class KeptFrame : public testing::Test {
 protected:
  void SetUp() override {
    const std::string err = testing_support::OpenOffscreenSoftwareWindow(window_, "kept frame", 64, 96, 0);
    ASSERT_EQ(err, "") << "no GL context through SDL's offscreen driver";
    ASSERT_EQ(renderer_.Init(window_.IsEs(), content_), "");
    ASSERT_TRUE(renderer_.SoftwareGl());

    engine::Scene& scene = rt_.Scene();
    SceneObject& eye = scene.CreateObject("Camera");
    eye.SetLocalPosition({0, 0, -6});
    eye.AddComponent<engine::Camera>();
    scene.CreateObject("Light").AddComponent<engine::Light>();
    cube_ = &scene.CreateObject("Cube");
    auto& mr = cube_->AddComponent<engine::MeshRenderer>();
    mr.mesh = engine::CreatePrimitive(engine::PrimitiveShape::Cube);
    mr.material = std::make_shared<engine::Material>();
    mr.material->color = {0.9f, 0.2f, 0.1f, 1};

    // One canvas unit is one pixel, the origin in the window's middle.
    canvas_ = &scene.CreateObject("Canvas");
    canvas_->AddComponent<engine::Canvas>(
        engine::CanvasDef{.scaleMode = engine::CanvasScaleMode::ConstantPixelSize, .pixelsPerUnit = 1});
    panel_ = &Widget("Panel", {0, 20}, {40, 24});
    panelLook_ = &panel_->AddComponent<engine::Panel>(engine::PanelDef{.color = {0.2f, 0.5f, 0.9f, 1}, .cornerRadius = 6});
    label_ = &Widget("Label", {0, -10}, {60, 20}).AddComponent<engine::Label>(engine::LabelDef{.text = "A", .fontSize = 18});
    image_ = &Widget("Image", {0, -34}, {20, 20}).AddComponent<engine::Image>(engine::ImageDef{.sprite = "builtin/circle"});
    Layout({64, 96});
  }

  SceneObject& Widget(const char* name, glm::vec2 at, glm::vec2 size) {
    SceneObject& o = rt_.Scene().CreateObject(name, canvas_);
    o.SetLocalPosition({at, 0});
    o.AddComponent<engine::RectTransform>(engine::RectDef{.size = size});
    return o;
  }

  // The canvas lays itself out over a window of `size` pixels (one frame of the runtime).
  void Layout(glm::ivec2 size) {
    rt_.Runtime().GetInput().SetScreenSize(glm::vec2(size));
    rt_.Run(1);
    drawable_ = size;
  }

  // Draws a frame; true when it was the kept picture copied over the window. The window is
  // painted over first, as a swap may leave it anything: the frame must cover all of it.
  bool Kept() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer_.Render(rt_.Scene(), drawable_);
    return renderer_.Stats().frameKept;
  }

  // Draws frames until one is kept (a screen at rest is kept from its third frame on).
  int FramesToKeep() {
    for (int i = 1; i <= 4; ++i)
      if (Kept()) return i;
    return 0;
  }

  std::string Pixels() {
    const auto path = std::filesystem::path(testing::TempDir()) / "kept-frame.png";
    EXPECT_EQ(window_.WriteScreenshot(path), "");
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  engine::Window window_;
  engine::Content content_{INKRACE_SOURCE_CONTENT};
  engine::Renderer renderer_;
  testing_support::TestRuntime rt_;
  glm::ivec2 drawable_{64, 96};
  SceneObject* cube_ = nullptr;
  SceneObject* canvas_ = nullptr;
  SceneObject* panel_ = nullptr;
  engine::Panel* panelLook_ = nullptr;
  engine::Label* label_ = nullptr;
  engine::Image* image_ = nullptr;
};

TEST_F(KeptFrame, AStillScreenIsKeptWithTheSamePixelsAsDrawn) {
  EXPECT_FALSE(Kept());  // the world drawn
  EXPECT_FALSE(Kept());  // the world kept, the canvas drawn: nothing to compare with yet
  EXPECT_FALSE(Kept());  // the same again: drawn, and its picture kept
  const std::string drawn = Pixels();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Kept()) << "frame " << i;
    EXPECT_EQ(renderer_.Stats().drawCalls, 1);
    EXPECT_TRUE(renderer_.Stats().worldKept);
  }
  EXPECT_EQ(Pixels(), drawn);

  // Changed and changed back: the picture changes, then comes back to the first one, kept at once
  // (the letter alone drawn again over the kept picture each time).
  label_->text.assign(1, 'B');
  EXPECT_FALSE(Kept());
  EXPECT_NE(Pixels(), drawn);
  label_->text.assign(1, 'A');
  EXPECT_FALSE(Kept());
  EXPECT_EQ(Pixels(), drawn);
  EXPECT_TRUE(Kept());
  EXPECT_EQ(Pixels(), drawn);
}

TEST_F(KeptFrame, EveryChangeToWhatReachesTheWindowDrawsTheFrameAtOnce) {
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"a changed text", [&] { label_->text = "AB"; }},
      {"a moved panel", [&] { panel_->SetLocalPosition({1, 20, 0}); }},
      {"a recoloured panel", [&] { panelLook_->color.r = 0.3f; }},
      {"a panel a shade more see-through", [&] { panelLook_->color.a = 0.99f; }},
      {"another sprite", [&] { image_->sprite = "builtin/ring"; }},
      {"a quad more", [&] { Widget("Pop-in", {-20, -34}, {8, 8}).AddComponent<engine::Panel>(); }},
      {"a widget switched off", [&] { label_->Object().SetActive(false); }},
      {"a moved mesh", [&] { cube_->SetLocalPosition({0, 0.25f, 0}); }},
      {"a resized window", [&] { Layout({80, 96}); }},
  };
  ASSERT_GT(FramesToKeep(), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_FALSE(Kept());
    EXPECT_GT(FramesToKeep(), 0) << "kept again once still";
  }
}

// The same scene drawn whole by a renderer of its own, which has kept nothing.
std::string WholeFramePixels(engine::Window& window, const engine::Content& content, const engine::Scene& scene,
                             glm::ivec2 drawable) {
  engine::Renderer fresh;
  EXPECT_EQ(fresh.Init(window.IsEs(), content), "");
  fresh.Render(scene, drawable);
  const auto path = std::filesystem::path(testing::TempDir()) / "whole-frame.png";
  EXPECT_EQ(window.WriteScreenshot(path), "");
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(KeptFrame, AChangeInAFewPlacesIsDrawnThereOnlyWithThePixelsOfAWholeFrame) {
  const struct {
    const char* what;
    std::function<void()> change;
    int areas;  // drawn again over the kept picture; 0: the frame drawn whole
  } cases[] = {
      {"a recoloured panel", [&] { panelLook_->color = {0.9f, 0.8f, 0.1f, 1}; }, 1},
      {"a panel moved", [&] { panel_->SetLocalPosition({8.5f, 21.5f, 0}); }, 1},
      {"another letter", [&] { label_->text.assign(1, 'W'); }, 1},
      {"a panel and an image far apart", [&] {
         panelLook_->color.g = 0.2f;
         image_->color = {0, 1, 0, 1};
       }, 2},
      {"a longer text", [&] { label_->text = "WWW"; }, 0},
      {"a moved mesh", [&] { cube_->SetLocalPosition({0.3f, 0, 0}); }, 0},
      {"a panel grown over the whole window", [&] {
         panel_->GetComponent<engine::RectTransform>()->size = {200, 200};
       }, 0},
  };
  ASSERT_GT(FramesToKeep(), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_FALSE(Kept());
    EXPECT_EQ(renderer_.Stats().patchedAreas, c.areas);
    const std::string patched = Pixels();  // before the whole frame is drawn over it
    EXPECT_EQ(patched, WholeFramePixels(window_, content_, rt_.Scene(), drawable_));
    EXPECT_GT(FramesToKeep(), 0);
  }
}

TEST_F(KeptFrame, AScreenThatMovesEveryFrameIsNeverKept) {
  for (int i = 0; i < 6; ++i) {
    label_->text.assign(static_cast<size_t>(i + 1), 'A');
    EXPECT_FALSE(Kept()) << "frame " << i;
    EXPECT_EQ(renderer_.Stats().patchedAreas, 0) << "frame " << i;
  }
}

TEST_F(KeptFrame, AWorldLeftUndrawnUnderAnOpaquePanelShowsAsIfDrawnWhole) {
  // A panel large enough to hide the world under it (its inside is not drawn there), over a cube
  // that fills the window; the same panel a touch see-through hides nothing, so the world is drawn
  // whole under it. The pictures differ by the touch inside the panel and nowhere else.
  panel_->GetComponent<engine::RectTransform>()->size = {60, 90};
  panel_->SetLocalPosition({0, 0, 0});
  Layout(drawable_);
  cube_->SetLocalScale(glm::vec3(6));
  const auto frame = [&](float alpha, float turn) {
    panelLook_->color.a = alpha;
    cube_->SetLocalRotation(glm::angleAxis(turn, glm::vec3(0, 1, 0)));
    Kept();
    std::vector<unsigned char> px(64 * 96 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 64, 96, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
  };
  const std::vector<unsigned char> whole = frame(0.998f, 0.3f);
  frame(1, 0.5f);
  const std::vector<unsigned char> masked = frame(1, 0.3f);
  ASSERT_FALSE(renderer_.Stats().worldKept);
  int differing = 0;
  for (size_t i = 0; i < whole.size(); ++i)
    if (std::abs(whole[i] - masked[i]) > 1) ++differing;
  EXPECT_EQ(differing, 0);
}

}  // namespace
