// The sound settings window and its file, through the level scene: a temporary $XDG_DATA_HOME
// stands in for the player's data folder.
#include "game/scene/settings_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/scene/level_scene.h"
#include "support/test_runtime.h"

namespace {

namespace fs = std::filesystem;

// Points the game's data folder at a directory of its own for each test and puts the environment
// back afterwards. The process id in the name keeps test processes running side by side out of
// each other's files. `file` is built from `home`, so the two must stay declared in this order.
struct SettingsFile : testing::Test {
  fs::path home = fs::temp_directory_path() / ("inkrace_settings_" + std::to_string(::getpid()));
  fs::path file = home / "inkrace" / "settings.json";
  std::string previous;
  // Tells a variable that was unset from one set to an empty string; `previous` is empty in both
  // cases.
  bool hadPrevious = false;

  void SetUp() override {
    // Clears what an interrupted run with the same process id may have left, so a test starts with
    // no settings file.
    fs::remove_all(home);
    if (const char* p = std::getenv("XDG_DATA_HOME")) previous = p, hadPrevious = true;
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  }
  void TearDown() override {
    if (hadPrevious) ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(home);
  }
  // Gives the whole file as text. A file that can't be opened gives an empty string, on which the
  // JSON parse in the callers throws and so fails the test.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Calls the first matching button's click directly, without any pointer input. FAIL leaves only
  // this helper, so the calling test goes on after a missing button.
  static void Click(engine::Scene& scene, std::string_view name) {
    std::vector<engine::Button*> buttons;
    scene.FindComponents(buttons, true);
    for (auto* b : buttons)
      if (b->Object().Name() == name) return b->Click();
    FAIL() << "no button " << name;
  }
};

// The first runtime lives in an inner block so that it is destroyed before the second is built:
// only the file can carry the settings across.
TEST_F(SettingsFile, ASwitchIsHeardAtOnceWrittenAndRestoredAfterARestart) {
  {
    testing_support::TestRuntime rt(AssembleLevelScene);
    rt.Run(1);
    SettingsWindow* w = rt.Scene().FindComponent<SettingsWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Settings(), SoundSettings{});
    EXPECT_FALSE(fs::exists(file)) << "nothing written until the player changes something";
    EXPECT_FALSE(w->window->ActiveInScene());
    Click(rt.Scene(), "Settings Button");
    EXPECT_TRUE(w->window->ActiveInScene());

    Click(rt.Scene(), "Music Switch");
    EXPECT_TRUE(rt.Runtime().GetAudio().GetBus(engine::Bus::Music).muted);
    EXPECT_FALSE(rt.Runtime().GetAudio().GetBus(engine::Bus::Effects).muted);
    EXPECT_EQ(w->musicState->Text(), "OFF");
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    EXPECT_EQ(nlohmann::json::parse(Read(file))["music"], false);

    // A volume is written when the finger lets go, not on every frame of the drag.
    rt.Runtime().GetInput().FeedPointerDown({10, 10});
    // The finger is still down here, so the bus must follow at once while the file stays as it
    // was.
    w->SetEffectsVolume(0.25f);
    EXPECT_FLOAT_EQ(rt.Runtime().GetAudio().GetBus(engine::Bus::Effects).volume, 0.25f);
    rt.Runtime().Frame(1.0 / 60);
    // 0.8 is the untouched effects volume, which the music switch's click saved along with its own
    // change.
    EXPECT_FLOAT_EQ(nlohmann::json::parse(Read(file))["effectsVolume"].get<float>(), 0.8f);
    rt.Runtime().GetInput().BeginFrame();
    rt.Runtime().GetInput().FeedPointerUp({10, 10});
    rt.Run(2);
    EXPECT_FLOAT_EQ(nlohmann::json::parse(Read(file))["effectsVolume"].get<float>(), 0.25f);
  }
  // A new run of the game: a fresh runtime and scene read it back.
  testing_support::TestRuntime again(AssembleLevelScene);
  again.Run(1);
  SettingsWindow* w = again.Scene().FindComponent<SettingsWindow>();
  // Only the music switch and the effects volume were changed; the other two fields must come back
  // at their defaults.
  EXPECT_EQ(w->Settings(), (SoundSettings{.effects = true, .music = false, .effectsVolume = 0.25f, .musicVolume = 0.6f}));
  EXPECT_TRUE(again.Runtime().GetAudio().GetBus(engine::Bus::Music).muted);
  EXPECT_FLOAT_EQ(again.Runtime().GetAudio().GetBus(engine::Bus::Effects).volume, 0.25f);
  EXPECT_EQ(w->musicState->Text(), "OFF");
  EXPECT_FLOAT_EQ(w->effectsVolume->Value(), 0.25f);
}

