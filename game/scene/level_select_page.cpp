#include "game/scene/level_select_page.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/store/record_files.h"
#include "engine/store/store.h"
#include "game/flow/admins.h"
#include "game/flow/level_data.h"
#include "game/flow/level_select_race.h"
#include "game/progression/best_times.h"
#include "game/scene/ghost_switch.h"
#include "game/scene/pause_window.h"
#include "game/scene/scene_kit.h"
#include "game/scene/window_frame.h"
#include "game/ui/switch.h"
#include "game/vehicle/race_clock.h"

namespace {

using engine::Button;
using engine::Label;
using engine::SceneObject;
using glm::vec2;
using glm::vec4;
using namespace scene_kit;

constexpr int kColumns = 4;
constexpr vec4 kTileColor{0.88f, 0.92f, 1.0f, 1};
constexpr vec4 kLockedColor{0.80f, 0.82f, 0.88f, 1};
constexpr vec4 kBestColor{0.85f, 0.5f, 0.05f, 1};

}  // namespace

// --- the page ------------------------------------------------------------------------------------

void LevelSelectPage::Start() {
  engine::Runtime& runtime = GetRuntime();
  // The saved state itself: in a level-select race's scene the scene's own store is positioned at
  // the level being raced, not where the player is.
  engine::Store& saved = runtime.GetSavedStore();
  const BestTimes best(runtime.GetFiles());
  const int count = static_cast<int>(levels.size());
  std::vector<bool> won(levels.size());
  for (size_t i = 0; i < levels.size(); ++i) won[i] = best.Best(levels[i]).has_value();
  reached_ = level_select_race::ReachedLevels(saved, count, won);
  current_ = level_select_race::CurrentLevel(saved, count);

  for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
    Tile& t = tiles[static_cast<size_t>(i)];
    const bool open = std::find(reached_.begin(), reached_.end(), i) != reached_.end();
    if (t.button) t.button->SetInteractable(open);
    ui::SetActive(t.lock, !open);
    ui::SetActive(t.now, open && i == current_);
    if (!t.time) continue;
    char buf[32];
    const auto time = i < count ? best.Best(levels[static_cast<size_t>(i)]) : std::nullopt;
    t.time->SetText(time ? std::string(RaceClock::Format(*time, buf)) : std::string(open ? "-" : ""));
  }
  ui::SetActive(openButton, !reached_.empty());
}

void LevelSelectPage::Open() {
  ui::SetActive(page, true);
  ui::SetActive(menu, false);
}

void LevelSelectPage::Close() {
  ui::SetActive(page, false);
  ui::SetActive(menu, true);
}

void LevelSelectPage::Pick(int index) {
  if (std::find(reached_.begin(), reached_.end(), index) == reached_.end()) return;
  if (index == current_) {
    // The current level is the ordinary race, counters and payout included: what START does.
    Close();
    if (startButton) startButton->Click();
    return;
  }
  level_select_race::Request(GetRuntime(), index);
}

bool LevelSelectPage::CallOperation(std::string_view name) {
  if (name == "Open") Open();
  else if (name == "Close") Close();
  else return Component::CallOperation(name);
  return true;
}

void LevelSelectPage::RemapReferences(const engine::CopyMap& map) {
  for (Tile& t : tiles) map(t.button), map(t.time), map(t.lock), map(t.now);
  map(page), map(menu), map(startButton), map(openButton);
}

// --- a level-select race's scene -------------------------------------------------------------------

void LevelSelectRaceFlow::Start() {
  for (SceneObject* b : raceButtons) ui::SetActive(b, false);
}

