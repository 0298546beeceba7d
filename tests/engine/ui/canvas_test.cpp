#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui_fixture.h"

namespace {

using engine::Canvas;
using engine::CanvasDef;
using engine::CanvasScaleMode;

TEST(CanvasScale, ScaleFactorPerMode) {
  struct Case {
    CanvasDef def;
    glm::vec2 window;
    float scale;
  };
  const Case cases[] = {
      {{}, {540, 960}, 0.5f},                       // the default window: exactly half the layout
      {{}, {1080, 1920}, 1.0f},
      {{}, {540, 1200}, 0.5f},                      // taller phone: width limits, canvas grows tall
      {{}, {1920, 1080}, 1080.0f / 1920.0f},        // landscape desktop: height limits
      {{.scaleMode = CanvasScaleMode::MatchWidthOrHeight, .match = 0}, {540, 1200}, 0.5f},
      {{.scaleMode = CanvasScaleMode::MatchWidthOrHeight, .match = 1}, {540, 1200}, 1200.0f / 1920.0f},
      {{.scaleMode = CanvasScaleMode::MatchWidthOrHeight, .match = 0.5f}, {1080, 960}, 0.70710678f},
      {{.scaleMode = CanvasScaleMode::ConstantPixelSize, .pixelsPerUnit = 2}, {540, 960}, 2.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(Canvas::ComputeScale(c.def, c.window), c.scale, 1e-5f) << c.window.x << "x" << c.window.y;
}

TEST(CanvasScale, ChildrenLandOnWindowPixelsBothWays) {
  engine::SceneObject* dot = nullptr;
  ui_test::UiFixture ui([&](engine::Scene& s, engine::SceneObject& c) {
    dot = &ui_test::Box(s, c, "dot", {200, -400}, {10, 10});
  }, {540, 1200});
  ui.Frame();
  // Canvas units from the centre, scaled by 0.5, around the window centre (270, 600).
  EXPECT_NEAR(dot->Position().x, 270 + 100, 1e-3f);
  EXPECT_NEAR(dot->Position().y, 600 - 200, 1e-3f);
  EXPECT_NEAR(ui.canvas->Size().y, 2400, 1e-3f);
  const glm::vec2 back = ui.canvas->WindowToCanvas({370, 400});
  EXPECT_NEAR(back.x, 200, 1e-3f);
  EXPECT_NEAR(back.y, -400, 1e-3f);
  const glm::vec2 there = ui.canvas->CanvasToWindow(back);
  EXPECT_NEAR(there.x, 370, 1e-3f);
  EXPECT_NEAR(there.y, 400, 1e-3f);
}

TEST(CanvasScale, AnchoredAndStretchedRectanglesFollowTheRealEdgesAndResizes) {
  engine::SceneObject* top = nullptr;
  engine::SceneObject* cover = nullptr;
  engine::SceneObject* badge = nullptr;
  ui_test::UiFixture ui([&](engine::Scene& s, engine::SceneObject& c) {
    top = &s.CreateObject("top", &c);
    top->AddComponent<engine::RectTransform>(
        engine::RectDef{.size = {300, 100}, .anchored = true, .anchor = {0.5f, 1}, .anchoredPosition = {0, -100}});
    cover = &s.CreateObject("cover", &c);
    cover->AddComponent<engine::RectTransform>(engine::RectDef{.stretch = true, .stretchMargin = {-40, -40}});
    // Anchored to the top-right corner of its parent's rectangle, not of the canvas.
    badge = &s.CreateObject("badge", top);
    badge->AddComponent<engine::RectTransform>(engine::RectDef{.size = {20, 20}, .anchored = true, .anchor = {1, 1}});
  }, {540, 1200});
  ui.Frame();
  EXPECT_NEAR(top->LocalPosition().y, 1200 - 100, 1e-3f);  // canvas is 1080 x 2400 units
  EXPECT_NEAR(top->Position().y, 600 + 1100 * 0.5f, 1e-3f);
  EXPECT_NEAR(badge->LocalPosition().x, 150, 1e-3f);
  EXPECT_NEAR(badge->LocalPosition().y, 50, 1e-3f);
  EXPECT_NEAR(cover->GetComponent<engine::RectTransform>()->size.x, 1040, 1e-3f);
  EXPECT_NEAR(cover->GetComponent<engine::RectTransform>()->size.y, 2360, 1e-3f);

  ui.Input().SetScreenSize({1080, 1920});
  ui.Frame();
  EXPECT_NEAR(top->LocalPosition().y, 960 - 100, 1e-3f);
  EXPECT_NEAR(cover->GetComponent<engine::RectTransform>()->size.y, 1880, 1e-3f);
}

TEST(CanvasScale, RectanglesAddedMovedCopiedOrDestroyedAfterTheFirstLayoutAreLaidOut) {
  engine::SceneObject* panel = nullptr;
  engine::SceneObject* group = nullptr;
  ui_test::UiFixture ui([&](engine::Scene& s, engine::SceneObject& c) {
    panel = &s.CreateObject("panel", &c);
    panel->AddComponent<engine::RectTransform>(engine::RectDef{.size = {400, 200}});
    group = &s.CreateObject("group", &c);  // no rectangle: its children anchor to its origin
  });
  ui.Frame();
  engine::Scene& s = ui.Scene();
  const engine::RectDef corner{.size = {20, 20}, .anchored = true, .anchor = {1, 1}, .anchoredPosition = {-5, 0}};

  // Made after the layout listed the rectangles.
  auto& late = s.CreateObject("late", panel);
  late.AddComponent<engine::RectTransform>(corner);
  // An object that was there already, given a rectangle later.
  auto& plain = s.CreateObject("plain", group);
  ui.Frame();
  plain.AddComponent<engine::RectTransform>(corner);
  ui.Frame();
  EXPECT_NEAR(late.LocalPosition().x, 195, 1e-3f);
  EXPECT_NEAR(late.LocalPosition().y, 100, 1e-3f);
  EXPECT_NEAR(plain.LocalPosition().x, -5, 1e-3f);

  // Moved under the panel, it anchors to the panel's corner; a copy does too.
  plain.SetParent(panel, false);
  engine::SceneObject& copy = s.Instantiate(late, group);
  ui.Frame();
  EXPECT_NEAR(plain.LocalPosition().x, 195, 1e-3f);
  EXPECT_NEAR(copy.LocalPosition().x, -5, 1e-3f);

  // Gone from the hierarchy: the layout no longer touches it, and the rest still follows.
  s.Destroy(late);
  ui.Frame();
  panel->GetComponent<engine::RectTransform>()->size = {600, 300};
  ui.Frame();
  EXPECT_NEAR(plain.LocalPosition().x, 295, 1e-3f);
  EXPECT_NEAR(plain.LocalPosition().y, 150, 1e-3f);
}

TEST(HitTest, EdgesAndCornersHitOnePixelOutsideMisses) {
  engine::SceneObject* b = nullptr;
  ui_test::UiFixture ui([&](engine::Scene& s, engine::SceneObject& c) {
    b = &ui_test::Box(s, c, "b", {0, 0}, {200, 100});  // window rect x 220..320, y 455..505
  });
  ui.Frame();
  const engine::ScreenRectangle r = engine::ScreenRect(*b);
  EXPECT_NEAR(r.min.x, 220, 1e-3f);
  EXPECT_NEAR(r.max.y, 505, 1e-3f);
  struct Case {
    glm::vec2 p;
    bool hit;
  };
  const Case cases[] = {
      {{220, 455}, true}, {{320, 455}, true}, {{320, 505}, true}, {{220, 505}, true}, {{270, 480}, true},
      {{219, 455}, false}, {{220, 454}, false}, {{321, 505}, false}, {{320, 506}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::HitTest(*b, c.p), c.hit) << c.p.x << "," << c.p.y;
}

TEST(HitTest, FollowsParentScaleRotationAndPivot) {
  engine::SceneObject* pulse = nullptr;
  engine::SceneObject* dot = nullptr;
  engine::SceneObject* turned = nullptr;
  engine::SceneObject* corner = nullptr;
  ui_test::UiFixture ui([&](engine::Scene& s, engine::SceneObject& c) {
    pulse = &s.CreateObject("pulse", &c);
    pulse->SetLocalScale(1.4f);
    dot = &ui_test::Box(s, *pulse, "dot", {0, 0}, {100, 100});
    turned = &ui_test::Box(s, c, "turned", {400, 0}, {200, 20});
    turned->SetLocalEulerAngles({0, 0, 90});
    corner = &s.CreateObject("corner", &c);
    corner->SetLocalPosition({-400, 0, 0});
    corner->AddComponent<engine::RectTransform>(engine::RectDef{.size = {100, 100}, .pivot = {0, 0}});
  });
  ui.Frame();
  // 100 units x 1.4 x canvas 0.5 = 70 px wide around (270, 480).
  EXPECT_TRUE(engine::HitTest(*dot, {270 + 35, 480}));
  EXPECT_FALSE(engine::HitTest(*dot, {270 + 36, 480}));
  // Turned a quarter: 20 px wide by 100 px tall on screen around (470, 480).
  EXPECT_TRUE(engine::HitTest(*turned, {470, 480 + 49}));
  EXPECT_FALSE(engine::HitTest(*turned, {470 + 20, 480}));
  // Bottom-left pivot: the rectangle grows up and right from the origin at (70, 480).
  EXPECT_TRUE(engine::HitTest(*corner, {70 + 49, 480 + 49}));
  EXPECT_FALSE(engine::HitTest(*corner, {69, 481}));
}

}  // namespace
