#pragma once
// SoundDirector: everything the player hears during a level, decided in one place. Once a frame,
// after the frame's sequences (late frame step), it reads what the game shows and does — the
// countdown label, the search dots, the windows, the cars' motors and wheels, the pen on the
// drawing box, the wallet, checkpoints, the chests, the interface's clicks — and
// plays what changed; it drains the race events (finish, coin, key, booster, respawn, a bomb's
// blast, glass) and plays
// the cues other code named this frame (game/core/sound_cue.h).
// It keeps the engine hum of each car (looped, pitch from wheel speed and the time scale, the
// player's louder) and the pen's scratch while a stroke is drawn, and starts the room's tune.
//
// Needs: the runtime's Audio (silent in tests and the headless runner unless one is given),
// Admins::ads for the race flags, panels and cars, and the wiring below from the scene assembly.
// Reads only; it changes nothing in the game. Its loops stop when the race ends and when the
// scene goes; the music plays on across reloads in the same room.
#include <cstdint>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/scene_object.h"
#include "game/core/race_events.h"

class Car;
class Drawing;
class LevelInfo;

/// What one watched thing looked like last frame.
struct SoundWatch {
  bool on = false;
  int count = 0;
  std::string text;
};

class SoundDirector : public engine::Behaviour<SoundDirector> {
 public:
  static SoundDirector* instance;

  // --- wiring (set by the scene assembly) ------------------------------------------------------
  Drawing* drawing = nullptr;        ///< the player's drawing component (pen sounds)
  std::string music;                 ///< the tune; empty: the room's ("music/meadow" in Meadow)

  // --- tuning ------------------------------------------------------------------------------------
  /// Engine hum: pitch at rest and added at kHumFullSpeed degrees per second of wheel speed.
  static constexpr float kHumRestPitch = 0.6f;
  static constexpr float kHumPitchRange = 1.0f;
  static constexpr float kHumFullSpeed = 2500;
  /// Hum volume of the player's car and of the opponent's.
  static constexpr float kHumPlayer = 0.42f;
  static constexpr float kHumOpponent = 0.2f;
  /// Seconds in the air before touching down is heard as a landing.
  static constexpr float kLandAirTime = 0.3f;
  /// Pointer speed (window pixels per second) at which the pen is at full volume.
  static constexpr float kPenFullSpeed = 1500;

  /// The hum voice of the player's car (0 while silent), for tests.
  engine::VoiceId PlayerHum() const { return hums_[0].voice; }
  float PlayerHumPitch() const { return hums_[0].pitch; }
  engine::VoiceId PenVoice() const { return pen_; }

  void Wake() override;
  void Start() override;
  void LateFrameStep() override;
  void OnDestroy() override;

 private:
  struct Hum {
    engine::VoiceId voice = 0;
    float pitch = 0;
  };
  void Cue(std::string_view sound, float volume = 1, float pitch = 1);
  void Edge(SoundWatch& watch, bool now, std::string_view sound, float volume = 1);
  void Counter(SoundWatch& watch, int now, std::string_view sound, float volume = 1);
  void UpdateHum(int index, Car* car, bool raceOver);
  void UpdatePen();
  void UpdateRace(bool raceOver);
  void UpdateMenus();
  void StopLoops(float fade);

  engine::Audio* audio_ = nullptr;
  Hum hums_[2];
  engine::VoiceId pen_ = 0;
  glm::vec2 lastPointer_{0};
  bool primed_ = false;  // the first frame only records what it sees
  RaceEvents::Cursor events_;
  SoundWatch timer_, go_, dots_, win_, lose_, money_, checkpoint_, rating_;
  SoundWatch jump_[2], water_[2];
  SoundWatch air_, clicks_, chests_;
};

inline SoundDirector* SoundDirector::instance = nullptr;
