// What the player sees of a race in the real level scene: the car framed above the drawing pad
// at every window size, and the pad see-through while the finger is up.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/fx/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_transform.h"
#include "game/core/saved_keys.h"
#include "game/drawing/drawing.h"
#include "game/drawing/pad_fade.h"
#include "game/flow/admins.h"
#include "game/flow/level_system.h"
#include "game/scene/level_scene.h"
#include "game/scene/rival_view.h"
#include "engine/ui/label.h"
#include "game/vehicle/car.h"
#include "tests/game/flow/flow_fixture.h"
#include "tests/support/test_runtime.h"

namespace {

using testing_support::TestRuntime;

engine::SceneObject* Find(engine::Scene& scene, std::string_view name) {
  for (engine::SceneObject* root : scene.Roots())
    if (engine::SceneObject* o = root->Name() == name ? root : root->FindDescendant(name)) return o;
  return nullptr;
}

// A race past the tutorial on a window of `size` pixels, at "Draw!".
void ToDraw(TestRuntime& rt, glm::vec2 size) {
  rt.Store().SetInt(keys::kLearn, 1);
  rt.Store().SetText(keys::kName, "Tester");
  rt.Runtime().GetInput().SetScreenSize(size);
  rt.Runtime().LoadScene();
  rt.Run(2);
  Find(rt.Scene(), "Start Button")->GetComponent<engine::Button>()->Click();
  ASSERT_TRUE(flow_test::RunUntil(rt, [] { return Admins::ads->timer->Object().ActiveInScene() && Admins::ads->timer->Text() == "Draw!"; }, 6));
  rt.Run(2);
}

// A stroke drawn with the finger through the pad: zone-local points to window pixels.
void DrawStroke(TestRuntime& rt, const std::vector<glm::vec2>& points) {
  engine::SceneObject* zone = Find(rt.Scene(), "ZoneDraw");
  ASSERT_NE(zone, nullptr);
  auto screen = [&](glm::vec2 p) { return glm::vec2(zone->TransformPoint({p, 0})); };
  flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerDown(screen(points.front())); });
  for (glm::vec2 p : points) flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerMove(screen(p)); });
  flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerUp(screen(points.back())); });
}

// The tallest car the box allows: an arch from the box's bottom corners to its top edge.
std::vector<glm::vec2> TallArch() {
  std::vector<glm::vec2> p;
  for (int i = 0; i <= 40; ++i) {
    const float t = i / 40.0f;
    p.push_back({-40 + 80 * t, -47 + 94 * std::sin(t * 3.14159265f)});
  }
  return p;
}

TEST(RaceView, ATallCarRidesInTheTopHalfAboveThePadAtEveryWindowSize) {
  const glm::vec2 sizes[] = {{360, 640}, {540, 960}, {1080, 1920}, {1080, 2400}, {1440, 1920},
                             {1920, 1080}, {2400, 1080}, {640, 360}};
  for (glm::vec2 size : sizes) {
    SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y);
    TestRuntime rt(AssembleLevelScene);
    ToDraw(rt, size);
    DrawStroke(rt, TallArch());
    rt.RunGameSeconds(6);  // the countdown, then the car on its way

    const engine::Camera* camera = Find(rt.Scene(), "Main Camera")->GetComponent<engine::Camera>();
    const Drawing* drawing = rt.Scene().FindComponent<Drawing>();
    ASSERT_NE(drawing, nullptr);
    ASSERT_GE(drawing->curentCarPoints.size(), 3u);
    // The shape's lowest and highest points, and the car's centre, on the screen.
    float low = 1e9f, high = -1e9f;
    for (const engine::SceneObject* node : drawing->curentCarPoints) {
      const float y = camera->WorldToScreenPoint(node->Position(), size).y;
      low = std::min(low, y);
      high = std::max(high, y);
    }
    const float centre = camera->WorldToScreenPoint(Admins::ads->my->Object().Position(), size).y;
    const float padTop = engine::ScreenRect(*Find(rt.Scene(), "ZoneDraw")).max.y;
    const float cardBottom = engine::ScreenRect(*Find(rt.Scene(), "Progress Card")).min.y;

    // Well inside the top half, and the whole shape clear of the pad and the progress card.
    EXPECT_GT(centre, size.y * 0.6f);
    EXPECT_GT(low, padTop) << "the wheels are behind the pad";
    EXPECT_LT(high, cardBottom) << "the car's top is under the progress card";
  }
}

