// The game manager driven through its own operations and development keys on the real level
// scene. Where a test needs "the first stroke was made", it raises `alredyDraw`, standing in for
// a stroke through the drawing component, which sets it in the game.
#include "game/flow/admins.h"

#include <gtest/gtest.h>

#include "game/flow/level_data.h"

#include <memory>
#include <set>

#include "game/core/saved_keys.h"
#include "game/scene/level_scene.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using flow_test::RunUntil;
using flow_test::Step;
using flow_test::Tap;
using testing_support::TestRuntime;

constexpr double kFrame = 1.0 / 60.0;

TestRuntime MakeRuntime(uint64_t seed = 1) { return TestRuntime(AssembleLevelScene, seed); }

// Presses start, draws at once, and runs until the race is on.
void RaceUntilStart(TestRuntime& rt) {
  Admins::ads->StartGame();
  Admins::ads->alredyDraw = true;  // the first stroke
  ASSERT_TRUE(RunUntil(rt, [] { return Admins::ads->_start; }, 10));
}

TEST(AdminsMenu, FirstRunNamesThePlayerAndStartsAtLevelOne) {
  for (uint64_t seed : {1u, 2u, 3u, 99u}) {
    TestRuntime rt = MakeRuntime(seed);
    Step(rt);
    const std::string name = rt.Store().GetText(keys::kName);
    ASSERT_EQ(name.rfind("Player", 0), 0u) << name;
    const int number = std::stoi(name.substr(6));
    EXPECT_GE(number, 253);
    EXPECT_LT(number, 70000);
    EXPECT_EQ(rt.Store().GetInt(keys::kFakeLevel), 1);
    Admins& a = *Admins::ads;
    EXPECT_EQ(a.inputField->Text(), name);
    EXPECT_EQ(a.currentLevel->Text(), "1");
    EXPECT_EQ(a.nextLevel->Text(), "2");
    EXPECT_EQ(a.lvl->Text(), "LEVEL 1");
  }
}

TEST(AdminsMenu, LaterStartKeepsNameAndLevel) {
  TestRuntime rt = MakeRuntime();
  rt.Store().SetText(keys::kName, "Ann");
  rt.Store().SetInt(keys::kFakeLevel, 7);
  Step(rt);
  EXPECT_EQ(rt.Store().GetText(keys::kName), "Ann");
  EXPECT_EQ(rt.Store().GetInt(keys::kFakeLevel), 7);
  EXPECT_EQ(Admins::ads->lvl->Text(), "LEVEL 7");
  EXPECT_EQ(Admins::ads->nextLevel->Text(), "8");
}

TEST(AdminsMenu, ClearingTheStoreAndReloadingIsAFirstRunAgain) {
  TestRuntime rt = MakeRuntime();
  rt.Store().SetText(keys::kName, "Ann");
  rt.Store().SetInt(keys::kFakeLevel, 7);
  Step(rt);
  Admins::ads->ClearPrefs();  // outside a frame: the reload happens at once
  Step(rt);
  EXPECT_EQ(rt.Store().GetText(keys::kName).rfind("Player", 0), 0u);
  EXPECT_EQ(rt.Store().GetInt(keys::kFakeLevel), 1);
  EXPECT_EQ(rt.Runtime().ReloadCount(), 1u);
}

TEST(AdminsMenu, HapticsSwitchStoredAndShown) {
  TestRuntime rt = MakeRuntime();
  Step(rt);
  Admins& a = *Admins::ads;
  EXPECT_EQ(rt.Store().GetInt(keys::kTaptik), 2);
  EXPECT_TRUE(a.taptic);
  EXPECT_EQ(a.taptikImage->sprite, a.taptikOn);
  a.TaptikSwitch();
  EXPECT_EQ(rt.Store().GetInt(keys::kTaptik), 1);
  EXPECT_EQ(a.taptikImage->sprite, a.taptikOff);
  Tap(rt, engine::Key::R);
  Step(rt);
  EXPECT_FALSE(Admins::ads->taptic);  // 1 reads as off and stays stored
  EXPECT_EQ(rt.Store().GetInt(keys::kTaptik), 1);
}

