/*
 * Computes samples from effect parameters and tunes, and reads both from JSON. RenderInto does the
 * synthesis: oscillator, noise mix, low-pass, high-pass and envelope, added into a buffer.
 * RenderEffect calls it once and RenderTune once per note, with the note's length and pitch put
 * into a copy of the instrument. ParseTune reads instruments through ParseEffect and turns note
 * names into the step values that RenderTune expects. The parsers check ranges and the renderers
 * do not, so parameters built in code must keep to the same limits.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTunePeak = 0.7f;  // a tune's loudest sample: music sits under the effects

// Fixed-seed xorshift: the same effect always gets the same noise.
struct Noise {
  // Must not be zero: xorshift would then return zero for ever.
  uint32_t state = 0x9E3779B9u;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps the 32-bit state to -1..1; a state of 2^31 gives 0.
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// One cycle of a sine, 1024 steps plus a guard entry, read with linear interpolation: the
// synthesiser's sine costs a lookup, not a call (error under 2e-5, far below 16-bit steps).
struct SineTable {
  static constexpr int kSize = 1024;
  float v[kSize + 1];
  SineTable() {
    for (int i = 0; i <= kSize; ++i) v[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kSize));
  }
  // The phase must be at least 0 and below 1, since 1 would read past the guard entry. A phase of
  // 0.25 lands on entry 256, the sine's peak.
  float operator()(float phase) const {
    const float x = phase * kSize;
    const int i = static_cast<int>(x);
    return v[i] + (v[i + 1] - v[i]) * (x - static_cast<float>(i));
  }
};
const SineTable kSine;

// Each stage subtracts its length from t, so the next one counts from its own start. With sustain
// 0.1 and punch 0.5, the level 0.05 s into the sustain is 1 + 0.5 * 0.5 = 1.25; punch can thus
// lift the level up to 2. A zero decay fails its test before the division.
float Envelope(const EffectParams& p, float t) {
  if (t < p.attack) return p.attack > 0 ? t / p.attack : 1.0f;
  t -= p.attack;
  if (t < p.sustain) return 1.0f + p.punch * (1.0f - t / std::max(p.sustain, 1e-6f));
  t -= p.sustain;
  if (t < p.decay) return 1.0f - t / p.decay;
  return 0.0f;
}

// Mixes one effect into `out` from `start` onwards (wrapping round when `wrap`), scaled by `gain`.
void RenderInto(const EffectParams& p, int sampleRate, float gain, std::vector<float>& out, size_t start, bool wrap) {
  const size_t count = static_cast<size_t>(std::ceil(p.Seconds() * static_cast<float>(sampleRate)));
  const float dt = 1.0f / static_cast<float>(sampleRate);
  const float duty = std::clamp(p.duty, 0.05f, 0.95f);
  // The share of the way to the input that the filter moves per sample: about 0.12 for 1000 Hz at
  // a rate of 48000. With the filter off it is 1, which passes the input straight through.
  const float lowA = p.lowpass > 0 ? 1.0f - std::exp(-2.0f * kPi * p.lowpass * dt) : 1.0f;
  const float highA = p.highpass > 0 ? std::exp(-2.0f * kPi * p.highpass * dt) : 0.0f;
  Noise noise;
  float phase = 0, low = 0, highIn = 0, highOut = 0, held = 0;
  // Slide as a factor per sample, so the loop needs one multiplication: a slide of -1 halves the
  // frequency over one second of samples.
  const float slidePerSample = std::exp2(p.slide * dt);
  float freq = p.frequency;
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) * dt;
    float f = freq;
    // The jump scales the local copy, not freq, so it doesn't compound from sample to sample and
    // the slide carries on underneath.
    if (p.jumpAt > 0 && t >= p.jumpAt) f *= p.jumpRatio;
    if (p.vibratoDepth > 0) {
      const float cycle = p.vibratoRate * t;
      // Dividing by 12 turns semitones into octaves: a depth of 12 swings one octave either side.
      // Subtracting the floor keeps the table's phase below 1.
      f *= std::exp2(p.vibratoDepth / 12.0f * kSine(cycle - std::floor(cycle)));
    }
    f = std::clamp(f, 1.0f, static_cast<float>(sampleRate) * 0.45f);
    const float prev = phase;
    phase += f * dt;  // f < rate / 2, so one step never passes a whole cycle
    if (phase >= 1.0f) phase -= 1.0f;
    float s = 0;
    switch (p.wave) {
      case Wave::Square: s = phase < duty ? 1.0f : -1.0f; break;
      case Wave::Saw: s = 2.0f * phase - 1.0f; break;
      // Runs from 1 at phase 0 down to -1 at phase 0.5 and back up.
      case Wave::Triangle: s = 4.0f * std::fabs(phase - 0.5f) - 1.0f; break;
      case Wave::Sine: s = kSine(phase); break;
      // A phase smaller than the last one means that the cycle wrapped. Until the first wrap the
      // held level is 0, so this wave starts silent.
      case Wave::Noise:
        // A new random level every cycle: the frequency sets the noise's colour.
        if (phase < prev) held = noise.Next();
        s = held;
        break;
    }
    if (p.noise > 0) s = s * (1.0f - p.noise) + noise.Next() * p.noise;
    low += (s - low) * lowA;
    s = low;
    if (p.highpass > 0) {
      // Needs the previous input, so highIn may only be replaced afterwards. A constant input
      // decays to 0; changes get through.
      highOut = highA * (highOut + s - highIn);
      highIn = s;
      s = highOut;
    }
    // Without wrap the effect is cut at the buffer's end. With it, the remainder folds the index
    // back even when a note is longer than the whole buffer.
    size_t at = start + i;
    if (at >= out.size()) {
      if (!wrap || out.empty()) break;
      at %= out.size();
    }
    // Adds instead of assigning, so overlapping notes and tracks sum up.
    out[at] += s * Envelope(p, t) * p.volume * gain;
    freq = std::max(freq * slidePerSample, p.minFrequency);
  }
}

Result<Wave> ParseWave(const std::string& name) {
  if (name == "square") return Result<Wave>::Success(Wave::Square);
  if (name == "saw") return Result<Wave>::Success(Wave::Saw);
  if (name == "triangle") return Result<Wave>::Success(Wave::Triangle);
  if (name == "sine") return Result<Wave>::Success(Wave::Sine);
  if (name == "noise") return Result<Wave>::Success(Wave::Noise);
  return Result<Wave>::Failure("unknown wave \"" + name + "\" (square, saw, triangle, sine, noise)");
}

}  // namespace

size_t TuneDef::LoopSteps() const {
  size_t n = 0;
  for (const TuneTrack& t : tracks) n = std::max(n, t.steps.size());
  return n;
}

SoundBuffer RenderEffect(const EffectParams& params, int sampleRate) {
  SoundBuffer b;
  b.sampleRate = sampleRate;
  const size_t length = static_cast<size_t>(std::ceil(params.Seconds() * static_cast<float>(sampleRate)));
  if (!params.loop) {
    b.samples.assign(length, 0.0f);
    RenderInto(params, sampleRate, 1.0f, b.samples, 0, false);
    return b;
  }
  // Render a tail past the end (at full level) and fade it into the start: the filters' settling
  // and any part cycle at the seam disappear under the cross-fade.
  const size_t tail = std::min(length / 2, static_cast<size_t>(sampleRate / 50));
  EffectParams longer = params;
  longer.sustain += static_cast<float>(tail) / static_cast<float>(sampleRate);
  longer.decay = 0;
  std::vector<float> raw(length + tail, 0.0f);
  RenderInto(longer, sampleRate, 1.0f, raw, 0, false);
  // At i = 0 the weight is 0, so the loop starts with the sample that followed its last one and
  // the jump back is continuous. The weight then rises until the sound's own start has taken over.
  for (size_t i = 0; i < tail; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(tail);
    raw[i] = raw[i] * w + raw[length + i] * (1.0f - w);
  }
  raw.resize(length);
  b.samples = std::move(raw);
  return b;
}

// At 120 bpm and 4 steps per beat a step lasts 0.125 s, so 32 steps at 48000 make 192000 samples.
// The length is rounded once for the whole loop, not per step, so rounding errors don't add up.
SoundBuffer RenderTune(const TuneDef& tune, int sampleRate) {
  SoundBuffer b;
  b.sampleRate = sampleRate;
  const size_t loopSteps = tune.LoopSteps();
  const double step = tune.StepSeconds();
  b.samples.assign(static_cast<size_t>(std::llround(static_cast<double>(loopSteps) * step * sampleRate)), 0.0f);
  for (const TuneTrack& track : tune.tracks) {
    const auto found = tune.instruments.find(track.instrument);
    // An empty track must be skipped, as the step lookup below takes a remainder by its size.
    if (found == tune.instruments.end() || track.steps.empty()) continue;
    // Walks the whole loop for each track, so a shorter one starts over: 12 steps in a loop of 32
    // play twice, then their first 8 again.
    for (size_t i = 0; i < loopSteps; ++i) {
      const float f = track.steps[i % track.steps.size()];
      if (f <= 0) continue;
      // Counts the note's own step plus the holds behind it: 440, -1, -1, 0 gives 3. Counting
      // stops at the loop's end, so a note is not held across the seam; only its decay rings on.
      size_t held = 1;
      while (i + held < loopSteps && track.steps[(i + held) % track.steps.size()] < 0) ++held;
      EffectParams note = found->second;
      // The attack counts towards the note's length, so the decay begins when the held steps end:
      // two steps of 0.125 s with an attack of 0.005 s leave a sustain of 0.245 s. An attack
      // longer than the note leaves none.
      note.sustain = std::max(0.0f, static_cast<float>(static_cast<double>(held) * step) - note.attack);
      // Noise drums keep their own colour; "x" plays a tone at the instrument's own pitch.
      if (f > 1 && note.wave != Wave::Noise) note.frequency = f;
      // Computed from the step number each time, so a late note starts as exactly as the first.
      const size_t at = static_cast<size_t>(std::llround(static_cast<double>(i) * step * sampleRate));
      RenderInto(note, sampleRate, track.volume * tune.volume, b.samples, at, true);
    }
  }
  // Tracks that pile up past full scale are brought down as a whole, never clipped.
  float peak = 0;
  for (float x : b.samples) peak = std::max(peak, std::fabs(x));
  // A peak of 1.4 halves each sample; a tune at or below the limit keeps its level.
  if (peak > kTunePeak)
    for (float& x : b.samples) x *= kTunePeak / peak;
  return b;
}

// Counts semitones from A4, 12 to the octave. "Eb3" is 4 - 1 = 3 semitones above C, so (3 - 4) *
// 12 + 3 - 9 = -18, about 155.6 Hz.
float NoteFrequency(const std::string& name) {
  static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2) return 0;
  const char letter = name[0];
  if (letter < 'A' || letter > 'G') return 0;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  if (name[i] == '#') semitone += 1, ++i;
  else if (name[i] == 'b') semitone -= 1, ++i;
  // Exactly one octave digit must remain. The size test comes first, so "A#" is refused before the
  // missing digit is read.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return 0;
  const int octave = name[i] - '0';
  const int fromA4 = (octave - 4) * 12 + semitone - 9;
  return 440.0f * std::exp2(static_cast<float>(fromA4) / 12.0f);
}

Result<EffectParams> ParseEffect(const nlohmann::json& j, const std::string& where) {
  using R = Result<EffectParams>;
  if (!j.is_object()) return R::Failure(where + ": not an object");
  EffectParams p;
  if (j.contains("wave")) {
    if (!j["wave"].is_string()) return R::Failure(where + ".wave: not a text");
    auto w = ParseWave(j["wave"].get<std::string>());
    if (!w) return R::Failure(where + ".wave: " + w.error);
    p.wave = *w;
  }
  struct Field {
    const char* name;
    float* value;
    float min, max;
  };
  // This table drives both the range check and the unknown-field check below, so a new numeric
  // parameter needs just a row here. The pointers lead into p, which must stay in place until the
  // values are stored.
  const Field fields[] = {
      {"frequency", &p.frequency, 20, 20000},  {"slide", &p.slide, -64, 64},
      {"minFrequency", &p.minFrequency, 1, 20000}, {"jumpRatio", &p.jumpRatio, 0.05f, 20},
      {"jumpAt", &p.jumpAt, 0, 10},            {"vibratoDepth", &p.vibratoDepth, 0, 24},
      {"vibratoRate", &p.vibratoRate, 0, 100}, {"duty", &p.duty, 0.05f, 0.95f},
      {"noise", &p.noise, 0, 1},               {"attack", &p.attack, 0, 10},
      {"sustain", &p.sustain, 0, 10},          {"decay", &p.decay, 0, 10},
      {"punch", &p.punch, 0, 1},               {"lowpass", &p.lowpass, 0, 24000},
      {"highpass", &p.highpass, 0, 24000},     {"volume", &p.volume, 0, 1},
  };
  for (const Field& f : fields) {
    if (!j.contains(f.name)) continue;
    const auto& v = j[f.name];
    if (!v.is_number()) return R::Failure(where + "." + f.name + ": not a number");
    const float x = v.get<float>();
    // Written as a negated test so that NaN, which fails both comparisons, is refused too.
    if (!(x >= f.min && x <= f.max)) {
      std::ostringstream s;
      s << where << "." << f.name << ": " << x << " is outside " << f.min << ".." << f.max;
      return R::Failure(s.str());
    }
    *f.value = x;
  }
  // A misspelt key becomes an error instead of silently leaving a default in place. "comment" is
  // accepted with a value of any type and ignored.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const bool known = key == "wave" || key == "comment" || key == "loop" ||
                       std::any_of(std::begin(fields), std::end(fields), [&](const Field& f) { return key == f.name; });
    if (!known) return R::Failure(where + "." + key + ": unknown field");
  }
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) return R::Failure(where + ".loop: not true or false");
    p.loop = j["loop"].get<bool>();
  }
  // Defaults count here, so this fails only when the JSON sets all three to 0.
  if (p.Seconds() <= 0) return R::Failure(where + ": attack + sustain + decay is 0 seconds");
  return R::Success(p);
}

Result<TuneDef> ParseTune(const nlohmann::json& j, const std::string& where) {
  using R = Result<TuneDef>;
  if (!j.is_object()) return R::Failure(where + ": not an object");
  TuneDef t;
  if (j.contains("bpm")) {
    // The type test must come first, as get throws on a text. The lower bound also keeps
    // StepSeconds from dividing by zero.
    if (!j["bpm"].is_number() || j["bpm"].get<float>() < 20 || j["bpm"].get<float>() > 400)
      return R::Failure(where + ".bpm: a number 20..400");
    t.bpm = j["bpm"].get<float>();
  }
  if (j.contains("stepsPerBeat")) {
    if (!j["stepsPerBeat"].is_number_integer() || j["stepsPerBeat"].get<int>() < 1 || j["stepsPerBeat"].get<int>() > 16)
      return R::Failure(where + ".stepsPerBeat: a whole number 1..16");
    t.stepsPerBeat = j["stepsPerBeat"].get<int>();
  }
  if (j.contains("volume")) {
    if (!j["volume"].is_number() || j["volume"].get<float>() < 0 || j["volume"].get<float>() > 1)
      return R::Failure(where + ".volume: a number 0..1");
    t.volume = j["volume"].get<float>();
  }
  if (!j.contains("instruments") || !j["instruments"].is_object()) return R::Failure(where + ".instruments: missing");
  // Instruments are read before the tracks because each track's instrument name is checked against
  // them.
  for (auto it = j["instruments"].begin(); it != j["instruments"].end(); ++it) {
    auto p = ParseEffect(it.value(), where + ".instruments." + it.key());
    if (!p) return R::Failure(p.error);
    t.instruments[it.key()] = *p;
  }
  if (!j.contains("tracks") || !j["tracks"].is_array() || j["tracks"].empty())
    return R::Failure(where + ".tracks: missing or empty");
  for (size_t ti = 0; ti < j["tracks"].size(); ++ti) {
    const auto& tj = j["tracks"][ti];
    const std::string at = where + ".tracks[" + std::to_string(ti) + "]";
    if (!tj.is_object()) return R::Failure(at + ": not an object");
    TuneTrack track;
    if (!tj.contains("instrument") || !tj["instrument"].is_string()) return R::Failure(at + ".instrument: missing");
    track.instrument = tj["instrument"].get<std::string>();
    if (!t.instruments.count(track.instrument))
      return R::Failure(at + ".instrument: \"" + track.instrument + "\" is not among the instruments");
    if (tj.contains("volume")) {
      if (!tj["volume"].is_number()) return R::Failure(at + ".volume: not a number");
      // Out of range is clamped here, while the tune's own volume is refused.
      track.volume = std::clamp(tj["volume"].get<float>(), 0.0f, 1.0f);
    }
    // The notes: one text, or named patterns played in an order ("A A B A").
    std::string notes;
    // "notes" wins when a track has both forms; its patterns are then not looked at.
    if (tj.contains("notes")) {
      if (!tj["notes"].is_string()) return R::Failure(at + ".notes: not a text");
      notes = tj["notes"].get<std::string>();
    } else if (tj.contains("patterns") && tj.contains("order")) {
      if (!tj["patterns"].is_object() || !tj["order"].is_string()) return R::Failure(at + ": patterns is an object, order a text");
      std::istringstream order(tj["order"].get<std::string>());
      for (std::string name; order >> name;) {
        if (!tj["patterns"].contains(name) || !tj["patterns"][name].is_string())
          return R::Failure(at + ".order: no pattern \"" + name + "\"");
        // The space keeps the last step of one pattern apart from the first of the next.
        notes += " " + tj["patterns"][name].get<std::string>();
      }
    } else {
      return R::Failure(at + ": needs notes, or patterns and order");
    }
    std::istringstream in(notes);
    // A step is a frequency, 0 for a rest, -1 for a hold, or 1 for "x", which lies below any
    // note's frequency. A '-' with no note to hold becomes a rest: "C4 - . -" gives 261.6, -1, 0,
    // 0. A -1 therefore always follows a note or another hold.
    for (std::string token; in >> token;) {
      // Bar lines take no step and don't count in the step number of an error.
      if (token == "|") continue;
      if (token == ".") track.steps.push_back(0);
      else if (token == "-") track.steps.push_back(track.steps.empty() || track.steps.back() == 0 ? 0 : -1);
      else if (token == "x") track.steps.push_back(1);
      else if (const float f = NoteFrequency(token); f > 0) track.steps.push_back(f);
      else
        return R::Failure(at + ": step " + std::to_string(track.steps.size() + 1) + " \"" + token +
                          "\" is not a note (C4, F#3, Bb5), x, '-' or '.'");
    }
    if (track.steps.empty()) return R::Failure(at + ": no steps");
    t.tracks.push_back(std::move(track));
  }
  return R::Success(std::move(t));
}

}  // namespace engine
