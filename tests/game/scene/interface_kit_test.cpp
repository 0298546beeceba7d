// One look for the interface: in the real level scene, every window's frame, close button and
// dimmer is the kit's, whichever screen built it (menu, shop, cars, missions, settings, pause,
// level select, result windows, prize, gift, adverts).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_transform.h"
#include "game/scene/level_scene.h"
#include "tests/support/test_runtime.h"

namespace {

using testing_support::TestRuntime;

std::vector<engine::Panel*> PanelsNamed(engine::Scene& scene, std::string_view name) {
  std::vector<engine::Panel*> panels, named;
  scene.FindComponents(panels);
  for (auto* p : panels)
    if (p->Object().Name() == name) named.push_back(p);
  return named;
}

std::string Where(const engine::Panel& p) {
  const engine::SceneObject* o = &p.Object();
  std::string path;
  for (; o; o = o->Parent()) path = "/" + o->Name() + path;
  return path;
}

TEST(InterfaceKit, EveryWindowFrameCloseButtonAndDimmerLooksTheSame) {
  TestRuntime rt(AssembleLevelScene);
  engine::Scene& scene = rt.Scene();

  const auto ribbons = PanelsNamed(scene, "Ribbon");
  // Shop, cars, missions and its main reward, settings, pause, level select, win, loss, unlock,
  // prize, gift.
  EXPECT_GE(ribbons.size(), 10u);
  for (const auto* r : ribbons) {
    SCOPED_TRACE(Where(*r));
    EXPECT_EQ(r->Object().GetComponent<engine::RectTransform>()->size.y, 170);
    EXPECT_EQ(r->cornerRadius, 85);
    EXPECT_EQ(r->borderWidth, 6);
  }

  const auto closes = PanelsNamed(scene, "Close");
  EXPECT_GE(closes.size(), 8u);
  for (const auto* c : closes) {
    SCOPED_TRACE(Where(*c));
    EXPECT_EQ(c->Object().GetComponent<engine::RectTransform>()->size, glm::vec2(120, 120));
    EXPECT_NE(c->Object().GetComponent<engine::Button>(), nullptr);
    EXPECT_NE(c->Object().FindChild("Cross"), nullptr);
  }

  const auto dims = PanelsNamed(scene, "Dim");
  EXPECT_GE(dims.size(), 8u);
  std::set<std::vector<float>> tints;
  for (const auto* d : dims) tints.insert({d->color.r, d->color.g, d->color.b});
  EXPECT_EQ(tints.size(), 1u);
}

}  // namespace
