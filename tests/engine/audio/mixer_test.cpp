// The mixer without a device: pulls output into buffers and reads what each voice did.
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using engine::Bus;
using engine::Mixer;
using engine::MixerCommand;
using engine::SoundBuffer;
using Kind = MixerCommand::Kind;

constexpr int kRate = 48000;

SoundBuffer Constant(float level, int frames, int rate = kRate) {
  return SoundBuffer{std::vector<float>(static_cast<size_t>(frames), level), rate};
}

// Left channel of `frames` rendered frames (both channels carry the same mono mix).
std::vector<float> Pull(Mixer& m, int frames) {
  // The filler lies far outside any expected level, so a frame that Render left unwritten cannot
  // pass for silence.
  std::vector<float> stereo(2 * static_cast<size_t>(frames), -9.0f);
  m.Render(stereo.data(), frames);
  std::vector<float> left(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]);
    left[i] = stereo[2 * i];
  }
  return left;
}

// Frames up to and including the last one louder than `floor`.
int SoundingLength(const std::vector<float>& s, float floor = 1e-4f) {
  // Searches from the end, so silence before or inside the sound still counts towards the length;
  // 0 means nothing was heard.
  for (int i = static_cast<int>(s.size()) - 1; i >= 0; --i)
    if (std::fabs(s[i]) > floor) return i + 1;
  return 0;
}

MixerCommand Play(engine::VoiceId id, const SoundBuffer& s, float volume = 1, float pitch = 1, bool loop = false,
                  Bus bus = Bus::Effects, float fade = 0) {
  return {.kind = Kind::Play, .bus = bus, .loop = loop, .voice = id, .sound = &s, .value = volume, .pitch = pitch, .fade = fade};
}

TEST(Mixer, VoicePlaysItsSoundForItsLengthAtItsPitchThenFreesItsSlot) {
  const SoundBuffer tone = Constant(0.5f, 480);
  struct Case {
    float pitch;
    int rate;
    int frames;
  };
  // Expected frames are 480 × (48000 / rate) / pitch: double pitch halves the length to 240, while
  // half the pitch or half the sample rate doubles it to 960.
  for (const Case c : {Case{1, kRate, 480}, Case{2, kRate, 240}, Case{0.5f, kRate, 960}, Case{1, kRate / 2, 960}}) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " rate " << c.rate);
    const SoundBuffer s = Constant(0.5f, 480, c.rate);
    Mixer m(kRate);
    m.Apply(Play(7, s, 0.8f, c.pitch));
    EXPECT_TRUE(m.IsPlaying(7));
    const auto out = Pull(m, 2000);
    // One frame of slack allows for rounding where the resampled sound ends.
    EXPECT_NEAR(SoundingLength(out), c.frames, 1);
    EXPECT_NEAR(out[c.frames / 2], 0.4f, 1e-5f);
    EXPECT_EQ(out[c.frames + 5], 0.0f);
    EXPECT_FALSE(m.IsPlaying(7));
    EXPECT_EQ(m.ActiveVoices(), 0);
  }
}

TEST(Mixer, VoicesSumAndTheLimiterKeepsTheSumWithinFullScale) {
  const SoundBuffer quiet = Constant(0.3f, 1000), loud = Constant(0.7f, 1000);
  Mixer m(kRate);
  m.Apply(Play(1, quiet));
  m.Apply(Play(2, quiet));
  EXPECT_NEAR(Pull(m, 100)[50], 0.6f, 1e-5f);  // below the knee the sum is exact

  Mixer many(kRate);
  for (engine::VoiceId id = 1; id <= 8; ++id) many.Apply(Play(id, loud));  // 5.6 × full scale
  const auto out = Pull(many, 100);
  EXPECT_LE(*std::max_element(out.begin(), out.end()), 1.0f);
  // Eight loud voices must still come out near full scale: the limiter may not turn the whole mix
  // down to make room.
  EXPECT_GT(out[50], 0.95f);

  // The limiter's curve: continuous at the knee, rising, symmetric, never past ±1.
  EXPECT_FLOAT_EQ(Mixer::Limit(Mixer::kLimiterKnee), Mixer::kLimiterKnee);
  float previous = 0;
  // Runs far past full scale, up to 20, to check that the curve neither folds back nor exceeds 1
  // under heavy overload.
  for (float x = 0.0f; x < 20.0f; x += 0.01f) {
    const float y = Mixer::Limit(x);
    EXPECT_GE(y, previous);
    EXPECT_LE(y, 1.0f);
    EXPECT_FLOAT_EQ(Mixer::Limit(-x), -y);
    previous = y;
  }
}