TEST(RaceView, ThePadIsSeeThroughWhileTheFingerIsUpDuringARace) {
  TestRuntime rt(AssembleLevelScene);
  ToDraw(rt, {1080, 1920});
  const PadFade* fade = rt.Scene().FindComponent<PadFade>();
  ASSERT_NE(fade, nullptr);
  const engine::Panel* paper = Find(rt.Scene(), "Pad")->GetComponent<engine::Panel>();
  const float full = paper->color.a;
  rt.Run(30);
  EXPECT_FLOAT_EQ(fade->Opacity(), 1) << "before the race the pad waits fully there for the first stroke";

  DrawStroke(rt, TallArch());
  rt.RunGameSeconds(5);
  ASSERT_TRUE(Admins::ads->_start);
  EXPECT_FLOAT_EQ(fade->Opacity(), PadFade::kSeeThrough);
  EXPECT_NEAR(paper->color.a, full * PadFade::kSeeThrough, 1e-4f);

  // A press in the box brings it back at once, for the whole stroke.
  engine::SceneObject* zone = Find(rt.Scene(), "ZoneDraw");
  const glm::vec2 at(zone->TransformPoint({0, 0, 0}));
  flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerDown(at); });
  EXPECT_FLOAT_EQ(fade->Opacity(), 1);
  EXPECT_FLOAT_EQ(paper->color.a, full);
  for (int i = 0; i < 10; ++i) flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerMove(at + glm::vec2(i * 8, 0)); });
  EXPECT_FLOAT_EQ(fade->Opacity(), 1);
  flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerUp(at); });
  rt.Run(30);
  EXPECT_FLOAT_EQ(fade->Opacity(), PadFade::kSeeThrough);

  // A press elsewhere (a button, the track) leaves it see-through.
  flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerDown({5, 5}); });
  rt.Run(2);
  EXPECT_FLOAT_EQ(fade->Opacity(), PadFade::kSeeThrough);
}

TEST(RaceView, APressInsideTheDashedFrameDraws) {
  // The frame and the capture area are the same rectangle: the outermost dashes lie on the box's
  // edge, and a stroke just inside them records points.
  TestRuntime rt(AssembleLevelScene);
  ToDraw(rt, {1080, 1920});
  engine::SceneObject* pad = Find(rt.Scene(), "Pad");
  float right = -1e9f, top = -1e9f;
  for (const engine::SceneObject* d : pad->Children()) {
    const engine::ScreenRectangle r = engine::LocalRect(*d);
    right = std::max(right, d->LocalPosition().x + r.max.x);
    top = std::max(top, d->LocalPosition().y + r.max.y);
  }
  EXPECT_NEAR(right, Drawing::kBoxHalfWidth, 0.5f);
  EXPECT_NEAR(top, Drawing::kBoxHalfHeight, 0.5f);

  const Drawing* drawing = rt.Scene().FindComponent<Drawing>();
  std::vector<glm::vec2> alongTheTop;
  for (int x = -50; x <= 50; x += 5) alongTheTop.push_back({static_cast<float>(x), Drawing::kBoxHalfHeight - 0.3f});
  engine::SceneObject* zone = Find(rt.Scene(), "ZoneDraw");
  auto screen = [&](glm::vec2 p) { return glm::vec2(zone->TransformPoint({p, 0})); };
  flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerDown(screen(alongTheTop.front())); });
  for (glm::vec2 p : alongTheTop) flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerMove(screen(p)); });
  EXPECT_FALSE(drawing->notField);
  EXPECT_GE(drawing->pointsToLR.size(), 10u);
}

