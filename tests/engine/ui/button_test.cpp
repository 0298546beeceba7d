#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/ui_system.h"
#include "ui_fixture.h"

namespace {

using ui_test::Box;
using ui_test::CountingButton;
using ui_test::UiFixture;

constexpr glm::vec2 kCentre{270, 480};  // the canvas origin in a 540 x 960 window

TEST(ButtonClick, FiresOnReleaseOverTheSameButtonOnly) {
  int clicks = 0;
  engine::Button* button = nullptr;
  UiFixture ui([&](engine::Scene& s, engine::SceneObject& c) {
    button = &CountingButton(Box(s, c, "b", {0, 0}, {200, 100}), &clicks);
  });
  ui.Press(kCentre);
  EXPECT_EQ(clicks, 0) << "a press alone does not click";
  EXPECT_TRUE(button->IsPressed());
  ui.Release(kCentre);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsPressed());

  // Slide off before releasing: the pressed look goes and nothing fires.
  ui.Press(kCentre);
  ui.Frame([](engine::Input& in) { in.FeedPointerMove({10, 10}); });
  EXPECT_FALSE(button->IsPressed());
  ui.Release({10, 10});
  EXPECT_EQ(clicks, 1);

  // A press that began elsewhere does not click the button it is released on.
  ui.Press({10, 10});
  ui.Frame([](engine::Input& in) { in.FeedPointerMove(kCentre); });
  ui.Release(kCentre);
  EXPECT_EQ(clicks, 1);

  // Down and up inside one frame still click.
  ui.Frame([](engine::Input& in) {
    in.FeedPointerDown(kCentre);
    in.FeedPointerUp(kCentre);
  });
  EXPECT_EQ(clicks, 2);
}

TEST(ButtonClick, TopmostBlockingWidgetDecides) {
  int under = 0, over = 0, child = 0;
  engine::SceneObject *lower = nullptr, *upper = nullptr, *icon = nullptr;
  UiFixture ui([&](engine::Scene& s, engine::SceneObject& c) {
    lower = &Box(s, c, "lower", {0, 0}, {400, 400});
    CountingButton(*lower, &under);
    upper = &Box(s, c, "upper", {100, 0}, {200, 200});  // later sibling: drawn on top
    CountingButton(*upper, &over);
    icon = &Box(s, *upper, "icon", {0, 0}, {50, 50});  // a child image of the button
    icon->AddComponent<engine::Panel>();
    auto& nested = Box(s, *lower, "nested", {-150, 0}, {60, 60});  // a child button over its parent
    CountingButton(nested, &child);
  });
  ui.Tap({270 + 50, 480});  // inside both; upper wins
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  ui.Tap({270 + 50, 480 + 5});  // on the icon: the press goes to the icon's parent button
  EXPECT_EQ(over, 2);
  ui.Tap({270 - 75, 480});  // the child button over the lower one
  EXPECT_EQ(child, 1);
  EXPECT_EQ(under, 0);
  ui.Tap({270 - 30, 480});  // only the lower button
  EXPECT_EQ(under, 1);
}

TEST(ButtonClick, DisabledInactiveAndCoveredButtons) {
  int lowerClicks = 0, upperClicks = 0;
  engine::SceneObject *lower = nullptr, *upper = nullptr, *label = nullptr, *window = nullptr;
  UiFixture ui([&](engine::Scene& s, engine::SceneObject& c) {
    lower = &Box(s, c, "lower", {0, 0}, {200, 200});
    CountingButton(*lower, &lowerClicks);
    upper = &Box(s, c, "upper", {0, 0}, {200, 200});
    CountingButton(*upper, &upperClicks);
    label = &Box(s, c, "caption", {0, 0}, {200, 200});
    label->AddComponent<engine::Label>(engine::LabelDef{.text = "Go"});
    window = &Box(s, c, "window", {0, 0}, {1080, 1920});
    window->AddComponent<engine::Panel>();
    window->SetActive(false);
  });
  auto& upperButton = *upper->GetComponent<engine::Button>();

  ui.Tap(kCentre);  // labels let presses through to the button beneath
  EXPECT_EQ(upperClicks, 1);

  upperButton.SetInteractable(false);
  ui.Tap(kCentre);  // a non-interactable button fires nothing and still covers the one beneath
  EXPECT_EQ(upperClicks, 1);
  EXPECT_EQ(lowerClicks, 0);
  EXPECT_EQ(upperButton.Tint(), upperButton.disabledTint);

  upper->SetActive(false);
  ui.Tap(kCentre);  // an inactive button neither fires nor covers
  EXPECT_EQ(upperClicks, 1);
  EXPECT_EQ(lowerClicks, 1);

  lower->GetComponent<engine::Button>()->SetEnabled(false);
  ui.Tap(kCentre);  // a disabled component fires nothing
  EXPECT_EQ(lowerClicks, 1);
  lower->GetComponent<engine::Button>()->SetEnabled(true);

  window->SetActive(true);
  ui.Tap(kCentre);  // an open window panel hides the menu beneath from the pointer
  EXPECT_EQ(lowerClicks, 1);
  EXPECT_TRUE(ui.Scene().System<engine::UiSystem>().PointerOverUi());
}

