#pragma once
// The synthesiser: turns the numbers of an effect, or the notes of a tune, into samples. Pure
// functions with no state between calls; the same parameters always give the same samples (noise
// comes from a fixed-seed generator). Runs at load only, on the main thread.
//
// An effect is one tone: a wave at a start frequency that slides (octaves per second) and may jump
// once by a ratio, with vibrato, a mix of noise, an attack / sustain / decay envelope with an
// optional punch, and one-pole low- and high-pass filters. A tune is a few tracks of notes on a
// step grid, each played by an instrument described by the same numbers. content/sound/README.md
// documents both JSON forms; ParseEffect and ParseTune read them.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/mixer.h"
#include "engine/resources/content.h"

namespace engine {

enum class Wave { Square, Saw, Triangle, Sine, Noise };

struct EffectParams {
  Wave wave = Wave::Square;
  float frequency = 440;     ///< Hz at the start (20..20000)
  float slide = 0;           ///< octaves per second the pitch moves (negative falls)
  float minFrequency = 20;   ///< Hz; a falling slide stops here
  float jumpRatio = 1;       ///< pitch multiplied by this once, at `jumpAt`
  float jumpAt = 0;          ///< seconds after the start; 0 = no jump
  float vibratoDepth = 0;    ///< semitones either side
  float vibratoRate = 0;     ///< Hz
  float duty = 0.5f;         ///< square wave's high share (0.05..0.95)
  float noise = 0;           ///< share of white noise mixed into the tone (0..1)
  float attack = 0.005f;     ///< seconds from silence to full level
  float sustain = 0.1f;      ///< seconds at full level (a tune's note length replaces it)
  float decay = 0.1f;        ///< seconds from full level to silence
  float punch = 0;           ///< extra level at the sustain's start, fading over the sustain (0..1)
  float lowpass = 0;         ///< Hz cut-off; 0 = off
  float highpass = 0;        ///< Hz cut-off; 0 = off
  float volume = 0.5f;       ///< peak level 0..1
  bool loop = false;         ///< made to loop without a seam: a tail past the end cross-fades into the start
  float Seconds() const { return attack + sustain + decay; }
};

struct TuneTrack {
  std::string instrument;
  float volume = 1;
  /// One entry per step: a frequency in Hz to start a note, 0 for a rest, -1 to hold the note before.
  std::vector<float> steps;
};

struct TuneDef {
  float bpm = 120;
  int stepsPerBeat = 4;
  std::map<std::string, EffectParams> instruments;
  std::vector<TuneTrack> tracks;
  float volume = 1;
  /// Seconds of one step and of the whole loop (the longest track; shorter ones repeat).
  double StepSeconds() const { return 60.0 / bpm / stepsPerBeat; }
  size_t LoopSteps() const;
};

/// Renders one effect at `sampleRate`.
SoundBuffer RenderEffect(const EffectParams& params, int sampleRate);
/// Renders a tune as one seamless loop: notes that ring past the end wrap round to the start. A
/// tune louder than 0.7 at its peak is scaled down to it as a whole.
SoundBuffer RenderTune(const TuneDef& tune, int sampleRate);

/// Reads an effect's numbers; missing fields keep their defaults. Errors name `where` and the field.
Result<EffectParams> ParseEffect(const nlohmann::json& json, const std::string& where);
/// Reads a tune; errors name `where`, the field, and for a bad note the track and step.
Result<TuneDef> ParseTune(const nlohmann::json& json, const std::string& where);
/// Hz of a note name: "A4" = 440, "C#5", "Eb3"; 0 when it is not a note.
float NoteFrequency(const std::string& name);

}  // namespace engine
