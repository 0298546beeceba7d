#include "engine/render/world_text.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/fx/camera.h"
#include "support/test_runtime.h"

namespace {

// A race-like view: the camera 20 units in front of the player's lane, looking along +z.
class WorldTextTest : public ::testing::Test {
 protected:
  WorldTextTest() {
    SceneObject& eye = rt.Scene().CreateObject("eye");
    eye.SetPosition({0, 0, -20});
    camera = &eye.AddComponent<engine::Camera>(engine::CameraDef{.fieldOfView = 50});
    viewProjection = camera->ProjectionMatrix(static_cast<float>(kDrawable.x) / kDrawable.y) * camera->ViewMatrix();
  }
  using SceneObject = engine::SceneObject;
  SceneObject& Tag(glm::vec3 at, float scale, glm::vec3 euler = glm::vec3(0)) {
    SceneObject& parent = rt.Scene().CreateObject("crown");
    parent.SetEulerAngles(euler);
    SceneObject& o = rt.Scene().CreateObject("nick", &parent);
    o.SetPosition(at);
    o.SetLocalScale(scale);
    return o;
  }
  std::optional<engine::WorldTextPlacement> Place(const SceneObject& o) const {
    return engine::PlaceWorldText(viewProjection, camera->Object().Up(), o.WorldMatrix(), kDrawable);
  }
  // Pixels one world unit covers at `depth` in front of the camera.
  float PixelsPerUnitAt(float depth) const {
    return static_cast<float>(kDrawable.y) / (2 * depth * std::tan(glm::radians(camera->fieldOfView) * 0.5f));
  }

  static constexpr glm::ivec2 kDrawable{540, 960};
  testing_support::TestRuntime rt;
  engine::Camera* camera = nullptr;
  glm::mat4 viewProjection{1};
};

TEST_F(WorldTextTest, SitsWhereTheCameraSeesTheOriginAndScalesWithDistanceAndWorldScale) {
  struct Case {
    glm::vec3 at;
    float scale;
    glm::vec3 parentEuler;
  };
  const Case cases[] = {
      {{0, 0, 0}, 1, {}},           // the player's lane, dead ahead
      {{3, 2, 2}, 1, {}},           // the rival's lane, up and to the right
      {{-4, 1, 2}, 2.5f, {}},       // scaled up
      {{3, 2, 2}, 1, {0, 0, 140}},  // a turned parent: the text still faces the camera
  };
  for (const Case& c : cases) {
    const SceneObject& o = Tag(c.at, c.scale, c.parentEuler);
    const auto placed = Place(o);
    ASSERT_TRUE(placed.has_value()) << c.at.x;
    const glm::vec3 seen = camera->WorldToScreenPoint(o.Position(), glm::vec2(kDrawable));
    EXPECT_NEAR(placed->center.x, seen.x, 0.05f) << c.at.x;
    EXPECT_NEAR(placed->center.y, seen.y, 0.05f) << c.at.x;
    EXPECT_NEAR(placed->pixelsPerUnit, c.scale * PixelsPerUnitAt(seen.z), 0.02f * c.scale) << c.at.x;
  }
}

TEST_F(WorldTextTest, NothingBehindTheCameraFarOffScreenOrAtZeroScale) {
  EXPECT_FALSE(Place(Tag({0, 0, -25}, 1)).has_value());   // behind the eye
  EXPECT_FALSE(Place(Tag({0, 0, -20}, 1)).has_value());   // in the eye's own plane
  EXPECT_FALSE(Place(Tag({400, 0, 2}, 1)).has_value());   // far down the track, off screen
  EXPECT_FALSE(Place(Tag({1, 1, 2}, 0)).has_value());     // collapsed
  EXPECT_TRUE(Place(Tag({9, 0, 2}, 1)).has_value());      // just past the right edge still shows its left half
}

}  // namespace