TEST(ButtonClick, DeactivatedWhileHeldNeverFires) {
  int clicks = 0;
  engine::SceneObject* b = nullptr;
  UiFixture ui([&](engine::Scene& s, engine::SceneObject& c) { CountingButton(*(b = &Box(s, c, "b", {0, 0}, {200, 100})), &clicks); });
  ui.Press(kCentre);
  b->SetActive(false);
  ui.Frame();
  b->SetActive(true);
  ui.Release(kCentre);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(ui.Scene().System<engine::UiSystem>().PressCaptured());
}

TEST(ButtonClick, HigherCanvasTakesThePointer) {
  int back = 0, front = 0;
  UiFixture ui([&](engine::Scene& s, engine::SceneObject& c) {
    auto& overlay = s.CreateObject("Overlay");
    overlay.AddComponent<engine::Canvas>(engine::CanvasDef{.sortingOrder = 5});
    CountingButton(Box(s, overlay, "front", {0, 0}, {100, 100}), &front);
    CountingButton(Box(s, c, "back", {0, 0}, {100, 100}), &back);
  });
  ui.Tap(kCentre);
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
}

// A component with an operation callable by name, as controls bind them.
class Counter : public engine::Behaviour<Counter> {
 public:
  int hits = 0;
  bool CallOperation(std::string_view name) override {
    if (name != "Hit") return Component::CallOperation(name);
    ++hits;
    return true;
  }
};

TEST(ButtonClick, OperationByNameAndCopiesBindToTheirOwnTarget) {
  engine::SceneObject* panel = nullptr;
  UiFixture ui([&](engine::Scene& s, engine::SceneObject& c) {
    panel = &Box(s, c, "panel", {-200, 0}, {100, 100});
    auto& counter = panel->AddComponent<Counter>();
    auto& button = panel->AddComponent<engine::Button>();
    button.Bind(counter, "Hit");
  });
  engine::SceneObject& copy = ui.Scene().Instantiate(*panel, ui.canvasObject);
  copy.SetLocalPosition({200, 0, 0});

  ui.Tap({270 + 100, 480});
  EXPECT_EQ(copy.GetComponent<Counter>()->hits, 1);
  EXPECT_EQ(panel->GetComponent<Counter>()->hits, 0);

  engine::LogCapture log;
  panel->GetComponent<engine::Button>()->operation = "Missing";
  ui.Tap({270 - 100, 480});
  EXPECT_TRUE(log.Contains("no operation 'Missing'"));
}

TEST(ButtonClick, AClickFunctionKeepsItsOwnStateBetweenClicks) {
  int seen = 0;
  engine::Button* button = nullptr;
  UiFixture ui([&](engine::Scene& s, engine::SceneObject& c) {
    button = &Box(s, c, "b", {0, 0}, {200, 100}).AddComponent<engine::Button>(
        engine::ButtonDef{.onClick = [&seen, n = 0](engine::Button&) mutable { seen = ++n; }});
  });
  ui.Tap(kCentre);
  button->Click();
  ui.Tap(kCentre);
  EXPECT_EQ(seen, 3);
}

// Counts the operations it runs into a tally that outlives its scene.
class Tally : public engine::Behaviour<Tally> {
 public:
  static inline int calls = 0;
  bool CallOperation(std::string_view name) override {
    if (name != "Hit") return Component::CallOperation(name);
    ++calls;
    return true;
  }
};

TEST(ButtonClick, AClickWhoseFunctionReloadsTheSceneAtOnceEndsThere) {
  int loads = 0;
  UiFixture ui([&](engine::Scene& s, engine::SceneObject& c) {
    ++loads;
    auto& o = Box(s, c, "reload", {0, 0}, {200, 100});
    auto& button = o.AddComponent<engine::Button>(engine::ButtonDef{
        .onClick = [](engine::Button& b) { b.GetRuntime().RequestReload(); }});
    button.Bind(o.AddComponent<Tally>(), "Hit");
  });
  std::vector<engine::Button*> buttons;
  ui.Scene().FindComponents(buttons);
  ASSERT_EQ(buttons.size(), 1u);
  Tally::calls = 0;
  // Outside a frame the reload destroys the button and its target inside the click.
  buttons[0]->Click();
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(Tally::calls, 0) << "the old scene's target is gone";

  // Inside a frame the reload waits for the frame's end, so the bound operation still runs.
  ui.Tap(kCentre);
  EXPECT_EQ(loads, 3);
  EXPECT_EQ(Tally::calls, 1);
}

}  // namespace
