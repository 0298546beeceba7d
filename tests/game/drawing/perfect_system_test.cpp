// The rating of every drawing and the ring of pop-up labels.
#include <string>

#include <gtest/gtest.h>

#include "engine/fx/animation.h"
#include "engine/ui/label.h"
#include "tests/game/drawing/drawing_fixture.h"

namespace {

using drawing_test::DrawingScene;

// The drawing fixture leaves these Admins fields unset, so a test that checks the tutorial tick
// has to create the prompts itself.
struct TutorialPrompts {
  engine::SceneObject *learnPanel, *huge, *small, *done;
};

// The scene owns the objects; the returned pointers and the Admins fields name the same ones, so
// switching a prompt through either is seen by both.
TutorialPrompts AddTutorial(engine::Scene& scene, Admins& a) {
  TutorialPrompts t{&scene.CreateObject("LearnPanel"), nullptr, nullptr, nullptr};
  t.huge = &scene.CreateObject("Huge", t.learnPanel);
  t.small = &scene.CreateObject("Small", t.learnPanel);
  t.done = &scene.CreateObject("Done", t.learnPanel);
  a.learnPanel = t.learnPanel, a.huge = t.huge, a.small = t.small, a.done = t.done;
  return t;
}

// Each band includes its lower bound: 119.5 is still "Little Car", while 120 is already "Nice!".
// Only the "Nice!" band reports nothing to the tutorial.
TEST(PerfectSystem, RatingBoundariesAndTheTutorialReport) {
  struct Case {
    float mass;
    const char* text;
    int report;  // -1: none; 0: a big car; 1: a small car
  };
  const Case cases[] = {
      {103, "Little Car", 1}, {119.5f, "Little Car", 1}, {120, "Nice!", -1},    {129.9f, "Nice!", -1},
      {130, "WOW!", 0},       {139.9f, "WOW!", 0},       {140, "HUGE Car", 0}, {159.9f, "HUGE Car", 0},
      {160, "FANTASTIC!", 0}, {400, "FANTASTIC!", 0},
  };
  DrawingScene s;
  PerfectSystem& p = *PerfectSystem::instance;
  // Without this the three-second gate would hold back the calls below, which run with no frames
  // between them.
  p.timeStop = true;
  TutorialPrompts t = AddTutorial(s.Scene(), s.A());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mass);
    EXPECT_EQ(PerfectSystem::RatingText(c.mass), c.text);
    // Each step's prompt alone, so the tick tells which report arrived.
    for (int step : {0, 1}) {
      t.huge->SetActive(step == 0);
      t.small->SetActive(step == 1);
      t.done->SetActive(false);
      // A shown rating moves id on, so the label's index must be read first. Ten masses in two
      // steps make 20 calls, which wrap round the 11 labels.
      const int shownId = p.id;
      p.RewardForDrawing(c.mass);
      EXPECT_EQ(p.anims[shownId]->Text(), c.text);
      // A mass of 130 reports 0, so it ticks in step 0 and not in step 1; a report of -1 matches
      // neither step.
      EXPECT_EQ(t.done->ActiveSelf(), c.report == step) << "step " << step;
    }
  }
}

