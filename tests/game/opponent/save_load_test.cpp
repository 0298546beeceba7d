/*
 * Exercises the stroke store against real files on disk. The StrokeStore tests write small JSON
 * records under a temporary content root, start a scene with one SaveLoad in it, and then check
 * what Load, LoadPresets and Save return, log and leave in the folders. The ShippedStrokesTest
 * half runs on the game's own content instead and checks every numbered stroke for size, limits
 * and exact text, then compares the preset list with scores worked out here by SizeScore and Band.
 * Both fixtures run one frame before a test touches SaveLoad::instance.
 */
#include "game/opponent/save_load.h"

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "tests/support/test_runtime.h"

namespace {

namespace fs = std::filesystem;

// This is exactly the text that ToJson produces, with no spaces. The tests compare it byte for
// byte, so even harmless reformatting breaks them. Its four numbers are exact in binary, so a trip
// through float cannot change a digit.
const char* kExample = R"({"pos":[{"x":-12.5,"y":3.25},{"x":-9.75,"y":4.5}]})";

// Binary mode keeps line endings as they are for the byte comparisons. A file that cannot be
// opened reads as an empty string, so a missing file shows up as a text mismatch and not as an
// exception.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces a file that is already there. The unnamed stream closes at the end of its statement, so
// the text is on disk before the caller's next line.
void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Keys are paths relative to dir, so two snapshots are equal only when the same files hold the
// same bytes. Folders leave no entry, which is why a tree of empty folders counts as empty in the
// "wrote nothing" checks. The folder itself must exist, or the iterator throws.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = ReadFile(e.path());
  return files;
}

