#pragma once
// RaceClock: the race's own clock, from the moment both cars' motors switch on ("GO!") to the
// moment the player's car finishes, in game seconds (the drawing slow motion stretches it, as it
// stretches the race itself). It shows itself in the race panel as "12.3". A race won without the
// car's finish (the development key's win) stops the clock too, but that is no finish: no time
// is recorded for it.
//
// Needs: the player's Car (`car`), set by the assembly; the clock must be created after the car so
// that it sees the finish in the same frame the car decides it. The label is optional.
// Reads only the car's public state; never touches the race.
#include <span>
#include <string_view>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"

namespace engine {
class Label;
}

class Car;

class RaceClock : public engine::Behaviour<RaceClock> {
 public:
  Car* car = nullptr;                ///< the player's car: its motors start the clock, its finish stops it
  engine::Label* label = nullptr;    ///< race panel read-out, "0.0" seconds; optional

  /// The motors have switched on.
  bool Started() const { return started_; }
  /// The player's car has finished; Seconds() is the race time from then on.
  bool Finished() const { return finished_; }
  /// Game seconds since the motors switched on, frozen at the finish (or the win without one);
  /// 0 before the start.
  double Seconds() const { return seconds_; }

  /// "12.3": one decimal, rounded half away from zero (the read-out, the result windows, the level
  /// card and the level select all write times this way). Writes into `out` (16 characters suffice).
  static std::string_view Format(double seconds, std::span<char> out);

  void Start() override;
  void FrameStep() override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  bool started_ = false;
  bool finished_ = false;
  bool stopped_ = false;  // the race was won without this car's finish
  double start_ = 0;
  double seconds_ = 0;
  double lastTime_ = 0;
  char text_[32] = {};
};
