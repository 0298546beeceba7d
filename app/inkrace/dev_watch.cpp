#include "app/inkrace/dev_watch.h"

#include <cstdio>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/runtime.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/core/saved_keys.h"
#include "game/drawing/drawing.h"
#include "game/flow/admins.h"
#include "game/flow/level_system.h"
#include "game/vehicle/car.h"

namespace inkrace_app {
namespace {

class DevWatch : public engine::Behaviour<DevWatch> {
 public:
  void FrameStep() override {
    const float height = GetRuntime().GetInput().ScreenSize().y;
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
  }

 private:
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
