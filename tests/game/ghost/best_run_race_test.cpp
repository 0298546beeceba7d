// The best run in the real level scene, headless: a race from the level select changes no saved
// key, its time becomes the level's best, its recorded run replays the car's path, and the next
// race on that level drives beside the ghost of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"
#include "engine/store/record_files.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/core/saved_keys.h"
#include "game/flow/admins.h"
#include "game/flow/level_select_race.h"
#include "game/flow/level_system.h"
#include "game/progression/best_times.h"
#include "game/ghost/best_run.h"
#include "game/ghost/ghost_car.h"
#include "game/ghost/ghost_recorder.h"
#include "game/scene/level_scene.h"
#include "game/scene/ghost_switch.h"
#include "game/scene/level_select_page.h"
#include "game/scene/wiring_wallet_view.h"
#include "game/vehicle/car.h"
#include "game/vehicle/race_clock.h"
#include "tests/game/flow/flow_fixture.h"
#include "tests/support/test_runtime.h"

namespace {

using testing_support::TestRuntime;

// The fifth level of the first room: no rival, so the race ends in a win.
constexpr int kLevel = 4;

engine::SceneObject* ActiveButton(engine::Scene& scene, std::string_view name) {
  std::vector<engine::Button*> buttons;
  scene.FindComponents(buttons, true);
  for (auto* b : buttons)
    if (b->Object().Name() == name) return &b->Object();
  return nullptr;
}

// A finger on the button, down one frame and up the next (the scene may reload on the release).
::testing::AssertionResult Press(TestRuntime& rt, std::string_view name) {
  engine::SceneObject* o = ActiveButton(rt.Scene(), name);
  if (!o) return ::testing::AssertionFailure() << "no active button \"" << name << "\"";
  const glm::vec2 at = engine::ScreenRect(*o).Center();
  flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerDown(at); });
  flow_test::Step(rt, [&](engine::Input& in) { in.FeedPointerUp(at); });
  return ::testing::AssertionSuccess();
}

struct Truth {
  double t;
  glm::vec3 body;
};

// From "Draw!" (the default shape stands in for a stroke) to the finish; the body's path by race time.
std::vector<Truth> RaceToTheFinish(TestRuntime& rt) {
  Admins* a = Admins::ads;
  for (int i = 0; i < 600 && !(a->timer && a->timer->Object().ActiveInScene() && a->timer->Text() == "Draw!"); ++i)
    rt.Run(1);
  EXPECT_EQ(a->timer->Text(), "Draw!");
  a->alredyDraw = true;
  BestRun* best = rt.Scene().FindComponent<BestRun>();
  std::vector<Truth> path;
  for (int i = 0; i < 60 * 120 && a->my->Working(); ++i) {
    rt.Run(1);
    if (best->clock->Started()) path.push_back({best->clock->Seconds(), a->my->Object().Position()});
  }
  EXPECT_FALSE(a->my->Working()) << "never finished";
  return path;
}

