/*
 * Runs the race's pause: a component on the canvas checks each frame whether pausing is possible,
 * freezes the clock and drawing when asked, and puts both back on resume. Restart and menu both go
 * through a scene reload, and a file-level flag tells the next scene's component which one was
 * chosen. The builder fills the component's pointers before it adds rows, because each added row
 * resizes the card through them.
 */
#include "game/scene/pause_window.h"

#include <cassert>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "game/flow/admins.h"
#include "game/scene/scene_kit.h"
#include "game/vehicle/car.h"

namespace {

// Set by RESTART, read by the scene the reload builds: the process outlives the scene.
bool restartOnLoad = false;

constexpr float kRowHeight = 170;
constexpr float kRowGap = 40;
constexpr float kCardWidth = 820;
constexpr float kCardTop = 260;  // ribbon and padding above the first row

}  // namespace

bool PauseMenu::CanPause() const {
  const Admins* ads = Admins::ads;
  if (!ads || !ads->gamePanel || !ads->gamePanel->ActiveInScene()) return false;
  if (ads->win || ads->lose) return false;
  // With no car set (my is null) the race still counts as pausable; otherwise the car must be
  // Working().
  return !ads->my || ads->my->Working();
}

void PauseMenu::Start() {
  paused_ = false;
  if (window) window->SetActive(false);
}

void PauseMenu::FrameStep() {
  if (!checkedRestart_) {
    // Every Start has run by the first frame step, the game manager's menu restore included.
    checkedRestart_ = true;
    if (restartOnLoad && Admins::ads) {
      restartOnLoad = false;
      Admins::ads->StartGame();
    }
  }
  const bool can = CanPause();
  if (button && button->ActiveSelf() != (can && !paused_)) button->SetActive(can && !paused_);
  if (paused_ && !can) Resume();  // the race panel went (a reload, a result window)
  // If the line above has just resumed, Escape in the same frame reaches Pause(), which refuses
  // because CanPause() is still false.
  if (GetRuntime().GetInput().KeyDown(engine::Key::Escape) && !(screenCovered && screenCovered())) {
    if (paused_) Resume();
    else Pause();
  }
}

void PauseMenu::Pause() {
  // A second pause must stop here: it would save the frozen scale 0 and canDraw false as the
  // values to restore.
  if (paused_ || !CanPause()) return;
  Admins* ads = Admins::ads;
  engine::Clock& clock = GetRuntime().GetClock();
  timeScale_ = clock.TimeScale();
  clock.SetTimeScale(0);
  canDraw_ = ads->canDraw;
  ads->canDraw = false;
  paused_ = true;
  if (window) window->SetActive(true);
}

void PauseMenu::Resume() {
  if (!paused_) return;
  paused_ = false;
  if (window) window->SetActive(false);
  // A race paused while its scale was already 0 resumes at 1, so time does not stay stopped.
  GetRuntime().GetClock().SetTimeScale(timeScale_ > 0 ? timeScale_ : 1);
  if (Admins::ads) Admins::ads->canDraw = canDraw_;
}

void PauseMenu::Restart() { Leave(true); }
void PauseMenu::Menu() { Leave(false); }

void PauseMenu::Leave(bool startAgain) {
  // Written both ways, so MENU also clears a restart request still pending.
  restartOnLoad = startAgain;
  paused_ = false;
  GetRuntime().GetClock().SetTimeScale(1);
  GetRuntime().RequestReload();
}

bool PauseMenu::CallOperation(std::string_view name) {
  if (name == "Pause") Pause();
  else if (name == "Resume") Resume();
  else if (name == "Restart") Restart();
  else if (name == "Menu") Menu();
  else return false;
  return true;
}

// A new SceneObject pointer in the class has to be mapped here too, or a copy would keep the
// source's object.
void PauseMenu::RemapReferences(const engine::CopyMap& map) { map(window), map(button), map(rows), map(card); }

engine::SceneObject& AddPauseRow(engine::Scene& scene, PauseMenu& menu, std::string name, std::string caption,
                                 glm::vec4 color, std::function<void()> onPress) {
  using namespace scene_kit;
  assert(menu.rows && menu.card);
  // The existing children give the new row its slot, so rows must hold nothing else. The third row
  // has index 2 and y = -2 * 210 = -420.
  const size_t index = menu.rows->Children().size();
  const float y = -static_cast<float>(index) * (kRowHeight + kRowGap);
  engine::Button& row = Pill(scene, std::move(name), *menu.rows, {.size = {600, kRowHeight}}, {0, y}, color,
                                   std::move(caption), 76);
  row.onClick = [press = std::move(onPress)](engine::Button&) { press(); };
  // The card holds the ribbon and every row; the rows hang from its top.
  const float rowsHeight = static_cast<float>(index + 1) * (kRowHeight + kRowGap) - kRowGap;
  // With three rows, rowsHeight is 3 * 210 - 40 = 590 and height is 260 + 590 + 110 = 960. The
  // ribbon then sits at 480 and the rows' origin at 480 - 260 + 40 - 85 = 175.
  const float height = kCardTop + rowsHeight + 110;
  if (auto* rect = menu.card->GetComponent<engine::RectTransform>()) rect->size = {kCardWidth, height};
  if (engine::SceneObject* ribbon = menu.card->FindChild("Ribbon")) ribbon->SetLocalPosition({0, height * 0.5f, 0});
  menu.rows->SetLocalPosition({0, height * 0.5f - kCardTop + 40 - kRowHeight * 0.5f, 0});
  return row.Object();
}

PauseMenu& BuildPauseWindow(engine::Scene& scene, engine::SceneObject& canvas, engine::SceneObject& racePanel) {
  using namespace scene_kit;
  auto& menu = canvas.AddComponent<PauseMenu>();

  // The pause button: a round white card with two bars, left of the race clock.
  engine::Button& pause = Pill(scene, "Pause Button", racePanel,
                                     {.size = {100, 100}, .anchored = true, .anchor = {0.5f, 1},
                                      .anchoredPosition = {180, -330}},
                                     {}, kWhite, "", 0);
  for (float x : {-15.0f, 15.0f}) {
    engine::SceneObject& bar = Node(scene, "Bar", pause.Object(), {.size = {16, 46}}, {x, 0});
    bar.AddComponent<engine::Panel>(engine::PanelDef{.color = kInk, .cornerRadius = 5, .raycastTarget = false});
  }
  pause.Bind(menu, "Pause");
  pause.Object().SetActive(false);
  menu.button = &pause.Object();

  // The window: a dimmed screen, a card with a ribbon title, the rows.
  engine::SceneObject& window = Node(scene, "Pause Window", canvas, {.stretch = true});
  // The height of 600 is provisional; AddPauseRow replaces it.
  engine::SceneObject& card = Window(scene, window, {kCardWidth, 600}, kBlue, "PAUSED");
  menu.window = &window;
  menu.card = &card;
  menu.rows = &scene.CreateObject("Rows", &card);
  PauseMenu* m = &menu;
  AddPauseRow(scene, menu, "Resume", "RESUME", kGreen, [m] { m->Resume(); });
  AddPauseRow(scene, menu, "Restart", "RESTART", kOrange, [m] { m->Restart(); });
  AddPauseRow(scene, menu, "Menu", "MENU", kPurple, [m] { m->Menu(); });
  window.SetActive(false);
  return menu;
}
