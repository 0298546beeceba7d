/*
 * Checks emission, lifetimes and motion of a particle effect by stepping a test runtime and
 * reading the effect's particles and counters. EffectScene puts one effect on an object through
 * the runtime's scene callback; the tests that use it call Play, advance frames or game seconds,
 * and compare with numbers worked out from burst, rate and duration. AliveCount tells how many
 * particles exist now, while EmittedCount still includes those that have died. The last test
 * builds its scene by hand and starts the effect by switching its object on.
 */
#include <gtest/gtest.h>

#include "engine/fx/particle_effect.h"
#include "support/test_runtime.h"

namespace {

using engine::ParticleEffect;
using engine::ParticleEffectDef;

// One effect on an object at (5, 2, 0), stepped at 60 frames a second.
struct EffectScene {
  explicit EffectScene(ParticleEffectDef def)
      : rt([this, def](engine::Scene& s) {
          auto& o = s.CreateObject("fx");
          o.SetPosition({5, 2, 0});
          effect = &o.AddComponent<ParticleEffect>(def);
        }) {}
  ParticleEffect* effect = nullptr;
  // Stays below effect: building the runtime runs the callback that sets the pointer, and a
  // nullptr initializer running after that would clear it.
  testing_support::TestRuntime rt;
};

TEST(ParticleEffect, BurstLivesItsLifetimeThenIsGone) {
  EffectScene s({.burstCount = 30, .lifetimeMin = 0.5f, .lifetimeMax = 1.0f, .speedMin = 2, .speedMax = 3});
  EXPECT_FALSE(s.effect->IsPlaying());
  s.effect->Play();
  // The burst exists as soon as Play returns, before any frame, with its particles still at the
  // object's position.
  EXPECT_EQ(s.effect->AliveCount(), 30);
  for (const auto& p : s.effect->Particles()) EXPECT_EQ(p.position, glm::vec3(5, 2, 0));
  s.rt.RunGameSeconds(0.25);
  EXPECT_EQ(s.effect->AliveCount(), 30);
  for (const auto& p : s.effect->Particles()) {
    const float d = glm::length(p.position - glm::vec3(5, 2, 0));
    // Speeds of 2 to 3 cover 0.5 to 0.75 units in 0.25 s. The 0.05 of slack is one frame's travel
    // at the top speed, 3 / 60.
    EXPECT_GT(d, 0.25f * 2 - 0.05f);
    EXPECT_LT(d, 0.25f * 3 + 0.05f);
  }
  s.rt.RunGameSeconds(0.8);
  // 1.05 s have passed in all, more than the longest lifetime of 1 s.
  EXPECT_EQ(s.effect->AliveCount(), 0);
  EXPECT_FALSE(s.effect->IsPlaying());
  EXPECT_EQ(s.effect->EmittedCount(), 30u);

  s.rt.Run(2);
  s.effect->Play();  // an idle effect is stepped again once it plays
  s.rt.RunGameSeconds(0.25);
  for (const auto& p : s.effect->Particles()) EXPECT_GT(glm::length(p.position - glm::vec3(5, 2, 0)), 0.25f * 2 - 0.05f);
}

TEST(ParticleEffect, ContinuousRateEmitsRateTimesTimeUntilStopped) {
  // A large pool and 10 s lifetimes keep slots from running out and particles from dying, so the
  // counts depend on the rate alone: 50 a second for 2 s is 100.
  EffectScene s({.looping = true, .rate = 50, .capacity = 1000, .lifetimeMin = 10, .lifetimeMax = 10});
  s.effect->Play();
  s.rt.RunGameSeconds(2.0);
  EXPECT_NEAR(static_cast<double>(s.effect->EmittedCount()), 100.0, 1.0);
  s.effect->Stop();
  const uint64_t atStop = s.effect->EmittedCount();
  s.rt.RunGameSeconds(1.0);
  EXPECT_EQ(s.effect->EmittedCount(), atStop);
  EXPECT_TRUE(s.effect->IsPlaying()) << "stopped, but particles live on";
  EXPECT_FALSE(s.effect->IsEmitting());
  s.effect->Clear();
  EXPECT_FALSE(s.effect->IsPlaying());
}

TEST(ParticleEffect, SlowMotionSlowsEmission) {
  EffectScene s({.looping = true, .rate = 60, .capacity = 1000, .lifetimeMin = 10, .lifetimeMax = 10});
  s.rt.Clock().SetTimeScale(0.2);
  s.effect->Play();
  s.rt.Run(60);  // one real second is 0.2 s of game time
  // 60 a second over 0.2 s of game time is 12; emission driven by real time would give 60.
  EXPECT_NEAR(static_cast<double>(s.effect->EmittedCount()), 12.0, 1.0);
}

TEST(ParticleEffect, OneCycleThenEmissionEndsLoopingBurstsEveryCycle) {
  EffectScene once({.duration = 0.5f, .burstCount = 4, .rate = 20, .lifetimeMin = 5, .lifetimeMax = 5});
  once.effect->Play();
  once.rt.RunGameSeconds(2.0);
  // The burst of 4 plus one 0.5 s cycle at 20 a second, which is 10. The other 1.5 s must add
  // nothing.
  EXPECT_NEAR(static_cast<double>(once.effect->EmittedCount()), 4 + 10, 1.0);
  EXPECT_FALSE(once.effect->IsEmitting());

  EffectScene looping({.duration = 0.5f, .looping = true, .burstCount = 4, .capacity = 100, .lifetimeMin = 5, .lifetimeMax = 5});
  looping.effect->Play();
  looping.rt.RunGameSeconds(1.6);  // cycles start at 0, 0.5, 1.0 and 1.5
  // Four cycle starts with 4 particles each. Stopping at 1.6 s keeps clear of the starts at 1.5
  // and 2.0, so rounding in the frame steps cannot change the count.
  EXPECT_EQ(looping.effect->EmittedCount(), 16u);
}

TEST(ParticleEffect, PoolCapacityIsNeverExceeded) {
  // Both the burst and the rate ask for more than 64, and with 5 s lifetimes no slot comes free
  // within the half second tested.
  EffectScene s({.looping = true, .burstCount = 500, .rate = 1000, .capacity = 64, .lifetimeMin = 5, .lifetimeMax = 5});
  s.effect->Play();
  EXPECT_EQ(s.effect->AliveCount(), 64);
  s.rt.RunGameSeconds(0.5);
  EXPECT_EQ(s.effect->AliveCount(), 64);
  EXPECT_EQ(s.effect->Capacity(), 64);
  EXPECT_EQ(s.effect->EmittedCount(), 64u) << "dropped particles are not counted";
}

TEST(ParticleEffect, SizeColourAndGravityOverLife) {
  // Equal minimum and maximum values leave nothing to chance in lifetime, speed and size, so
  // halfway through its life the particle has size 1, half of each end colour and a velocity of
  // -10 * 0.5 = -5.
  EffectScene s({.burstCount = 1, .lifetimeMin = 1, .lifetimeMax = 1, .speedMin = 0, .speedMax = 0,
                 .gravity = {0, -10, 0}, .sizeMin = 2, .sizeMax = 2, .sizeEnd = 0,
                 .colorStart = {1, 0, 0, 1}, .colorEnd = {0, 0, 1, 0}});
  s.effect->Play();
  s.rt.Run(30, 1.0 / 60.0);
  ASSERT_EQ(s.effect->AliveCount(), 1);
  const engine::Particle& p = s.effect->Particles()[0];
  EXPECT_NEAR(p.age, 0.5f, 1e-4f);
  EXPECT_NEAR(p.size, 1.0f, 1e-3f);
  EXPECT_NEAR(p.color.r, 0.5f, 1e-3f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
  EXPECT_NEAR(p.velocity.y, -5.0f, 1e-3f);
  // The exact fall is 1.25, down to y = 0.75. Adding up 30 steps of 1/60 s misses that by about
  // 0.04, hence the wide tolerance.
  EXPECT_NEAR(p.position.y, 2 - 0.5f * 10 * 0.25f, 0.1f);  // the integrator's step error stays small
  EXPECT_EQ(p.position.x, 5.0f);
}

TEST(ParticleEffect, ConeAndSeedDecideTheParticlesNotTheGameRandom) {
  const ParticleEffectDef def{.burstCount = 200, .capacity = 200, .speedMin = 1, .speedMax = 1,
                              .direction = {1, 0, 0}, .spreadAngle = 30, .seed = 7};
  EffectScene a(def), b(def);
  a.effect->Play();
  b.effect->Play();
  a.rt.Run(1);
  b.rt.Run(1);
  ASSERT_EQ(a.effect->AliveCount(), 200);
  for (int i = 0; i < 200; ++i) {
    const engine::Particle& p = a.effect->Particles()[static_cast<size_t>(i)];
    // Compared index by index and exactly: the same seed has to give the same particles in the
    // same order, even in separate runtimes.
    EXPECT_EQ(p.velocity, b.effect->Particles()[static_cast<size_t>(i)].velocity);
    // The spread is measured from the axis to the edge of the cone, so no direction may have a dot
    // product below cos 30 degrees, about 0.866.
    EXPECT_GE(glm::dot(glm::normalize(p.velocity), glm::vec3(1, 0, 0)), std::cos(glm::radians(30.0f)) - 1e-4f);
  }
  // The effects drew nothing from the game's source: a fresh runtime with the same seed agrees.
  testing_support::TestRuntime fresh;
  EXPECT_EQ(a.rt.Runtime().GetRandom().Value(), fresh.Runtime().GetRandom().Value());
}

TEST(ParticleEffect, PlaysOnAwakeAndCopiesStartEmpty) {
  engine::SceneObject* holder = nullptr;
  ParticleEffect* effect = nullptr;
  testing_support::TestRuntime rt([&](engine::Scene& s) {
    holder = &s.CreateObject("splash");
    // Switched off before the effect is added, so that play-on-awake has to wait for the
    // activation below.
    holder->SetActive(false);
    effect = &holder->AddComponent<ParticleEffect>(ParticleEffectDef{.playOnAwake = true, .burstCount = 5});
  });
  EXPECT_EQ(effect->AliveCount(), 0);
  holder->SetActive(true);
  EXPECT_EQ(effect->AliveCount(), 5);
  holder->SetActive(false);
  // The copy is made from an inactive object and stays empty until it is switched on itself; that
  // activation gives it a burst of its own.
  auto& copy = rt.Scene().Instantiate(*holder);
  auto* copied = copy.GetComponent<ParticleEffect>();
  EXPECT_EQ(copied->AliveCount(), 0);
  EXPECT_EQ(copied->Capacity(), effect->Capacity());
  copy.SetActive(true);
  EXPECT_EQ(copied->AliveCount(), 5);
}

}  // namespace
