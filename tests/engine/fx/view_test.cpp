/*
 * Checks gradient evaluation, camera projection, and the lookup of a scene's current camera, light
 * and background. The projection test compares world-to-screen, screen-to-world and the GL
 * matrices with each other and with an angle worked out by hand, in a window whose y grows
 * upwards. The lookup test switches components and objects on and off between calls, because the
 * answers are kept and still have to follow each change.
 */
#include <gtest/gtest.h>

#include "engine/fx/background_gradient.h"
#include "engine/fx/camera.h"
#include "engine/fx/light.h"
#include "support/test_runtime.h"

namespace {

TEST(Gradient, EvaluatesBetweenSortedKeys) {
  engine::BackgroundGradient bg;
  EXPECT_EQ(bg.GetGradient().Evaluate(0.3f), glm::vec4(1)) << "an empty gradient is white";
  const uint64_t v = bg.Version();
  // The keys go in as 1, 0, 0.5 and must come out sorted, since evaluation blends between
  // neighbouring keys.
  bg.SetGradient({.keys = {{1, {0, 0, 1, 1}}, {0, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 1}}}});
  EXPECT_GT(bg.Version(), v);
  const engine::Gradient& g = bg.GetGradient();
  EXPECT_EQ(g.keys.front().position, 0.0f);
  EXPECT_EQ(g.Evaluate(-1), glm::vec4(1, 0, 0, 1));
  // Halfway between red at 0 and green at 0.5. Positions outside the keys, as in the checks at -1
  // and 2, take the nearest end's colour.
  EXPECT_EQ(g.Evaluate(0.25f), glm::vec4(0.5f, 0.5f, 0, 1));
  EXPECT_EQ(g.Evaluate(0.75f), glm::vec4(0, 0.5f, 0.5f, 1));
  EXPECT_EQ(g.Evaluate(2), glm::vec4(0, 0, 1, 1));
}

TEST(Camera, LooksAlongPlusZWithXToTheRight) {
  engine::Camera* cam = nullptr;
  testing_support::TestRuntime rt([&](engine::Scene& s) {
    auto& o = s.CreateObject("Main Camera");
    o.SetPosition({0, 0, -10});
    cam = &o.AddComponent<engine::Camera>(engine::CameraDef{.fieldOfView = 60});
  });
  const glm::vec2 window{540, 960};
  // On the camera's axis, so it lands in the middle of the window. The returned z is the distance
  // ahead of the camera in world units, here 10, and ScreenToWorldPoint takes that same distance
  // back.
  const glm::vec3 ahead = cam->WorldToScreenPoint({0, 0, 0}, window);
  EXPECT_NEAR(ahead.x, 270, 1e-3f);
  EXPECT_NEAR(ahead.y, 480, 1e-3f);
  EXPECT_NEAR(ahead.z, 10, 1e-4f);
  const glm::vec3 right = cam->WorldToScreenPoint({1, 1, 0}, window);
  EXPECT_GT(right.x, 270);
  EXPECT_GT(right.y, 480);
  // The top edge of the view at depth d is d * tan(fov / 2) above the axis.
  const glm::vec3 top = cam->WorldToScreenPoint({0, 10 * std::tan(glm::radians(30.0f)), 0}, window);
  // At depth 10 the point is about 5.77 up and meets the top row, which shows that the 60 degrees
  // are the full vertical angle.
  EXPECT_NEAR(top.y, 960, 1e-2f);
  // The opponent's lane (z = 2) is further away, so the same offset looks smaller.
  EXPECT_LT(cam->WorldToScreenPoint({1, 0, 2}, window).x, right.x);

  const glm::vec3 back = cam->ScreenToWorldPoint({400, 700}, 10, window);
  const glm::vec3 again = cam->WorldToScreenPoint(back, window);
  EXPECT_NEAR(again.x, 400, 1e-2f);
  EXPECT_NEAR(again.y, 700, 1e-2f);

  // The GL matrices agree with the direct projection.
  const glm::vec4 clip = cam->ProjectionMatrix(window.x / window.y) * cam->ViewMatrix() * glm::vec4(back, 1);
  // Dividing by w gives -1 to 1 across the window, which half and a half turn into 0 to 1. Pixel
  // 400 of 540 is about 0.48 before that step.
  EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * window.x, 400, 1e-2f);
  EXPECT_NEAR((clip.y / clip.w * 0.5f + 0.5f) * window.y, 700, 1e-2f);
  EXPECT_GT(clip.z / clip.w, -1.0f);
  EXPECT_LT(clip.z / clip.w, 1.0f);
}

TEST(Camera, MainCameraAndLightAreTheFirstActiveEnabledOnes) {
  engine::Camera *off = nullptr, *on = nullptr;
  engine::Light* light = nullptr;
  engine::BackgroundGradient* hidden = nullptr;
  engine::BackgroundGradient* shown = nullptr;
  testing_support::TestRuntime rt([&](engine::Scene& s) {
    off = &s.CreateObject("a").AddComponent<engine::Camera>();
    on = &s.CreateObject("b").AddComponent<engine::Camera>();
    light = &s.CreateObject("sun").AddComponent<engine::Light>();
    auto& h = s.CreateObject("bg1");
    hidden = &h.AddComponent<engine::BackgroundGradient>();
    h.SetActive(false);
    shown = &s.CreateObject("bg2").AddComponent<engine::BackgroundGradient>();
  });
  // Both cameras are enabled, so the one created first wins.
  EXPECT_EQ(engine::Camera::Main(rt.Scene()), off);
  off->SetEnabled(false);
  EXPECT_EQ(engine::Camera::Main(rt.Scene()), on);
  EXPECT_EQ(engine::Light::Main(rt.Scene()), light);
  // The first background was created earlier, but its object is switched off, so it is passed
  // over.
  EXPECT_EQ(engine::BackgroundGradient::Current(rt.Scene()), shown);
  // The answers are kept between calls; switching things on and off still changes them.
  shown->Object().SetActive(false);
  hidden->Object().SetActive(true);
  EXPECT_EQ(engine::BackgroundGradient::Current(rt.Scene()), hidden);
  light->SetEnabled(false);
  // With no enabled light the answer is null, so callers have to allow for that.
  EXPECT_EQ(engine::Light::Main(rt.Scene()), nullptr);
  light->SetEnabled(true);
  EXPECT_EQ(engine::Light::Main(rt.Scene()), light);
  light->Object().SetEulerAngles({90, 0, 0});
  EXPECT_NEAR(light->Direction().y, -1.0f, 1e-5f) << "tilted down 90 degrees, the light shines downwards";
}

}  // namespace
