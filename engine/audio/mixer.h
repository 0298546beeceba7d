#pragma once
// The mixer: a fixed set of voices summed into interleaved stereo, run on the audio device's
// thread. It owns no sound data (voices point into buffers that outlive it) and never allocates,
// locks or logs while rendering. Commands arrive from the main thread as plain MixerCommand values
// (AudioSystem carries them over a lock-free ring) and take effect at the start of the next Render.
//
// Each voice has its own gain (glides ~5 ms to a new value), playback rate (linear interpolation),
// loop flag and fade; each bus a gain and a mute switch that glide the same way. The sum passes a
// soft limiter, so any number of loud voices stays within full scale without a hard clip.
#include <cstdint>
#include <vector>

#include "engine/audio/audio.h"

namespace engine {

/// Mono samples in -1..1 at their own rate; the mixer resamples by playback rate.
struct SoundBuffer {
  std::vector<float> samples;
  int sampleRate = 48000;
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0; }
};

struct MixerCommand {
  enum class Kind : uint8_t { Play, Stop, Volume, Pitch, BusSettings, StopBus, Pause };
  Kind kind = Kind::Play;
  Bus bus = Bus::Effects;
  bool loop = false;    ///< Play
  bool flag = false;    ///< BusSettings: muted; Pause: paused
  VoiceId voice = 0;    ///< Play, Stop, Volume, Pitch
  const SoundBuffer* sound = nullptr;  ///< Play
  float value = 1;      ///< Play/Volume: gain; Pitch: rate; BusSettings: bus gain
  float pitch = 1;      ///< Play
  float fade = 0;       ///< Play: fade-in seconds; Stop/StopBus: fade-out seconds
  /// Play: the output frame (Mixer::Clock) at which the voice starts; earlier or 0 starts at once.
  uint64_t at = 0;
};

class Mixer {
 public:
  static constexpr int kVoices = 32;
  /// Level above which the limiter starts to bend the sum towards full scale.
  static constexpr float kLimiterKnee = 0.8f;

  /// Output at `sampleRate` frames per second (8000..192000).
  explicit Mixer(int sampleRate);

  void Apply(const MixerCommand& command);
  /// Writes `frames` stereo frames (2 floats each) into `out`, advancing every voice.
  void Render(float* out, int frames);

  int SampleRate() const { return sampleRate_; }
  /// Voices holding a slot (playing, fading or paused with the mixer).
  int ActiveVoices() const;
  bool IsPlaying(VoiceId voice) const;
  bool Paused() const { return paused_; }
  /// Output frames rendered so far: the clock a Play's `at` is read against.
  uint64_t Clock() const { return clock_; }
  /// Play commands that found no slot free and no voice to take over.
  uint64_t DroppedPlays() const { return droppedPlays_; }

  /// The limiter's curve: identity below the knee, then bends smoothly towards ±1 and never passes it.
  static float Limit(float x);

 private:
  struct Voice {
    VoiceId id = 0;  // 0: the slot is free
    const SoundBuffer* sound = nullptr;
    double position = 0;  // in the sound's samples
    double step = 1;      // sound samples per output frame (pitch × rate ratio)
    float gain = 0, targetGain = 0;
    float fade = 1, fadeStep = 0;  // fade level 0..1 and its change per frame
    uint64_t wait = 0;  // frames of silence before the voice starts (a scheduled Play)
    bool stopping = false;
    bool loop = false;
    Bus bus = Bus::Effects;
    uint64_t started = 0;
  };
  struct BusState {
    float gain = 1, target = 1;
  };

  Voice* Find(VoiceId voice);
  Voice* FreeSlot();
  double StepFor(const SoundBuffer& sound, float pitch) const;
  float FadeStep(float seconds) const;

  int sampleRate_;
  float glide_;  // per-frame share of the way to a new gain
  Voice voices_[kVoices];
  BusState buses_[kBusCount];
  bool paused_ = false;
  uint64_t plays_ = 0;
  uint64_t clock_ = 0;
  uint64_t droppedPlays_ = 0;
  std::vector<float> mix_;  // mono sum; sized once so Render never allocates
};

}  // namespace engine
