// Level and room selection at scene start, and the race set-up's cars.
#include "game/flow/level_system.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/core/saved_keys.h"
#include "game/flow/level_skeleton.h"
#include "game/flow/level_data.h"
#include "game/flow/player_notice.h"
#include "game/scene/level_scene.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using flow_test::Step;
using testing_support::TestRuntime;

// The real level scene; cases that need an odd set-up (no rooms, a broken list) use the small one.
TestRuntime MakeRuntime() { return TestRuntime(AssembleLevelScene); }
// The options are copied into the lambda, so assembling the scene does not depend on this
// function's parameter still being alive.
TestRuntime MakeSmallScene(flow_test::FixtureOptions options = {}) {
  return TestRuntime([options](engine::Scene& s) { flow_test::AssembleFlowScene(s, options); });
}

// Gives the name the root object of a built level is expected to carry, from the layout's own name
// field and not from its file name. A layout that fails to load gives "?", which no "Level ..."
// root can equal, so a comparison with it fails instead of passing by accident.
std::string LevelName(const engine::Content& content, const std::string& file) {
  auto data = LevelData::Load(content, file);
  return data ? "Level " + data->name : "?";
}

// The bounds come from the level index in the source content, so the table stays right when levels
// are added.
TEST(LevelSystemTest, SavedLevelPicksTheLayoutAndOutOfRangeBuildsTheFirst) {
  const auto index = LevelIndex::Load(engine::Content(INKRACE_SOURCE_CONTENT));
  ASSERT_TRUE(index) << index.error;
  const int n = static_cast<int>(index->levels.size());
  ASSERT_GE(n, 5);
  // The last valid index is n - 1. Anything outside 0 to n - 1 falls back to 0 and is written back
  // as 0; it is not reduced modulo n. With n = 5, a stored 12 (n + 7) would wrap to 2, but 0 is
  // expected.
  struct Case {
    int stored, built, storedAfter;
  } cases[] = {{0, 0, 0}, {3, 3, 3}, {n - 1, n - 1, n - 1}, {n, 0, 0}, {n + 7, 0, 0}, {-1, 0, 0}, {-7, 0, 0}};
  for (const auto& c : cases) {
    TestRuntime rt = MakeRuntime();
    // Both keys have to be set before the first step, which is when LevelSystem reads them.
    // Without kLearn the tutorial would be built and the stored level would have no effect.
    rt.Store().SetInt(keys::kLearn, 1);
    rt.Store().SetInt(keys::kLevel, c.stored);
    Step(rt);
    LevelSystem& ls = *LevelSystem::instance;
    ASSERT_EQ(ls.levelsArr.size(), static_cast<size_t>(n));
    EXPECT_EQ(ls.levelId, c.built) << "stored " << c.stored;
    EXPECT_EQ(rt.Store().GetInt(keys::kLevel), c.storedAfter) << "stored " << c.stored;
    ASSERT_NE(ls.li, nullptr);
    EXPECT_EQ(ls.levelRoot->Name(), LevelName(rt.Runtime().GetContent(), ls.levelsArr[c.built]));
    // The built level must refer to the same car objects that LevelSystem holds, not to copies of
    // them.
    EXPECT_EQ(ls.li->my, ls.my);
    EXPECT_EQ(ls.li->bot, ls.bot);
  }
}

// kLearn is left unset, which is what keeps the tutorial pending. The saved level 3 must neither
// choose the layout nor be overwritten.
TEST(LevelSystemTest, TutorialIsBuiltWhileItIsPendingWhateverTheLevel) {
  TestRuntime rt = MakeRuntime();
  rt.Store().SetInt(keys::kLevel, 3);
  Step(rt);
  LevelSystem& ls = *LevelSystem::instance;
  EXPECT_EQ(ls.levelRoot->Name(), LevelName(rt.Runtime().GetContent(), ls.learnLevel));
  EXPECT_EQ(rt.Store().GetInt(keys::kLevel), 3);
  ls.Go();
  EXPECT_TRUE(ls.my->ActiveSelf());
  EXPECT_FALSE(ls.bot->ActiveSelf());
  EXPECT_TRUE(ls.drawing->Enabled());
}

// kFakeRoom counts from zero, so 4 is the fifth level: Go() wakes the opponent for 0 and 3 and
// leaves it asleep for 4. The player's car starts in all three cases.
TEST(LevelSystemTest, NoOpponentOnTheFifthLevelOfARoom) {
  for (int fakeRoom : {0, 3, 4}) {
    TestRuntime rt = MakeRuntime();
    rt.Store().SetInt(keys::kLearn, 1);
    rt.Store().SetInt(keys::kFakeRoom, fakeRoom);
    Step(rt);
    LevelSystem& ls = *LevelSystem::instance;
    // Checked before Go() as well, so that an active opponent afterwards can only be the work of
    // Go().
    EXPECT_FALSE(ls.bot->ActiveSelf());
    EXPECT_FALSE(ls.drawing->Enabled());
    ls.Go();
    EXPECT_EQ(ls.bot->ActiveSelf(), fakeRoom <= 3) << "fakeRoom " << fakeRoom;
    EXPECT_TRUE(ls.my->ActiveSelf());
  }
}

