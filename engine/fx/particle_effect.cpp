#include "engine/fx/particle_effect.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/runtime.h"

namespace engine {
namespace {

// Two unit vectors perpendicular to `axis` and to each other.
void Basis(glm::vec3 axis, glm::vec3& u, glm::vec3& v) {
  const glm::vec3 helper = std::abs(axis.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  u = glm::normalize(glm::cross(axis, helper));
  v = glm::cross(axis, u);
}

}  // namespace

ParticleEffect::ParticleEffect(const ParticleEffectDef& def) : ParticleEffectDef(def) {
  pool_.resize(static_cast<size_t>(std::max(0, capacity)));
}

ParticleEffect::ParticleEffect(const ParticleEffect& other) : Behaviour(other), ParticleEffectDef(other) {
  pool_.resize(other.pool_.size());
}

void ParticleEffect::EnsureSeeded() {
  if (seeded_) return;
  // Its own source: effects must not shift the game's random sequence, which decides races.
  random_.Seed(seed != 0 ? seed : 0x5EED0000ull + CreationIndex());
  seeded_ = true;
}

void ParticleEffect::Wake() { EnsureSeeded(); }

void ParticleEffect::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleEffect::Play() {
  PauseFrameSteps(false);
  EnsureSeeded();
  emitting_ = true;
  cycleTime_ = 0;
  rateCarry_ = 0;
  previousOrigin_ = Object().Position();
  havePrevious_ = true;
  for (int i = 0; i < burstCount; ++i) Spawn(previousOrigin_, 0);
}

void ParticleEffect::Stop() { emitting_ = false; }

void ParticleEffect::Emit(int count) {
  PauseFrameSteps(false);
  EnsureSeeded();
  const glm::vec3 origin = Object().Position();
  for (int i = 0; i < count; ++i) Spawn(origin, 0);
}

void ParticleEffect::Spawn(glm::vec3 origin, float ageAlready) {
  if (alive_ >= static_cast<int>(pool_.size())) return;  // a full pool drops the particle
  Particle& p = pool_[static_cast<size_t>(alive_++)];
  ++emitted_;

  glm::vec3 axis = Object().TransformDirection(direction);
  const float axisLength = glm::length(axis);
  axis = axisLength > 1e-6f ? axis / axisLength : glm::vec3(0, 1, 0);
  glm::vec3 u, v;
  Basis(axis, u, v);
  // Uniform over the spherical cap of the cone: cos(theta) uniform in [cos(spread), 1].
  const float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
  const float cosTheta = 1.0f - random_.Range(0.0f, 1.0f) * (1.0f - std::cos(spread));
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = random_.Range(0.0f, glm::two_pi<float>());
  const glm::vec3 dir = axis * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;

  glm::vec3 offset(0);
  if (radius > 0) {
    const float z = random_.Range(-1.0f, 1.0f), a = random_.Range(0.0f, glm::two_pi<float>());
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    offset = glm::vec3(r * std::cos(a), r * std::sin(a), z) * (radius * std::cbrt(random_.Range(0.0f, 1.0f)));
  }

  p.velocity = dir * random_.Range(speedMin, speedMax);
  p.position = origin + offset + p.velocity * ageAlready;
  p.lifetime = std::max(1e-3f, random_.Range(lifetimeMin, lifetimeMax));
  p.startSize = random_.Range(sizeMin, sizeMax);
  p.rotation = random_.Range(0.0f, 360.0f);
  p.spin = random_.Range(-spin, spin);
  p.age = ageAlready;
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  p.size = p.startSize * (1.0f + (sizeEnd - 1.0f) * t);
  p.color = colorStart + (colorEnd - colorStart) * t;
}

void ParticleEffect::Simulate(float dt) {
  if (dt < 0) dt = 0;
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (int i = 0; i < alive_;) {
    Particle& p = pool_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = pool_[static_cast<size_t>(--alive_)];  // swap-remove keeps the live ones packed
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    const float t = p.age / p.lifetime;
    p.size = p.startSize * (1.0f + (sizeEnd - 1.0f) * t);
    p.color = colorStart + (colorEnd - colorStart) * t;
    ++i;
  }

  if (!emitting_ || dt == 0) return;
  const glm::vec3 origin = Object().Position();
  const glm::vec3 from = havePrevious_ ? previousOrigin_ : origin;

  // The part of this frame that lies inside the cycle; a looping effect never runs out.
  const float window = looping ? dt : std::clamp(duration - cycleTime_, 0.0f, dt);
  const float wanted = rateCarry_ + std::max(0.0f, rate) * window;
  const int count = static_cast<int>(wanted);
  rateCarry_ = wanted - static_cast<float>(count);
  // Past a full pool the rest is dropped; no point walking it particle by particle.
  const int room = static_cast<int>(pool_.size()) - alive_;
  for (int k = 0; k < std::min(count, room); ++k) {
    // Spread over the frame so a moving emitter leaves a trail, not clumps.
    const float f = (static_cast<float>(k) + 1.0f) / static_cast<float>(count);
    Spawn(from + (origin - from) * f, (1.0f - f) * window);
  }

  cycleTime_ += dt;
  if (duration > 0 && cycleTime_ >= duration) {
    if (looping) {
      cycleTime_ = std::fmod(cycleTime_, duration);
      for (int i = 0; i < burstCount; ++i) Spawn(origin, 0);
    } else {
      emitting_ = false;
    }
  } else if (duration <= 0 && !looping) {
    emitting_ = false;
  }
  previousOrigin_ = origin;
  havePrevious_ = true;
}

void ParticleEffect::FrameStep() {
  Simulate(static_cast<float>(GetRuntime().GetClock().DeltaTime()));
  // Nothing left to move or make: out of the frame steps until Play or Emit (a level's idle
  // effects cost a frame nothing).
  if (!emitting_ && alive_ == 0) PauseFrameSteps(true);
}

}  // namespace engine