void LevelSelectRaceFlow::LateFrameStep() {
  if (!started_) {
    // Straight into the race, as a press of START would begin it (wheels, chosen car, search),
    // unless it has begun already (the pause window's RESTART starts it itself).
    started_ = true;
    const Admins* ads = Admins::ads;
    const bool onMenu = !ads || !ads->mainPanel || ads->mainPanel->ActiveSelf();
    if (startButton && onMenu) startButton->Click();
  }
  if (!winPanel || !winPanel->ActiveInScene()) return;
  for (SceneObject* p : payout) ui::SetActive(p, false);
  for (SceneObject* b : raceButtons) ui::SetActive(b, true);
}

void LevelSelectRaceFlow::RemapReferences(const engine::CopyMap& map) {
  map(startButton), map(winPanel), map(payout), map(raceButtons);
}

// --- assembly ------------------------------------------------------------------------------------------

namespace {

std::vector<std::string> LevelList(const engine::Scene& scene) {
  auto index = LevelIndex::Load(scene.GetRuntime().GetContent());
  if (!index) {
    engine::Log::Error(index.error);
    return {};
  }
  return index->levels;
}

void BuildTiles(engine::Scene& scene, SceneObject& card, LevelSelectPage& page) {
  const int count = static_cast<int>(page.levels.size());
  const int rows = std::max(1, (count + kColumns - 1) / kColumns);
  // Four rows of full-size tiles fit between the ghost switch and the hint; more make them smaller.
  const float pitch = std::min(225.0f, 1040.0f / static_cast<float>(rows));
  const float size = pitch - 22;
  const float top = 330;
  LevelSelectPage* p = &page;
  for (int i = 0; i < count; ++i) {
    const vec2 at{(static_cast<float>(i % kColumns) - 1.5f) * 225.0f, top - pitch * static_cast<float>(i / kColumns)};
    Button& b = Pill(scene, "Level " + std::to_string(i + 1), card, {.size = {205, size}}, at, kTileColor, "", 0);
    b.Object().GetComponent<engine::Panel>()->cornerRadius = 40;
    b.SetOnClick([p, i] { p->Pick(i); });
    LevelSelectPage::Tile tile;
    tile.button = &b;
    Text(Node(scene, "Number", b.Object(), {.size = {180, size * 0.5f}}, {0, size * 0.13f}), std::to_string(i + 1),
         size * 0.42f, kInk);
    tile.time = &Text(Node(scene, "Best", b.Object(), {.size = {180, size * 0.26f}}, {0, -size * 0.28f}), "",
                      size * 0.2f, kBestColor);
    SceneObject& lock = Node(scene, "Locked", b.Object(), {.size = {205, size}});
    lock.AddComponent<engine::Panel>(engine::PanelDef{.color = kLockedColor * vec4(1, 1, 1, 0.85f), .cornerRadius = 40});
    Icon(Node(scene, "Cross", lock, {.size = {size * 0.3f, size * 0.3f}}, {0, -size * 0.28f}), "builtin/cross",
         {0.55f, 0.58f, 0.68f, 1});
    tile.lock = &lock;
    SceneObject& now = Node(scene, "Now", b.Object(), {.size = {120, 50}}, {0, size * 0.5f});
    Card(now, kGreen, 25, false);
    Text(Node(scene, "Text", now, {.size = {110, 44}}), "NOW", 34, kWhite);
    now.SetActive(false);
    tile.now = &now;
    page.tiles.push_back(tile);
  }
}

}  // namespace

