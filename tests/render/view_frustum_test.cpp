/*
 * Checks three small pieces of rendering arithmetic: whether a box can be seen through a camera,
 * whether a renderer string names a software rasteriser, and how large a scaled render target
 * comes out. The frustum tests share a fixture that builds one view-projection matrix from a real
 * camera object, and each check then tests a box against it. The other tests call static or free
 * functions on plain values and need no runtime.
 */
#include "engine/render/view_frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene.h"
#include "engine/fx/camera.h"
#include "engine/render/gl_info.h"
#include "engine/render/world_target.h"
#include "support/test_runtime.h"

namespace {

// The race camera: 20 units in front of the player's lane, looking along +z, portrait window.
class ViewFrustumTest : public ::testing::Test {
 protected:
  ViewFrustumTest() {
    engine::SceneObject& eye = rt.Scene().CreateObject("eye");
    eye.SetPosition({0, 0, -20});
    auto& camera = eye.AddComponent<engine::Camera>(engine::CameraDef{.fieldOfView = 50});
    // The float literals keep the aspect at 0.5625, where integers would divide to 0. The view
    // matrix stands on the right because it applies to a point first.
    viewProjection = camera.ProjectionMatrix(540.0f / 960.0f) * camera.ViewMatrix();
  }
  bool Shows(glm::vec3 min, glm::vec3 max, const glm::mat4& model = glm::mat4(1)) const {
    return engine::ViewFrustum(viewProjection).MayShow(min, max, model);
  }
  testing_support::TestRuntime rt;
  glm::mat4 viewProjection{1};
};

// The flat sheet has all its corners outside the view, so a test that only looked for a visible
// corner would drop it. The two boxes above differ in their lower edge: 9 is under the view's half
// height of about 9.3 at z = 0, 12 is over it.
TEST_F(ViewFrustumTest, KeepsWhatReachesTheViewAndDropsWhatLiesWhollyOutside) {
  // At z = 0 the view is about 2·20·tan(25°) = 18.7 units high and 10.5 wide.
  struct Case {
    const char* what;
    glm::vec3 min, max;
    bool shows;
  } cases[] = {
      {"a car in the middle", {-3, -1, -0.5f}, {3, 2, 0.5f}, true},
      {"a hill far to the right", {40, -5, 0}, {60, 5, 1}, false},
      {"a hill far to the left", {-80, -5, 0}, {-40, 5, 1}, false},
      {"a track piece only its end on screen", {-200, -2, 0}, {-4, 0, 0}, true},
      {"a box reaching in from above", {-1, 9, 0}, {1, 30, 0}, true},
      {"a box wholly above", {-1, 12, 0}, {1, 30, 0}, false},
      {"something behind the camera", {-1, -1, -40}, {1, 1, -25}, false},
      {"beyond the far clip", {-1, -1, 2000}, {1, 1, 2100}, false},
      {"a flat sheet across the whole view", {-500, -500, 10}, {500, 500, 10}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(Shows(c.min, c.max), c.shows) << c.what;
}

TEST_F(ViewFrustumTest, PlacesTheBoxByItsObjectsMatrixScaleAndTurnIncluded) {
  const glm::vec3 min(-1, -1, 0), max(1, 1, 0);
  EXPECT_FALSE(Shows(min, max, glm::translate(glm::mat4(1), {50, 0, 0})));
  // The box spans x from 4 to 6 and so straddles the right edge at about 5.2.
  EXPECT_TRUE(Shows(min, max, glm::translate(glm::mat4(1), {5, 0, 0})));
  // Stretched 40 times along x from x = 50, it reaches back into the view.
  EXPECT_TRUE(Shows(min, max, glm::scale(glm::translate(glm::mat4(1), {50, 0, 0}), {46, 1, 1})));
  // A long thin bar off to the right, turned upright about its far end's centre: still off screen;
  // turned about a centre near the view, it crosses it.
  const glm::vec3 bar0(-20, -0.5f, 0), bar1(20, 0.5f, 0);
  EXPECT_FALSE(Shows(bar0, bar1, glm::rotate(glm::translate(glm::mat4(1), {60, 0, 0}), glm::radians(90.0f), {0, 0, 1})));
  // Upright, the bar spans y from 5 to 45 and dips into view; without the turn it would stay near
  // y = 25, outside.
  EXPECT_TRUE(Shows(bar0, bar1, glm::rotate(glm::translate(glm::mat4(1), {0, 25, 0}), glm::radians(90.0f), {0, 0, 1})));
}

TEST(GlInfo, NamesTheSoftwareRasterisers) {
  EXPECT_TRUE(engine::IsSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(engine::IsSoftwareRenderer("softpipe"));
  EXPECT_TRUE(engine::IsSoftwareRenderer("Software Rasterizer"));
  EXPECT_TRUE(engine::IsSoftwareRenderer("Google SwiftShader"));
  EXPECT_FALSE(engine::IsSoftwareRenderer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
  // This hardware driver's string also mentions LLVM, so that word alone must not count as a
  // match.
  EXPECT_FALSE(engine::IsSoftwareRenderer("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"));
  EXPECT_FALSE(engine::IsSoftwareRenderer("Adreno (TM) 640"));
  EXPECT_FALSE(engine::IsSoftwareRenderer(""));
}

TEST(WorldTarget, ScalesTheWindowAndNeverGoesBelowOnePixel) {
  EXPECT_EQ(engine::WorldTarget::SizeFor({540, 960}, 0.5f), glm::ivec2(270, 480));
  EXPECT_EQ(engine::WorldTarget::SizeFor({1080, 1920}, 1.0f), glm::ivec2(1080, 1920));
  // Halves round up: 270.5 becomes 271 and 480.5 becomes 481.
  EXPECT_EQ(engine::WorldTarget::SizeFor({541, 961}, 0.5f), glm::ivec2(271, 481));
  EXPECT_EQ(engine::WorldTarget::SizeFor({1, 1}, 0.25f), glm::ivec2(1, 1));
  // A scale above 1 gives the window's own size, not a larger one.
  EXPECT_EQ(engine::WorldTarget::SizeFor({540, 960}, 7.0f), glm::ivec2(540, 960));
}

}  // namespace
