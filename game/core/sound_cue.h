#pragma once
// Sound cues: a moment of the race that should be heard (glass breaking, a bomb's blast, the
// rewarded video starting) named by the code where it happens, the way the haptics facade is
// called. A cue only joins this frame's list; the scene's SoundDirector plays the list in its late
// frame step and clears it. Without a director (tests, tools) cues are dropped.
//
// Fixed capacity, no allocation: past kCapacity cues in one frame the rest are dropped. Names are
// effect names of content/sound/effects.json and must outlive the frame (string literals).
#include <array>
#include <cstddef>
#include <string_view>

struct SoundCueEntry {
  std::string_view sound;
  float volume = 1;  ///< 0..1
};

class SoundCue {
 public:
  using Entry = SoundCueEntry;
  static constexpr size_t kCapacity = 32;

  /// Asks for `sound` at `volume` this frame.
  static void Play(std::string_view sound, float volume = 1) {
    if (listening_ && count_ < kCapacity) list_[count_++] = {sound, volume};
  }

  // --- the director's side --------------------------------------------------------------------
  static void Listen(bool on) {
    listening_ = on;
    count_ = 0;
  }
  static size_t Count() { return count_; }
  static const Entry& At(size_t i) { return list_[i]; }
  static void Clear() { count_ = 0; }

 private:
  static inline std::array<Entry, kCapacity> list_{};
  static inline size_t count_ = 0;
  static inline bool listening_ = false;
};
