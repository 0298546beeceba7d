/*
 * Sums up to kVoices sounds into one mono signal and writes it to both output channels. Apply
 * edits the voice and bus tables by setting targets and steps, and Render then moves gains, fades
 * and positions along frame by frame. A slot is taken while its id is non-zero; Render clears the
 * id when the sound or its fade-out ends. Both methods touch this state without a lock, so they
 * must run on the same thread.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {
constexpr int kMaxBlock = 1024;  // Render works through longer requests in blocks of this size
constexpr float kMinPitch = 0.05f, kMaxPitch = 8.0f;
}  // namespace

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate) {
  assert(sampleRate >= 8000 && sampleRate <= 192000);
  // A 5 ms glide: gain changes and bus mutes never click.
  glide_ = 1.0f - std::exp(-1.0f / (0.005f * static_cast<float>(sampleRate)));
  mix_.assign(kMaxBlock, 0.0f);
}

// An input of 1.2 lies 0.4 above the knee, two times the room of 0.2, so it becomes 0.8 + 0.2 *
// tanh(2), about 0.993. The min catches float rounding above 1.
float Mixer::Limit(float x) {
  const float a = std::fabs(x);
  if (a <= kLimiterKnee) return x;
  const float room = 1.0f - kLimiterKnee;
  const float y = kLimiterKnee + room * std::tanh((a - kLimiterKnee) / room);
  return std::copysign(std::min(y, 1.0f), x);
}

Mixer::Voice* Mixer::Find(VoiceId voice) {
  if (voice == 0) return nullptr;
  for (Voice& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

// The slot returned may still hold a sounding voice, so the caller must reset all of it. Null
// means that each slot holds a loop or a voice of another bus.
Mixer::Voice* Mixer::FreeSlot() {
  for (Voice& v : voices_)
    if (v.id == 0) return &v;
  // Every slot busy: take over the oldest one-shot effect; loops and music keep playing.
  Voice* oldest = nullptr;
  for (Voice& v : voices_)
    if (!v.loop && v.bus == Bus::Effects && (!oldest || v.started < oldest->started)) oldest = &v;
  return oldest;
}

// A 24000 Hz sound on a 48000 Hz output at pitch 1 steps 0.5 samples per frame. The lower clamp
// keeps the step above zero, so a one-shot always reaches its end.
double Mixer::StepFor(const SoundBuffer& sound, float pitch) const {
  return static_cast<double>(std::clamp(pitch, kMinPitch, kMaxPitch)) * sound.sampleRate / sampleRate_;
}

float Mixer::FadeStep(float seconds) const { return seconds > 0 ? 1.0f / (seconds * static_cast<float>(sampleRate_)) : 1.0f; }

void Mixer::Apply(const MixerCommand& c) {
  switch (c.kind) {
    case MixerCommand::Kind::Play: {
      // Render reads the first sample unchecked and takes positions modulo the length, so an empty
      // sound must never get a slot.
      if (!c.sound || c.sound->samples.empty() || c.voice == 0) return;
      Voice* v = FreeSlot();
      if (!v) {
        ++droppedPlays_;
        return;
      }
      *v = Voice{};
      v->id = c.voice;
      v->sound = c.sound;
      v->step = StepFor(*c.sound, c.pitch);
      // Setting both values starts the voice at its level instead of gliding up from 0.
      v->gain = v->targetGain = std::clamp(c.value, 0.0f, 1.0f);
      v->loop = c.loop;
      v->bus = c.bus;
      v->started = ++plays_;
      // The comparison keeps the unsigned subtraction from wrapping when the start frame has
      // already passed.
      v->wait = c.at > clock_ ? c.at - clock_ : 0;
      if (c.fade > 0) {
        v->fade = 0;
        v->fadeStep = FadeStep(c.fade);
      }
      return;
    }
    case MixerCommand::Kind::Stop:
      if (Voice* v = Find(c.voice)) {
        v->stopping = true;
        // The fade-out runs down from the current fade level, so a voice caught halfway through
        // its fade-in is silent in half the time.
        v->fadeStep = -FadeStep(c.fade);
      }
      return;
    case MixerCommand::Kind::Volume:
      if (Voice* v = Find(c.voice)) v->targetGain = std::clamp(c.value, 0.0f, 1.0f);
      return;
    case MixerCommand::Kind::Pitch:
      if (Voice* v = Find(c.voice)) v->step = StepFor(*v->sound, c.value);
      return;
    case MixerCommand::Kind::BusSettings:
      buses_[static_cast<int>(c.bus)].target = c.flag ? 0.0f : std::clamp(c.value, 0.0f, 1.0f);
      return;
    case MixerCommand::Kind::StopBus:
      for (Voice& v : voices_)
        if (v.id != 0 && v.bus == c.bus) {
          v.stopping = true;
          v.fadeStep = -FadeStep(c.fade);
        }
      return;
    case MixerCommand::Kind::Pause:
      paused_ = c.flag;
      return;
  }
}

void Mixer::Render(float* out, int frames) {
  if (paused_) {
    // clock_ and the voices' waits stand still here, so scheduled starts keep their distance over
    // a pause.
    std::fill(out, out + 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
    return;
  }
  while (frames > 0) {
    const int n = std::min(frames, kMaxBlock);
    float* mix = mix_.data();
    std::fill(mix, mix + n, 0.0f);
    for (Voice& v : voices_) {
      if (v.id == 0) continue;
      BusState bus = buses_[static_cast<int>(v.bus)];  // each voice glides its own copy of the bus gain
      const float* s = v.sound->samples.data();
      const double length = static_cast<double>(v.sound->samples.size());
      int i = 0;
      if (v.wait > 0) {
        // A wait of 1500 frames uses up a whole block of 1024, then starts the voice at frame 476
        // of the next.
        const uint64_t skip = std::min<uint64_t>(v.wait, static_cast<uint64_t>(n));
        v.wait -= skip;
        i = static_cast<int>(skip);
      }
      for (; i < n; ++i) {
        // The position stays below the length between frames, which keeps this index in range.
        const size_t at = static_cast<size_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(at));
        const float a = s[at];
        const float b = at + 1 < v.sound->samples.size() ? s[at + 1] : (v.loop ? s[0] : 0.0f);
        v.gain += (v.targetGain - v.gain) * glide_;
        bus.gain += (bus.target - bus.gain) * glide_;
        v.fade = std::clamp(v.fade + v.fadeStep, 0.0f, 1.0f);
        mix[i] += (a + (b - a) * frac) * v.gain * v.fade * bus.gain;
        if (v.stopping && v.fade <= 0.0f) {
          v.id = 0;
          break;
        }
        v.position += v.step;
        if (v.position >= length) {
          if (!v.loop) {
            v.id = 0;
            break;
          }
          // A remainder, not one subtraction, because a large step can pass a very short loop
          // several times.
          v.position = std::fmod(v.position, length);
        }
      }
      if (v.fade >= 1.0f && v.fadeStep > 0) v.fadeStep = 0;
    }
    // Bus gains advance once per block, by the same glide every voice just applied.
    for (BusState& b : buses_)
      for (int i = 0; i < n; ++i) b.gain += (b.target - b.gain) * glide_;
    for (int i = 0; i < n; ++i) {
      const float y = Limit(mix[i]);
      out[2 * i] = y;
      out[2 * i + 1] = y;
    }
    out += 2 * n;
    frames -= n;
    clock_ += static_cast<uint64_t>(n);
  }
}

int Mixer::ActiveVoices() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.id != 0;
  return n;
}

bool Mixer::IsPlaying(VoiceId voice) const {
  if (voice == 0) return false;
  for (const Voice& v : voices_)
    if (v.id == voice) return true;
  return false;
}

}  // namespace engine