TEST(AdminsMenu, RoomDotsShowTheRoomAndTheCurrentOnePulses) {
  for (int fakeRoom : {0, 4}) {
    TestRuntime rt = MakeRuntime();
    rt.Store().SetInt(keys::kFakeRoom, fakeRoom);
    Step(rt);
    Admins& a = *Admins::ads;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.img[i]->ActiveSelf(), i <= fakeRoom) << fakeRoom << " dot " << i;
    ASSERT_EQ(a.last, a.img[fakeRoom]);
    EXPECT_EQ(a.last->GetComponent<engine::Image>()->sprite, a.point);
    // 1.2 + 0.2 · pp(3.5 t): samples stay within 1.2..1.4 and reach both ends of the pulse.
    float lo = 10, hi = 0;
    for (int f = 0; f < 60; ++f) {
      Step(rt);
      lo = std::min(lo, a.last->LocalScale().x);
      hi = std::max(hi, a.last->LocalScale().x);
    }
    EXPECT_GE(lo, 1.2f - 1e-5f);
    EXPECT_LT(lo, 1.22f);
    EXPECT_LE(hi, 1.4f + 1e-5f);
    EXPECT_GT(hi, 1.38f);
    if (fakeRoom == 4) {
      EXPECT_FLOAT_EQ(a.img[0]->LocalScale().x, 1.0f);  // only the current dot pulses
    }
  }
}

TEST(AdminsMenu, PresetSelectionShowsItsPreview) {
  TestRuntime rt = MakeRuntime();
  rt.Store().SetInt(keys::kPreset, 3);
  Step(rt);
  Admins& a = *Admins::ads;
  EXPECT_EQ(a.preset->sprite, a.havePreset);
  for (size_t i = 0; i < a.carsPreset.size(); ++i) EXPECT_EQ(a.carsPreset[i]->ActiveSelf(), i == 3);
  a.Selected(5);
  EXPECT_EQ(rt.Store().GetInt(keys::kPreset), 5);
  for (size_t i = 0; i < a.carsPreset.size(); ++i) EXPECT_EQ(a.carsPreset[i]->ActiveSelf(), i == 5);
  a.Selected(0);  // back to drawing: no preview, the button keeps its look
  EXPECT_EQ(rt.Store().GetInt(keys::kPreset), 0);
  for (auto* p : a.carsPreset) EXPECT_FALSE(p->ActiveSelf());
  EXPECT_EQ(a.preset->sprite, a.havePreset);
}

TEST(AdminsMenu, ShopMissionsAndNameControls) {
  TestRuntime rt = MakeRuntime();
  Step(rt);
  Admins& a = *Admins::ads;
  a.ShopSwitch();
  EXPECT_TRUE(a.carShopPanel->ActiveSelf());
  EXPECT_FALSE(a.mainPanel->ActiveSelf());
  a.ShopSwitch();
  EXPECT_FALSE(a.carShopPanel->ActiveSelf());
  EXPECT_TRUE(a.mainPanel->ActiveSelf());
  EXPECT_TRUE(a.CallOperation("MissionsSwitch"));
  EXPECT_TRUE(a.missionsPanel->ActiveSelf());
  a.inputField->SetText("Racer X");
  a.SaveNick();
  EXPECT_EQ(rt.Store().GetText(keys::kName), "Racer X");
  EXPECT_FALSE(a.CallOperation("NoSuchOperation"));
}

TEST(AdminsMenu, DirectionIsAUnitVectorOrZero) {
  struct Case {
    glm::vec3 from, to, expected;
  } cases[] = {
      {{0, 0, 0}, {3, 4, 0}, {0.6f, 0.8f, 0}},
      {{1, 1, 1}, {1, 1, -4}, {0, 0, -1}},
      {{2, 5, 0}, {2, 5, 0}, {0, 0, 0}},  // the same point: no direction
  };
  for (const auto& c : cases) {
    const glm::vec3 d = Admins::Direction(c.from, c.to);
    EXPECT_NEAR(d.x, c.expected.x, 1e-6f);
    EXPECT_NEAR(d.y, c.expected.y, 1e-6f);
    EXPECT_NEAR(d.z, c.expected.z, 1e-6f);
  }
}

