// Content files with values the game cannot play are refused at load, naming the file and the
// field, and nothing half-read is kept: levels, progression, wheels and nicknames.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "game/flow/level_data.h"
#include "game/progression/unlocked_system.h"
#include "game/progression/wheel_looks.h"
#include "game/scene/level_scene.h"
#include "tests/support/test_runtime.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A small level that loads; each case spoils one field of it.
Json GoodLevel() {
  // The track's last node is at x = 100, so the finish at 90 lies on it and the spoilt 5000 does
  // not. Nodes 0 and 1 share x = -40, which is accepted; moving node 2 to -50 puts it left of node
  // 1 and makes the piece run backwards.
  return Json::parse(R"({"start": {"x": 0, "y": 0}, "finish": {"x": 90, "y": 0},
    "pieces": [{"tag": "Track", "thickness": 8, "nodes": [[-40, 10], [-40, 0], [0, 0], [100, 0]]}],
    "checkpoints": [{"x": 0, "y": 1}], "objects": [{"kind": "Boost", "x": 20, "y": 1, "angle": 5, "w": 8, "h": 1}]})");
}

TEST(LevelLimits, ValuesNoRaceCanBePlayedOnAreRefusedByField) {
  // Must hold first: if the base level were refused, every refusal below could come from that
  // fault instead of the spoilt field. The second parse only supplies the failure text.
  ASSERT_TRUE(LevelData::Parse(GoodLevel(), "good.json")) << LevelData::Parse(GoodLevel(), "good.json").error;
  struct Case {
    const char* pointer;  // the field to spoil
    Json value;
    // Matched straight after the opening quote of the field name. An entry that contains the
    // closing quote also pins the start of the reason; the others pin only the name.
    const char* field;    // what the error must name
  } cases[] = {
      {"/finish/x", 5000, "finish.x\": lies beyond the end of the track"},
      {"/pieces/0/thickness", 0, "pieces[0].thickness"},
      {"/pieces/0/thickness", -3, "pieces[0].thickness"},
      {"/pieces/0/thickness", 1e6, "pieces[0].thickness"},
      {"/pieces/0/nodes/2", Json::array({-50, 0}), "pieces[0].nodes[2]\": runs right to left"},
      {"/pieces/0/nodes/3/1", 1e30, "pieces[0].nodes[3][1]\": must lie within"},
      {"/checkpoints/0/y", -2e5, "checkpoints[0].y"},
      {"/start/y", 1e38, "start.y"},
      {"/objects/0/angle", 1e9, "objects[0].angle"},
      {"/objects/0/w", -1, "objects[0].w"},
      {"/objects/0/h", 5e4, "objects[0].h"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so exactly one field is wrong at a time.
    Json level = GoodLevel();
    // The pointer's slashes become brackets and dots in the message: /pieces/0/nodes/3/1 is
    // reported as pieces[0].nodes[3][1], the y of the fourth node.
    level[Json::json_pointer(c.pointer)] = c.value;
    const auto r = LevelData::Parse(level, "spoilt.json");
    EXPECT_FALSE(r) << c.pointer;
    EXPECT_NE(r.error.find("level \"spoilt.json\": field \"" + std::string(c.field)), std::string::npos)
        << c.pointer << ": " << r.error;
  }
}

// A content root of one test's own, beside the shipped one.
class ContentFiles : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's files. Tests
    // within one process share the path, so it is cleared before use.
    root_ = fs::temp_directory_path() / ("inkrace_limits_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    // Creates the root as well; an output stream makes no folders, so names/ has to exist before a
    // nickname file is written.
    fs::create_directories(root_ / "names");
  }
  void TearDown() override { fs::remove_all(root_); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // loader reads it. Each write replaces the previous case's file.
  void Write(const std::string& name, const std::string& text) { std::ofstream(root_ / name) << text; }
  std::string Shipped(const std::string& name) {
    std::ifstream in(fs::path(INKRACE_SOURCE_CONTENT) / name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path root_;
};

TEST_F(ContentFiles, ProgressionWithMissingOrOutOfRangeEntriesIsRefused) {
  const Json shipped = Json::parse(Shipped("progression.json"));
  struct Case {
    const char* pointer;
    Json value;  // null: remove the field
    const char* field;
  } cases[] = {
      {"/wheels", nullptr, "\"wheels\": missing"},
      {"/opens", nullptr, "\"opens\": missing"},
      {"/items", nullptr, "\"items\": missing"},
      {"/wheels/1", 18, "\"wheels[1]\""},
      {"/wheels/0", -1, "\"wheels[0]\""},
      {"/presets/0", 0, "\"presets[0]\""},
      {"/presets/2", 9, "\"presets[2]\""},
      {"/x5Levels/0", 1e10, "\"x5Levels[0]\""},
      {"/opens/2", "car", "\"opens[2]\""},
      {"/items/1/numLevel", 0, "\"items[1].numLevel\""},
      {"/items/0/numLevel", 4294967296LL, "\"items[0].numLevel\""},
      {"/items/2/picture", "", "\"items[2]\""},
  };
  testing_support::TestRuntime rt([](engine::Scene& s) { s.CreateObject("U").AddComponent<UnlockedSystem>(); }, 1, root_);
  auto& unlocked = *rt.Scene().Find("U")->GetComponent<UnlockedSystem>();
  engine::Content content(root_);
  Write("progression.json", shipped.dump());
  // Fills the component with good content once; the same component then goes through every case,
  // so each refused load has something to preserve.
  ASSERT_TRUE(unlocked.LoadContent(content));
  for (const Case& c : cases) {
    Json spoilt = shipped;
    // Dropping the leading slash turns "/wheels" into the key "wheels". This works for top-level
    // fields only: a nested pointer would match no key and remove nothing.
    if (c.value.is_null()) spoilt.erase(std::string(c.pointer).substr(1));
    else spoilt[Json::json_pointer(c.pointer)] = c.value;
    Write("progression.json", spoilt.dump());
    // Made anew for each case, so a message from an earlier case cannot satisfy this one.
    engine::LogCapture log;
    EXPECT_FALSE(unlocked.LoadContent(content)) << c.pointer;
    EXPECT_TRUE(log.Contains("progression.json") && log.Contains(c.field))
        << c.pointer << ": " << (log.Lines().empty() ? "no log line" : log.Lines()[0]);
    EXPECT_EQ(unlocked.wheels.size(), shipped["wheels"].size());  // the last good content stays
  }
}

TEST_F(ContentFiles, WheelLooksWithMissingOrOutOfRangeEntriesAreRefused) {
  const Json shipped = Json::parse(Shipped("wheels.json"));
  engine::Content content(root_);
  Write("wheels.json", shipped.dump());
  ASSERT_EQ(LoadWheelLooks(content).size(), shipped["wheels"].size());
  struct Case {
    const char* pointer;
    Json value;
    const char* field;
  } cases[] = {
      {"/wheels/17", nullptr, "the shop needs 18"},
      {"/wheels/3/rimRadius", 7, "wheels[3]: field \"rimRadius\""},
      {"/wheels/4/hubRadius", -0.5, "wheels[4]: field \"hubRadius\""},
      {"/wheels/5/spokes", 1e9, "wheels[5]: field \"spokes\""},
      {"/wheels/5/spokes", "many", "wheels[5]: field \"spokes\""},
      {"/wheels/6/spokeStyle", 3, "wheels[6]: field \"spokeStyle\""},
      {"/wheels/7/name", 12, "wheels[7]: field \"name\""},
      {"/wheels/8/tyre", "red", "wheels[8]: field \"tyre\""},
  };
  for (const Case& c : cases) {
    Json spoilt = shipped;
    // Index 17 is the eighteenth look, so a list of 18 drops to 17 and falls short. The index is
    // fixed here, not taken from the pointer, so another null case would remove the same look.
    if (c.value.is_null()) spoilt["wheels"].erase(17);
    else spoilt[Json::json_pointer(c.pointer)] = c.value;
    Write("wheels.json", spoilt.dump());
    engine::LogCapture log;
    std::vector<WheelLook> looks;
    // A throw would also leave the list empty and pass the next check, so it is tested separately.
    // Wrongly typed values, such as text for spokes, must end in a log line, not an exception.
    EXPECT_NO_THROW(looks = LoadWheelLooks(content)) << c.pointer;
    EXPECT_TRUE(looks.empty()) << c.pointer;
    EXPECT_TRUE(log.Contains("wheels.json") && log.Contains(c.field))
        << c.pointer << ": " << (log.Lines().empty() ? "no log line" : log.Lines()[0]);
  }
}

TEST_F(ContentFiles, AnEmptyNicknameListIsNamed) {
  // Well-formed JSON with the right key, so the empty list is the only thing to report.
  Write("names/nicknames.json", R"({"names": []})");
  testing_support::TestRuntime rt({}, 1, root_);
  // Starts after the runtime is built, so only messages from loading the nicknames count.
  engine::LogCapture log;
  EXPECT_TRUE(LoadNickNames(rt.Scene()).empty());
  EXPECT_TRUE(log.Contains("names/nicknames.json") && log.Contains("\"names\": holds no name"));
}

}  // namespace
