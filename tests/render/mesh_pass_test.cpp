// The world's mesh pass on a software rasteriser (Mesa, through SDL's offscreen driver), where
// every vertex and every pixel costs CPU time: shapes are drawn with their low-detail stand-ins
// where the difference would not show, and a see-through solid is drawn once.
#include <cstdlib>
#include <string>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/fx/camera.h"
#include "engine/fx/light.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/geometry/primitives.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/resources/content.h"
#include "support/offscreen_gl.h"
#include "support/test_runtime.h"

namespace {

using engine::PrimitiveShape;
using engine::SceneObject;

class MeshPass : public testing::Test {
 protected:
  void SetUp() override {
    const std::string err = testing_support::OpenOffscreenSoftwareWindow(window_, "mesh pass", 64, 96, 0);
    ASSERT_EQ(err, "") << "no GL context through SDL's offscreen driver";
    ASSERT_EQ(renderer_.Init(window_.IsEs(), content_), "");
    ASSERT_TRUE(renderer_.SoftwareGl());
    engine::Scene& scene = rt_.Scene();
    SceneObject& eye = scene.CreateObject("Camera");
    eye.SetLocalPosition({0, 0, -6});
    camera_ = &eye.AddComponent<engine::Camera>();
    camera_->clearColor = {0, 0, 0, 1};
    scene.CreateObject("Light").AddComponent<engine::Light>();
  }

  engine::MeshRenderer& Add(engine::MeshPtr mesh, glm::vec3 at, float size) {
    SceneObject& o = rt_.Scene().CreateObject("Shape");
    o.SetLocalPosition(at);
    o.SetLocalScale(glm::vec3(size));
    auto& mr = o.AddComponent<engine::MeshRenderer>();
    mr.mesh = std::move(mesh);
    mr.material = std::make_shared<engine::Material>();
    return mr;
  }

  const engine::RenderStats& Render() {
    renderer_.Render(rt_.Scene(), {64, 96});
    return renderer_.Stats();
  }

  engine::Window window_;
  engine::Content content_{INKRACE_SOURCE_CONTENT};
  engine::Renderer renderer_;
  testing_support::TestRuntime rt_;
  engine::Camera* camera_ = nullptr;
};

TEST_F(MeshPass, ASphereIsDrawnWithItsStandInWhereTheirDifferenceStaysUnderAPixel) {
  // The world buffer is 48 pixels high here; a 60-degree view 6 units away spans about 7 units.
  // The stand-in's edges lie 0.017 of the sphere's size inside its own.
  const struct {
    const char* what;
    bool shared;  // the run's shared primitive (with a stand-in) or a mesh of its own
    float z, size;
    uint64_t triangles;
  } cases[] = {
      {"small and near", true, 0, 1, 168},
      {"small and far", true, 40, 6, 168},
      {"filling much of the view", true, 0, 5, 720},
      {"the eye inside it", true, -6, 2, 720},
      {"small, without a stand-in", false, 0, 1, 720},
  };
  engine::MeshRenderer* shown = nullptr;
  for (const auto& c : cases) {
    if (shown) shown->Object().SetActive(false);
    shown = &Add(c.shared ? engine::SharedPrimitive(PrimitiveShape::Sphere) : engine::CreatePrimitive(PrimitiveShape::Sphere),
                 {0, 0, c.z}, c.size);
    EXPECT_EQ(Render().triangles, c.triangles) << c.what;
  }
}

TEST_F(MeshPass, OnlyTheVersionOfAShapeThatIsDrawnIsUploadedAndOneNotDrawnForAWhileIsLetGo) {
  engine::MeshRenderer& sphere = Add(engine::SharedPrimitive(PrimitiveShape::Sphere), {0, 0, 0}, 1);
  const uint64_t small = Render().meshBytes;  // drawn by its stand-in
  ASSERT_GT(small, 0u);
  sphere.Object().SetLocalScale(glm::vec3(5));
  ASSERT_EQ(Render().triangles, 720u) << "drawn whole";
  const uint64_t both = Render().meshBytes;
  EXPECT_GT(both, 2 * small) << "the whole sphere is uploaded beside its stand-in, and is the larger";
  sphere.Object().SetLocalScale(glm::vec3(1));
  uint64_t held = both;
  for (int frame = 0; frame < 800 && held != small; ++frame) held = Render().meshBytes;
  EXPECT_EQ(held, small) << "the whole sphere, no longer drawn, is let go";
  sphere.Object().SetLocalScale(glm::vec3(5));
  EXPECT_EQ(Render().triangles, 720u) << "and uploaded again when it is needed";
  EXPECT_EQ(Render().meshBytes, both);
}

TEST_F(MeshPass, ASeeThroughSolidIsDrawnOnceAsOpaqueAsItsTwoSidesTogether) {
  auto& cube = Add(engine::SharedPrimitive(PrimitiveShape::Cube), {0, 0, 0}, 3);
  cube.material->shader = engine::MaterialShader::Unlit;
  cube.material->color = {1, 1, 1, 0.5f};
  cube.material->transparent = true;
  const engine::RenderStats& stats = Render();
  EXPECT_EQ(stats.drawCalls, 1);
  EXPECT_EQ(stats.triangles, 12u);
  // White at a half over black, twice: 1 - (1 - 0.5)^2 = 0.75 of white.
  unsigned char px[4] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(32, 48, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  EXPECT_NEAR(px[0], 191, 3);
  EXPECT_NEAR(px[1], 191, 3);

  // An open sheet may show either side, so it is still drawn side by side.
  auto& sheet = Add(engine::SharedPrimitive(PrimitiveShape::Quad), {0, 0, 0}, 3);
  sheet.material = cube.material;
  cube.Object().SetActive(false);
  EXPECT_EQ(Render().drawCalls, 2);
}

}  // namespace