TEST(BestRunRace, ALevelSelectRaceChangesNoSavedKeyAndLeavesItsBestAndItsGhost) {
  TestRuntime rt(AssembleLevelScene);
  engine::MemoryStore& saved = rt.Store();
  saved.SetInt(keys::kLearn, 1);
  saved.SetText(keys::kName, "Tester");
  saved.SetInt(keys::kLevel, 5);
  saved.SetInt(keys::kFakeLevel, 6);  // levels 1 to 6 reached, the sixth is the current one
  saved.SetInt(keys::kFakeRoom, 3);
  saved.SetInt(keys::kMoney, 120);
  saved.SetInt(keys::kKeys, 2);
  saved.SetInt(keys::kNickId, 1);
  rt.Runtime().LoadScene();
  rt.Run(2);
  const engine::MemoryStore::Values before = saved.All();

  // The level select lists the levels reached and races one of them.
  ASSERT_TRUE(Press(rt, "Levels Button"));
  rt.RunGameSeconds(0.5);  // the window pops in
  LevelSelectPage* page = rt.Scene().FindComponent<LevelSelectPage>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Reached(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  ASSERT_TRUE(Press(rt, "Level " + std::to_string(kLevel + 1)));
  rt.Run(1);
  ASSERT_TRUE(rt.Runtime().OnScratchStore());
  EXPECT_EQ(LevelSystem::instance->levelId, kLevel);

  const std::vector<Truth> path = RaceToTheFinish(rt);
  rt.RunGameSeconds(4.5);
  Admins* a = Admins::ads;
  ASSERT_TRUE(a->win);
  ASSERT_TRUE(a->winPanel->ActiveInScene());
  EXPECT_NE(ActiveButton(rt.Scene(), "Again"), nullptr);
  EXPECT_NE(ActiveButton(rt.Scene(), "Menu"), nullptr);
  EXPECT_EQ(ActiveButton(rt.Scene(), "No Thanks"), nullptr) << "a level-select race pays nothing";
  EXPECT_EQ(ActiveButton(rt.Scene(), "Claim X2"), nullptr);
  EXPECT_FALSE(rt.Scene().FindComponent<WalletView>()->counter->ActiveInScene())
      << "the wallet over a race that pays nothing, counting the coins picked up on its scratch store";

  BestRun* best = rt.Scene().FindComponent<BestRun>();
  ASSERT_TRUE(best->Result());
  EXPECT_TRUE(best->Result()->newBest);
  EXPECT_NEAR(best->Result()->best, best->clock->Seconds(), 1e-3);
  EXPECT_TRUE(best->GhostSaved());
  EXPECT_EQ(best->winBest->Text(), "NEW BEST!");
  EXPECT_EQ(saved.All(), before) << "the race wrote to the saved state";

  // The recorded run replays the poses the car had at its sample times (every sixth frame at 60 a
  // second) and, between them, the straight line from one to the next: the ghost is the car's path
  // seen ten times a second, within the error of that interpolation and no more.
  const GhostRun run = rt.Scene().FindComponent<GhostRecorder>()->Run();  // a copy: the scene goes
  ASSERT_GT(path.size(), 600u);
  EXPECT_NEAR(run.duration, best->clock->Seconds(), 1e-4);
  std::map<long, glm::vec2> onGrid;  // sample index -> where the car was then
  for (const Truth& p : path) {
    const double k = p.t / GhostRun::kInterval;
    if (std::abs(k - std::round(k)) < 1e-4) onGrid[std::lround(k)] = glm::vec2(p.body);
  }
  ASSERT_GT(onGrid.size(), path.size() / 7);
  size_t cursor = 0, checked = 0;
  double worstFromCar = 0, worstFromChord = 0;
  for (const Truth& p : path) {
    const GhostPose g = run.PoseAt(p.t, cursor);
    const long k = static_cast<long>(std::floor(p.t / GhostRun::kInterval + 1e-6));
    worstFromCar = std::max(worstFromCar, static_cast<double>(glm::distance(g.body.position, glm::vec2(p.body))));
    if (!onGrid.count(k) || !onGrid.count(k + 1)) continue;
    const float f = static_cast<float>(p.t / GhostRun::kInterval - static_cast<double>(k));
    const glm::vec2 chord = onGrid[k] + (onGrid[k + 1] - onGrid[k]) * f;
    worstFromChord = std::max(worstFromChord, static_cast<double>(glm::distance(g.body.position, chord)));
    ++checked;
  }
  EXPECT_GT(checked, path.size() * 9 / 10);
  EXPECT_LT(worstFromChord, 2e-3) << "units";
  std::printf("[ ghost    ] level %d: %.2f s, %zu samples, %zu bytes; off the interpolated poses by %.4f, off the car "
              "by at most %.3f units\n",
              kLevel + 1, run.duration, run.samples.size(), run.Encode().size(), worstFromChord, worstFromCar);

  // Again: the same level, now beside the ghost of that run, posed from the file.
  ASSERT_TRUE(Press(rt, "Again"));
  rt.Run(1);
  ASSERT_TRUE(rt.Runtime().OnScratchStore());
  GhostCar* ghost = rt.Scene().FindComponent<GhostCar>();
  ASSERT_TRUE(ghost->Loaded());
  Admins* b = Admins::ads;
  for (int i = 0; i < 600 && b->timer->Text() != "Draw!"; ++i) rt.Run(1);
  b->alredyDraw = true;
  RaceClock* clock = rt.Scene().FindComponent<RaceClock>();
  for (int i = 0; i < 60 * 10; ++i) rt.Run(1);
  ASSERT_TRUE(clock->Started());
  EXPECT_TRUE(ghost->Showing());
  size_t c = 0;
  const GhostPose expected = run.PoseAt(clock->Seconds(), c);
  EXPECT_NEAR(ghost->body->Position().x, expected.body.position.x, 1e-3);
  EXPECT_NEAR(ghost->body->Position().z, GhostCar::kLane, 1e-6);
  EXPECT_EQ(ghost->body->GetComponent<engine::RigidBody>(), nullptr) << "the ghost is drawn, never simulated";

  // Behind the win window the ghost, at the end of its run (the same run again), stays there.
  rt.RunGameSeconds(40);
  ASSERT_TRUE(b->winPanel->ActiveInScene());
  EXPECT_TRUE(ghost->Showing());

  // Back to the menu: the ordinary game, its saved state untouched, the new best on show.
  ASSERT_TRUE(Press(rt, "Menu"));
  rt.Run(1);
  EXPECT_FALSE(rt.Runtime().OnScratchStore());
  EXPECT_TRUE(Admins::ads->mainPanel->ActiveInScene());
  EXPECT_EQ(LevelSystem::instance->levelId, 5);
  EXPECT_EQ(saved.All(), before);
  ASSERT_TRUE(Press(rt, "Levels Button"));
  rt.RunGameSeconds(0.5);  // the window pops in
  const auto* tile = rt.Scene().FindComponent<LevelSelectPage>()->tiles[kLevel].time;
  EXPECT_NE(tile->Text(), "-");
}

// A race on kLevel from the level select, up to the countdown's "Draw!" (the default shape stands
// in for a stroke).
void RaceFromTheLevelSelect(TestRuntime& rt) {
  engine::MemoryStore& saved = rt.Store();
  saved.SetInt(keys::kLearn, 1);
  saved.SetText(keys::kName, "Tester");
  saved.SetInt(keys::kLevel, kLevel);
  saved.SetInt(keys::kFakeLevel, kLevel + 1);
  rt.Runtime().LoadScene();
  rt.Run(2);
  ASSERT_TRUE(Press(rt, "Levels Button"));
  rt.RunGameSeconds(0.5);
  ASSERT_TRUE(Press(rt, "Level " + std::to_string(kLevel + 1)));
  rt.Run(1);
  ASSERT_EQ(LevelSystem::instance->levelId, kLevel);
}

TEST(BestRunRace, BehindTheWinWindowAGhostStillOnItsWayLeavesTheRace) {
  TestRuntime rt(AssembleLevelScene);
  rt.Run(2);
  // A slow best on the level: its ghost takes 100 s and waits at the start the whole time.
  const std::string level = LevelSystem::instance->levelsArr[kLevel];
  GhostRun slow{.level = level, .duration = 100};
  slow.shapes = {{.time = 0, .nodes = {{-1, 0}, {1, 0}}}};
  slow.samples = {{.time = 0}, {.time = 100}};
  engine::RecordFiles& files = rt.Runtime().GetFiles();
  ASSERT_TRUE(files.Write(GhostRun::FileName(level), slow.Encode()));
  BestTimes(files).Submit(level, 100);

  RaceFromTheLevelSelect(rt);
  GhostCar* ghost = rt.Scene().FindComponent<GhostCar>();
  ASSERT_TRUE(ghost->Loaded());
  RaceToTheFinish(rt);
  rt.Run(1);
  EXPECT_TRUE(ghost->Showing()) << "after the player's finish it drives on";
  rt.RunGameSeconds(Car::kWinDelay + 0.5);
  ASSERT_TRUE(Admins::ads->winPanel->ActiveInScene());
  EXPECT_FALSE(ghost->Showing()) << "still on its way behind the result: it has left";
  rt.RunGameSeconds(1);
  EXPECT_FALSE(ghost->Showing());
}

TEST(BestRunRace, TheDevelopmentWinStopsTheClockAndRecordsNoTime) {
  TestRuntime rt(AssembleLevelScene);
  RaceFromTheLevelSelect(rt);
  Admins* a = Admins::ads;
  for (int i = 0; i < 600 && a->timer->Text() != "Draw!"; ++i) rt.Run(1);
  a->alredyDraw = true;
  RaceClock* clock = rt.Scene().FindComponent<RaceClock>();
  rt.RunGameSeconds(5);
  ASSERT_TRUE(clock->Started());
  flow_test::Tap(rt, engine::Key::S);
  ASSERT_TRUE(flow_test::RunUntil(rt, [a] { return a->winPanel->ActiveInScene(); }, 1.5));
  const double shown = clock->Seconds();
  const std::string label(clock->label->Text());
  EXPECT_GT(shown, 1.0);
  rt.RunGameSeconds(2);
  EXPECT_EQ(clock->Seconds(), shown) << "the clock counts on behind the win";
  EXPECT_EQ(clock->label->Text(), label);
  EXPECT_FALSE(clock->Finished()) << "no finish";
  const std::string level = LevelSystem::instance->levelsArr[kLevel];
  EXPECT_FALSE(BestTimes(rt.Runtime().GetFiles()).Best(level)) << "a time recorded for a race not driven to the end";
}

TEST(BestRunRace, TheTutorialsWinShowsItsTimeAloneInTheMiddleOfItsRow) {
  TestRuntime rt(AssembleLevelScene);
  rt.Run(2);  // a new player: START is the tutorial, which keeps no best
  ASSERT_TRUE(Press(rt, "Start Button"));
  RaceToTheFinish(rt);
  rt.RunGameSeconds(Car::kWinDelay + 0.5);
  Admins* a = Admins::ads;
  ASSERT_TRUE(a->winPanel->ActiveInScene());
  BestRun* best = rt.Scene().FindComponent<BestRun>();
  EXPECT_EQ(best->winTime->Text().rfind("TIME ", 0), 0u) << best->winTime->Text();
  EXPECT_EQ(best->winBest->Text(), "");
  const float row = engine::ScreenRect(*best->winTime->Object().Parent()).Center().x;
  EXPECT_NEAR(engine::ScreenRect(best->winTime->Object()).Center().x, row, 0.5f);
}

TEST(BestRunRace, ADamagedGhostFileIsIgnoredWithOneLogLine) {
  TestRuntime rt(AssembleLevelScene);
  rt.Store().SetInt(keys::kLearn, 1);
  rt.Store().SetInt(keys::kLevel, 0);
  engine::RecordFiles& files = rt.Runtime().GetFiles();
  BestTimes(files).Submit("level1.json", 25);
  files.Write("ghosts/level1.ghost", "INKGHOST\x01\0\0\0 not really");
  engine::LogCapture log;
  rt.Runtime().LoadScene();
  rt.Run(2);
  EXPECT_FALSE(rt.Scene().FindComponent<GhostCar>()->Loaded());
  int lines = 0;
  for (const std::string& l : log.Lines()) lines += l.find("ghosts/level1.ghost") != std::string::npos;
  EXPECT_EQ(lines, 1);
  BestRun* best = rt.Scene().FindComponent<BestRun>();
  EXPECT_EQ(best->menuBest->Text(), "BEST 25.0");
  EXPECT_TRUE(best->menuBestPill->ActiveInScene());
}

TEST(BestRunRace, TheLevelSelectShowsTheLevelsReachedAndKeepsTheCurrentOneATapAway) {
  TestRuntime rt(AssembleLevelScene);
  rt.Run(2);
  EXPECT_EQ(ActiveButton(rt.Scene(), "Levels Button"), nullptr) << "nothing reached before the tutorial is won";

  rt.Store().SetInt(keys::kLearn, 1);
  rt.Store().SetInt(keys::kLevel, 1);
  rt.Store().SetInt(keys::kFakeLevel, 2);
  rt.Runtime().LoadScene();
  rt.Run(2);
  ASSERT_TRUE(Press(rt, "Levels Button"));
  rt.RunGameSeconds(0.5);  // the window pops in
  LevelSelectPage* page = rt.Scene().FindComponent<LevelSelectPage>();
  EXPECT_EQ(page->Reached(), (std::vector<int>{0, 1}));
  EXPECT_EQ(page->Current(), 1);
  EXPECT_TRUE(page->tiles[1].now->ActiveInScene());
  EXPECT_TRUE(page->tiles[2].lock->ActiveInScene());
  // The ghost switch: its choice is kept beside the save, not in a key, and holds after a reload.
  const engine::MemoryStore::Values keysBefore = rt.Store().All();
  ASSERT_TRUE(Press(rt, "Ghost Switch"));
  EXPECT_EQ(rt.Scene().FindComponent<GhostSwitch>()->caption->Text(), "GHOST: OFF");
  EXPECT_TRUE(rt.Scene().FindComponent<GhostCar>()->Hidden());
  EXPECT_EQ(rt.Store().All(), keysBefore);
  rt.Runtime().LoadScene();
  rt.Run(2);
  EXPECT_TRUE(rt.Scene().FindComponent<GhostCar>()->Hidden());
  ASSERT_TRUE(Press(rt, "Levels Button"));
  rt.RunGameSeconds(0.5);  // the window pops in
  page = rt.Scene().FindComponent<LevelSelectPage>();
  EXPECT_EQ(rt.Scene().FindComponent<GhostSwitch>()->caption->Text(), "GHOST: OFF");

  EXPECT_TRUE(Press(rt, "Level 3"));  // locked: nothing happens
  rt.Run(1);
  EXPECT_TRUE(page->page->ActiveInScene());
  // The current level is the ordinary race, as START would begin it.
  ASSERT_TRUE(Press(rt, "Level 2"));
  rt.Run(1);
  EXPECT_FALSE(rt.Runtime().OnScratchStore());
  EXPECT_FALSE(page->page->ActiveInScene());
  EXPECT_TRUE(Admins::ads->searchPanel->ActiveInScene());
}

TEST(BestRunRace, ThePauseWindowHidesTheGhostAndLeavesALevelSelectRaceForTheMenu) {
  TestRuntime rt(AssembleLevelScene);
  rt.Store().SetInt(keys::kLearn, 1);
  rt.Store().SetInt(keys::kLevel, 3);
  rt.Store().SetInt(keys::kFakeLevel, 9);
  rt.Runtime().LoadScene();
  rt.Run(2);
  const engine::MemoryStore::Values before = rt.Store().All();

  level_select_race::Request(rt.Runtime(), 1);
  rt.Run(1);
  ASSERT_TRUE(rt.Runtime().OnScratchStore());
  Admins* a = Admins::ads;
  for (int i = 0; i < 600 && a->timer->Text() != "Draw!"; ++i) rt.Run(1);
  a->alredyDraw = true;
  rt.RunGameSeconds(4);
  ASSERT_TRUE(a->_start) << "racing";

  flow_test::Tap(rt, engine::Key::Escape);
  rt.Run(1);
  ASSERT_NE(ActiveButton(rt.Scene(), "Resume"), nullptr) << "paused";
  GhostSwitch* row = nullptr;
  std::vector<GhostSwitch*> switches;
  rt.Scene().FindComponents(switches, true);
  ASSERT_EQ(switches.size(), 1u) << "the pause window's row is the one switch showing";
  row = switches.front();
  EXPECT_EQ(row->caption->Text(), "GHOST: ON");
  ASSERT_TRUE(Press(rt, "Ghost Switch"));
  EXPECT_EQ(row->caption->Text(), "GHOST: OFF");
  EXPECT_TRUE(rt.Scene().FindComponent<GhostCar>()->Hidden());

  // MENU leaves the level-select race for the ordinary game; the saved state is as it was.
  ASSERT_TRUE(Press(rt, "Menu"));
  rt.Run(1);
  EXPECT_FALSE(rt.Runtime().OnScratchStore());
  EXPECT_FALSE(level_select_race::Requested(rt.Runtime()));
  EXPECT_EQ(LevelSystem::instance->levelId, 3);
  EXPECT_TRUE(Admins::ads->mainPanel->ActiveInScene());
  EXPECT_EQ(rt.Store().All(), before);
}

}  // namespace
