#pragma once
// The effects module (inkrace_fx): particle effects, animation clips, the background gradient,
// the camera and the light. All of it is model; engine/render reads it and draws.
// Needs: engine core (scene objects, components, clock). Limits: particles are simulated in world
// space and drawn as camera-facing quads; no collisions, no sub-emitters.
//
// A particle effect: bursts and continuous emission from its object's world position, simulated
// every frame step with the game clock (slow motion slows it). The pool of particles is reserved
// when the effect is created (`capacity`); a frame never allocates, and emission beyond the
// capacity is dropped. Randomness comes from the effect's own seeded source, so effects never
// shift the game's random sequence and the same seed gives the same particles.
//
// One play is a cycle of `duration` seconds: the burst at its start, then `rate` particles per
// second until the cycle ends (a looping effect starts the next cycle, burst included). Particles
// emitted live out their lifetime after emission ends.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"

namespace engine {

struct ParticleEffectDef {
  /// Seconds of one cycle of emission.
  float duration = 1;
  /// A looping effect emits until Stop().
  bool looping = false;
  /// Starts playing whenever the object becomes active and enabled.
  bool playOnAwake = false;
  /// Particles emitted at the start of every cycle.
  int burstCount = 0;
  /// Particles per second of game time during the cycle (fractions carry over between frames).
  float rate = 0;
  /// Most particles alive at once; the pool is reserved at creation (later changes have no effect).
  int capacity = 128;
  /// Lifetime of each particle, seconds, uniform in [min, max].
  float lifetimeMin = 1, lifetimeMax = 1;
  /// Start speed, world units per second, uniform in [min, max].
  float speedMin = 1, speedMax = 1;
  /// Centre of the emission cone in the object's local axes (normalised when used).
  glm::vec3 direction{0, 1, 0};
  /// Half-angle of the emission cone, degrees: 0 a straight jet, 90 a hemisphere, 180 all around.
  float spreadAngle = 25;
  /// Particles start at a random point of a sphere of this radius (world units) around the object.
  float radius = 0;
  /// Acceleration of every particle, world units per second squared.
  glm::vec3 gravity{0, 0, 0};
  /// Fraction of velocity lost per second (air drag), 0..1 and above.
  float drag = 0;
  /// Start size (quad edge, world units), uniform in [min, max].
  float sizeMin = 0.3f, sizeMax = 0.3f;
  /// Size multiplier at the end of life; the size runs linearly from 1 to this over the life.
  float sizeEnd = 1;
  /// Colour at birth and at death, straight alpha; linear in between.
  glm::vec4 colorStart{1, 1, 1, 1};
  glm::vec4 colorEnd{1, 1, 1, 0};
  /// Spin, degrees per second, uniform in [-spin, spin]; the start angle is random.
  float spin = 0;
  /// Sprite of each quad (sprite_library.h names); "builtin/glow" is a soft dot.
  std::string sprite = "builtin/glow";
  /// Added to the colour beneath (sparks, fire) instead of blended over it.
  bool additive = false;
  /// Seed of the effect's random source; 0 derives one from the component's creation order.
  uint64_t seed = 0;
};

/// One live particle, everything the renderer needs already worked out for this frame.
struct Particle {
  glm::vec3 position{0};  ///< world units
  glm::vec3 velocity{0};  ///< world units per second
  glm::vec4 color{1};     ///< current colour, straight alpha
  float size = 0;         ///< current quad edge, world units
  float startSize = 0;
  float rotation = 0;     ///< degrees about the view axis
  float spin = 0;         ///< degrees per second
  float age = 0;          ///< seconds since birth
  float lifetime = 1;     ///< seconds
};

class ParticleEffect : public Behaviour<ParticleEffect>, public ParticleEffectDef {
 public:
  ParticleEffect() : ParticleEffect(ParticleEffectDef{}) {}
  explicit ParticleEffect(const ParticleEffectDef& def);
  /// A copy shares the settings and starts empty and stopped (it plays on awake if so set).
  ParticleEffect(const ParticleEffect& other);

  /// Starts a cycle from its beginning (burst included) and emits from then on; particles
  /// already alive stay.
  void Play();
  /// Ends emission; live particles fade out over their remaining life.
  void Stop();
  /// Ends emission and removes every particle at once.
  void StopAndClear() { Stop(); Clear(); }
  /// Removes every particle; emission state is kept.
  void Clear() { alive_ = 0; }
  /// Emitting, or some particle still alive.
  bool IsPlaying() const { return emitting_ || alive_ > 0; }
  bool IsEmitting() const { return emitting_; }
  /// Emits `count` particles now (within capacity) without starting a cycle.
  void Emit(int count);

  /// The live particles, in no particular order.
  std::span<const Particle> Particles() const { return {pool_.data(), static_cast<size_t>(alive_)}; }
  int AliveCount() const { return alive_; }
  int Capacity() const { return static_cast<int>(pool_.size()); }
  /// Particles emitted since creation (dropped ones not counted).
  uint64_t EmittedCount() const { return emitted_; }

  /// Advances the effect by `dt` seconds of game time (the frame step does this with the clock).
  void Simulate(float dt);

  void Wake() override;
  void FrameStep() override;
  void OnEnable() override;

 private:
  void Spawn(glm::vec3 origin, float ageAlready);
  void EnsureSeeded();

  std::vector<Particle> pool_;
  int alive_ = 0;
  bool emitting_ = false;
  bool seeded_ = false;
  float cycleTime_ = 0;
  float rateCarry_ = 0;
  bool havePrevious_ = false;
  glm::vec3 previousOrigin_{0};
  uint64_t emitted_ = 0;
  Random random_;
};

}  // namespace engine