TEST(AdminsMenu, DevelopmentKeysWaitWhileTheNameFieldHasFocus) {
  TestRuntime rt = MakeRuntime();
  rt.Store().SetInt(keys::kLearn, 1);
  Step(rt);
  rt.Runtime().GetInput().SetTextFocus(Admins::ads->inputField);
  Tap(rt, engine::Key::A);
  EXPECT_TRUE(rt.Store().HasKey(keys::kName));
  rt.Runtime().GetInput().SetTextFocus(nullptr);
  Tap(rt, engine::Key::A);
  EXPECT_FALSE(rt.Store().HasKey(keys::kName));
  EXPECT_EQ(rt.Runtime().ReloadCount(), 0u);  // A deletes, it does not reload
}

TEST(AdminsMenu, LeftShiftStepsBackAndReloads) {
  TestRuntime rt = MakeRuntime();
  rt.Store().SetInt(keys::kLearn, 1);
  rt.Store().SetText(keys::kName, "Ann");  // not a first run, which would set "fakelevel" = 1
  rt.Store().SetInt(keys::kLevel, 2);
  rt.Store().SetInt(keys::kFakeLevel, 3);
  rt.Store().SetInt(keys::kFakeRoom, 2);
  Step(rt);
  Tap(rt, engine::Key::LeftShift);
  EXPECT_EQ(rt.Runtime().ReloadCount(), 1u);
  EXPECT_EQ(rt.Store().GetInt(keys::kLevel), 1);
  EXPECT_EQ(rt.Store().GetInt(keys::kFakeLevel), 2);
  EXPECT_EQ(rt.Store().GetInt(keys::kFakeRoom), 2);
  EXPECT_EQ(Admins::ads->lvl->Text(), "LEVEL 2");
}

// --- start sequence ------------------------------------------------------------------------

TEST(AdminsStart, TutorialSkipsTheSearchAndShowsTheLessonAfterTheStart) {
  TestRuntime rt = MakeRuntime();
  Step(rt);
  Admins& a = *Admins::ads;
  a.StartGame();
  EXPECT_FALSE(a.mainPanel->ActiveSelf());
  EXPECT_FALSE(a.searchPanel->ActiveSelf());
  EXPECT_TRUE(a.gamePanel->ActiveSelf());  // straight to the race set-up
  EXPECT_TRUE(a.drawPanel->ActiveSelf());
  EXPECT_EQ(a.timer->Text(), "Draw!");
  EXPECT_TRUE(LevelSystem::instance->my->ActiveSelf());
  EXPECT_TRUE(LevelSystem::instance->drawing->Enabled());
  a.alredyDraw = true;
  bool searchSeen = false;
  ASSERT_TRUE(RunUntil(rt, [&] {
    searchSeen |= a.searchPanel->ActiveSelf();
    return a._start;
  }, 10));
  EXPECT_FALSE(searchSeen);
  const double started = rt.Clock().Time();
  EXPECT_TRUE(PerfectSystem::instance->timeStop);
  EXPECT_FLOAT_EQ(a.my->targetVelocity, -2500);
  EXPECT_FLOAT_EQ(a.my->tVelocity, -2500);
  ASSERT_TRUE(RunUntil(rt, [&] { return a.learnPanel->ActiveSelf(); }, 3));
  EXPECT_NEAR(rt.Clock().Time() - started, 1.3, kFrame + 1e-6);
  EXPECT_FALSE(LevelSystem::instance->bot->ActiveSelf());  // no opponent in the tutorial
}

// The statistics of the search need many seeds: a few races run on the real scene and many more
// on the small flow scene, which builds in a fraction of the time.
enum class SceneKind { Real, Small };