TEST(PerfectSystem, ADrawingIsShownAtMostOnceInThreeSecondsUnlessTimeStop) {
  DrawingScene s;
  PerfectSystem& p = *PerfectSystem::instance;
  ASSERT_EQ(p.anims.size(), 11u);
  auto shown = [&](int i) { return p.anims[i]->Object().ActiveSelf(); };

  p.RewardForDrawing(105);  // the scene is younger than 3 s: written, not shown
  EXPECT_FALSE(shown(0));
  EXPECT_EQ(p.id, 0);
  EXPECT_EQ(p.anims[0]->Text(), "Little Car");

  s.RunGameSeconds(3.1);
  p.RewardForDrawing(125);
  EXPECT_TRUE(shown(0));
  EXPECT_EQ(p.anims[0]->Text(), "Nice!");
  EXPECT_EQ(p.id, 1);
  // Showing a label restarts the wait, so the next drawing is measured from here.
  EXPECT_FLOAT_EQ(p.time, 0.0f);
  EXPECT_TRUE(p.anims[0]->Object().GetComponent<engine::Animation>()->IsPlaying());

  s.RunGameSeconds(1);
  p.RewardForDrawing(150);  // too soon: the next label gets the text but stays hidden
  EXPECT_FALSE(shown(1));
  EXPECT_EQ(p.anims[1]->Text(), "HUGE Car");
  EXPECT_EQ(p.id, 1);

  // Label 1 is used again because the held-back rating did not advance id.
  p.Perfect("CRAZY!");  // a free text shows at once and overwrites the waiting one
  EXPECT_TRUE(shown(1));
  EXPECT_EQ(p.anims[1]->Text(), "CRAZY!");
  EXPECT_EQ(p.id, 2);

  p.timeStop = true;  // the tutorial race: every drawing shows
  p.RewardForDrawing(165);
  p.RewardForDrawing(135);
  EXPECT_TRUE(shown(2));
  EXPECT_TRUE(shown(3));
  EXPECT_EQ(p.anims[3]->Text(), "WOW!");
  EXPECT_EQ(p.id, 4);
}

TEST(PerfectSystem, SlowMotionStretchesTheThreeSeconds) {
  DrawingScene s;
  PerfectSystem& p = *PerfectSystem::instance;
  s.Runtime().GetClock().SetTimeScale(0.2);
  // 300 frames of 1/60 s at scale 0.2 add 1 s of game time, short of the 3 s gate, so id stays at
  // 0.
  s.Step(60 * 5);  // five real seconds are one of game time
  p.RewardForDrawing(125);
  EXPECT_EQ(p.id, 0);
}

TEST(PerfectSystem, TheTwelfthTextReusesLabelZero) {
  DrawingScene s;
  PerfectSystem& p = *PerfectSystem::instance;
  engine::SceneObject* parent = p.perfect->Object().Parent();
  for (auto* label : p.anims) EXPECT_EQ(label->Object().Parent(), parent);
  // Text 11 lands on 11 % 11 = 0 and replaces "text 0", leaving id at 1.
  for (int i = 0; i < 12; ++i) p.Perfect("text " + std::to_string(i));
  EXPECT_EQ(p.anims[0]->Text(), "text 11");
  EXPECT_EQ(p.anims[1]->Text(), "text 1");
  EXPECT_EQ(p.anims[10]->Text(), "text 10");
  EXPECT_EQ(p.id, 1);
}

TEST(PerfectSystem, APopUpPlaysOutAndTheLabelCanShowAgain) {
  DrawingScene s;
  PerfectSystem& p = *PerfectSystem::instance;
  p.Perfect("CRAZY!");
  engine::SceneObject& label = p.anims[0]->Object();
  s.RunGameSeconds(2);
  EXPECT_FALSE(label.ActiveSelf());  // the pop-up ends hidden
  // id stands at 1, so ten calls fill labels 1 to 10 and the eleventh comes back to label 0.
  for (int i = 0; i < 11; ++i) p.Perfect("again");
  EXPECT_TRUE(label.ActiveSelf());
  EXPECT_TRUE(label.GetComponent<engine::Animation>()->IsPlaying());
}

TEST(PerfectSystem, EveryShapeIsRatedWithItsSizeScore) {
  DrawingScene s;
  PerfectSystem& p = *PerfectSystem::instance;
  // The scene is only two frames old, so the rating would otherwise be written but stay hidden.
  p.timeStop = true;
  s.Convert({{0, 0}, {3, 0}, {6, 0}});
  EXPECT_EQ(p.anims[0]->Text(), "Little Car");
  EXPECT_TRUE(p.anims[0]->Object().ActiveSelf());
}

}  // namespace