// A scene holding only the stroke store, over a content root of the test's own, with Save pointed
// at a folder of its own as well; one frame has run, so the start-up has too.
class StrokeStore : public ::testing::Test {
 protected:
  // The process id keeps test programs running side by side apart, and the counter does the same
  // for the tests within one program. Clearing the folder first removes what an earlier process
  // with the same id may have left.
  StrokeStore() {
    static int counter = 0;
    base_ = fs::temp_directory_path() /
            ("inkrace-strokes-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(base_);
    fs::create_directories(ContentRoot() / "strokes");
    fs::create_directories(SaveFolder());
  }
  ~StrokeStore() override {
    // The error_code overload keeps a failed removal from throwing out of the destructor. runtime_
    // is still alive at this point, because members are destroyed after the body.
    std::error_code ec;
    fs::remove_all(base_, ec);
  }
  fs::path ContentRoot() const { return base_ / "content"; }
  fs::path SaveFolder() const { return base_ / "authoring" / "strokes"; }

  // Builds the scene and runs its first frame. The folder and carID are set while the scene is
  // assembled, so the start-up already sees them. The returned reference is good only while
  // runtime_ keeps that scene; tests put their files in place before calling this.
  SaveLoad& Start(int carID = 1) {
    runtime_ = std::make_unique<testing_support::TestRuntime>(
        [this, carID](engine::Scene& scene) {
          auto& store = scene.CreateObject("Strokes").AddComponent<SaveLoad>();
          store.strokesFolder = SaveFolder().string();
          store.carID = carID;
        },
        1, ContentRoot());
    runtime_->Run(1);
    return *SaveLoad::instance;
  }

  fs::path base_;
  std::unique_ptr<testing_support::TestRuntime> runtime_;
};

// The files differ in point count as well as in values: 7 has three points and 7p one, 3p has two
// and 3 one. The size check alone therefore tells which file was read.
TEST_F(StrokeStore, LoadsReadTheNumberedStrokeAndThePresetOfThatNumber) {
  // Neighbouring names hold other strokes, so reading the wrong one shows.
  WriteFile(ContentRoot() / "strokes/7.json", R"({"pos":[{"x":1.0,"y":2.0},{"x":3.0,"y":4.0},{"x":5.0,"y":6.0}]})");
  WriteFile(ContentRoot() / "strokes/7p.json", R"({"pos":[{"x":70.0,"y":0.0}]})");
  WriteFile(ContentRoot() / "strokes/3p.json", R"({"pos":[{"x":-30.0,"y":-3.0},{"x":-31.0,"y":-4.0}]})");
  WriteFile(ContentRoot() / "strokes/3.json", R"({"pos":[{"x":30.0,"y":3.0}]})");
  SaveLoad& store = Start();

  auto seven = store.Load(7);
  ASSERT_TRUE(seven);
  ASSERT_EQ(seven->pos.size(), 3u);
  EXPECT_EQ(seven->pos[2], glm::vec2(5, 6));

  auto preset = store.LoadPresets(3);
  ASSERT_TRUE(preset);
  ASSERT_EQ(preset->pos.size(), 2u);
  EXPECT_EQ(preset->pos[0], glm::vec2(-30, -3));
  EXPECT_EQ(preset->pos[1], glm::vec2(-31, -4));

  // Each call hands out a record of its own.
  seven->pos.clear();
  EXPECT_EQ(store.Load(7)->pos.size(), 3u);
}

TEST_F(StrokeStore, PointsBelowTheDrawingBoxLoadUnchangedAndIntegersReadAsNumbers) {
  // Mixes plain integers, fractions and an exponent: 4e1 must read as 40. The fractions are exact
  // in a float, so comparing with == is sound.
  WriteFile(ContentRoot() / "strokes/2.json", R"({"pos":[{"x":-50,"y":-49.5},{"x":0,"y":-50},{"x":4e1,"y":-47.25}]})");
  SaveLoad& store = Start();
  // Opened after the start-up, so only lines logged by the load itself can make the last check
  // fail.
  engine::LogCapture log;
  auto shape = store.Load(2);
  ASSERT_TRUE(shape);
  ASSERT_EQ(shape->pos.size(), 3u);
  EXPECT_EQ(shape->pos[0], glm::vec2(-50, -49.5f));
  EXPECT_EQ(shape->pos[1], glm::vec2(0, -50));
  EXPECT_EQ(shape->pos[2], glm::vec2(40, -47.25f));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StrokeStore, TheExampleRoundTripsByteForByteThroughSaveAndLoad) {
  WriteFile(ContentRoot() / "strokes/1.json", kExample);
  SaveLoad& store = Start(1);
  auto shape = store.Load(1);
  ASSERT_TRUE(shape);
  // Checks the text form alone, before Save adds a file, so a failure tells which of the two steps
  // changed the bytes.
  EXPECT_EQ(shape->ToJson(), kExample);

  // Number 1 is free in the save folder even though the content has a 1.json, so the stroke goes
  // to 1.json: only the save folder decides which numbers are taken.
  ASSERT_TRUE(store.Save(*shape));
  EXPECT_EQ(ReadFile(SaveFolder() / "1.json"), kExample);
}

TEST_F(StrokeStore, PathFollowsCarIDBeforeTheFirstFrame) {
  SaveLoad& store = Start(9);
  // With carID 9 the start-up gives 9.json in the save folder. Comparing as paths ignores
  // differences such as a doubled separator.
  EXPECT_EQ(fs::path(store.path), SaveFolder() / "9.json");
  EXPECT_EQ(SaveLoad::instance, &store);
}

TEST_F(StrokeStore, SaveTakesTheFirstFreeNumberAndNeverOverwrites) {
  // Leaves a gap at 6. Starting from 4, the first save passes 4 and 5 and takes 6; the second
  // passes 6 and 7 and takes 8. The contents are plain words, so an overwritten file could not go
  // unnoticed.
  WriteFile(SaveFolder() / "4.json", "four");
  WriteFile(SaveFolder() / "5.json", "five");
  WriteFile(SaveFolder() / "7.json", "seven");
  SaveLoad& store = Start(4);
  CarPos shape = *CarPos::FromJson(std::string_view(kExample));

  engine::LogCapture log;
  ASSERT_TRUE(store.Save(shape));
  EXPECT_EQ(store.carID, 6);
  EXPECT_EQ(fs::path(store.path), SaveFolder() / "6.json");
  EXPECT_EQ(ReadFile(SaveFolder() / "6.json"), kExample);
  // Comparing the whole list also proves that skipping the taken numbers logs nothing.
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"Saved"});

  // The next save moves past the one just written and past 7, which was already there.
  ASSERT_TRUE(store.Save(shape));
  EXPECT_EQ(store.carID, 8);
  EXPECT_EQ(ReadFile(SaveFolder() / "4.json"), "four");
  EXPECT_EQ(ReadFile(SaveFolder() / "5.json"), "five");
  EXPECT_EQ(ReadFile(SaveFolder() / "7.json"), "seven");
  EXPECT_EQ(ReadFile(SaveFolder() / "8.json"), kExample);

  // Saving goes to the folder on disk, never into the content the game reads from.
  EXPECT_TRUE(Snapshot(ContentRoot()).empty());
}

TEST_F(StrokeStore, AShapeWithNoPointsIsNotSaved) {
  SaveLoad& store = Start(1);
  engine::LogCapture log;
  EXPECT_FALSE(store.Save(CarPos{}));
  // Fixes that the refusal is reported once, without tying the test to its wording.
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_FALSE(log.Contains("Saved"));
  EXPECT_TRUE(Snapshot(SaveFolder()).empty());
}

