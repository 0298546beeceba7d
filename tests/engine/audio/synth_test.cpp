// The synthesiser's numbers turned into samples, and the JSON forms that carry them.
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::EffectParams;
using engine::SoundBuffer;
using engine::Wave;

constexpr int kRate = 48000;

// Upward zero crossings in [from, to) samples: cycles of the tone there.
int Cycles(const SoundBuffer& b, size_t from, size_t to) {
  int n = 0;
  for (size_t i = std::max<size_t>(from, 1); i < to && i < b.samples.size(); ++i)
    n += b.samples[i - 1] < 0 && b.samples[i] >= 0;
  return n;
}

float Peak(const SoundBuffer& b, size_t from, size_t to) {
  float p = 0;
  for (size_t i = from; i < to && i < b.samples.size(); ++i) p = std::max(p, std::fabs(b.samples[i]));
  return p;
}

TEST(Synth, EffectLastsItsEnvelopeAtItsPitchAndLevel) {
  const EffectParams p{.wave = Wave::Sine, .frequency = 440, .attack = 0.1f, .sustain = 0.5f, .decay = 0.4f, .volume = 0.6f};
  const SoundBuffer b = engine::RenderEffect(p, kRate);
  EXPECT_EQ(b.samples.size(), static_cast<size_t>(kRate));
  EXPECT_NEAR(Cycles(b, 0, kRate), 440, 1);
  EXPECT_LT(Peak(b, 0, 480), 0.6f * 0.11f);                      // first 10 ms of the attack
  EXPECT_NEAR(Peak(b, 4800, 4800 + 28800), 0.6f, 1e-3f);         // sustain at full level
  EXPECT_NEAR(Peak(b, 28800, 28800 + 480), 0.6f, 0.02f);         // decay begins at full level
  EXPECT_NEAR(Peak(b, 38400, 38400 + 480), 0.3f, 0.02f);         // half way down half way through
  EXPECT_LT(Peak(b, kRate - 480, kRate), 0.6f * 0.03f);          // and ends in silence
}

TEST(Synth, SlideJumpAndSquareDutyShapeTheTone) {
  // One octave per second up from 200 Hz: the second half holds ~1.41× the cycles of the first.
  const EffectParams up{.wave = Wave::Square, .frequency = 200, .slide = 1, .attack = 0, .sustain = 1, .decay = 0.001f};
  const SoundBuffer b = engine::RenderEffect(up, kRate);
  const double ratio = static_cast<double>(Cycles(b, kRate / 2, kRate)) / Cycles(b, 0, kRate / 2);
  EXPECT_NEAR(ratio, std::sqrt(2.0), 0.03);

  // A falling slide stops at its floor.
  const EffectParams down{.wave = Wave::Sine, .frequency = 800, .slide = -8, .minFrequency = 100, .attack = 0, .sustain = 1, .decay = 0.001f};
  EXPECT_NEAR(Cycles(engine::RenderEffect(down, kRate), kRate / 2, kRate), 50, 1);

  // A jump doubles the pitch from its moment on.
  const EffectParams jump{.wave = Wave::Sine, .frequency = 300, .jumpRatio = 2, .jumpAt = 0.5f, .attack = 0, .sustain = 1, .decay = 0.001f};
  const SoundBuffer j = engine::RenderEffect(jump, kRate);
  EXPECT_NEAR(Cycles(j, 0, kRate / 2), 150, 1);
  EXPECT_NEAR(Cycles(j, kRate / 2, kRate), 300, 1);

  // Duty 0.25: a quarter of every cycle high.
  const EffectParams duty{.wave = Wave::Square, .frequency = 100, .duty = 0.25f, .attack = 0, .sustain = 1, .decay = 0.001f};
  const SoundBuffer d = engine::RenderEffect(duty, kRate);
  const auto high = std::count_if(d.samples.begin(), d.samples.end(), [](float x) { return x > 0; });
  EXPECT_NEAR(static_cast<double>(high) / kRate, 0.25, 0.01);
}

TEST(Synth, NoiseIsTheSameEveryRenderAndTheLowPassTamesIt) {
  const EffectParams raw{.wave = Wave::Noise, .frequency = 8000, .attack = 0, .sustain = 0.2f, .decay = 0.001f, .volume = 1};
  EffectParams filtered = raw;
  filtered.lowpass = 300;
  const SoundBuffer a = engine::RenderEffect(raw, kRate), b = engine::RenderEffect(raw, kRate);
  EXPECT_EQ(a.samples, b.samples);
  auto roughness = [](const SoundBuffer& s) {
    double sum = 0;
    for (size_t i = 1; i < s.samples.size(); ++i) sum += std::fabs(s.samples[i] - s.samples[i - 1]);
    return sum;
  };
  EXPECT_LT(roughness(engine::RenderEffect(filtered, kRate)), roughness(a) * 0.2);
}