std::unique_ptr<TestRuntime> MakeForSearch(SceneKind kind, uint64_t seed) {
  auto nicks = [](engine::Scene& s) {
    auto* a = s.FindComponent<Admins>();
    a->nickNames.clear();
    for (int i = 0; i < flow_test::kNickCount; ++i) a->nickNames.push_back(flow_test::Nick(i));
  };
  if (kind == SceneKind::Real)
    return std::make_unique<TestRuntime>([nicks](engine::Scene& s) { AssembleLevelScene(s), nicks(s); }, seed);
  return std::make_unique<TestRuntime>([](engine::Scene& s) { flow_test::AssembleFlowScene(s); }, seed);
}

struct SeedRun {
  SceneKind kind;
  uint64_t firstSeed, lastSeed;
};
constexpr SeedRun kSearchRuns[] = {{SceneKind::Real, 1, 4}, {SceneKind::Small, 5, 64}};

TEST(AdminsStart, SearchPlaysOneOrTwoDotCyclesNeverThree) {
  std::set<int> cycles;
  for (const SeedRun& run : kSearchRuns) {
    for (uint64_t seed = run.firstSeed; seed <= run.lastSeed; ++seed) {
      auto rtp = MakeForSearch(run.kind, seed);
      TestRuntime& rt = *rtp;
      rt.Store().SetInt(keys::kLearn, 1);
      Step(rt);
      Admins& a = *Admins::ads;
      a.StartGame();
      ASSERT_TRUE(a.searchPanel->ActiveSelf());
      EXPECT_EQ(a.myName->Text(), a.inputField->Text());
      EXPECT_FLOAT_EQ(a.points[0]->color.a, 1.0f);
      EXPECT_FLOAT_EQ(a.points[1]->color.a, 0.7f);
      EXPECT_FLOAT_EQ(a.points[2]->color.a, 0.3f);
      const double pressed = rt.Clock().Time();
      ASSERT_TRUE(RunUntil(rt, [&] { return a.gamePanel->ActiveSelf(); }, 5));
      // n cycles of 0.6 s, then 0.3 s with flag and name shown.
      const double search = rt.Clock().Time() - pressed - 0.3;
      const int n = static_cast<int>(std::lround(search / 0.6));
      EXPECT_NEAR(search, 0.6 * n, 2 * kFrame) << "seed " << seed;
      EXPECT_TRUE(n == 1 || n == 2) << "seed " << seed << ": " << n << " cycles";
      cycles.insert(n);
      EXPECT_FALSE(a.searchPanel->ActiveSelf());
      for (auto* dot : a.points) EXPECT_FALSE(dot->Object().ActiveSelf());
      EXPECT_TRUE(a.flag->Object().ActiveSelf());
      EXPECT_EQ(a.flag->sprite.rfind("builtin/flag/", 0), 0u);
      EXPECT_EQ(a.flag2->sprite, a.flag->sprite);
      EXPECT_TRUE(LevelSystem::instance->bot->ActiveSelf());
    }
  }
  EXPECT_EQ(cycles, (std::set<int>{1, 2}));  // both lengths occur
}

TEST(AdminsStart, NicknamesComeInBlocksOfTen) {
  struct Case {
    int nickId, lowest, highest, nextNickId;
  } cases[] = {
      {0, 1, 10, 1},
      {2, 21, 30, 3},
      {4, 41, 49, 5},   // 41..50, and 50 is past the list: restarts at 1..10 with "nickID" 1
      {5, 1, 10, 1},    // 51..60 is past the 50 names: the blocks start again
  };
  constexpr SeedRun kRuns[] = {{SceneKind::Real, 1, 2}, {SceneKind::Small, 3, 14}};
  for (const auto& c : cases) {
    for (const SeedRun& run : kRuns) {
      for (uint64_t seed = run.firstSeed; seed <= run.lastSeed; ++seed) {
        auto rtp = MakeForSearch(run.kind, seed);
        TestRuntime& rt = *rtp;
        rt.Store().SetInt(keys::kLearn, 1);
        rt.Store().SetInt(keys::kNickId, c.nickId);
        Step(rt);
        Admins& a = *Admins::ads;
        a.StartGame();
        ASSERT_TRUE(RunUntil(rt, [&] { return a.gamePanel->ActiveSelf(); }, 5));
        const std::string name = a.botName->Text();
        ASSERT_EQ(name.rfind("nick", 0), 0u) << name;
        const int index = std::stoi(name.substr(4));
        EXPECT_EQ(a.nickNameBot->Text(), name);
        const int stored = rt.Store().GetInt(keys::kNickId);
        if (c.nickId == 4 && stored == 1) {
          EXPECT_LE(index, 10) << "restarted block";
        } else {
          EXPECT_GE(index, c.lowest) << "nickID " << c.nickId << " seed " << seed;
          EXPECT_LE(index, c.highest) << "nickID " << c.nickId << " seed " << seed;
          EXPECT_EQ(stored, c.nextNickId);
        }
      }
    }
  }
}