TEST_F(StrokeStore, UnusableStrokesFailWithOneLineNamingTheResourceAndWriteNothing) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file at all
  };
  // A case's place in the list is its file number, from 1 for the missing file to 9 for the last.
  // The value 1e300 is a valid double but lies far above the largest float, about 3.4e38, so it
  // has to be refused and not turned into infinity.
  const Case cases[] = {
      {"missing", nullptr},
      {"empty file", ""},
      {"cut short", R"({"pos":[{"x":1.0,"y":)"},
      {"no points", R"({"pos":[]})"},
      {"no pos", R"({"points":[{"x":1.0,"y":2.0}]})"},
      {"not an object", R"([{"x":1.0,"y":2.0}])"},
      {"text for a number", R"({"pos":[{"x":"1","y":2.0}]})"},
      {"a point without y", R"({"pos":[{"x":1.0,"y":2.0},{"x":3.0}]})"},
      {"beyond a float", R"({"pos":[{"x":1e300,"y":2.0}]})"},
  };
  int n = 1;
  for (const Case& c : cases) {
    // Null and "" are different cases: null writes no file, while "" writes one of zero length.
    if (c.text) {
      WriteFile(ContentRoot() / ("strokes/" + std::to_string(n) + ".json"), c.text);
      WriteFile(ContentRoot() / ("strokes/" + std::to_string(n) + "p.json"), c.text);
    }
    // Counts on even when nothing was written, so the numbers here match those in the second loop.
    ++n;
  }
  SaveLoad& store = Start();
  // Taken after the start-up, so the later comparison covers the failing loads alone.
  const auto contentBefore = Snapshot(ContentRoot());

  n = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool preset : {false, true}) {
      // A fresh capture for each load, so the single expected line belongs to this load and not to
      // the one before.
      engine::LogCapture log;
      const std::string name = preset ? SaveLoad::PresetResource(n) : SaveLoad::StrokeResource(n);
      EXPECT_FALSE(preset ? store.LoadPresets(n) : store.Load(n));
      ASSERT_EQ(log.Lines().size(), 1u);
      // The quotes are part of the search, so the complete resource name has to appear and not
      // just a piece of a longer one.
      EXPECT_NE(log.Lines()[0].find("\"" + name + "\""), std::string::npos) << log.Lines()[0];
    }
    ++n;
  }
  EXPECT_EQ(Snapshot(ContentRoot()), contentBefore);
  EXPECT_TRUE(Snapshot(SaveFolder()).empty());
}

TEST_F(StrokeStore, TheInstanceGoesWithItsScene) {
  SaveLoad& store = Start();
  EXPECT_EQ(SaveLoad::instance, &store);
  // Destroys the scene and the store with it. The reference above dangles from here on, so only
  // the static pointer may be looked at.
  runtime_.reset();
  EXPECT_EQ(SaveLoad::instance, nullptr);
}

// ---- the strokes the game ships ----------------------------------------------------------------

// The size score the car conversion gives a stroke: 100, one per point, and one per intermediate
// collider node, which a segment longer than 7 box units (0.7 world units) gets ceil(d / 7) of.
int SizeScore(const CarPos& shape) {
  // Three points in a row, each 20 box units from the last, score 100 + 3 for the points, then 2.0
  // / 0.7 = 2.86, rounded up to 3, for each of the two segments: 109 in all.
  int score = 100 + static_cast<int>(shape.pos.size());
  // Starts at the second point, so a shape with no point or one has no segment and this loop adds
  // nothing.
  for (size_t i = 1; i < shape.pos.size(); ++i) {
    const double d = 0.1 * glm::distance(glm::dvec2(shape.pos[i - 1]), glm::dvec2(shape.pos[i]));
    // The limit is strict: a segment shorter than 0.7 adds no node, while one a little longer adds
    // two, since the quotient rounds up.
    if (d > 0.7) score += static_cast<int>(std::ceil(d / 0.7));
  }
  return score;
}

// Each limit belongs to the band above it: 119 is small and 120 nice, 139 is big and 140 huge, and
// 160 is already fantastic. The tests must stay in rising order, as each relies on the ones before
// it having failed.
std::string Band(int score) {
  if (score < 120) return "small";
  if (score < 130) return "nice";
  if (score < 140) return "big";
  if (score < 160) return "huge";
  return "fantastic";
}

// One stroke file, split into what the tests need: name rebuilds the file name and labels
// failures, number is the argument for the store, and preset picks LoadPresets over Load.
struct Shipped {
  std::string name;  // "7", "3p"
  bool preset;
  int number;
};

