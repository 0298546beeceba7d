#pragma once
// RaceEvents: what happened to the cars, as one list per scene.
//
// The cars do not call the game manager, the missions, the wallet, the chest or the rating: they
// push what happened here, and each of those reads the list in its own step, the way a physics
// engine hands out its contact events after a step instead of calling the game from the solver.
//
// How to read it: keep a `RaceEvents::Cursor` in your component and, in your own step, call
//   GetScene().System<RaceEvents>().Drain(cursor_, [&](const RaceEvent& e) { ... });
// Drain hands over, oldest first, every event pushed since your last Drain, then moves your cursor
// past them. Readers do not consume for one another: every reader sees every event. The game's own
// readers (Admins, Missions, Economy, GiftSystem, PerfectSystem) drain in LateFrameStep, so
// whatever a frame's physics steps, frame steps and sequences pushed is acted on before the frame
// is drawn, in the order it happened.
//
// Limits: a ring of kCapacity events; a reader that falls further behind loses the oldest (a
// reader that drains every frame never does: a frame pushes a handful). No allocation after the
// scene is built; the list goes with the scene.
#include <array>
#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/scene.h"

enum class RaceEventKind : uint8_t {
  Finished,  ///< the car's progress passed the finish (the opponent's: once per scene)
  Coin,      ///< the player's car collected a coin ("coins" volume) at `position`
  Key,       ///< the player's car collected a key at `position`
  Booster,   ///< a car entered a boost pad (either car: the missions count both)
  AirTick,   ///< one more second of the player's car in the air
  Water,     ///< the player's car stayed in water for a physics step
  Rating,    ///< a rating text for the player (`text`, e.g. "CRAZY!" at a boost)
  Respawn,   ///< the car was put back on its checkpoint (rollback or a hazard)
  Blast,     ///< a bomb went off at `position` (`myCar`: set off by the player's car, or the B key)
  Glass,     ///< a car broke a glass pane at `position`
};

struct RaceEvent {
  RaceEventKind kind = RaceEventKind::Finished;
  /// True for the player's car, false for the opponent's.
  bool myCar = true;
  /// World position of the car, or of the coin or key it collected.
  glm::vec3 position{0};
  /// Rating text; a string literal (it must outlive the scene).
  std::string_view text;
};

class RaceEvents : public engine::SceneSystem {
 public:
  /// Events kept for readers that have not drained yet.
  static constexpr size_t kCapacity = 256;

  /// A reader's place in the list; starts before the scene's first event.
  struct Cursor {
    uint64_t next = 0;
  };

  explicit RaceEvents(engine::Scene&) {}

  /// Appends one event.
  void Push(const RaceEvent& e) { ring_[count_++ % kCapacity] = e; }
  /// Events pushed in this scene so far.
  uint64_t Count() const { return count_; }

  /// Calls `f(const RaceEvent&)` for every event after `cursor`, oldest first, and moves `cursor`
  /// to the end. Events pushed by `f` itself are handed over in the same call.
  template <class F>
  void Drain(Cursor& cursor, F&& f) const {
    if (count_ - cursor.next > kCapacity) cursor.next = count_ - kCapacity;
    while (cursor.next < count_) f(ring_[cursor.next++ % kCapacity]);
  }

  void Step(double) override {}

 private:
  std::array<RaceEvent, kCapacity> ring_{};
  uint64_t count_ = 0;
};
