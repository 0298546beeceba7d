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
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/scene/level_scene.h"
#include "support/test_runtime.h"

namespace {

namespace fs = std::filesystem;

struct SettingsFile : testing::Test {
  fs::path home = fs::temp_directory_path() / ("inkrace_settings_" + std::to_string(::getpid()));
  fs::path file = home / "inkrace" / "settings.json";
  std::string previous;
  bool hadPrevious = false;

  void SetUp() override {
    fs::remove_all(home);
    if (const char* p = std::getenv("XDG_DATA_HOME")) previous = p, hadPrevious = true;
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  }
  void TearDown() override {
    if (hadPrevious) ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(home);
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Click(engine::Scene& scene, std::string_view name) {
    std::vector<engine::Button*> buttons;
    scene.FindComponents(buttons, true);
    for (auto* b : buttons)
      if (b->Object().Name() == name) return b->Click();
    FAIL() << "no button " << name;
  }
};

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
    w->SetEffectsVolume(0.25f);
    EXPECT_FLOAT_EQ(rt.Runtime().GetAudio().GetBus(engine::Bus::Effects).volume, 0.25f);
    rt.Runtime().Frame(1.0 / 60);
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
  EXPECT_EQ(w->Settings(), (SoundSettings{.effects = true, .music = false, .effectsVolume = 0.25f, .musicVolume = 0.6f}));
  EXPECT_TRUE(again.Runtime().GetAudio().GetBus(engine::Bus::Music).muted);
  EXPECT_FLOAT_EQ(again.Runtime().GetAudio().GetBus(engine::Bus::Effects).volume, 0.25f);
  EXPECT_EQ(w->musicState->Text(), "OFF");
  EXPECT_FLOAT_EQ(w->effectsVolume->Value(), 0.25f);
}

TEST_F(SettingsFile, ADamagedFileGivesTheDefaultsWithOneLogLineAndIsReplaced) {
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
    std::ofstream(file) << text;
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
  std::ofstream(home / "inkrace") << "a file where the folder should be";
  engine::LogCapture log;
  const std::string error = SoundSettings{.music = false}.Save(file);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

}  // namespace