TEST(AdminsStart, CountdownWaitsForTheFirstStrokeThenMotorsThenStart) {
  TestRuntime rt = MakeRuntime();
  Step(rt);
  Admins& a = *Admins::ads;
  a.StartGame();
  const double setUp = rt.Clock().Time();
  // Draw 0.5 s after the set-up: the countdown begins at the test of 0.8 s, not before.
  ASSERT_FALSE(RunUntil(rt, [&] { return a.timer->Text() != "Draw!"; }, 0.5));
  const float breathing = a.timer->Object().LocalScale().x;
  EXPECT_GE(breathing, 1.0f - 1e-5f);
  EXPECT_LE(breathing, 4.0f + 1e-5f);
  a.alredyDraw = true;
  ASSERT_TRUE(RunUntil(rt, [&] { return a.timer->Text() == "3"; }, 1));
  const double countdown = rt.Clock().Time();
  EXPECT_NEAR(countdown - setUp, 0.8, kFrame + 1e-6);
  EXPECT_FALSE(a.my->oneEngine);
  ASSERT_TRUE(RunUntil(rt, [&] { return a.my->oneEngine; }, 3));
  EXPECT_NEAR(rt.Clock().Time() - countdown, 1.5, kFrame + 1e-6);
  EXPECT_TRUE(a.my->twoEngine);
  EXPECT_TRUE(a.bot->oneEngine && a.bot->twoEngine);
  EXPECT_TRUE(a.startText->Object().ActiveSelf());
  EXPECT_EQ(a.timer->Text(), "");
  EXPECT_FALSE(a._start);
  const double motors = rt.Clock().Time();
  ASSERT_TRUE(RunUntil(rt, [&] { return a._start; }, 2));
  EXPECT_NEAR(rt.Clock().Time() - motors, 1.0, kFrame + 1e-6);
  // The tutorial has no opponent, so no leader: the crown stays hidden and off the player's car.
  EXPECT_FALSE(a.bot->Object().ActiveSelf());
  EXPECT_FALSE(Crown::instance->crown->ActiveSelf());
  EXPECT_EQ(Crown::instance->Leader(), nullptr);
  EXPECT_FALSE(a.timer->Object().ActiveSelf());
  EXPECT_FLOAT_EQ(a.timer->Object().LocalScale().x, 3.0f);
}

TEST(AdminsStart, TheCrownShowsOnlyWhenTheOpponentRaces) {
  // Room level 1 races the opponent; room level 5 does not.
  for (int fakeRoom : {0, 4}) {
    TestRuntime rt = MakeRuntime();
    rt.Store().SetInt(keys::kLearn, 1);
    rt.Store().SetInt(keys::kFakeRoom, fakeRoom);
    Step(rt);
    RaceUntilStart(rt);
    Step(rt);
    const bool opponent = fakeRoom == 0;
    EXPECT_EQ(Admins::ads->bot->Object().ActiveSelf(), opponent) << fakeRoom;
    EXPECT_EQ(Crown::instance->crown->ActiveSelf(), opponent) << fakeRoom;
    EXPECT_EQ(Crown::instance->Leader() != nullptr, opponent) << fakeRoom;
  }
}

