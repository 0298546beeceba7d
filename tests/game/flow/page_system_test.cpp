// Menu paging by swipe, and the interface holder.
#include "game/flow/page_system.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/flow/ui_controller.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using flow_test::Step;
using testing_support::TestRuntime;

// Carries the component out of the assembly callback. The scene owns it, so the pointer is good
// only while that scene exists.
struct Pages {
  PageSystem* ps = nullptr;
};

// The callback keeps a reference to pages, so callers declare it before the runtime and it
// outlives it. Page 2 starts at x = 4000, which makes 4000 the distance both pages have to slide.
TestRuntime MakePages(Pages& pages) {
  return TestRuntime([&pages](engine::Scene& s) {
    engine::SceneObject& window = s.CreateObject("Shop");
    auto& ps = window.AddComponent<PageSystem>();
    ps.page1 = &s.CreateObject("Page1", &window);
    ps.page2 = &s.CreateObject("Page2", &window);
    ps.page2->SetLocalPosition({4000, 0, 0});
    ps.dot1 = &s.CreateObject("Dot1", &window).AddComponent<engine::Image>();
    ps.dot2 = &s.CreateObject("Dot2", &window).AddComponent<engine::Image>();
    ps.dotOn = "builtin/circle";
    ps.dotOff = "builtin/ring";
    pages.ps = &ps;
  });
}

// A press at x = 500, a drag to 500 + dx, and the release, over three frames.
void Swipe(TestRuntime& rt, float dx) {
  // The release is fed at the same x as the drag, so it adds no distance of its own.
  Step(rt, [](engine::Input& in) { in.FeedPointerDown({500, 800}); });
  Step(rt, [&](engine::Input& in) { in.FeedPointerMove({500 + dx, 800}); });
  Step(rt, [&](engine::Input& in) { in.FeedPointerUp({500 + dx, 800}); });
}

// The limit itself does not count: -100 stays on page 1 and -101 switches. A swipe to the right
// leaves page 1 showing.
TEST(PageSystemTest, SwitchesOnlyBeyondOneHundredPixels) {
  struct Case {
    float dx;
    bool page1On;
  } cases[] = {{-100, true}, {-101, false}, {100, true}, {-250, false}};
  for (const auto& c : cases) {
    Pages pages;
    TestRuntime rt = MakePages(pages);
    Step(rt);
    Swipe(rt, c.dx);
    EXPECT_EQ(pages.ps->page1On, c.page1On) << c.dx;
    // The dots are compared only after a switch, since MakePages gives them no sprite to begin
    // with.
    if (!c.page1On) {
      EXPECT_EQ(pages.ps->dot1->sprite, pages.ps->dotOff);
      EXPECT_EQ(pages.ps->dot2->sprite, pages.ps->dotOn);
    }
  }
}

// Moving to 650 is +150, past the limit, so it uses up the press although page 1 was already
// showing. Going on to 350 is -150 from the press and would switch if the press were still unused.
TEST(PageSystemTest, RightSwipeOnPageOneRemarksItAndUsesUpThePress) {
  Pages pages;
  TestRuntime rt = MakePages(pages);
  Step(rt);
  Step(rt, [](engine::Input& in) { in.FeedPointerDown({500, 800}); });
  Step(rt, [](engine::Input& in) { in.FeedPointerMove({650, 800}); });  // +150: page 1 again
  EXPECT_TRUE(pages.ps->page1On);
  EXPECT_EQ(pages.ps->dot1->sprite, pages.ps->dotOn);
  EXPECT_EQ(pages.ps->dot2->sprite, pages.ps->dotOff);
  Step(rt, [](engine::Input& in) { in.FeedPointerMove({350, 800}); });  // back to -150
  Step(rt, [](engine::Input& in) { in.FeedPointerUp({350, 800}); });
  EXPECT_TRUE(pages.ps->page1On);  // one switch per press
  Swipe(rt, -150);                 // a new press may switch
  EXPECT_FALSE(pages.ps->page1On);
}

// Each frame moves both pages by 300. After 13 frames page 1 is at -3900, and the fourteenth moves
// it only the last 100, to exactly -4000.
TEST(PageSystemTest, PageChangeSlidesInFourteenFrames) {
  Pages pages;
  TestRuntime rt = MakePages(pages);
  Step(rt);
  PageSystem& ps = *pages.ps;
  Step(rt, [](engine::Input& in) { in.FeedPointerDown({500, 800}); });
  Step(rt, [](engine::Input& in) { in.FeedPointerMove({300, 800}); });  // switches and slides once
  int frames = 1;
  EXPECT_FLOAT_EQ(ps.page1->LocalPosition().x, -300);
  EXPECT_FLOAT_EQ(ps.page2->LocalPosition().x, 3700);
  Step(rt, [](engine::Input& in) { in.FeedPointerUp({300, 800}); });
  ++frames;
  // The exact comparison relies on the slide ending precisely on its target; the cap of 100 frames
  // keeps a slide that misses it from looping for ever.
  while (ps.page1->LocalPosition().x != -4000 && frames < 100) {
    Step(rt);
    ++frames;
  }
  EXPECT_EQ(frames, 14);
  EXPECT_EQ(ps.page1->LocalPosition(), glm::vec3(-4000, 0, 0));
  EXPECT_EQ(ps.page2->LocalPosition(), glm::vec3(0, 0, 0));
  Step(rt);
  EXPECT_EQ(ps.page1->LocalPosition(), glm::vec3(-4000, 0, 0));  // stays put
}

// The count starts at 1; the direct call makes it 2 and the call by name makes it 3, so both
// routes reach the same operation.
TEST(UIControllerTest, CountsAttempts) {
  TestRuntime rt([](engine::Scene& s) { s.CreateObject("UI").AddComponent<UIController>(); });
  Step(rt);
  ASSERT_NE(UIController::instance, nullptr);
  EXPECT_EQ(UIController::instance->attempt, 1);
  UIController::instance->TurnOnCross();
  EXPECT_TRUE(UIController::instance->CallOperation("TurnOnCross"));
  EXPECT_EQ(UIController::instance->attempt, 3);
}

}  // namespace