// A bus switched off greys its slider, which a drag no longer moves; switched on again, the bus
// plays at the level it kept and the slider follows the finger.
TEST_F(SettingsFile, ASliderIsGreyAndStillWhileItsSoundIsOff) {
  testing_support::TestRuntime rt(AssembleLevelScene);
  rt.Run(1);
  SettingsWindow* w = rt.Scene().FindComponent<SettingsWindow>();
  ASSERT_NE(w, nullptr);
  Click(rt.Scene(), "Settings Button");
  rt.Run(1);
  engine::Input& in = rt.Runtime().GetInput();
  // A press at a quarter of the slider's length, dragged to its left end, let go.
  const auto drag = [&](engine::Slider& slider) {
    // The slider's rectangle and the pointer share screen pixels. For a slider from x = 100 to 300
    // the press lands at 150 and the release at 101, one pixel inside the left end.
    const engine::ScreenRectangle r = engine::ScreenRect(slider.Object());
    const float y = r.Center().y;
    const glm::vec2 from{r.min.x + 0.25f * (r.max.x - r.min.x), y}, to{r.min.x + 1, y};
    in.BeginFrame();
    in.FeedPointerDown(from);
    rt.Runtime().Frame(1.0 / 60);
    in.BeginFrame();
    in.FeedPointerMove(to);
    rt.Runtime().Frame(1.0 / 60);
    in.BeginFrame();
    in.FeedPointerUp(to);
    rt.Run(2);
  };
  // Taken while the music is on, as the reference for both the greyed colour and the restored one.
  const glm::vec4 liveFill = w->musicVolume->fillColor;

  Click(rt.Scene(), "Music Switch");
  rt.Run(1);
  EXPECT_FALSE(w->musicVolume->interactable);
  EXPECT_NE(w->musicVolume->fillColor, liveFill) << "an OFF bus's slider looks inactive";
  EXPECT_TRUE(w->effectsVolume->interactable) << "the other bus's slider stays live";
  drag(*w->musicVolume);
  // A slider that still listened would have gone to about 0.25 at the press and near 0 at the end
  // of the drag, so an unchanged 0.6 shows that both were ignored.
  EXPECT_FLOAT_EQ(w->musicVolume->Value(), 0.6f);
  EXPECT_FLOAT_EQ(w->Settings().musicVolume, 0.6f);

  Click(rt.Scene(), "Music Switch");
  rt.Run(1);
  EXPECT_TRUE(w->musicVolume->interactable);
  EXPECT_EQ(w->musicVolume->fillColor, liveFill);
  EXPECT_FLOAT_EQ(rt.Runtime().GetAudio().GetBus(engine::Bus::Music).volume, 0.6f) << "the kept level";
  drag(*w->musicVolume);
  // The drag ends one pixel short of the left end, hence a small bound rather than exactly zero.
  EXPECT_LT(w->Settings().musicVolume, 0.05f) << "a live slider follows the finger";
  EXPECT_FLOAT_EQ(nlohmann::json::parse(Read(file))["musicVolume"].get<float>(), w->Settings().musicVolume);
}

TEST_F(SettingsFile, ADamagedFileGivesTheDefaultsWithOneLogLineAndIsReplaced) {
  // In turn: not JSON, a list instead of an object, a value of the wrong type, a volume out of
  // range, a missing key. The last three also hold good values that differ from the defaults, such
  // as an effects volume of 0.5 against 0.8, so keeping part of a damaged file would fail the
  // comparison.
  const char* damaged[] = {
      "{ not json",
      "[true, false]",
      R"({"effects": "yes", "music": true, "effectsVolume": 0.5, "musicVolume": 0.5})",
      R"({"effects": true, "music": true, "effectsVolume": 7, "musicVolume": 0.5})",
      R"({"effects": true, "music": true, "effectsVolume": 0.5})",
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(file) << text;
    // A new capture for each text, so that the line counted below belongs to this file alone.
    engine::LogCapture log;
    EXPECT_EQ(SoundSettings::Load(file), SoundSettings{});
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(file.string()), std::string::npos) << log.Lines()[0];
    EXPECT_EQ(SoundSettings::Load(file), SoundSettings{}) << "the file now holds the defaults";
    EXPECT_EQ(log.Lines().size(), 1u) << "and reads back without a complaint";
  }
}

TEST_F(SettingsFile, AFailedWriteIsReportedAndLeavesNoTemporaryFile) {
  fs::create_directories(home);
  // An ordinary file takes the folder's name, so the settings path can't be created under it.
  // Unlike removed permissions, this also stops a test run as root.
  std::ofstream(home / "inkrace") << "a file where the folder should be";
  engine::LogCapture log;
  // Save reports a failure twice: in the text it returns, and in one log line.
  const std::string error = SoundSettings{.music = false}.Save(file);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

}  // namespace