TEST(AdminsStart, StrokeBeforeTheSetUpStartsTheCountdownAtOnce) {
  TestRuntime rt = MakeRuntime();
  Step(rt);
  Admins& a = *Admins::ads;
  a.alredyDraw = true;  // a preset counts as drawn before the race set-up
  a.StartGame();
  EXPECT_EQ(a.timer->Text(), "3");
  EXPECT_FLOAT_EQ(a.timer->Object().LocalScale().x, 5.5f);
  Step(rt);
  // The digit shrinks by clamp(4 dt) of what is left each frame.
  EXPECT_NEAR(a.timer->Object().LocalScale().x, 5.5f * (1 - 4 * kFrame), 1e-3);
}

TEST(AdminsStart, TheSKeysWinDuringTheSearchLeavesTheCarsOutAndNothingToDraw) {
  TestRuntime rt = MakeRuntime();
  rt.Store().SetInt(keys::kLearn, 1);  // past the tutorial: the race begins with the search
  Step(rt);
  Admins& a = *Admins::ads;
  a.StartGame();
  ASSERT_TRUE(a.searchPanel->ActiveSelf());
  Tap(rt, engine::Key::S);
  ASSERT_TRUE(RunUntil(rt, [&] { return a.gamePanel->ActiveSelf(); }, 5));
  EXPECT_FALSE(a.searchPanel->ActiveSelf());
  EXPECT_TRUE(LevelSystem::instance->my->ActiveSelf());
  // A stroke now would not start the countdown: there is no race left to draw for.
  a.alredyDraw = true;
  ASSERT_TRUE(RunUntil(rt, [&] { return a.winPanel->ActiveSelf(); }, 2));
  RunUntil(rt, [] { return false; }, 3);
  EXPECT_FALSE(a.drawPanel->ActiveSelf());
  EXPECT_FALSE(a.canDraw);
  EXPECT_FALSE(a.timer->Object().ActiveSelf());
  EXPECT_FALSE(a.my->oneEngine);
  EXPECT_FALSE(a._start);
  EXPECT_TRUE(a.winPanel->ActiveSelf());
}

TEST(AdminsStart, TutorialStepsNeedTheirOwnPrompt) {
  TestRuntime rt = MakeRuntime();
  Step(rt);
  Admins& a = *Admins::ads;
  RaceUntilStart(rt);
  ASSERT_TRUE(RunUntil(rt, [&] { return a.learnPanel->ActiveSelf(); }, 2));
  a.LearnDraw(1);  // a small car during step 1 does not count
  EXPECT_FALSE(a.done->ActiveSelf());
  a.LearnDraw(0);
  EXPECT_TRUE(a.done->ActiveSelf());
  a.LearnDraw(0);  // the tick is showing: nothing new
  ASSERT_TRUE(RunUntil(rt, [&] { return a.small->ActiveSelf(); }, 1.5));
  EXPECT_FALSE(a.huge->ActiveSelf());
  EXPECT_FALSE(a.done->ActiveSelf());
  a.LearnDraw(0);  // step 1 is over
  EXPECT_FALSE(a.done->ActiveSelf());
  a.LearnDraw(1);
  EXPECT_TRUE(a.done->ActiveSelf());
  ASSERT_TRUE(RunUntil(rt, [&] { return !a.learnPanel->ActiveSelf(); }, 1.5));
  EXPECT_FALSE(a.small->ActiveSelf());
}

// The tutorial's card asks for a drawing: a finish takes it away with the pad, whether it showed
// already or its appearance was still to come, and it stays away under the win window.
TEST(AdminsStart, TheTutorialCardGoesAtTheFinish) {
  for (const bool cardShown : {true, false}) {
    SCOPED_TRACE(cardShown);
    TestRuntime rt = MakeRuntime();
    Step(rt);
    Admins& a = *Admins::ads;
    RaceUntilStart(rt);
    if (cardShown) {
      ASSERT_TRUE(RunUntil(rt, [&] { return a.learnPanel->ActiveSelf(); }, 2));
    }
    a.FinishRace(1);
    EXPECT_FALSE(a.learnPanel->ActiveSelf());
    ASSERT_TRUE(RunUntil(rt, [&] { return a.winPanel->ActiveSelf(); }, 2));
    RunUntil(rt, [] { return false; }, 1);
    EXPECT_FALSE(a.learnPanel->ActiveSelf());
  }
}

