// The player's build: with the development keys off no key press touches the save, reloads the
// scene or decides a race; with them on, stepping back never takes the shown level below 1.
#include <gtest/gtest.h>

#include <climits>
#include <vector>
#include <map>
#include <string>

#include "game/core/saved_keys.h"
#include "game/flow/admins.h"
#include "game/progression/economy.h"
#include "game/scene/level_scene.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using flow_test::RunUntil;
using flow_test::Step;
using flow_test::Tap;
using testing_support::TestRuntime;

std::map<std::string, std::string> Snapshot(const engine::Store& store) {
  std::map<std::string, std::string> out;
  for (std::string_view key : {keys::kName, keys::kFakeLevel, keys::kLevel, keys::kFakeRoom, keys::kRooms,
                               keys::kLearn, keys::kMoney, keys::kKeys, keys::kPreset, keys::kTaptik})
    out[std::string(key)] = store.HasKey(key) ? store.GetText(key) + "/" + std::to_string(store.GetInt(key)) : "-";
  return out;
}

void SeedProgress(engine::Store& store) {
  store.SetInt(keys::kLearn, 1);
  store.SetText(keys::kName, "Ann");
  store.SetInt(keys::kLevel, 2);
  store.SetInt(keys::kFakeLevel, 3);
  store.SetInt(keys::kFakeRoom, 2);
  store.SetInt(keys::kMoney, 250);
  store.SetInt(keys::kKeys, 1);
}

// One run on a save with progress: the menu, then a race, each with every key pressed and held
// for a few frames (or none). Returns the save after each part and the number of reloads.
struct KeyRun {
  std::vector<std::map<std::string, std::string>> saves;
  uint64_t reloads = 0;
};

KeyRun RunWithKeys(bool press) {
  TestRuntime rt(AssembleLevelScene);
  rt.Runtime().GetInput().SetDevKeys(false);
  SeedProgress(rt.Store());
  rt.Runtime().LoadScene();
  Step(rt);
  KeyRun run;
  run.saves.push_back(Snapshot(rt.Store()));
  for (int phase = 0; phase < 2; ++phase) {
    if (phase == 1) {
      Admins::ads->StartGame();
      Admins::ads->alredyDraw = true;
      EXPECT_TRUE(RunUntil(rt, [] { return Admins::ads->_start; }, 10));
    }
    for (int k = 1; k < static_cast<int>(engine::Key::Count); ++k) {
      const auto key = static_cast<engine::Key>(k);
      if (key == engine::Key::Escape) continue;  // the player's own pause key, not a development one
      Step(rt, [&](engine::Input& in) { if (press) in.FeedKeyDown(key); });
      Step(rt);
      Step(rt, [&](engine::Input& in) { if (press) in.FeedKeyUp(key); });
    }
    run.saves.push_back(Snapshot(rt.Store()));
  }
  run.reloads = rt.Runtime().ReloadCount();
  return run;
}

// Same seed, frame for frame: pressing every key must leave the same save as pressing none.
TEST(DevKeySwitch, OffByDefaultEveryKeyDoesNothingToTheSaveOrTheRace) {
  const KeyRun pressed = RunWithKeys(true);
  const KeyRun quiet = RunWithKeys(false);
  ASSERT_EQ(pressed.saves.size(), 3u);
  EXPECT_EQ(pressed.saves[1], pressed.saves[0]);  // the menu: nothing at all changes
  EXPECT_EQ(pressed.saves, quiet.saves);           // the race: only what the race itself does
  EXPECT_EQ(pressed.reloads, 0u);
  EXPECT_EQ(quiet.reloads, 0u);
}

TEST(DevKeySwitch, SteppingBackStopsAtTheFirstLevel) {
  TestRuntime rt(AssembleLevelScene);
  SeedProgress(rt.Store());
  rt.Runtime().LoadScene();
  Step(rt);
  for (int i = 0; i < 5; ++i) Tap(rt, engine::Key::LeftShift);
  Admins::ads->PrevLvl();
  Step(rt);
  EXPECT_EQ(rt.Store().GetInt(keys::kFakeLevel), 1);
  EXPECT_EQ(rt.Store().GetInt(keys::kLevel), 0);
  EXPECT_EQ(Admins::ads->lvl->Text(), "LEVEL 1");
  EXPECT_EQ(Admins::ads->currentLevel->Text(), "1");
  EXPECT_EQ(Admins::ads->nextLevel->Text(), "2");
}

TEST(DevKeySwitch, AbsurdStoredLevelsShowAsTheNearestSaneOne) {
  struct Case {
    int stored;
    const char* shown;
    const char* next;
  } cases[] = {{0, "1", "2"}, {-7, "1", "2"}, {INT_MIN, "1", "2"}, {INT_MAX, "999999999", "1000000000"}};
  for (const Case& c : cases) {
    TestRuntime rt(AssembleLevelScene);
    SeedProgress(rt.Store());
    rt.Store().SetInt(keys::kFakeLevel, c.stored);
    rt.Runtime().LoadScene();
    Step(rt);
    EXPECT_EQ(Admins::ads->currentLevel->Text(), c.shown) << c.stored;
    EXPECT_EQ(Admins::ads->nextLevel->Text(), c.next) << c.stored;
    // Winning from there moves on without wrapping.
    Admins::ads->NextLevel();
    EXPECT_GE(rt.Store().GetInt(keys::kFakeLevel), 1) << c.stored;
  }
}

}  // namespace
