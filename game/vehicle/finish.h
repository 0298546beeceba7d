#pragma once
// Finish: the finish area of a level. Fires its row of celebration effects one after another as
// the player's car passes the effect gates ("vfx"), plays the chest's opening clip once when a car
// runs into the chest ("chest"), and holds a time-scale ramp out of slow motion for the content.
// The race itself is decided by progress (Car); this is what the player sees around that moment.
#include <string_view>
#include <vector>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"
#include "engine/time/sequence.h"

namespace engine {
class Animation;
class ParticleEffect;
}  // namespace engine

class Finish : public engine::Behaviour<Finish> {
 public:
  /// The scene's finish area, set when it wakes; nullptr when there is none.
  static Finish* instance;

  /// The celebration effects, in firing order.
  std::vector<engine::ParticleEffect*> ps;
  /// The chest's opening animation (its default clip plays).
  engine::Animation* anim = nullptr;

  /// Fires the next celebration effect; once all have fired, nothing.
  void Play();
  /// Plays the chest's opening clip, once per scene however many contacts arrive.
  void ChestOpen();
  /// For the content: does nothing.
  void Finishing() {}

  /// Effects fired so far, and whether the chest has opened.
  int Count() const { return count; }
  bool ChestOpened() const { return chest; }

  void Wake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  /// "Play", "ChestOpen", "Finishing" and "slowMo" (the ramp) by name, for the content.
  bool CallOperation(std::string_view name) override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  /// Eases the global time scale from 0.3 back to 1 in steps of 0.1 every 0.1 s of game time.
  engine::Sequence slowMo();

  int count = 0;
  bool chest = false;
};