TEST(Mixer, BusVolumeAndMuteActOnTheirOwnBusOnly) {
  const SoundBuffer s = Constant(0.4f, kRate);
  Mixer m(kRate);
  // Both voices loop, so they outlast all the pulls below and any change in level comes from the
  // bus settings.
  m.Apply(Play(1, s, 1, 1, true, Bus::Effects));
  m.Apply(Play(2, s, 1, 1, true, Bus::Music));
  EXPECT_NEAR(Pull(m, 10).back(), 0.8f, 1e-5f);

  m.Apply({.kind = Kind::BusSettings, .bus = Bus::Music, .value = 0.5f});
  EXPECT_NEAR(Pull(m, 4800).back(), 0.6f, 1e-4f);  // 0.4 + 0.4 × 0.5, once the glide has settled
  m.Apply({.kind = Kind::BusSettings, .bus = Bus::Effects, .flag = true, .value = 1});
  EXPECT_NEAR(Pull(m, 4800).back(), 0.2f, 1e-4f);  // effects muted, music at half
  // The command carries volume and mute together, so the half volume is sent again along with the
  // mute.
  m.Apply({.kind = Kind::BusSettings, .bus = Bus::Music, .flag = true, .value = 0.5f});
  EXPECT_NEAR(Pull(m, 4800).back(), 0.0f, 1e-4f);
  EXPECT_EQ(m.ActiveVoices(), 2);  // muted voices keep playing, unheard
  m.Apply({.kind = Kind::BusSettings, .bus = Bus::Effects, .value = 1});
  // Only the effects voice is heard again, at 0.4; music stays muted.
  EXPECT_NEAR(Pull(m, 4800).back(), 0.4f, 1e-4f);
}

TEST(Mixer, GainChangesGlideInsteadOfJumping) {
  const SoundBuffer s = Constant(1.0f, kRate);
  Mixer m(kRate);
  m.Apply(Play(1, s, 0.2f, 1, true));
  Pull(m, 10);
  m.Apply({.kind = Kind::Volume, .voice = 1, .value = 0.6f});
  const auto out = Pull(m, 2400);
  // A jump would show as a single step of 0.4 between neighbouring frames.
  for (size_t i = 1; i < out.size(); ++i) EXPECT_LT(out[i] - out[i - 1], 0.01f);
  EXPECT_NEAR(out.back(), 0.6f, 1e-3f);
}

TEST(Mixer, StopAndFadesFreeTheSlotAfterTheirTime) {
  const SoundBuffer s = Constant(0.5f, kRate);
  Mixer m(kRate);
  m.Apply(Play(1, s, 1, 1, true));
  m.Apply(Play(2, s, 1, 1, true, Bus::Effects, 0.1f));  // fades in over 4800 frames
  auto out = Pull(m, 4800);
  EXPECT_NEAR(out[0], 0.5f, 1e-3f);
  // Voice 1 gives 0.5 and voice 2, half way through its fade, gives 0.25.
  EXPECT_NEAR(out[2400], 0.75f, 1e-2f);
  // The raw sum of 1.0 lies 0.2 above a knee at 0.8, so the limiter gives 0.8 + 0.2 × tanh(1),
  // about 0.95.
  EXPECT_NEAR(out[4799], 1.0f * 0.8f + 0.2f * std::tanh(0.2f / 0.2f), 2e-2f);  // both full: past the knee

  m.Apply({.kind = Kind::Stop, .voice = 1});
  m.Apply({.kind = Kind::Stop, .voice = 2, .fade = 0.05f});
  out = Pull(m, 1200);
  EXPECT_FALSE(m.IsPlaying(1));
  EXPECT_TRUE(m.IsPlaying(2));
  // The 0.05 s fade lasts 2400 frames, so a quarter of the way through voice 2 is at about 0.375;
  // voice 1 must already be silent for this to hold.
  EXPECT_NEAR(out[600], 0.5f * (1 - 601.0f / 2400), 1e-2f);
  // Brings the total since the stop to 2500 frames, just past the end of the fade.
  out = Pull(m, 1300);
  EXPECT_EQ(out.back(), 0.0f);
  EXPECT_EQ(m.ActiveVoices(), 0);

  // Stopping an unknown voice, or one that ended, changes nothing.
  m.Apply(Play(3, s, 1, 1, true));
  m.Apply({.kind = Kind::Stop, .voice = 99});
  Pull(m, 10);
  EXPECT_TRUE(m.IsPlaying(3));
}

