#pragma once
// What game code sees of sound: play a named sound on a bus, steer a playing voice, play a looped
// tune. No SDL type appears here; the real implementation is AudioSystem (mixer on the device's
// thread), and SilentAudio stands in wherever there is no sound at all (tests, the headless runner).
//
// Every call is made on the main thread, never blocks and never allocates in a steady frame. A
// VoiceId stays valid until the voice ends; calls on an ended or unknown id do nothing.
#include <cstdint>
#include <string_view>

namespace engine {

/// The two mix buses, each with its own volume and mute switch.
enum class Bus : uint8_t { Effects = 0, Music = 1 };
inline constexpr int kBusCount = 2;

/// A playing voice; 0 means none (the sound was unknown or audio is off).
using VoiceId = uint32_t;

struct PlayDef {
  float volume = 1;    ///< linear gain, 0..1
  float pitch = 1;     ///< playback rate; 2 is an octave up, 0.5 an octave down (0.05..8)
  bool loop = false;   ///< loops until stopped
  float fadeIn = 0;    ///< seconds from silence to `volume`; 0 starts at once
  Bus bus = Bus::Effects;
};

struct BusSettings {
  float volume = 1;  ///< linear gain, 0..1
  bool muted = false;
};

class Audio {
 public:
  virtual ~Audio() = default;

  /// Starts the sound named `sound` (an effect or a tune from content/sound/). Returns its voice, or
  /// 0 when the name is unknown or nothing can be heard.
  virtual VoiceId Play(std::string_view sound, const PlayDef& def = {}) = 0;
  /// Changes a voice's gain (0..1); glides over a few milliseconds so it never clicks.
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  /// Changes a voice's playback rate (0.05..8).
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  /// Stops a voice, fading out over `fadeOut` seconds (0: at once). Its slot is free afterwards.
  virtual void Stop(VoiceId voice, float fadeOut = 0) = 0;
  /// Plays `tune` looped on the music bus, fading the previous tune out over `fade` seconds. The
  /// tune already playing carries on untouched (a scene reload in the same room keeps its music).
  /// An empty name stops the music.
  virtual void PlayMusic(std::string_view tune, float fade = 1) = 0;
  virtual void SetBus(Bus bus, BusSettings settings) = 0;
  virtual BusSettings GetBus(Bus bus) const = 0;
  /// Stops every effect voice (music carries on), fading over `fadeOut` seconds.
  virtual void StopEffects(float fadeOut = 0) = 0;
  /// True when the named sound exists.
  virtual bool Has(std::string_view sound) const = 0;
};

/// No sound at all: every call does nothing, Play returns 0; bus settings are kept so a settings
/// window still reads back what it set.
class SilentAudio final : public Audio {
 public:
  VoiceId Play(std::string_view, const PlayDef&) override { return 0; }
  void SetVolume(VoiceId, float) override {}
  void SetPitch(VoiceId, float) override {}
  void Stop(VoiceId, float) override {}
  void PlayMusic(std::string_view, float) override {}
  void SetBus(Bus bus, BusSettings settings) override { buses_[static_cast<int>(bus)] = settings; }
  BusSettings GetBus(Bus bus) const override { return buses_[static_cast<int>(bus)]; }
  void StopEffects(float) override {}
  bool Has(std::string_view) const override { return false; }

 private:
  BusSettings buses_[kBusCount];
};

}  // namespace engine