LevelSelectPage& BuildLevelSelect(engine::Scene& scene, const LevelSelectDef& def) {
  SceneObject& panel = Full(scene, "Level Select Panel", *def.canvas);
  // On an object of its own, always active: it starts with the scene, not when the page opens.
  auto& page = scene.CreateObject("Level Select").AddComponent<LevelSelectPage>();
  page.page = &panel;
  page.menu = def.menu;
  page.startButton = def.startButton;
  page.levels = LevelList(scene);

  // The frame every window shares: dimmer, card, ribbon title.
  SceneObject& card = Window(scene, panel, {1000, 1500}, kBlue, "LEVELS", -10);
  PopOnShow(card);
  Button& close = CloseButton(scene, card, {440, 710});
  close.Bind(page, "Close");
  BuildGhostSwitch(scene, card, {0, 560}, {440, 110}, def.ghost);
  Text(Node(scene, "Hint", card, {.size = {880, 110}}, {0, -700}),
       "Race a level again to beat your best time.\nIt pays nothing and your progress stays.", 38,
       Faded(kInk, 0.6f))
      .wrap = true;
  BuildTiles(scene, card, page);
  panel.SetActive(false);

  // The menu's way in, on the level card's left (the best time sits on its right).
  if (def.menu) {
    if (SceneObject* levelCard = def.menu->FindDescendant("Level Card")) {
      Button& open = Pill(scene, "Levels Button", *levelCard, {.size = {230, 76}}, {-345, 82}, kBlue, "LEVELS", 40);
      open.Bind(page, "Open");
      page.openButton = &open.Object();
    }
  }

  if (!def.raceLevel) return page;

  // A level-select race: in the win window "AGAIN" and "MENU" take the payout's place; in the
  // loss window "MENU" joins "TRY AGAIN". Neither goes through the game manager's reload, which
  // would hand out level-progress unlocks.
  auto& flow = scene.CreateObject("Level Select Race").AddComponent<LevelSelectRaceFlow>();
  flow.level = *def.raceLevel;
  flow.startButton = def.startButton;
  flow.winPanel = def.winPanel;
  engine::Runtime* rt = &scene.GetRuntime();
  const int level = *def.raceLevel;
  if (def.winCard) {
    for (const char* name : {"Reward", "Claim X2", "Claim X5", "No Thanks"})
      if (SceneObject* o = def.winCard->FindChild(name)) flow.payout.push_back(o);
    Button& again = Pill(scene, "Again", *def.winCard, {.size = {620, 170}}, {0, -260}, kGreen, "AGAIN", 80);
    again.SetOnClick([rt, level] { level_select_race::Request(*rt, level); });
    Button& menu = Pill(scene, "Menu", *def.winCard, {.size = {460, 110}}, {0, -420}, kBlue, "MENU", 56);
    menu.SetOnClick([rt] { level_select_race::ReturnToMenu(*rt); });
    // Where the reward was: which level this was, since it pays nothing.
    SceneObject& caption = Node(scene, "Level Caption", *def.winCard, {.size = {420, 110}}, {0, 40});
    caption.AddComponent<engine::Panel>(engine::PanelDef{.color = {0.88f, 0.92f, 1.0f, 1}, .cornerRadius = 55});
    Text(Node(scene, "Text", caption, {.size = {380, 90}}), "LEVEL " + std::to_string(level + 1), 64, kInk);
    flow.raceButtons = {&again.Object(), &menu.Object(), &caption};
  }
  if (def.loseCard) {
    if (SceneObject* retry = def.loseCard->FindChild("Try Again"))
      if (auto* b = retry->GetComponent<Button>()) {
        b->target = nullptr;
        b->SetOnClick([rt, level] { level_select_race::Request(*rt, level); });
      }
    // Under the card: the loss window's own button fills its foot.
    Button& menu = Pill(scene, "Menu", *def.loseCard, {.size = {380, 110}}, {0, -540}, kBlue, "MENU", 56);
    menu.SetOnClick([rt] { level_select_race::ReturnToMenu(*rt); });
  }
  return page;
}

void RouteLevelSelectPause(engine::Scene& scene, PauseMenu& pause) {
  SceneObject* row = pause.rows ? pause.rows->FindChild("Menu") : nullptr;
  Button* b = row ? row->GetComponent<Button>() : nullptr;
  if (!b) {
    engine::Log::Error("level select: the pause window has no MENU row");
    return;
  }
  engine::Runtime* rt = &scene.GetRuntime();
  b->target = nullptr;
  b->SetOnClick([rt] { level_select_race::ReturnToMenu(*rt); });
}