// buildLevel is replaced during assembly, before LevelSystem starts and calls it. The changed name
// shows that the root returned by the hook is the one kept, and a non-null li shows that a level
// built this way is still wired up.
TEST(LevelSystemTest, BuilderFromTheAssemblyIsUsed) {
  int calls = 0;
  TestRuntime rt([&](engine::Scene& s) {
    flow_test::AssembleFlowScene(s);
    s.FindComponent<LevelSystem>()->buildLevel = [&](engine::Scene& scene, const LevelData& data) {
      ++calls;
      engine::SceneObject& root = BuildLevelSkeleton(scene, data);
      root.SetName("Built by the assembly");
      return &root;
    };
  });
  Step(rt);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(LevelSystem::instance->levelRoot->Name(), "Built by the assembly");
  EXPECT_NE(LevelSystem::instance->li, nullptr);
}

// The search for a replacement runs forward from the saved index and wraps. With two levels and
// index 1 missing, the next try is (1 + 1) % 2 = 0. The index that was really built is saved, so
// kLevel goes from 1 to 2 in the second case and from 1 to 0 in the third; when nothing loads it
// stays at 1.
TEST(LevelSystemTest, AMissingLayoutIsLoggedAndTheNextGoodOneIsPlayed) {
  struct Case {
    std::string learn;                // "" = the tutorial was won
    std::vector<std::string> levels;
    int savedLevel;
    std::string built;                // "" = nothing could be built
    int levelAfter;
  } cases[] = {
      {"no_such_level.json", {"level1.json"}, 0, "level1.json", 0},       // the tutorial falls back
      {"", {"level1.json", "gone.json", "level3.json"}, 1, "level3.json", 2},  // the win moves past it
      {"", {"level1.json", "gone.json"}, 1, "level1.json", 0},            // wrapping round
      {"", {"gone.json", "lost.json"}, 1, "", 1},                         // nothing loads
  };
  for (const Case& c : cases) {
    TestRuntime rt([&c](engine::Scene& s) {
      flow_test::AssembleFlowScene(s);
      auto* ls = s.FindComponent<LevelSystem>();
      ls->learnLevel = c.learn.empty() ? "tutorial.json" : c.learn;
      ls->levels = c.levels;
    });
    if (c.learn.empty()) rt.Store().SetInt(keys::kLearn, 1);
    rt.Store().SetInt(keys::kLevel, c.savedLevel);
    rt.Runtime().LoadScene();
    // The capture has to be open before the step in which LevelSystem starts, or the message about
    // the missing layout would be missed.
    engine::LogCapture log;
    Step(rt);
    LevelSystem& ls = *LevelSystem::instance;
    // The log must name the file that was asked for first, which is the tutorial while it is
    // pending and otherwise the saved level, not the replacement.
    EXPECT_TRUE(log.Contains(c.learn.empty() ? c.levels[static_cast<size_t>(c.savedLevel)] : c.learn));
    EXPECT_FALSE(ls.loadProblem.empty());
    EXPECT_NE(ls.loadError.find("not found"), std::string::npos) << ls.loadError;
    EXPECT_EQ(rt.Store().GetInt(keys::kLevel), c.levelAfter);
    if (c.built.empty()) {
      EXPECT_EQ(ls.li, nullptr);
      EXPECT_NE(ls.loadProblem.find("No level could be loaded"), std::string::npos) << ls.loadProblem;
      ls.Go();  // the start control on no track: no car is brought to life to fall for ever
      EXPECT_FALSE(ls.my->ActiveSelf());
    } else {
      ASSERT_NE(ls.li, nullptr);
      EXPECT_NE(ls.loadProblem.find("playing \"" + c.built + "\" instead"), std::string::npos) << ls.loadProblem;
      // A find result of 0 means that the name begins with "Level", so a real root was built for
      // the replacement.
      EXPECT_EQ(ls.levelRoot->Name().find("Level"), 0u);
    }
  }
}

// The real scene tells the player, on the menu, what went wrong.
TEST(LevelSystemTest, ThePlayerIsToldOnTheMenu) {
  // The bad file name is set after the real assembly, so it replaces the tutorial chosen there,
  // and before the first step, when it is read.
  TestRuntime rt([](engine::Scene& s) {
    AssembleLevelScene(s);
    s.FindComponent<LevelSystem>()->learnLevel = "no_such_level.json";
  });
  engine::LogCapture log;
  Step(rt);
  Step(rt);
  const PlayerNotice* notice = rt.Scene().FindComponent<PlayerNotice>();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->banner->ActiveInScene());
  EXPECT_EQ(notice->text->Text(), LevelSystem::instance->loadProblem);
  EXPECT_NE(notice->Shown().find("no_such_level.json"), std::string::npos);

  // An ordinary start shows nothing.
  TestRuntime plain(AssembleLevelScene);
  Step(plain);
  Step(plain);
  // The banner's own flag is checked here: ActiveInScene() would also be false if only a parent
  // were hidden.
  EXPECT_FALSE(plain.Scene().FindComponent<PlayerNotice>()->banner->ActiveSelf());
}