TEST(Synth, NoteNames) {
  struct Case {
    const char* name;
    float hz;
  };
  for (const Case c : {Case{"A4", 440}, Case{"A5", 880}, Case{"C4", 261.63f}, Case{"C#4", 277.18f}, Case{"Db4", 277.18f},
                       Case{"Bb3", 233.08f}, Case{"G2", 98.0f}, Case{"H4", 0}, Case{"A", 0}, Case{"A44", 0}, Case{"a4", 0}})
    EXPECT_NEAR(engine::NoteFrequency(c.name), c.hz, 0.02f) << c.name;
}

TEST(Synth, EffectJsonErrorsNameTheField) {
  struct Case {
    const char* json;
    const char* error;  // empty: parses
  };
  const Case cases[] = {
      {R"({"wave": "sine", "frequency": 300, "decay": 0.2})", ""},
      {R"({"wave": "organ"})", "fx.wave: unknown wave \"organ\""},
      {R"({"frequency": 5})", "fx.frequency: 5 is outside 20..20000"},
      {R"({"volume": "loud"})", "fx.volume: not a number"},
      {R"({"volum": 0.5})", "fx.volum: unknown field"},
      {R"({"attack": 0, "sustain": 0, "decay": 0})", "fx: attack + sustain + decay is 0 seconds"},
      {R"([1, 2])", "fx: not an object"},
  };
  for (const Case& c : cases) {
    const auto r = engine::ParseEffect(nlohmann::json::parse(c.json), "fx");
    EXPECT_EQ(r.error.substr(0, std::string(c.error).size()), c.error) << c.json;
    EXPECT_EQ(r.Ok(), std::string(c.error).empty()) << c.json;
  }
}

TEST(Synth, TuneLoopsOnItsStepGridAndRingsRoundTheEnd) {
  // 120 bpm, 4 steps a beat: 0.125 s a step; 8 steps = 1 s. The bass repeats its 4 steps twice.
  const auto tune = engine::ParseTune(nlohmann::json::parse(R"({
    "bpm": 120, "stepsPerBeat": 4,
    "instruments": {"lead": {"wave": "sine", "attack": 0.001, "decay": 0.3, "volume": 0.5},
                    "bass": {"wave": "triangle", "attack": 0.001, "decay": 0.01, "volume": 0.3}},
    "tracks": [{"instrument": "lead", "notes": ". . . . | . . . A4"},
               {"instrument": "bass", "patterns": {"a": "A2 - . ."}, "order": "a"}]})"), "t.json");
  ASSERT_TRUE(tune) << tune.error;
  EXPECT_EQ(tune->LoopSteps(), 8u);
  EXPECT_EQ(tune->tracks[1].steps, (std::vector<float>{110, -1, 0, 0}));
  const SoundBuffer b = engine::RenderTune(*tune, kRate);
  EXPECT_EQ(b.samples.size(), static_cast<size_t>(kRate));
  // The bass sounds in steps 0-1 and 4-5 and is silent in 2-3 and 6 (before the lead comes in).
  EXPECT_GT(Peak(b, 3000, 5000), 0.25f);
  EXPECT_GT(Peak(b, 27000, 29000), 0.25f);
  EXPECT_LT(Peak(b, 15000, 23000), 0.01f);
  EXPECT_LT(Peak(b, 38000, 41000), 0.01f);
  // The lead's last note (step 7, 0.125 s long + 0.3 s decay) rings on into the loop's start.
  EXPECT_GT(Cycles(b, 0, 2400), 15);

  struct Bad {
    const char* json;
    const char* error;
  };
  const Bad bad[] = {
      {R"({"instruments": {"a": {}}, "tracks": [{"instrument": "a", "notes": "C4 Q4"}]})",
       "t.json.tracks[0]: step 2 \"Q4\" is not a note (C4, F#3, Bb5), x, '-' or '.'"},
      {R"({"instruments": {"a": {}}, "tracks": [{"instrument": "b", "notes": "C4"}]})",
       "t.json.tracks[0].instrument: \"b\" is not among the instruments"},
      {R"({"instruments": {"a": {}}, "tracks": [{"instrument": "a", "patterns": {"x": "C4"}, "order": "x y"}]})",
       "t.json.tracks[0].order: no pattern \"y\""},
      {R"({"bpm": 1000, "instruments": {}, "tracks": []})", "t.json.bpm: a number 20..400"},
  };
  for (const Bad& c : bad) EXPECT_EQ(engine::ParseTune(nlohmann::json::parse(c.json), "t.json").error, c.error);
}

}  // namespace
