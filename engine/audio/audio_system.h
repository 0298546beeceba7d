#pragma once
// The sound of the game: the named sounds (effects made before an output opens, tunes when first
// played), the mixer, and the lock-free ring that carries the main thread's calls to the audio
// device's thread.
//
// Owns every SoundBuffer for its whole life and a Mixer that only the device's thread touches once
// output is open. Main thread: Load, the Audio calls, SetPaused. Device thread: RenderOutput (the
// SDL callback, or a test pulling samples). Nothing on the device path allocates, locks or logs.
//
// Until an output is attached (SetOutputOpen) every call is silent and Play returns 0: the silent
// fallback when no device opens. The tune asked for before then starts when output opens, so a
// device opened after the first frame still plays the menu's tune. Load must finish before output
// opens and sounds are never replaced while it is open.
//
// Tunes are parsed at load and rendered the first time they are asked for (a scene plays one of
// them): rendering them all held 6.5 MiB of samples for a menu that plays 1.6. Effects are parsed
// at load and all rendered just before an output opens (PrepareOutput), so none is made mid-race
// and the device never waits on one; a game that finds no sound device never holds their 2 MiB.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/audio/command_queue.h"
#include "engine/audio/mixer.h"
#include "engine/audio/synth.h"

namespace engine {

class Content;

class AudioSystem final : public Audio {
 public:
  struct Def {
    int sampleRate = 48000;      ///< the device's rate; effects render at it
    int tuneSampleRate = 24000;  ///< tunes render at this rate (half the work; the mixer resamples)
  };
  explicit AudioSystem(Def def);
  AudioSystem() : AudioSystem(Def{}) {}
  ~AudioSystem() override;

  /// Reads content/sound/effects.json (rendered by PrepareOutput) and every
  /// content/sound/music/*.json (named "music/<file stem>", rendered when first asked for). Returns
  /// the errors, one line each naming the file and field (also logged); sounds that parsed are kept.
  std::vector<std::string> Load(const Content& content);
  /// Adds or replaces a sound by name (tests, tools). Not while output is open.
  void AddSound(std::string name, SoundBuffer sound);
  /// The sound's samples, an effect or tune rendered now if this is its first use; null when there
  /// is none.
  const SoundBuffer* Find(std::string_view name);
  /// Sounds known by name, effects and tunes not yet rendered included.
  size_t SoundCount() const { return sounds_.size() + PendingEffects() + tunes_.size(); }
  /// Effects parsed but not rendered yet.
  size_t PendingEffects() const;
  /// Renders every effect not rendered yet. The device calls it before it opens (a device may
  /// start its clock, and play silence, as soon as it is open); SetOutputOpen does it too.
  void PrepareOutput();
  /// Gives the loaded effects' samples back (a device that did not open after PrepareOutput); they
  /// are made again by the next PrepareOutput. Not while output is open.
  void ReleaseEffects();

  /// The device (or a test) consumes output from now on; until then every call is silent.
  /// Opening sends the current bus settings first, so what was set before is heard.
  void SetOutputOpen(bool open);
  bool OutputOpen() const { return outputOpen_; }
  /// Holds every voice where it is and outputs silence (focus lost, window minimised); kept for an
  /// output opened later.
  void SetPaused(bool paused);

  /// Plays sent from now on start at output frame `frame` (FramesRendered's count) instead of at
  /// once, so a caller that runs ahead of the output places every sound exactly (the recording
  /// runner); 0 goes back to "at once". A frame already played starts at once.
  void SetPlayTime(uint64_t frame) { playAt_ = frame; }
  /// Device thread: applies the queued calls, then writes `frames` stereo float frames into `out`.
  void RenderOutput(float* out, int frames);
  /// Stereo frames rendered so far (any thread): the audio clock.
  uint64_t FramesRendered() const { return framesRendered_.load(std::memory_order_acquire); }
  int SampleRate() const { return def_.sampleRate; }
  /// Calls dropped because the ring was full (the device stalled).
  uint64_t DroppedCommands() const { return dropped_; }
  /// The mixer, for tests and benchmarks that pull output themselves on one thread.
  const Mixer& GetMixer() const { return *mixer_; }

  VoiceId Play(std::string_view sound, const PlayDef& def = {}) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void Stop(VoiceId voice, float fadeOut = 0) override;
  void PlayMusic(std::string_view tune, float fade = 1) override;
  void SetBus(Bus bus, BusSettings settings) override;
  BusSettings GetBus(Bus bus) const override { return buses_[static_cast<int>(bus)]; }
  void StopEffects(float fadeOut = 0) override;
  bool Has(std::string_view sound) const override {
    return sounds_.find(sound) != sounds_.end() || effects_.find(sound) != effects_.end() ||
           tunes_.find(sound) != tunes_.end();
  }

 private:
  bool Send(const MixerCommand& command);

  Def def_;
  std::map<std::string, std::unique_ptr<SoundBuffer>, std::less<>> sounds_;
  std::map<std::string, EffectParams, std::less<>> effects_;  // as loaded; rendered ones in sounds_ too
  std::map<std::string, TuneDef, std::less<>> tunes_;         // parsed, not rendered yet
  std::unique_ptr<Mixer> mixer_;
  SpscQueue<MixerCommand, 1024> queue_;
  std::atomic<uint64_t> framesRendered_{0};
  bool outputOpen_ = false;
  VoiceId nextVoice_ = 1;
  uint64_t playAt_ = 0;
  uint64_t dropped_ = 0;
  BusSettings buses_[kBusCount];
  std::string musicName_;
  VoiceId musicVoice_ = 0;
  float musicFade_ = 1;
  bool paused_ = false;
};

}  // namespace engine