// --- race end and level advance ----------------------------------------------------------------

TEST(AdminsRaceEnd, TutorialAndFiveWinsAdvanceTheCounters) {
  TestRuntime rt = MakeRuntime();
  for (int race = 0; race < 6; ++race) {
    Step(rt);
    RaceUntilStart(rt);
    Tap(rt, engine::Key::S);  // Win(1)
    Admins& a = *Admins::ads;
    EXPECT_FALSE(a._start);
    ASSERT_TRUE(RunUntil(rt, [&] { return a.winPanel->ActiveSelf(); }, 2)) << "race " << race;
    if (race == 0) {
      // The tutorial only records that it was won.
      EXPECT_TRUE(rt.Store().HasKey(keys::kLearn));
      EXPECT_EQ(rt.Store().GetInt(keys::kLevel), 0);
      EXPECT_EQ(rt.Store().GetInt(keys::kFakeLevel), 1);
      EXPECT_EQ(rt.Store().GetInt(keys::kFakeRoom), 0);
    } else if (race == 4) {
      EXPECT_EQ(rt.Store().GetInt(keys::kFakeRoom), 4);
      EXPECT_FALSE(rt.Store().HasKey(keys::kRooms) && rt.Store().GetInt(keys::kRooms) != 0);
    }
    if (race < 5) {
      Tap(rt, engine::Key::R);
      // A milestone item due after this win takes the first reload; the next one goes through.
      if (Admins::ads->unlockPanel->ActiveSelf()) Tap(rt, engine::Key::R);
    }
  }
  EXPECT_EQ(rt.Store().GetInt(keys::kLevel), 5);
  EXPECT_EQ(rt.Store().GetInt(keys::kFakeLevel), 6);
  EXPECT_EQ(rt.Store().GetInt(keys::kFakeRoom), 0);
  EXPECT_EQ(rt.Store().GetInt(keys::kRooms), 1);
  // The next scene plays the sixth layout (or wraps "level" past the last one); the shown number
  // keeps growing.
  Tap(rt, engine::Key::R);
  if (Admins::ads->unlockPanel->ActiveSelf()) Tap(rt, engine::Key::R);
  const auto index = LevelIndex::Load(rt.Runtime().GetContent());
  ASSERT_TRUE(index) << index.error;
  EXPECT_EQ(rt.Store().GetInt(keys::kLevel), index->levels.size() > 5 ? 5 : 0);
  EXPECT_EQ(Admins::ads->lvl->Text(), "LEVEL 6");
}

TEST(AdminsRaceEnd, WinTwiceAdvancesOnce) {
  TestRuntime rt = MakeRuntime();
  rt.Store().SetInt(keys::kLearn, 1);
  Step(rt);
  RaceUntilStart(rt);
  Admins& a = *Admins::ads;
  a.Win(1);
  Step(rt);
  a.Win(1);
  RunUntil(rt, [] { return false; }, 3);
  EXPECT_TRUE(a.winPanel->ActiveSelf());
  EXPECT_EQ(rt.Store().GetInt(keys::kLevel), 1);
  EXPECT_EQ(rt.Store().GetInt(keys::kFakeLevel), 2);
  EXPECT_EQ(rt.Store().GetInt(keys::kFakeRoom), 1);
}

TEST(AdminsRaceEnd, WinWhenTheOpponentFinishedFirstShowsOnlyTheLoss) {
  TestRuntime rt = MakeRuntime();
  rt.Store().SetInt(keys::kLearn, 1);
  Step(rt);
  RaceUntilStart(rt);
  Admins& a = *Admins::ads;
  a.lose = true;  // stands for the opponent's car reaching the finish first
  a.Win(3.5f);
  EXPECT_TRUE(a.losePanel->ActiveSelf());
  RunUntil(rt, [] { return false; }, 5);
  EXPECT_FALSE(a.winPanel->ActiveSelf());
  EXPECT_FALSE(a.win);
  EXPECT_EQ(rt.Store().GetInt(keys::kLevel), 0);
  EXPECT_EQ(rt.Store().GetInt(keys::kFakeLevel), 1);
}