TEST(Mixer, LoopingVoicePlaysPastItsLengthWithoutAGap) {
  std::vector<float> ramp(100);
  // A ramp makes each position recognizable by its value, and its lowest sample is 0.5, so any gap
  // at the loop point falls below the 0.49 checked later.
  for (int i = 0; i < 100; ++i) ramp[i] = 0.5f + 0.001f * static_cast<float>(i);
  const SoundBuffer s{ramp, kRate};
  Mixer m(kRate);
  m.Apply(Play(1, s, 1, 1, true));
  const auto out = Pull(m, 1000);
  for (float x : out) EXPECT_GE(x, 0.49f);
  // Frame 250 is in the third pass, 50 samples in.
  EXPECT_FLOAT_EQ(out[250], ramp[50]);
  EXPECT_TRUE(m.IsPlaying(1));
}

TEST(Mixer, FullMixerTakesOverTheOldestOneShotButNeverALoop) {
  const SoundBuffer s = Constant(0.01f, kRate);
  Mixer m(kRate);
  m.Apply(Play(1, s, 1, 1, true));  // a loop, the oldest of all
  // One loop and kVoices - 1 one-shots fill every slot, which leaves voice 2 as the oldest
  // one-shot.
  for (engine::VoiceId id = 2; id <= Mixer::kVoices; ++id) m.Apply(Play(id, s));
  EXPECT_EQ(m.ActiveVoices(), Mixer::kVoices);
  m.Apply(Play(100, s));
  EXPECT_TRUE(m.IsPlaying(1));
  EXPECT_FALSE(m.IsPlaying(2));
  EXPECT_TRUE(m.IsPlaying(100));
  // Taking over a slot does not count as a dropped play, since the new sound is heard.
  EXPECT_EQ(m.DroppedPlays(), 0u);
}

TEST(Mixer, AScheduledVoiceStartsOnItsFrameAndALateOneAtOnce) {
  const SoundBuffer s = Constant(0.5f, 100);
  Mixer m(kRate);
  // Moves the clock to 1000, so that start times can lie on either side of it.
  Pull(m, 1000);
  MixerCommand early = Play(1, s);
  early.at = 1700;  // 700 frames from now, inside the next pull
  m.Apply(early);
  MixerCommand late = Play(2, s, 0.2f);
  late.at = 400;  // already played: at once
  m.Apply(late);
  const auto out = Pull(m, 1000);
  // Only the late voice sounds here, 0.5 × 0.2; it ends after 100 frames, leaving silence until
  // the early one begins.
  EXPECT_NEAR(out[50], 0.1f, 1e-6f);
  EXPECT_EQ(out[699], 0.0f);
  EXPECT_NEAR(out[700], 0.5f, 1e-6f);
  // Starts at frame 700 and lasts 100 frames, so none of the early voice was cut off.
  EXPECT_EQ(SoundingLength(out), 800);
  EXPECT_EQ(m.Clock(), 2000u);
}

TEST(Mixer, PauseOutputsSilenceAndHoldsEveryVoiceWhereItIs) {
  const SoundBuffer s = Constant(0.5f, 1000);
  Mixer m(kRate);
  m.Apply(Play(1, s));
  Pull(m, 600);
  m.Apply({.kind = Kind::Pause, .flag = true});
  // The pause is five times the length of the whole sound, so a voice that kept advancing unheard
  // would have ended by now.
  for (float x : Pull(m, 5000)) EXPECT_EQ(x, 0.0f);
  EXPECT_TRUE(m.IsPlaying(1));
  m.Apply({.kind = Kind::Pause, .flag = false});
  // 600 of the 1000 frames were played before the pause, so 400 remain.
  EXPECT_NEAR(SoundingLength(Pull(m, 1000)), 400, 1);
}

}  // namespace
