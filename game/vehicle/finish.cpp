/*
 * Plays the finish effects and the chest clip on request, using a counter and a flag to stop
 * repeats.
 */
#include "game/vehicle/finish.h"

#include "engine/core/runtime.h"
#include "engine/fx/animation.h"
#include "engine/fx/particle_effect.h"

Finish* Finish::instance = nullptr;

void Finish::Play() {
  if (count >= static_cast<int>(ps.size())) return;
  // A null slot still uses up its turn, so a call can play nothing.
  if (engine::ParticleEffect* effect = ps[static_cast<size_t>(count)]) effect->Play();
  ++count;
}

void Finish::ChestOpen() {
  if (chest) return;
  if (anim) anim->Play();
  chest = true;
}

engine::Sequence Finish::slowMo() {
  engine::Clock& clock = GetRuntime().GetClock();
  co_await engine::Wait(0.1);
  for (double s : {0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}) {
    clock.SetTimeScale(s);
    // Counted in game time: at scale 0.3 this wait lasts about 0.33 s of real time.
    co_await engine::Wait(0.1);
  }
  clock.SetTimeScale(1);
}

bool Finish::CallOperation(std::string_view name) {
  if (name == "Play") Play();
  else if (name == "ChestOpen") ChestOpen();
  else if (name == "Finishing") Finishing();
  else if (name == "slowMo") StartSequence(slowMo());
  else return false;
  return true;
}

void Finish::RemapReferences(const engine::CopyMap& map) {
  map(ps);
  map(anim);
}
