// What the player reads is never under something else: in the real level scene's windows, at the
// phone shapes the game runs at, a text's rectangle lies clear of the pieces near it (a button
// with its shadow, an advert's tile).
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/ui/panel.h"
#include "engine/ui/rect_transform.h"
#include "game/core/saved_keys.h"
#include "game/flow/admins.h"
#include "game/scene/level_scene.h"
#include "game/services/local_ad_service.h"
#include "tests/support/test_runtime.h"

namespace {

using testing_support::TestRuntime;

engine::SceneObject* Find(engine::SceneObject& under, std::string_view name) {
  return under.Name() == name ? &under : under.FindDescendant(name);
}

void Named(engine::SceneObject& under, std::string_view name, std::vector<engine::SceneObject*>& out) {
  if (under.Name() == name) out.push_back(&under);
  for (engine::SceneObject* c : under.Children()) Named(*c, name, out);
}

// The rectangle the object paints on screen: a panel's shadow widens it by its offset and blur.
engine::ScreenRectangle Painted(const engine::SceneObject& o) {
  engine::ScreenRectangle r = engine::ScreenRect(o);
  if (const auto* panel = o.GetComponent<engine::Panel>(); panel && panel->shadow) {
    const engine::RectTransform* rt = o.GetComponent<engine::RectTransform>();
    const float k = (r.max.y - r.min.y) / rt->size.y;  // screen pixels per local unit
    const glm::vec2 off = panel->shadowOffset * k;
    const float blur = panel->shadowBlur * k;
    r.min = glm::min(r.min, r.min + off) - blur;
    r.max = glm::max(r.max, r.max + off) + blur;
  }
  return r;
}

bool Overlap(const engine::ScreenRectangle& a, const engine::ScreenRectangle& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST(ScreenLayout, TextsLieClearOfTheButtonsAndTilesBesideThem) {
  const struct {
    const char* window;  // the panel to show (over the menu), or "" for the menu itself
    const char* text;
    const char* near;    // under the window: every object of that name
  } cases[] = {
      {"", "Level Idea", "Cross Promo"},
      {"Car Shop Panel", "Swipe", "Spin"},
  };
  for (glm::vec2 screen : {glm::vec2(540, 960), glm::vec2(720, 1280), glm::vec2(1080, 2400), glm::vec2(1536, 2048)}) {
    TestRuntime rt(AssembleLevelScene);
    rt.Store().SetInt(keys::kLearn, 1);
    rt.Store().SetText(keys::kName, "Tester");
    rt.Runtime().GetInput().SetScreenSize(screen);
    rt.Runtime().LoadScene();
    rt.Run(2);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y << ": " << c.text << " / " << c.near);
      engine::SceneObject* root = nullptr;
      for (engine::SceneObject* r : rt.Scene().Roots())
        if ((root = Find(*r, *c.window ? c.window : "Canvas"))) break;
      ASSERT_NE(root, nullptr);
      root->SetActive(true);
      rt.Run(2);
      engine::SceneObject* canvas = root;
      while (canvas->Parent()) canvas = canvas->Parent();
      engine::SceneObject* text = Find(*root, c.text);
      ASSERT_NE(text, nullptr);
      std::vector<engine::SceneObject*> nears;
      Named(*canvas, c.near, nears);
      ASSERT_FALSE(nears.empty());
      const engine::ScreenRectangle t = engine::ScreenRect(*text);
      for (engine::SceneObject* n : nears) {
        const engine::ScreenRectangle p = Painted(*n);
        EXPECT_FALSE(Overlap(t, p));
      }
      if (*c.window) root->SetActive(false);
    }
  }
}

TEST(ScreenLayout, TheAdvertBannerRunsFromEdgeToEdgeOfAnyScreen) {
  if (!LocalAdService::Shared().Available()) GTEST_SKIP() << "INKRACE_ADS=none";
  for (glm::vec2 screen : {glm::vec2(540, 960), glm::vec2(720, 900), glm::vec2(1536, 2048), glm::vec2(2400, 1080)}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    TestRuntime rt(AssembleLevelScene);
    rt.Runtime().GetInput().SetScreenSize(screen);
    rt.Runtime().LoadScene();
    rt.Run(90);  // the advertising service is ready and shows its banner
    engine::SceneObject* banner = nullptr;  // the advert's, not the finish line's
    for (engine::SceneObject* r : rt.Scene().Roots())
      if ((banner = Find(*r, "Banner")) && banner->FindChild("Get")) break;
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->ActiveInScene());
    // The strip is the widest panel the banner paints.
    engine::ScreenRectangle strip{glm::vec2(0), glm::vec2(0)};
    std::vector<engine::SceneObject*> parts{banner};
    for (engine::SceneObject* c : banner->Children()) parts.push_back(c);
    for (engine::SceneObject* o : parts)
      if (o->GetComponent<engine::Panel>()) {
        const engine::ScreenRectangle r = engine::ScreenRect(*o);
        if (r.max.x - r.min.x > strip.max.x - strip.min.x) strip = r;
      }
    EXPECT_LE(strip.min.x, 0.0f);
    EXPECT_GE(strip.max.x, screen.x);
    EXPECT_NEAR(strip.min.y, 0.0f, 0.5f) << "on the bottom edge";
    // Its words and button keep a phone's width in the middle.
    const engine::ScreenRectangle play = engine::ScreenRect(*banner->FindChild("Get"));
    EXPECT_GT(play.min.x, 0.0f);
    EXPECT_LT(play.max.x, screen.x);
  }
}

// The tutorial's tick pops in over its card once a step is drawn: whole on the screen, beside each
// prompt's words rather than over their end.
TEST(ScreenLayout, TheTutorialsTickLiesOnTheScreenBesideThePrompts) {
  for (glm::vec2 screen : {glm::vec2(540, 960), glm::vec2(720, 1280), glm::vec2(1080, 2400), glm::vec2(1536, 2048)}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    TestRuntime rt(AssembleLevelScene);
    rt.Runtime().GetInput().SetScreenSize(screen);
    rt.Runtime().LoadScene();
    rt.Run(2);
    engine::SceneObject* panel = nullptr;
    for (engine::SceneObject* r : rt.Scene().Roots())
      if ((panel = Find(*r, "Learn Panel"))) break;
    ASSERT_NE(panel, nullptr);
    panel->Parent()->SetActive(true);
    panel->SetActive(true);
    engine::SceneObject* tick = Find(*panel, "Done");
    ASSERT_NE(tick, nullptr);
    tick->SetActive(true);
    rt.Run(120);  // past its pop: at rest
    const engine::ScreenRectangle t = engine::ScreenRect(*tick);
    EXPECT_GE(t.min.x, 0.0f);
    EXPECT_LE(t.max.x, screen.x);
    EXPECT_GE(t.min.y, 0.0f);
    EXPECT_LE(t.max.y, screen.y);
    for (const char* step : {"Huge", "Small"}) {
      engine::SceneObject* words = Find(*panel, step)->FindChild("Text");
      ASSERT_NE(words, nullptr);
      const engine::ScreenRectangle w = engine::ScreenRect(*words);
      EXPECT_FALSE(Overlap(t, w)) << step;
    }
  }
}

}  // namespace
