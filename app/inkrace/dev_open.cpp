#include "app/inkrace/dev_open.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/drawing/drawing.h"
#include "game/flow/admins.h"
#include "game/flow/page_system.h"
#include "engine/core/runtime.h"
#include "engine/store/store.h"
#include "game/core/saved_keys.h"
#include "game/progression/customize_system.h"
#include "game/progression/gift_system.h"
#include "engine/physics/rigid_body.h"
#include "game/vehicle/car.h"

namespace inkrace_app {
namespace {

constexpr std::string_view kNames =
    "win|video|gift|shop|shop2|cars|missions|settings|privacy|race|drive|drive-alone|stuck|pause|unlock|levels|"
    "learn|air|promo|promo-race";

struct Step {
  int frame;
  std::function<void(engine::Scene&)> run;
};

// The active button of that name (below an object named `under` when given), pressed as a
// release over it would.
void Press(engine::Scene& scene, std::string_view name, std::string_view under = {}) {
  std::vector<engine::Button*> buttons;
  scene.FindComponents(buttons, true);
  for (engine::Button* b : buttons) {
    if (b->Object().Name() != name) continue;
    if (!under.empty()) {
      bool below = false;
      for (const engine::SceneObject* p = b->Object().Parent(); p && !below; p = p->Parent()) below = p->Name() == under;
      if (!below) continue;
    }
    b->Click();
    return;
  }
  engine::Log::Warning("--dev-open: no active button \"" + std::string(name) + "\"");
}

// The player's car over the line as the S key puts it there (the window a second later, where a
// finish waits longer for the car to roll on), its winner label shown as the car shows it.
void Win(engine::Scene&) {
  Admins* race = Admins::ads;
  if (!race) return;
  if (race->my && race->my->winnerText) race->my->winnerText->SetActive(true);
  race->FinishRace(1);
}

void OpenChest(int id) {
  GiftSystem* gift = GiftSystem::instance;
  if (!gift || id >= static_cast<int>(gift->buttons.size())) return;
  if (auto* b = gift->buttons[id]->Object().GetComponent<engine::Button>()) b->Click();
}

// The swipe to the second page, as the page system takes it.
void SecondPage(engine::Scene& scene) {
  PageSystem* pages = scene.FindComponent<PageSystem>(true);
  if (!pages) return;
  pages->page1On = false;
  if (pages->dot1) pages->dot1->sprite = pages->dotOff;
  if (pages->dot2) pages->dot2->sprite = pages->dotOn;
}

// A stroke (box units) drawn as a release of the finger would hand it over.
void DrawStroke(engine::Scene& scene, const std::vector<glm::vec2>& points) {
  Drawing* drawing = scene.FindComponent<Drawing>();
  if (!drawing) return;
  drawing->pointsToLR = points;
  if (Admins::ads) Admins::ads->alredyDraw = true;  // what the stroke's first held frame sets
  if (drawing->learn) drawing->learn->SetActive(false);
  drawing->Draw();
}

// A tall arch across the whole box: a big car ("FANTASTIC!").
std::vector<glm::vec2> BigArch() {
  std::vector<glm::vec2> points;
  for (int i = 0; i <= 30; ++i) {
    const float t = static_cast<float>(i) / 30.0f;
    points.push_back({-55 + 110 * t, -40 + 80 * std::sin(t * 3.14159265f)});
  }
  return points;
}

std::vector<Step> Walk(std::string_view name) {
  const auto press = [](std::string n, std::string under = {}) {
    return [n = std::move(n), under = std::move(under)](engine::Scene& s) { Press(s, n, under); };
  };
  if (name == "win") return {{10, press("Start Button")}, {40, Win}};
  if (name == "video") return {{10, press("Start Button")}, {20, Win}, {kDevOpenLastStep, press("Claim X2")}};
  // The payout's delayed call opens the chests 2 s after "No, thanks".
  if (name == "gift")
    return {{5, press("Start Button")},
            {10, Win},
            {75, press("No Thanks")},
            {kDevOpenLastStep + 100, [](engine::Scene&) { OpenChest(0); }},
            {kDevOpenLastStep + 120, [](engine::Scene&) { OpenChest(4); }},
            {kDevOpenLastStep + 140, [](engine::Scene&) { OpenChest(8); }}};
  // The first milestone is for the level shown as 3: its window opens at the payout's reload.
  if (name == "unlock")
    return {{5, [](engine::Scene& s) { s.GetRuntime().GetStore().SetInt(keys::kFakeLevel, 3); }},
            {6, press("Start Button")},
            {10, Win},
            {75, press("No Thanks")}};
  if (name == "race")
    return {{5,
             [](engine::Scene&) {
               if (CustomizeSystem* shop = CustomizeSystem::instance) {
                 shop->UnlockPreset(2);
                 shop->SelectPreset(2);
               }
             }},
            {10, press("Start Button")}};
  // The same, and the chosen car put on once "Draw!" shows: the race drives on by itself.
  if (name == "drive")
    return {{5,
             [](engine::Scene&) {
               if (CustomizeSystem* shop = CustomizeSystem::instance) {
                 shop->UnlockPreset(2);
                 shop->SelectPreset(2);
               }
             }},
            {10, press("Start Button")},
            {160, press("Use My Car")}};
  // The race driving, then the pause button: the pause window over the race.
  if (name == "pause") {
    auto steps = Walk("drive");
    steps.push_back({400, press("Pause Button")});
    return steps;
  }
  // A straight line drawn at "Draw!": a car that goes nowhere while the rival drives off.
  if (name == "stuck")
    return {{10, press("Start Button")}, {160, [](engine::Scene& s) {
               std::vector<glm::vec2> line;
               for (int x = -45; x <= 45; x += 5) line.push_back({static_cast<float>(x), 0.0f});
               DrawStroke(s, line);
             }}};
  // A big car drawn at "Draw!" (on a fresh save, the tutorial race with its card).
  if (name == "learn") return {{10, press("Start Button")}, {160, [](engine::Scene& s) { DrawStroke(s, BigArch()); }}};
  // The race driving, the car thrown up (the K key's push), and a big car drawn in the air: the
  // praise and the air time at once.
  if (name == "air") {
    auto steps = Walk("drive");
    steps.push_back({400, [](engine::Scene&) {
                       if (Admins::ads && Admins::ads->my && Admins::ads->my->body)
                         Admins::ads->my->body->AddImpulse({0, 2 * Car::kJumpImpulse, 0});
                     }});
    steps.push_back({440, [](engine::Scene& s) { DrawStroke(s, BigArch()); }});
    return steps;
  }
  // As "drive", on a level without a rival (the fifth of a room): the race ends in a win.
  if (name == "drive-alone") {
    auto steps = Walk("drive");
    steps.insert(steps.begin(), {4, [](engine::Scene& s) { s.GetRuntime().GetStore().SetInt(keys::kFakeRoom, 4); }});
    return steps;
  }
  // The advertised game's page, from the menu's tile and from the banner during a race.
  if (name == "promo") return {{60, press("Cross Promo")}};
  if (name == "promo-race") {
    auto steps = Walk("drive");
    steps.push_back({400, press("Get", "Banner")});
    return steps;
  }
  if (name == "levels") return {{10, press("Levels Button")}};
  if (name == "shop") return {{10, press("Shop Button")}, {kDevOpenLastStep, press("Spin", "Page1")}};
  if (name == "shop2")
    return {{10, press("Shop Button")}, {20, SecondPage}, {kDevOpenLastStep, press("Spin", "Page2")}};
  if (name == "cars") return {{10, press("Preset Button")}, {kDevOpenLastStep, press("Free Spin")}};
  if (name == "missions") return {{10, press("Missions Button")}};
  if (name == "settings") return {{10, press("Settings Button")}};
  if (name == "privacy") return {{10, press("Privacy Button")}};
  return {};
}

class DevOpen : public engine::Behaviour<DevOpen> {
 public:
  std::vector<Step> steps;
  void FrameStep() override {
    ++frame_;
    int last = 0;
    for (const Step& s : steps) {
      if (s.frame == frame_) s.run(GetScene());
      last = std::max(last, s.frame);
    }
    // Told to a driving script once the walk has had half a second to settle.
    if (frame_ == last + 30) {
      std::printf("dev: opened\n");
      std::fflush(stdout);
    }
  }

 private:
  int frame_ = 0;
};

}  // namespace

bool IsDevOpenName(std::string_view name) { return !name.empty() && !Walk(name).empty(); }

std::string_view DevOpenNames() { return kNames; }

void AddDevOpen(engine::Scene& scene, std::string_view name) {
  scene.CreateObject("Dev Open").AddComponent<DevOpen>().steps = Walk(name);
}

}  // namespace inkrace_app
