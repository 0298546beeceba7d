// The main thread's calls crossing to the output, and the shipped sounds loading from content.
#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/resources/content.h"

namespace {

using engine::AudioSystem;
using engine::Bus;

std::vector<float> Pull(AudioSystem& a, int frames) {
  std::vector<float> stereo(2 * static_cast<size_t>(frames));
  a.RenderOutput(stereo.data(), frames);
  std::vector<float> left(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) left[i] = stereo[2 * i];
  return left;
}

engine::SoundBuffer Level(float x, int frames) { return {std::vector<float>(static_cast<size_t>(frames), x), 48000}; }

TEST(AudioSystem, SilentUntilOutputOpensThenCallsReachTheMixer) {
  AudioSystem a;
  a.AddSound("beep", Level(0.25f, 48000));
  EXPECT_EQ(a.Play("beep"), 0u);
  a.SetBus(Bus::Effects, {.volume = 0.5f});  // kept, and sent when output opens
  a.SetOutputOpen(true);
  EXPECT_EQ(a.Play("nothing"), 0u);
  const engine::VoiceId v = a.Play("beep", {.volume = 1, .loop = true});
  ASSERT_NE(v, 0u);
  EXPECT_NEAR(Pull(a, 4800).back(), 0.125f, 1e-4f);
  a.SetVolume(v, 0.5f);
  EXPECT_NEAR(Pull(a, 4800).back(), 0.0625f, 1e-4f);
  a.StopEffects(0.01f);
  EXPECT_EQ(Pull(a, 4800).back(), 0.0f);
  EXPECT_EQ(a.GetMixer().ActiveVoices(), 0);
  EXPECT_EQ(a.FramesRendered(), 3u * 4800);
}

TEST(AudioSystem, SameTuneCarriesOnAndANewOneCrossFades) {
  AudioSystem a;
  a.AddSound("music/a", Level(0.2f, 48000));
  a.AddSound("music/b", Level(0.4f, 48000));
  a.SetOutputOpen(true);
  a.PlayMusic("music/a", 0);
  Pull(a, 100);
  a.PlayMusic("music/a", 0);  // no restart, no second voice
  Pull(a, 100);
  EXPECT_EQ(a.GetMixer().ActiveVoices(), 1);
  a.PlayMusic("music/b", 0.1f);
  const auto mid = Pull(a, 2400);
  EXPECT_NEAR(mid.back(), 0.3f, 0.01f);  // half way: a at half, b at half
  EXPECT_NEAR(Pull(a, 4800).back(), 0.4f, 1e-3f);
  EXPECT_EQ(a.GetMixer().ActiveVoices(), 1);
  a.StopEffects(0);  // music is not an effect
  EXPECT_NEAR(Pull(a, 10).back(), 0.4f, 1e-3f);
  a.PlayMusic("", 0);
  EXPECT_EQ(Pull(a, 10).back(), 0.0f);
}

TEST(AudioSystem, TheTuneAskedForBeforeOutputOpensStartsWhenItOpens) {
  // The window opens its device after the first frame, when the menu has already asked for its tune.
  AudioSystem a;
  a.AddSound("music/a", Level(0.2f, 48000));
  a.PlayMusic("music/a", 0);
  EXPECT_EQ(Pull(a, 10).back(), 0.0f);
  a.SetOutputOpen(true);
  EXPECT_NEAR(Pull(a, 100).back(), 0.2f, 1e-3f);
  a.SetOutputOpen(true);  // opened again: still the one voice
  Pull(a, 10);
  EXPECT_EQ(a.GetMixer().ActiveVoices(), 1);

  // Focus lost before the device came: it opens paused, and the tune waits for the focus.
  AudioSystem b;
  b.AddSound("music/a", Level(0.2f, 48000));
  b.PlayMusic("music/a", 0);
  b.SetPaused(true);
  b.SetOutputOpen(true);
  EXPECT_EQ(Pull(b, 100).back(), 0.0f);
  b.SetPaused(false);
  EXPECT_NEAR(Pull(b, 100).back(), 0.2f, 1e-3f);
}

TEST(AudioSystem, ShippedEffectsAndTunesLoadWithoutErrors) {
  AudioSystem a;
  engine::LogCapture log;
  const auto errors = a.Load(engine::Content(INKRACE_SOURCE_CONTENT));
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_GT(a.SoundCount(), 20u);
  EXPECT_TRUE(a.Has("music/meadow"));
  // Every sound stays inside full scale on its own and is not silent.
  for (const char* name : {"coin", "countdown", "go", "engine", "win", "music/meadow"}) {
    const engine::SoundBuffer* s = a.Find(name);
    ASSERT_NE(s, nullptr) << name;
    float peak = 0;
    for (float x : s->samples) peak = std::max(peak, std::fabs(x));
    EXPECT_GT(peak, 0.05f) << name;
    EXPECT_LE(peak, 1.0f) << name;
  }
}

TEST(AudioSystem, EffectsAreMadeBeforeOutputOpensAndGivenBackWhenNoDeviceCame) {
  const auto root = std::filesystem::temp_directory_path() / "inkrace_audio_effects_test";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "sound");
  const engine::Content content(root);
  content.WriteText("sound/effects.json", R"({"effects": {"a": {"wave": "sine"}, "b": {"wave": "square", "sustain": 0.2}}})");
  AudioSystem a;
  ASSERT_TRUE(a.Load(content).empty());
  EXPECT_EQ(a.PendingEffects(), 2u);
  EXPECT_TRUE(a.Has("a"));
  EXPECT_EQ(a.Play("a"), 0u);  // silent, and nothing made for it
  EXPECT_EQ(a.PendingEffects(), 2u);

