// The world's own buffer: its soften, and its kept image (a frame whose world is drawn from
// exactly what the last one was shows the kept image again; anything that changes what the world
// shows draws it anew at once). Opens a hidden GL context through SDL's offscreen driver (Mesa's
// software rasteriser).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/fx/camera.h"
#include "engine/fx/light.h"
#include "engine/fx/particle_effect.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/geometry/primitives.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/render/world_target.h"
#include "engine/resources/content.h"
#include "support/offscreen_gl.h"
#include "support/test_runtime.h"

namespace {

using engine::SceneObject;

class HiddenWindow : public testing::Test {
 protected:
  void SetUp() override {
    const std::string err = testing_support::OpenOffscreenSoftwareWindow(window_, "world buffer", 64, 96, 0);
    ASSERT_EQ(err, "") << "no GL context through SDL's offscreen driver";
  }
  engine::Window window_;
};

using WorldSoften = HiddenWindow;

TEST_F(WorldSoften, SpreadsATexelOverItsNeighboursCentredWhereItWasAtEachStretch) {
  // One white texel at (3, 4) of an 8 x 8 buffer, shown 1:1 and stretched twice the size. Each
  // way: 1:1, the tent [1 2 1] / 4 around the texel's pixel; twice the size, [1 3 4 4 3 1] / 8
  // around its two pixels (the tent's second box is the stretch's own tap).
  struct Case {
    int scale;
    int first;                 // the first pixel it reaches, each way, from the texel's own first
    std::vector<int> weights;  // eighths, each way
  };
  for (const Case& c : {Case{1, -1, {2, 4, 2}}, Case{2, -2, {1, 3, 4, 4, 3, 1}}}) {
    SCOPED_TRACE(c.scale);
    engine::WorldTarget target;
    ASSERT_TRUE(target.Init(window_.IsEs()));
    ASSERT_TRUE(target.Begin({8, 8}));
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(3, 4, 1, 1);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const int size = 8 * c.scale;
    target.End({size, size});

    std::vector<unsigned char> px(static_cast<size_t>(size * size * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    const auto weight = [&](int pixel, int texel) {
      const int i = pixel - (texel * c.scale + c.first);
      return i >= 0 && i < static_cast<int>(c.weights.size()) ? c.weights[static_cast<size_t>(i)] : 0;
    };
    const auto near = [](int value, int want) { return value >= want - 2 && value <= want + 2; };
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const int want = 255 * weight(x, 3) * weight(y, 4) / 64;
        EXPECT_PRED2(near, px[static_cast<size_t>((y * size + x) * 4)], want) << "at " << x << "," << y;
      }
    EXPECT_TRUE(target.Keeps({8, 8}));
    EXPECT_FALSE(target.Keeps({8, 9}));
  }
}

class KeptWorld : public HiddenWindow {
 protected:
  void SetUp() override {
    HiddenWindow::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(renderer_.Init(window_.IsEs(), content_), "");
    renderer_.SetWorldScale(0.5f);  // the kept image lives in the world's own buffer

    engine::Scene& scene = rt_.Scene();
    SceneObject& eye = scene.CreateObject("Camera");
    eye.SetLocalPosition({0, 0, -6});
    camera_ = &eye.AddComponent<engine::Camera>();
    scene.CreateObject("Light").AddComponent<engine::Light>();
    cube_ = &scene.CreateObject("Cube");
    auto& mr = cube_->AddComponent<engine::MeshRenderer>();
    mr.mesh = engine::CreatePrimitive(engine::PrimitiveShape::Cube);
    mr.material = std::make_shared<engine::Material>();
    mr.material->color = {0.9f, 0.2f, 0.1f, 1};
    material_ = mr.material.get();
    SceneObject& sparks = scene.CreateObject("Sparks");
    sparks.SetLocalPosition({1, 1, -2});
    effect_ = &sparks.AddComponent<engine::ParticleEffect>();
    effect_->sizeMin = effect_->sizeMax = 1;
  }

  // Draws a frame; true when its world was drawn, false when the kept image was shown.
  bool Drawn(glm::ivec2 drawable = {64, 96}) {
    renderer_.Render(rt_.Scene(), drawable);
    return !renderer_.Stats().worldKept;
  }

  std::string Pixels() {
    const auto path = std::filesystem::path(testing::TempDir()) / "kept-world.png";
    EXPECT_EQ(window_.WriteScreenshot(path), "");
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  engine::Content content_{INKRACE_SOURCE_CONTENT};
  engine::Renderer renderer_;
  testing_support::TestRuntime rt_;
  engine::Camera* camera_ = nullptr;
  SceneObject* cube_ = nullptr;
  engine::Material* material_ = nullptr;
  engine::ParticleEffect* effect_ = nullptr;
};

TEST_F(KeptWorld, AStillSceneIsDrawnOnceAndShowsTheSamePixelsAfter) {
  EXPECT_TRUE(Drawn());
  const std::string drawn = Pixels();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Drawn()) << "frame " << i;
  EXPECT_EQ(Pixels(), drawn);

  // Moved away and back: the picture changes, then comes back to the first one.
  cube_->SetLocalPosition({0.5f, 0, 0});
  EXPECT_TRUE(Drawn());
  EXPECT_NE(Pixels(), drawn);
  cube_->SetLocalPosition({0, 0, 0});
  EXPECT_TRUE(Drawn());
  EXPECT_FALSE(Drawn());
  EXPECT_EQ(Pixels(), drawn);
}

TEST_F(KeptWorld, EveryChangeToWhatTheWorldShowsDrawsItAgainAtOnce) {
  const struct {
    const char* what;
    std::function<void()> change;
    glm::ivec2 drawable{64, 96};
  } cases[] = {
      {"a moved mesh", [&] { cube_->SetLocalPosition({0, 0.25f, 0}); }},
      {"a changed colour", [&] { material_->color.g = 0.8f; }},
      {"a changed glow", [&] { material_->emission = {0, 0, 1, 0.5f}; }},
      {"a rebuilt mesh",
       [&] {
         auto& mesh = *cube_->GetComponent<engine::MeshRenderer>()->mesh;
         engine::BuildPrimitive(engine::PrimitiveShape::Sphere, mesh);
         ++mesh.version;
       }},
      {"a mesh switched off", [&] { cube_->SetActive(false); }},
      {"a moved camera", [&] { camera_->Object().SetLocalPosition({0, 0, -7}); }},
      {"a new clear colour", [&] { camera_->clearColor = {1, 1, 0, 1}; }},
      {"a new particle", [&] { effect_->Emit(1); }},
      {"a moved particle", [&] { effect_->Simulate(0.1f); }},
      {"a resized window", [] {}, {80, 96}},
  };
  glm::ivec2 drawable{64, 96};
  EXPECT_TRUE(Drawn(drawable));
  for (const auto& c : cases) {
    EXPECT_FALSE(Drawn(drawable)) << "before " << c.what;
    c.change();
    drawable = c.drawable;
    EXPECT_TRUE(Drawn(drawable)) << c.what;
  }
}

TEST_F(KeptWorld, AFullResolutionWorldWithoutAWindowDepthBufferIsOrderedSharpAndKept) {
  // The software window has no depth buffer: the world at full resolution goes to a buffer of its
  // own (with one), shown as drawn (not softened), and kept like a smaller one.
  renderer_.SetWorldScale(1);
  camera_->clearColor = {0, 0, 0, 1};
  const auto row = [](int y) {
    std::vector<unsigned char> px(64 * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, y, 64, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
  };
  EXPECT_TRUE(Drawn());
  EXPECT_EQ(renderer_.Stats().worldScale, 1.0f);
  EXPECT_FALSE(Drawn());
  // Across the cube's edge the first red pixel is as red as the middle of its face: no pixel
  // half way between it and the background.
  const std::vector<unsigned char> middle = row(48);
  const int faceRed = middle[32 * 4];
  ASSERT_GT(faceRed, 60);
  int edge = 0;
  while (edge < 32 && middle[edge * 4] <= 4) ++edge;
  ASSERT_GT(edge, 0) << "the cube fills the row";
  EXPECT_GE(middle[edge * 4] + 12, faceRed) << "at x " << edge;

  // A larger blue cube behind it: the near red one still hides it in the middle.
  SceneObject& far = rt_.Scene().CreateObject("Far");
  far.SetLocalPosition({0, 0, 7});
  far.SetLocalScale(glm::vec3(12));
  auto& mr = far.AddComponent<engine::MeshRenderer>();
  mr.mesh = engine::CreatePrimitive(engine::PrimitiveShape::Cube);
  mr.material = std::make_shared<engine::Material>();
  mr.material->color = {0.1f, 0.2f, 0.9f, 1};
  EXPECT_TRUE(Drawn());
  const std::vector<unsigned char> ordered = row(48);
  EXPECT_GT(ordered[32 * 4], ordered[32 * 4 + 2]) << "red over blue in the middle";
  EXPECT_GT(ordered[2 * 4 + 2], ordered[2 * 4]) << "blue beside it";
}

}  // namespace