std::vector<glm::vec2> Line() {
  std::vector<glm::vec2> p;
  for (int x = -45; x <= 45; x += 5) p.push_back({static_cast<float>(x), 0});
  return p;
}

TEST(RaceView, ARivalOffScreenShowsAnEdgeMarkerWithItsDistance) {
  TestRuntime rt(AssembleLevelScene);
  ToDraw(rt, {1080, 1920});
  const RivalView* view = rt.Scene().FindComponent<RivalView>();
  ASSERT_NE(view, nullptr);
  engine::SceneObject* marker = Find(rt.Scene(), "Rival Marker");
  ASSERT_NE(marker, nullptr);
  rt.Run(10);
  EXPECT_EQ(view->OffScreenSide(), 0) << "both cars wait on the start";
  EXPECT_FALSE(marker->ActiveSelf());

  // A flat line: the player's car stays while the rival drives off ahead.
  DrawStroke(rt, Line());
  ASSERT_TRUE(flow_test::RunUntil(rt, [&] { return view->OffScreenSide() != 0; }, 25));
  EXPECT_EQ(view->OffScreenSide(), 1) << "the rival is ahead";
  EXPECT_TRUE(marker->ActiveInScene());
  EXPECT_FALSE(Admins::ads->bot->Object().FindDescendant("Nick")->GetComponent<engine::Label>()->Enabled());
  rt.Run(30);
  const float gap = Admins::ads->bot->Object().Position().x - Admins::ads->my->Object().Position().x;
  EXPECT_NEAR(view->ShownDistance(), gap, 1.0f);
  EXPECT_EQ(marker->FindChild("Distance")->GetComponent<engine::Label>()->Text(),
            std::to_string(view->ShownDistance()) + " m");
  // At the right edge, inside the screen, between the pad and the progress card.
  const engine::ScreenRectangle r = engine::ScreenRect(*marker);
  EXPECT_LE(r.max.x, 1080);
  EXPECT_GT(r.max.x, 1080 - 80);
  EXPECT_GT(r.min.y, engine::ScreenRect(*Find(rt.Scene(), "ZoneDraw")).max.y);
  EXPECT_LT(r.max.y, engine::ScreenRect(*Find(rt.Scene(), "Progress Card")).min.y);

  // Far below the player's car its marker would sit on the pad's edge: with the "use my car" button
  // showing there, it keeps above the button.
  engine::SceneObject& rival = Admins::ads->bot->Object();
  engine::SceneObject* use = Find(rt.Scene(), "Use My Car");
  ASSERT_NE(use, nullptr);
  use->SetActive(true);
  rival.SetPosition(rival.Position() - glm::vec3(0, 40, 0));
  rt.Run(1);
  ASSERT_EQ(view->OffScreenSide(), 1);
  EXPECT_GT(engine::ScreenRect(*marker).min.y, engine::ScreenRect(*use).max.y);
  use->SetActive(false);

  // Put back beside the player, the rival gets its name again and the marker goes.
  rival.SetPosition({Admins::ads->my->Object().Position().x, rival.Position().y, rival.Position().z});
  rt.Run(1);
  EXPECT_EQ(view->OffScreenSide(), 0);
  EXPECT_FALSE(marker->ActiveSelf());
}

