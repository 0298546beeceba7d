#include "app/inkrace/dev_watch.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/runtime.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/saved_keys.h"
#include "game/drawing/drawing.h"
#include "game/flow/admins.h"
#include "game/flow/level_system.h"
#include "game/vehicle/car.h"

namespace inkrace_app {
namespace {

class DevWatch : public engine::Behaviour<DevWatch> {
 public:
  /// Logic frames between two "dev: frame" lines (half a second of game time).
  static constexpr uint64_t kFrameLine = 30;

  void FrameStep() override {
    const float height = GetRuntime().GetInput().ScreenSize().y;
    // The game's own clock, for scripts that wait for game time rather than wall time (a loaded
    // machine draws fewer frames a second). The count runs on across reloads.
    if (const uint64_t frame = GetRuntime().GetClock().FrameCount(); frame % kFrameLine == 0) {
      char line[48];
      std::snprintf(line, sizeof line, "dev: frame %llu\n", static_cast<unsigned long long>(frame));
      Say(line);
    }
    Admins* ads = Admins::ads;
    if (!ads) return;
    if (!start_) {
      std::vector<engine::Button*> buttons;
      GetScene().FindComponents(buttons, true);
      for (auto* b : buttons)
        if (b->Object().Name() == "Start Button") {
          const glm::vec2 c = engine::ScreenRect(b->Object()).Center();
          char line[64];
          std::snprintf(line, sizeof line, "dev: start %.0f %.0f\n", c.x, height - c.y);
          Say(line);
          SaySaved();
          start_ = true;
        }
    }
    const Drawing* drawing = LevelSystem::instance ? LevelSystem::instance->drawing : nullptr;
    if (!zone_ && ads->timer && ads->timer->Object().ActiveInScene() && ads->timer->Text() == "Draw!" && drawing &&
        drawing->paint && drawing->paint->Parent()) {
      // Seen a frame late on purpose: the zone has then been laid out at least once.
      if (++zoneFrames_ > 1) {
        const glm::mat4& m = drawing->paint->Parent()->WorldMatrix();
        const glm::vec4 o = m * glm::vec4(0, 0, 0, 1);
        const glm::vec4 x = m * glm::vec4(1, 0, 0, 1);
        char line[96];
        std::snprintf(line, sizeof line, "dev: draw-zone %.2f %.2f %.4f\n", o.x, height - o.y, x.x - o.x);
        Say(line);
        zone_ = true;
      }
    }
    if (!race_ && ads->my && ads->my->oneEngine) {
      Say("dev: race\n");
      race_ = true;
    }
    if (!window_ && ads->winPanel && ads->winPanel->ActiveInScene()) {
      Say("dev: window win\n");
      SaySaved();
      window_ = true;
    } else if (!window_ && ads->losePanel && ads->losePanel->ActiveInScene()) {
      Say("dev: window loss\n");
      SaySaved();
      window_ = true;
    }
    WatchButtons(height);
  }

 private:
  // The buttons a tap would reach now (enabled, interactable and topmost at their centre), as
  // "dev: buttons NAME@X,Y|..." in window pixels (y down), once the set has held still for a few
  // frames, so pop-ins have settled. "dev: menu 1" / "dev: menu 0" follow whether the start button
  // is one of them, which is how a driving script knows it is back on the menu.
  void WatchButtons(float height) {
    auto* ui = GetScene().FindSystem<engine::UiSystem>();
    if (!ui) return;
    std::vector<engine::Button*> buttons;
    GetScene().FindComponents(buttons, true);
    std::vector<std::string> seen;
    bool menu = false;
    const glm::vec2 screen = GetRuntime().GetInput().ScreenSize();
    for (engine::Button* b : buttons) {
      if (!b->IsActiveAndEnabled() || !b->IsInteractable()) continue;
      const glm::vec2 c = engine::ScreenRect(b->Object()).Center();
      if (c.x < 0 || c.y < 0 || c.x >= screen.x || c.y >= screen.y) continue;
      if (ui->HandlerAt(c) != b) continue;
      char at[48];
      std::snprintf(at, sizeof at, "@%.0f,%.0f", c.x, height - c.y);
      seen.push_back(b->Object().Name() + at);
      menu = menu || b->Object().Name() == "Start Button";
    }
    std::sort(seen.begin(), seen.end());
    std::string line;
    for (const std::string& s : seen) line += (line.empty() ? "" : "|") + s;
    if (line != pending_) {
      pending_ = line;
      still_ = 0;
      return;
    }
    if (++still_ != 6) return;
    if (line != shown_) {
      shown_ = line;
      Say(("dev: buttons " + line + "\n").c_str());
    }
    if (menu != onMenu_) {
      onMenu_ = menu;
      Say(menu ? "dev: menu 1\n" : "dev: menu 0\n");
    }
  }

  std::string pending_, shown_;
  bool onMenu_ = false;
  int still_ = 0;

  // What a reload must carry over: the level counters and the wallet.
  void SaySaved() {
    const engine::Store& store = GetRuntime().GetStore();
    char line[96];
    std::snprintf(line, sizeof line, "dev: saved level %d fakelevel %d money %d\n", store.GetInt(keys::kLevel),
                  store.GetInt(keys::kFakeLevel), store.GetInt(keys::kMoney));
    Say(line);
  }
  static void Say(const char* line) {
    std::fputs(line, stdout);
    std::fflush(stdout);
  }
  bool start_ = false, zone_ = false, race_ = false, window_ = false;
  int zoneFrames_ = 0;
};

}  // namespace

void AddDevWatch(engine::Scene& scene) { scene.CreateObject("Dev Watch").AddComponent<DevWatch>(); }

}  // namespace inkrace_app