TEST(AdminsRaceEnd, WinDuringASlowStrokeRestoresTheTimeScale) {
  TestRuntime rt = MakeRuntime();
  rt.Store().SetInt(keys::kLearn, 1);
  Step(rt);
  RaceUntilStart(rt);
  Admins& a = *Admins::ads;
  a.SlowMotion(false);
  EXPECT_DOUBLE_EQ(rt.Clock().TimeScale(), 0.2);
  a.Win(1);
  EXPECT_DOUBLE_EQ(rt.Clock().TimeScale(), 1.0);
}

TEST(AdminsRaceEnd, SlowMotionOnlyDuringTheRaceAndAReloadLeavesScaleOne) {
  TestRuntime rt = MakeRuntime();
  rt.Store().SetInt(keys::kLearn, 1);
  Step(rt);
  Admins::ads->SlowMotion(false);  // in the menu: nothing
  EXPECT_DOUBLE_EQ(rt.Clock().TimeScale(), 1.0);
  RaceUntilStart(rt);
  Admins::ads->SlowMotion(false);
  EXPECT_DOUBLE_EQ(rt.Clock().TimeScale(), 0.2);
  Tap(rt, engine::Key::R);
  EXPECT_EQ(rt.Runtime().ReloadCount(), 1u);
  EXPECT_DOUBLE_EQ(rt.Clock().TimeScale(), 1.0);
  EXPECT_FALSE(Admins::ads->_start);  // a fresh scene, back in the menu
  EXPECT_TRUE(Admins::ads->mainPanel->ActiveSelf());
}

TEST(AdminsRaceEnd, PayoutReloadsTwoSecondsLaterOrOpensTheGiftWindow) {
  for (int keysHeld : {0, 3}) {
    TestRuntime rt = MakeRuntime();
    rt.Store().SetInt(keys::kLearn, 1);
    Step(rt);
    Admins& a = *Admins::ads;
    engine::SceneObject* button = &rt.Scene().CreateObject("Payout", a.winPanel);
    GiftSystem::instance->keysCount = keysHeld;
    a.ReloadSceneDelay(button);
    EXPECT_FALSE(button->ActiveSelf());  // cannot pay twice
    RunUntil(rt, [] { return false; }, 1.9);
    EXPECT_EQ(rt.Runtime().ReloadCount(), 0u);
    RunUntil(rt, [&] { return rt.Runtime().ReloadCount() > 0; }, 0.2);
    EXPECT_EQ(rt.Runtime().ReloadCount(), keysHeld < 3 ? 1u : 0u) << keysHeld << " keys";
  }
}

TEST(AdminsRaceEnd, ReloadDelayAndPrevLevel) {
  TestRuntime rt = MakeRuntime();
  rt.Store().SetInt(keys::kLearn, 1);
  rt.Store().SetInt(keys::kLevel, 0);
  rt.Store().SetInt(keys::kFakeLevel, 1);
  Step(rt);
  Admins::ads->ReloadDelay(1);
  RunUntil(rt, [] { return false; }, 0.95);
  EXPECT_EQ(rt.Runtime().ReloadCount(), 0u);
  ASSERT_TRUE(RunUntil(rt, [&] { return rt.Runtime().ReloadCount() == 1; }, 0.1));
  Step(rt);
  Admins::ads->PrevLvl();  // from the first level: both counters stay at the first level
  Step(rt);
  EXPECT_EQ(rt.Runtime().ReloadCount(), 2u);
  EXPECT_EQ(LevelSystem::instance->levelId, 0);
  EXPECT_EQ(rt.Store().GetInt(keys::kLevel), 0);
  EXPECT_EQ(rt.Store().GetInt(keys::kFakeLevel), 1);
  ASSERT_NE(LevelSystem::instance->li, nullptr);
}

}  // namespace