  // A device that did not open gives the samples back; the next attempt makes them again.
  a.PrepareOutput();
  EXPECT_EQ(a.PendingEffects(), 0u);
  a.ReleaseEffects();
  EXPECT_EQ(a.PendingEffects(), 2u);
  EXPECT_EQ(a.SoundCount(), 2u);

  // Opening makes every effect before the first call reaches the mixer: the first sample plays at once.
  a.SetOutputOpen(true);
  EXPECT_EQ(a.PendingEffects(), 0u);
  const engine::SoundBuffer* b = a.Find("b");
  ASSERT_NE(b, nullptr);
  const engine::SoundBuffer made = engine::RenderEffect(*engine::ParseEffect(nlohmann::json::parse(R"({"wave": "square", "sustain": 0.2})"), "b"), 48000);
  EXPECT_EQ(b->samples, made.samples);
  ASSERT_NE(a.Play("b"), 0u);
  const auto out = Pull(a, 480);
  EXPECT_NE(out[100], 0.0f);
  a.ReleaseEffects();  // refused while output is open: the mixer reads them
  EXPECT_EQ(a.Find("b"), b);
  std::filesystem::remove_all(root);
}

TEST(AudioSystem, BrokenContentIsReportedPerFileAndTheRestStillLoads) {
  const auto root = std::filesystem::temp_directory_path() / "inkrace_audio_load_test";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "sound" / "music");
  const engine::Content content(root);
  content.WriteText("sound/effects.json", R"({"effects": {"ok": {"wave": "sine"}, "bad": {"wave": "kazoo"}}})");
  content.WriteText("sound/music/one.json", R"({"instruments": {"a": {}}, "tracks": [{"instrument": "a", "notes": "C4"}]})");
  content.WriteText("sound/music/two.json", "{ not json");
  AudioSystem a;
  engine::LogCapture log;
  const auto errors = a.Load(content);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("sound/effects.json: effects.bad.wave"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("sound/music/two.json"), std::string::npos) << errors[1];
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_TRUE(a.Has("ok"));
  EXPECT_TRUE(a.Has("music/one"));
  EXPECT_FALSE(a.Has("bad"));
  std::filesystem::remove_all(root);
}

}  // namespace