// The big countdown sits over both cars: the name over the rival's car gives way to it from
// "Draw!" to the end of GO! (the progress card names the rival), and comes back for the race.
TEST(RaceView, TheRivalsNameGivesWayToTheCountdown) {
  TestRuntime rt(AssembleLevelScene);
  ToDraw(rt, {1080, 1920});
  const RivalView* view = rt.Scene().FindComponent<RivalView>();
  engine::Label* nick = Admins::ads->bot->Object().FindDescendant("Nick")->GetComponent<engine::Label>();
  ASSERT_NE(nick, nullptr);
  engine::SceneObject& timer = Admins::ads->timer->Object();
  ASSERT_EQ(view->OffScreenSide(), 0) << "both cars wait on the start, in sight";
  EXPECT_FALSE(nick->Enabled()) << "\"Draw!\" shows";
  EXPECT_TRUE(Admins::ads->nickNameBot->Object().ActiveInScene()) << "the progress card names the rival";

  DrawStroke(rt, Line());
  ASSERT_TRUE(flow_test::RunUntil(rt, [&] { return Admins::ads->timer->Text() == "2"; }, 3));
  EXPECT_FALSE(nick->Enabled()) << "a digit shows";
  ASSERT_TRUE(flow_test::RunUntil(rt, [&] { return Admins::ads->startText->Object().ActiveInScene(); }, 3));
  EXPECT_FALSE(nick->Enabled()) << "GO! shows";
  ASSERT_TRUE(flow_test::RunUntil(
      rt, [&] { return !timer.ActiveInScene() && !Admins::ads->startText->Object().ActiveInScene(); }, 3));
  // The rival may have driven off by now: beside the player again, it is in sight.
  engine::SceneObject& rival = Admins::ads->bot->Object();
  rival.SetPosition({Admins::ads->my->Object().Position().x, rival.Position().y, rival.Position().z});
  rt.Run(1);
  ASSERT_EQ(view->OffScreenSide(), 0);
  EXPECT_TRUE(nick->Enabled()) << "the race is on";
}

TEST(RaceView, TheRivalsNameStaysInsideTheScreenAtItsEdge) {
  TestRuntime rt(AssembleLevelScene);
  ToDraw(rt, {1080, 1920});
  DrawStroke(rt, Line());
  rt.RunGameSeconds(4);
  const engine::Camera* camera = Find(rt.Scene(), "Main Camera")->GetComponent<engine::Camera>();
  engine::SceneObject& rival = Admins::ads->bot->Object();
  engine::Label* nick = rival.FindDescendant("Nick")->GetComponent<engine::Label>();
  ASSERT_NE(nick, nullptr);
  // The rival's centre just inside either edge: the name, centred over it, would be cut.
  for (float edge : {1040.0f, 40.0f}) {
    SCOPED_TRACE(edge);
    const glm::vec3 at = rival.Position();
    const float depth = at.z - camera->Object().Position().z;
    rival.SetPosition(camera->ScreenToWorldPoint({edge, 1200}, depth, {1080, 1920}) * glm::vec3(1, 0, 1) +
                      glm::vec3(0, at.y, 0));
    rt.Run(1, 0.0001);
    ASSERT_TRUE(nick->Enabled());
    const float halfText = 0.5f * RivalView::kGlyphWidth * nick->fontSize * static_cast<float>(nick->Text().size());
    const glm::vec3 c = nick->Object().Position();
    const float left = camera->WorldToScreenPoint(c - glm::vec3(halfText, 0, 0), {1080, 1920}).x;
    const float right = camera->WorldToScreenPoint(c + glm::vec3(halfText, 0, 0), {1080, 1920}).x;
    EXPECT_GE(left, 0);
    EXPECT_LE(right, 1080);
  }
}

}  // namespace

// The race panel follows a rival only when one races: on a room's fifth level (no opponent) the
// rival's flag, name and bar give way to the solo caption.
TEST(RaceView, ThePanelShowsTheRivalsLineOnlyWhenARivalRaces) {
  for (const auto& [room, rival] : {std::pair{0, true}, std::pair{3, true}, std::pair{4, false}}) {
    SCOPED_TRACE(room);
    TestRuntime rt(AssembleLevelScene);
    rt.Store().SetInt(keys::kFakeRoom, room);
    ToDraw(rt, {1080, 1920});
    engine::SceneObject* bar = Find(rt.Scene(), "Bot Slider");
    engine::SceneObject* solo = Find(rt.Scene(), "Solo");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(solo, nullptr);
    EXPECT_EQ(bar->ActiveInScene(), rival);
    EXPECT_EQ(Admins::ads->nickNameBot->Object().ActiveInScene(), rival);
    EXPECT_EQ(solo->ActiveInScene(), !rival);
    ASSERT_NE(LevelSystem::instance, nullptr);
    EXPECT_EQ(LevelSystem::instance->bot->ActiveInScene(), rival) << "the caption must say what the race is";
  }
}
