// The headless runner's own faults: the files it is given, a level that does not load, and a
// saved name that is not UTF-8; and its player who answers the stuck car's help.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/sim/race_runner.h"
#include "app/sim/sim_options.h"
#include "engine/core/log.h"
#include "engine/resources/content.h"
#include "engine/store/memory_store.h"
#include "game/core/saved_keys.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped content in a fresh folder, to damage at will.
class ContentCopy {
 public:
  ContentCopy() {
    root_ = fs::temp_directory_path() / ("inkrace-sim-content-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::copy(INKRACE_SOURCE_CONTENT, root_, fs::copy_options::recursive);
  }
  ~ContentCopy() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const fs::path& Root() const { return root_; }
  void Write(const std::string& name, const std::string& text) const { std::ofstream(root_ / name) << text; }

 private:
  fs::path root_;
};

inkrace_sim::SimOptions Alone(int level, double seconds) {
  inkrace_sim::SimOptions o;
  o.level = level;
  o.opponentOnly = true;
  o.maxSeconds = seconds;
  return o;
}

TEST(SimFiles, StrokeFilesThatAreNotStrokesGetOneClearLine) {
  ContentCopy content;
  content.Write("far.json", R"({"pos":[{"x":1e400,"y":0}]})");
  content.Write("huge.json", R"({"pos":[{"x":5000,"y":0},{"x":0,"y":0}]})");
  struct Case {
    std::string path;
    const char* fault;
  } cases[] = {
      {content.Root().string(), "is a folder, not a file"},
      {"/dev/zero", "larger than 4 MiB"},
      {(content.Root() / "far.json").string(), "field \"pos[0].x\": number out of range"},
      {(content.Root() / "huge.json").string(), "field \"pos[0].x\": must lie within"},
      {(content.Root() / "missing.json").string(), "cannot read stroke file"},
  };
  for (const Case& c : cases) {
    const auto r = inkrace_sim::ReadStrokeFile(c.path);
    EXPECT_FALSE(r) << c.path;
    EXPECT_NE(r.error.find(c.fault), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
  EXPECT_TRUE(inkrace_sim::ReadStrokeFile(INKRACE_SOURCE_CONTENT "/strokes/3.json"));
}

// The level asked for does not load: no race is reported on another level or on no track.
TEST(SimRace, ALevelThatDoesNotLoadIsAnErrorNamingFileAndField) {
  ContentCopy content;
  content.Write("levels/level2.json", R"({"start":{"x":0,"y":0},"finish":{"x":-1e309,"y":0},"pieces":[]})");
  engine::Content root(content.Root());
  engine::MemoryStore store;
  const auto summary = inkrace_sim::RunRace(Alone(1, 5), store, root);
  EXPECT_NE(summary.error.find("\"levels/level2.json\": field \"finish.x\": number out of range"), std::string::npos)
      << summary.error;
  // The good levels still play.
  engine::MemoryStore fresh;
  EXPECT_EQ(inkrace_sim::RunRace(Alone(0, 5), fresh, root).error, "");
}

// Racing the opponent alone leaves the player's car out on purpose: that is no wiring gap to
// report (a debug build would stop on it), while a race with the player reports none either.
TEST(SimRace, ARaceWithoutThePlayerReportsNoWiringGap) {
  engine::Content content(INKRACE_SOURCE_CONTENT);
  for (bool alone : {true, false}) {
    engine::LogCapture log;
    engine::MemoryStore store;
    auto o = Alone(0, 3);
    if (!alone) {
      o.opponentOnly = false;
      o.stroke = *inkrace_sim::ReadStrokeFile(INKRACE_SOURCE_CONTENT "/strokes/3.json");
    }
    ASSERT_EQ(inkrace_sim::RunRace(o, store, content).error, "") << alone;
    EXPECT_FALSE(log.Contains("not wired")) << alone;
  }
}

// The runner places the store where the game stands on the level, so a room's fifth level is
// raced without the opponent, as in the game, and the fourth with it.
TEST(SimRace, TheFifthLevelOfARoomHasNoOpponent) {
  engine::Content content(INKRACE_SOURCE_CONTENT);
  const auto stroke = *inkrace_sim::ReadStrokeFile(INKRACE_SOURCE_CONTENT "/strokes/3.json");
  for (int level : {3, 4, 9}) {
    const bool fifth = level % 5 == 4;
    engine::MemoryStore store;
    auto o = Alone(level, 90);
    o.opponentOnly = false;
    o.stroke = stroke;
    const auto race = inkrace_sim::RunRace(o, store, content);
    ASSERT_EQ(race.error, "") << level;
    EXPECT_EQ(race.solo, fifth) << level;
    EXPECT_TRUE(race.finished) << level;
    EXPECT_EQ(race.opponentTime.has_value(), !fifth) << level;
    if (fifth) {
      EXPECT_EQ(race.winner, "player") << level;
    }

    // The opponent alone: on the fifth level nothing races (and the run ends at the drawing prompt).
    engine::MemoryStore alone;
    const auto opponent = inkrace_sim::RunRace(Alone(level, 90), alone, content);
    ASSERT_EQ(opponent.error, "") << level;
    EXPECT_EQ(opponent.solo, fifth) << level;
    EXPECT_EQ(opponent.opponentTime.has_value(), !fifth) << level;
    if (fifth) {
      EXPECT_LT(opponent.gameSeconds, 5) << level;
    }
  }
}

TEST(SimRace, ASavedNameThatIsNotUtf8IsReplacedInTheSummaryAndKeptInTheStore) {
  const std::string name = "Ann\xff\xfe\xc3";
  engine::MemoryStore store;
  store.SetText(keys::kName, name);
  engine::Content content(INKRACE_SOURCE_CONTENT);
  const auto summary = inkrace_sim::RunRace(Alone(0, 3), store, content);
  ASSERT_EQ(summary.error, "");
  std::string text;
  ASSERT_NO_THROW(text = inkrace_sim::SummaryText(summary));
  EXPECT_NE(text.find("\"name\":\"Ann\xef\xbf\xbd"), std::string::npos) << text;
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(store.GetText(keys::kName), name);
}

// A U: both wheels up in the air, the body on the ground; it goes nowhere.
CarPos U() {
  CarPos u;
  for (int y = 40; y > -40; y -= 5) u.pos.push_back({-40, y});
  for (int x = -40; x < 40; x += 5) u.pos.push_back({x, -40});
  for (int y = -40; y <= 40; y += 5) u.pos.push_back({40, y});
  return u;
}

inkrace_sim::SimOptions Player(CarPos stroke, std::optional<CarPos> answer, double seconds) {
  inkrace_sim::SimOptions o;
  o.level = 0;
  o.seed = 3;
  o.stroke = std::move(stroke);
  o.answerStuck = std::move(answer);
  o.maxSeconds = seconds;
  return o;
}

std::string WithoutWallTime(inkrace_sim::RaceSummary s) {
  s.wallSeconds = 0;
  return inkrace_sim::SummaryText(s);
}

// The player who answers the help: a stuck U redraws a good shape at "Draw again!" and finishes;
// a shape that stays stuck waits for the checkpoint button after its one stroke and presses it;
// a car that drives is never answered, so its race is the one a player ignoring the help runs.
TEST(SimRace, ThePlayerAnswersTheStuckHelpWithAStrokeThenTheCheckpointButton) {
  engine::Content content(INKRACE_SOURCE_CONTENT);
  const auto good = inkrace_sim::ReadStrokeFile(INKRACE_SOURCE_CONTENT "/strokes/3.json");
  ASSERT_TRUE(good);

  engine::MemoryStore ignored;
  const auto alone = inkrace_sim::RunRace(Player(U(), std::nullopt, 60), ignored, content);
  ASSERT_EQ(alone.error, "");
  EXPECT_FALSE(alone.finished) << "a U that nobody helps goes nowhere";
  EXPECT_FALSE(alone.stuckRedraws);
  EXPECT_EQ(inkrace_sim::SummaryText(alone).find("stuck_redraws"), std::string::npos);

  engine::MemoryStore helped;
  const auto redrawn = inkrace_sim::RunRace(Player(U(), *good, 180), helped, content);
  ASSERT_EQ(redrawn.error, "");
  EXPECT_TRUE(redrawn.finished) << inkrace_sim::SummaryText(redrawn);
  EXPECT_GE(redrawn.stuckRedraws.value_or(0), 1);
  EXPECT_NE(inkrace_sim::SummaryText(redrawn).find("\"stuck_redraws\":"), std::string::npos);

  engine::MemoryStore hopeless;
  const auto pressed = inkrace_sim::RunRace(Player(U(), U(), 60), hopeless, content);
  ASSERT_EQ(pressed.error, "");
  ASSERT_GE(pressed.checkpointPresses.value_or(0), 2) << inkrace_sim::SummaryText(pressed);
  EXPECT_EQ(pressed.respawnsPlayer, *pressed.checkpointPresses) << "each press puts the car back once";
  // One stroke each time the car is stuck: the first spell, then one after every press.
  EXPECT_LE(*pressed.stuckRedraws, *pressed.checkpointPresses + 1);
  EXPECT_GE(*pressed.stuckRedraws, *pressed.checkpointPresses);

  engine::MemoryStore plainStore, answeredStore;
  auto plain = inkrace_sim::RunRace(Player(*good, std::nullopt, 180), plainStore, content);
  auto answered = inkrace_sim::RunRace(Player(*good, U(), 180), answeredStore, content);
  ASSERT_TRUE(plain.finished);
  EXPECT_EQ(answered.stuckRedraws, 0);
  EXPECT_EQ(answered.checkpointPresses, 0);
  answered.stuckRedraws.reset();
  answered.checkpointPresses.reset();
  EXPECT_EQ(WithoutWallTime(plain), WithoutWallTime(answered));
}

}  // namespace