// --- rooms -------------------------------------------------------------------------------------

TEST(RoomSTest, SavedRoomPicksTheGradientAndWraps) {
  // The present flag separates a missing key from a stored 0; both use room 0, and the key exists
  // afterwards. With four rooms, 4 becomes 0, and -2 also becomes 0, not the 2 that a mathematical
  // modulo would give.
  struct Case {
    bool present;
    int stored, used;
  } cases[] = {{false, 0, 0}, {true, 1, 1}, {true, 3, 3}, {true, 4, 0}, {true, -2, 0}};
  for (const auto& c : cases) {
    TestRuntime rt = MakeRuntime();
    if (c.present) rt.Store().SetInt(keys::kRooms, c.stored);
    Step(rt);
    RoomS& rooms = *RoomS::instance;
    ASSERT_EQ(rooms.roomInfos.size(), 4u);
    EXPECT_EQ(rooms.roomID, c.used);
    EXPECT_TRUE(rt.Store().HasKey(keys::kRooms));
    EXPECT_EQ(rt.Store().GetInt(keys::kRooms), c.used);
    const auto& keysShown = rooms.gradientBackground->GetGradient().keys;
    const auto& keysWanted = rooms.roomInfos[c.used].bgColor.keys;
    ASSERT_EQ(keysShown.size(), keysWanted.size());
    for (size_t k = 0; k < keysShown.size(); ++k) EXPECT_EQ(keysShown[k].color, keysWanted[k].color);
  }
}

// No index is valid in an empty list, so the start must neither create the key nor touch the
// background, whose version stays at 1.
TEST(RoomSTest, EmptyRoomListChangesNothing) {
  TestRuntime rt = MakeSmallScene({.rooms = false});
  Step(rt);
  EXPECT_FALSE(rt.Store().HasKey(keys::kRooms));
  EXPECT_TRUE(RoomS::instance->gradientBackground->GetGradient().keys.empty());
  EXPECT_EQ(RoomS::instance->gradientBackground->Version(), 1u);
}

// With the test flag set, room 2 wins over the stored 1, and the stored value is not overwritten.
// The props template is inactive, so the copy has to be switched on as well as placed under the
// background.
TEST(RoomSTest, TestFlagKeepsTheEditorRoomAndPropsAreLaidBehind) {
  TestRuntime rt([](engine::Scene& s) {
    flow_test::AssembleFlowScene(s);
    auto* rooms = s.FindComponent<RoomS>();
    rooms->test = true;
    rooms->roomID = 2;
    engine::SceneObject& hills = s.CreateObject("Hills template");
    hills.SetActive(false);
    rooms->roomInfos[2].props = &hills;
  });
  rt.Store().SetInt(keys::kRooms, 1);
  Step(rt);
  RoomS& rooms = *RoomS::instance;
  EXPECT_EQ(rooms.roomID, 2);
  EXPECT_EQ(rt.Store().GetInt(keys::kRooms), 1);
  ASSERT_NE(rooms.propsCopy, nullptr);
  EXPECT_EQ(rooms.propsCopy->Parent(), &rooms.gradientBackground->Object());
  EXPECT_TRUE(rooms.propsCopy->ActiveInScene());
}

// The order of the file matters because the saved room number is an index into this list.
TEST(RoomInfoTest, RoomFileReadsInOrderAndFaultsNameTheField) {
  engine::Content content(INKRACE_SOURCE_CONTENT);
  auto rooms = RoomInfo::LoadList(content);
  ASSERT_TRUE(rooms) << rooms.error;
  ASSERT_EQ(rooms->size(), 4u);
  EXPECT_EQ((*rooms)[0].name, "Meadow");
  EXPECT_EQ((*rooms)[0].propsKind, "hills");
  EXPECT_EQ((*rooms)[0].backKind, "tree");
  ASSERT_EQ((*rooms)[0].bgColor.keys.size(), 3u);
  EXPECT_FLOAT_EQ((*rooms)[0].bgColor.keys[2].position, 1.0f);

  const auto dir = std::filesystem::temp_directory_path() / "inkrace_flow_rooms";
  std::filesystem::create_directories(dir);
  engine::Content broken(dir);
  // The colour has only two components, and the error must lead to it by file and by full path,
  // indices included.
  broken.WriteText("rooms.json", R"({"rooms":[{"name":"A","gradient":[{"t":0,"color":[1,1]}]}]})");
  auto bad = RoomInfo::LoadList(broken);
  EXPECT_FALSE(bad);
  EXPECT_NE(bad.error.find("rooms.json"), std::string::npos) << bad.error;
  EXPECT_NE(bad.error.find("rooms[0].gradient[0].color"), std::string::npos) << bad.error;
  // The checks since the directory was made are all EXPECTs, which do not return early, so the
  // removal is reached even when one fails.
  std::filesystem::remove_all(dir);
}

}  // namespace
