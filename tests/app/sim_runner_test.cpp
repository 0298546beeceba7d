// The headless runner's own faults: the files it is given, a level that does not load, and a
// saved name that is not UTF-8.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/sim/race_runner.h"
#include "app/sim/sim_options.h"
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

}  // namespace