// The order is whatever the directory iterator gives, so callers collect into a set or check each
// entry by itself.
std::vector<Shipped> ShippedStrokes() {
  std::vector<Shipped> out;
  // "<digits>.json" or "<digits>p.json" (read by hand: <regex> trips GCC 12's maybe-uninitialized
  // warning under the sanitizers).
  for (const auto& e : fs::directory_iterator(fs::path(INKRACE_SOURCE_CONTENT) / "strokes")) {
    const std::string file = e.path().filename().string();
    // Finds where the leading digits end. Zero means there are none, as in presets.json, and npos
    // means the name is digits only, without an extension. "7p.json" gives 1, so the rest is
    // "p.json" and the entry becomes "7p", preset, 7.
    const size_t digits = file.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string::npos) continue;
    const std::string rest = file.substr(digits);
    if (rest != ".json" && rest != "p.json") continue;
    out.push_back({file.substr(0, digits) + (rest == "p.json" ? "p" : ""), rest == "p.json", std::stoi(file.substr(0, digits))});
  }
  return out;
}

class ShippedStrokesTest : public ::testing::Test {
 protected:
  ShippedStrokesTest()
      : runtime_([](engine::Scene& scene) { scene.CreateObject("Strokes").AddComponent<SaveLoad>(); }) {
    runtime_.Run(1);
  }
  testing_support::TestRuntime runtime_;
};

TEST_F(ShippedStrokesTest, ElevenOpponentStrokesAndEightPresetsAreShipped) {
  // Only the expected names are looked for, so extra strokes may be added without changing this
  // test; the next one still checks them.
  std::set<std::string> names;
  for (const auto& s : ShippedStrokes()) names.insert(s.name);
  for (int i = 1; i <= 11; ++i) EXPECT_TRUE(names.count(std::to_string(i))) << i;
  for (int i = 1; i <= 8; ++i) EXPECT_TRUE(names.count(std::to_string(i) + "p")) << i << "p";
}

TEST_F(ShippedStrokesTest, EveryShippedStrokeIsAUsableCarInsideItsBox) {
  engine::LogCapture log;
  std::set<std::string> bands;
  for (const auto& s : ShippedStrokes()) {
    SCOPED_TRACE(s.name);
    auto shape = s.preset ? SaveLoad::instance->LoadPresets(s.number) : SaveLoad::instance->Load(s.number);
    ASSERT_TRUE(shape);
    ASSERT_GE(shape->pos.size(), 3u);
    // The player's box for presets; the opponent's strokes come from its capture's +-50 square.
    const float xLimit = s.preset ? 60.0f : 50.0f;
    const float yLow = s.preset ? -47.0f : -50.0f;
    const float yHigh = s.preset ? 47.0f : 50.0f;
    for (const auto& p : shape->pos) {
      EXPECT_LE(std::abs(p.x), xLimit) << p.x;
      EXPECT_GE(p.y, yLow);
      EXPECT_LE(p.y, yHigh);
    }
    // Wheels sit on the ends: a car 3 to 12 world units long.
    const float wheelbase = 0.1f * std::abs(shape->pos.back().x - shape->pos.front().x);
    // In box units the two ends must lie 30 to 120 apart horizontally. The absolute value lets a
    // stroke run either way, and points in between do not count.
    EXPECT_GE(wheelbase, 3.0f);
    EXPECT_LE(wheelbase, 12.0f);
    // Written by the tool exactly as the game writes a stroke.
    const auto file = fs::path(INKRACE_SOURCE_CONTENT) / "strokes" / (s.name + ".json");
    // Stricter than comparing points: a file edited by hand with other spacing or number
    // formatting fails here even if its values are the same.
    EXPECT_EQ(shape->ToJson(), ReadFile(file));
    bands.insert(Band(SizeScore(*shape)));
  }
  // Four of the five bands must occur, so the shipped cars stay varied in size.
  EXPECT_GE(bands.size(), 4u);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ShippedStrokesTest, PresetDescriptionsNameEachPresetAndItsSize) {
  auto list = runtime_.Runtime().GetContent().ReadJson("strokes/presets.json");
  ASSERT_TRUE(list) << list.error;
  const auto& presets = (*list)["presets"];
  ASSERT_TRUE(presets.is_array());
  ASSERT_EQ(presets.size(), 8u);
  for (size_t i = 0; i < presets.size(); ++i) {
    const auto& entry = presets[i];
    SCOPED_TRACE(entry.dump());
    // Entries must be in order with numbers from 1, because the stroke below is loaded by
    // position.
    EXPECT_EQ(entry.at("preset").get<int>(), static_cast<int>(i + 1));
    EXPECT_FALSE(entry.at("name").get<std::string>().empty());
    auto shape = SaveLoad::instance->LoadPresets(static_cast<int>(i + 1));
    ASSERT_TRUE(shape);
    // The score and the band are worked out again from the stroke, so changing a preset's points
    // means updating its entry in the list too.
    EXPECT_EQ(entry.at("score").get<int>(), SizeScore(*shape));
    EXPECT_EQ(entry.at("size").get<std::string>(), Band(SizeScore(*shape)));
  }
}

}  // namespace
