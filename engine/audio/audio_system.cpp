/*
 * Turns named sounds into sample buffers, and main-thread calls into commands for the mixer on the
 * device's thread. Load fills the effect and tune maps with parsed parameters; Find renders a name
 * on demand and caches the buffer in sounds_. Play and the control calls build a MixerCommand that
 * Send pushes onto the ring, and RenderOutput pops the commands and then mixes. Bus settings, the
 * pause flag and the wanted tune are also kept here, because Send refuses commands while output is
 * closed and SetOutputOpen has to replay that state.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/resources/content.h"

namespace engine {

AudioSystem::AudioSystem(Def def) : def_(def), mixer_(std::make_unique<Mixer>(def.sampleRate)) {}
AudioSystem::~AudioSystem() = default;

// Gathers errors and carries on, so one broken effect or tune doesn't keep the others from
// loading.
std::vector<std::string> AudioSystem::Load(const Content& content) {
  std::vector<std::string> errors;
  if (auto effects = content.ReadJson("sound/effects.json"); !effects) {
    errors.push_back(effects.error);
  } else if (!effects->is_object() || !(*effects).contains("effects") || !(*effects)["effects"].is_object()) {
    errors.push_back("sound/effects.json: needs an object \"effects\" of named effects");
  } else {
    for (auto it = (*effects)["effects"].begin(); it != (*effects)["effects"].end(); ++it) {
      auto params = ParseEffect(it.value(), "sound/effects.json: effects." + it.key());
      if (!params) {
        errors.push_back(params.error);
        continue;
      }
      // Find looks in sounds_ first, so a buffer rendered from older parameters would hide the new
      // ones if it stayed.
      sounds_.erase(it.key());
      tunes_.erase(it.key());
      effects_.insert_or_assign(it.key(), std::move(*params));
    }
  }
  const auto musicDir = content.PathOf("sound/music");
  std::vector<std::filesystem::path> tunes;
  std::error_code ec;
  if (musicDir && std::filesystem::is_directory(*musicDir, ec))
    for (const auto& entry : std::filesystem::directory_iterator(*musicDir, ec))
      if (entry.path().extension() == ".json") tunes.push_back(entry.path());
  // Directory iteration has no set order; sorting makes the order of loading and of errors
  // repeatable.
  std::sort(tunes.begin(), tunes.end());
  for (const auto& path : tunes) {
    const std::string name = "sound/music/" + path.filename().string();
    auto json = content.ReadJson(name);
    if (!json) {
      errors.push_back(json.error);
      continue;
    }
    auto tune = ParseTune(*json, name);
    if (!tune) {
      errors.push_back(tune.error);
      continue;
    }
    const std::string tuneName = "music/" + path.stem().string();
    sounds_.erase(tuneName);
    effects_.erase(tuneName);
    tunes_.insert_or_assign(tuneName, std::move(*tune));
  }
  for (const std::string& e : errors) Log::Error("sound: " + e);
  return errors;
}

// The parsed entry has to go too: SoundCount would count a tune's name twice, and ReleaseEffects,
// which erases by the names in effects_, would throw the added buffer away.
void AudioSystem::AddSound(std::string name, SoundBuffer sound) {
  if (const auto tune = tunes_.find(name); tune != tunes_.end()) tunes_.erase(tune);
  if (const auto effect = effects_.find(name); effect != effects_.end()) effects_.erase(effect);
  sounds_[std::move(name)] = std::make_unique<SoundBuffer>(std::move(sound));
}

const SoundBuffer* AudioSystem::Find(std::string_view name) {
  if (const auto it = sounds_.find(name); it != sounds_.end()) return it->second.get();
  if (const auto effect = effects_.find(name); effect != effects_.end()) {
    auto buffer = std::make_unique<SoundBuffer>(RenderEffect(effect->second, def_.sampleRate));
    const SoundBuffer* found = buffer.get();
    // The parameters stay in effects_, so after ReleaseEffects drops the buffer a later Find can
    // make it again.
    sounds_.emplace(effect->first, std::move(buffer));
    return found;
  }
  const auto tune = tunes_.find(name);
  if (tune == tunes_.end()) return nullptr;
  // A new buffer leaves the ones the mixer plays where they are, so this is safe with output open.
  auto buffer = std::make_unique<SoundBuffer>(RenderTune(tune->second, def_.tuneSampleRate));
  const SoundBuffer* found = buffer.get();
  sounds_.emplace(tune->first, std::move(buffer));
  // Erased last because tune->first supplies the key just above. ReleaseEffects leaves tunes
  // alone, so the definition isn't needed once rendered.
  tunes_.erase(tune);
  return found;
}

// A closed output doesn't count as a drop; dropped_ counts failed pushes into a full ring.
bool AudioSystem::Send(const MixerCommand& command) {
  if (!outputOpen_) return false;
  if (queue_.Push(command)) return true;
  ++dropped_;
  return false;
}

size_t AudioSystem::PendingEffects() const {
  size_t pending = 0;
  for (const auto& [name, params] : effects_) pending += sounds_.find(name) == sounds_.end();
  return pending;
}

void AudioSystem::PrepareOutput() {
  // Called for its caching alone. Find adds to sounds_ and leaves effects_ unchanged, so iterating
  // here stays valid.
  for (const auto& [name, params] : effects_) Find(name);
}

void AudioSystem::ReleaseEffects() {
  if (outputOpen_) return;  // the mixer may still read them
  for (const auto& [name, params] : effects_) sounds_.erase(name);
}

void AudioSystem::SetOutputOpen(bool open) {
  if (open) PrepareOutput();  // before the first call can reach the mixer
  // Set before the replay below, because Send and Play give up while it is false.
  outputOpen_ = open;
  if (!open) return;
  for (int b = 0; b < kBusCount; ++b) SetBus(static_cast<Bus>(b), buses_[b]);
  if (paused_) SetPaused(true);  // focus went before the device came
  // A name with voice 0 means the tune was asked for but could not start, so it starts now with
  // the fade it was given.
  if (!musicName_.empty() && musicVoice_ == 0)
    musicVoice_ = Play(musicName_, {.loop = true, .fadeIn = musicFade_, .bus = Bus::Music});
}

void AudioSystem::SetPaused(bool paused) {
  paused_ = paused;
  Send({.kind = MixerCommand::Kind::Pause, .flag = paused});
}

// Empties the ring before mixing, so calls already queued are applied ahead of this block; the
// clock advances after the block is written.
void AudioSystem::RenderOutput(float* out, int frames) {
  MixerCommand c;
  while (queue_.Pop(c)) mixer_->Apply(c);
  mixer_->Render(out, frames);
  framesRendered_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_acq_rel);
}

VoiceId AudioSystem::Play(std::string_view sound, const PlayDef& def) {
  if (!outputOpen_) return 0;  // before Find: a tune is not rendered for a silent call
  const SoundBuffer* buffer = Find(sound);
  if (!buffer) return 0;
  const VoiceId id = nextVoice_++;
  // The id wraps from 4294967295 to 0, which means no voice, so numbering resumes at 1.
  if (nextVoice_ == 0) nextVoice_ = 1;
  const bool sent = Send({.kind = MixerCommand::Kind::Play, .bus = def.bus, .loop = def.loop, .voice = id,
                          .sound = buffer, .value = def.volume, .pitch = def.pitch, .fade = def.fadeIn, .at = playAt_});
  return sent ? id : 0;
}

void AudioSystem::SetVolume(VoiceId voice, float volume) {
  if (voice) Send({.kind = MixerCommand::Kind::Volume, .voice = voice, .value = volume});
}

void AudioSystem::SetPitch(VoiceId voice, float pitch) {
  if (voice) Send({.kind = MixerCommand::Kind::Pitch, .voice = voice, .value = pitch});
}

void AudioSystem::Stop(VoiceId voice, float fadeOut) {
  if (voice) Send({.kind = MixerCommand::Kind::Stop, .voice = voice, .fade = fadeOut});
}

void AudioSystem::PlayMusic(std::string_view tune, float fade) {
  // The same tune with voice 0 falls through, so a start that failed is tried again.
  if (tune == musicName_ && (musicVoice_ != 0 || tune.empty())) return;
  // The old voice fades out while the new one fades in over the same time; with voice 0 this does
  // nothing.
  Stop(musicVoice_, fade);
  musicVoice_ = 0;
  musicName_ = std::string(tune);
  musicFade_ = fade;
  if (!tune.empty()) musicVoice_ = Play(tune, {.loop = true, .fadeIn = fade, .bus = Bus::Music});
}

void AudioSystem::SetBus(Bus bus, BusSettings settings) {
  // Clamped before it is stored, so GetBus returns the volume the mixer is sent: 1.5 becomes 1.
  settings.volume = std::clamp(settings.volume, 0.0f, 1.0f);
  buses_[static_cast<int>(bus)] = settings;
  Send({.kind = MixerCommand::Kind::BusSettings, .bus = bus, .flag = settings.muted, .value = settings.volume});
}

void AudioSystem::StopEffects(float fadeOut) { Send({.kind = MixerCommand::Kind::StopBus, .bus = Bus::Effects, .fade = fadeOut}); }

}  // namespace engine
