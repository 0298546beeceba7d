// Behind a race's result the cars come to rest: a parked car is held where it stopped (bodies and
// looping effects) once it is on the ground or truly still, never while it falls; a car still
// driving drives on, and nothing is held before the result shows.
#include <gtest/gtest.h>

#include "engine/fx/particle_effect.h"
#include "engine/physics/rigid_body.h"
#include "game/flow/admins.h"
#include "game/vehicle/crown.h"
#include "game/vehicle/race_rest.h"
#include "tests/game/vehicle/vehicle_fixture.h"

namespace {

using vehicle_test::StillWorld;

// Every body's pose of a car, to compare bit for bit.
std::vector<glm::mat4> Poses(const CarRig& r) {
  std::vector<glm::mat4> out;
  for (const auto* b : r.rbs) out.push_back(b->Object().WorldMatrix());
  return out;
}

// Hands the car a touch of the track, as its wheels report one (the fixture has no track).
void Land(StillWorld& w, const CarRig& r) { r.car->PartContact(1, false, 0, StillWorld::With(w.Thing("Track"))); }

TEST(RaceRest, AfterTheResultAParkedCarIsHeldWhereItStoppedAndADrivingOneDrivesOn) {
  const struct {
    const char* name;
    bool engines;
    bool onGround;
    float fallSpeed;   // the body's vertical speed when the result shows (no gravity: it keeps it)
    double heldAfter;  // seconds of game time by which the car is held; < 0: never
  } cases[] = {
      {"parked and still on the ground: held at once", false, true, 0, 1.0 / 60},
      {"parked on the ground, still rocking: held once it has had its settling time", false, true, -3,
       RaceRest::kSettleTime},
      {"parked and still in the air: held once it has been still a while", false, false, 0, RaceRest::kStillTime},
      {"falling: never frozen in mid-air", false, false, -3, -1},
      {"still driving: drives on", true, true, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StillWorld w({.bot = false, .motors = c.engines});
    Car& car = *w.my.car;
    if (c.onGround) Land(w, w.my);
    StillWorld::SetVelocity(w.my, {0, c.fallSpeed, 0});
    w.Rt().RunGameSeconds(0.5);
    EXPECT_FALSE(w.admins->Rest().Held(&car)) << "nothing is held before the result";

    w.admins->lose = true;
    w.admins->Win(0);  // the loss window: the result is on screen from now
    ASSERT_TRUE(w.admins->Rest().Began());
    if (c.heldAfter < 0) {
      w.Rt().RunGameSeconds(3 * RaceRest::kSettleTime);
      EXPECT_FALSE(w.admins->Rest().Held(&car));
      EXPECT_FALSE(car.body->IsKinematic());
      continue;
    }
    if (c.heldAfter > 0.1) {
      w.Rt().RunGameSeconds(c.heldAfter - 0.1);
      EXPECT_FALSE(w.admins->Rest().Held(&car)) << "a moving car is not stopped early";
    }
    w.Rt().RunGameSeconds(0.1 + 1.0 / 60);
    ASSERT_TRUE(w.admins->Rest().Held(&car));
    // A body that fell asleep before it was held is woken by the hold, and its object takes the
    // pose of its last step once more (a drift of 1e-17): "where it stopped" is from then on.
    w.Rt().Run(1);
    const auto held = Poses(w.my);
    w.Rt().RunGameSeconds(2);
    EXPECT_EQ(Poses(w.my), held) << "exactly where it stopped";
    for (const auto* b : w.my.rbs) {
      EXPECT_TRUE(b->IsKinematic());
      EXPECT_EQ(b->Velocity(), glm::vec3(0));
    }
  }
}

TEST(RaceRest, ACarFallingPastTheSettlingTimeIsHeldOnlyOnceItLands) {
  // Under gravity a falling car passes through a crawl at the top of its arc: thrown up at 1 unit
  // a second it is under the crawl for a few milliseconds only, and must not be held there.
  StillWorld w({.bot = false, .motors = false});
  w.Rt().Scene().System<engine::PhysicsWorld>().SetGravity({0, -9.81f, 0});
  w.Rt().RunGameSeconds(0.2);
  StillWorld::SetVelocity(w.my, {0, 0.5f * 9.81f * RaceRest::kSettleTime, 0});  // the top of its arc after 0.75 s
  w.admins->lose = true;
  w.admins->Win(0);
  w.Rt().RunGameSeconds(2 * RaceRest::kSettleTime);
  EXPECT_FALSE(w.admins->Rest().Held(w.my.car)) << "frozen in the air";
  EXPECT_LT(w.my.car->body->Velocity().y, -5) << "it falls on";
  Land(w, w.my);
  w.Rt().RunGameSeconds(1.0 / 30);
  EXPECT_TRUE(w.admins->Rest().Held(w.my.car)) << "landed after the settling time: held at once";
}

TEST(RaceRest, AHeldCarsLoopingEffectStopsEmittingAndFadesWhileItsOneShotsPlayOut) {
  StillWorld w({.bot = false, .motors = false});
  auto& looping = w.Rt().Scene().CreateObject("Streak", w.my.root).AddComponent<engine::ParticleEffect>(
      engine::ParticleEffectDef{.duration = 1, .looping = true, .rate = 30, .lifetimeMin = 0.5f, .lifetimeMax = 0.5f});
  auto& burst = w.Rt().Scene().CreateObject("Burst", w.my.root).AddComponent<engine::ParticleEffect>(
      engine::ParticleEffectDef{.duration = 1, .rate = 30, .lifetimeMin = 0.5f, .lifetimeMax = 0.5f});
  Land(w, w.my);
  looping.Play();
  w.Rt().RunGameSeconds(0.5);
  burst.Play();
  w.admins->FinishRace(0);  // the win window opens on the next frame
  w.Rt().RunGameSeconds(0.1);
  ASSERT_TRUE(w.admins->Rest().Held(w.my.car));
  EXPECT_FALSE(looping.IsEmitting());
  EXPECT_TRUE(burst.IsEmitting()) << "a one-shot effect is left to play out";
  w.Rt().RunGameSeconds(1.5);
  EXPECT_EQ(looping.AliveCount(), 0);
  EXPECT_EQ(burst.AliveCount(), 0);
}

TEST(RaceRest, ACarNotYetInTheRaceWaitsForItAndBeginningTwiceChangesNothing) {
  StillWorld w({.bot = false, .motors = false});
  w.my.root->SetActive(false);
  w.admins->lose = true;
  w.admins->Win(0);
  w.admins->Win(0);
  w.Rt().RunGameSeconds(2 * RaceRest::kSettleTime);
  EXPECT_FALSE(w.admins->Rest().Held(w.my.car)) << "inactive: not held in the air it waits in";
  w.my.root->SetActive(true);
  w.Rt().RunGameSeconds(RaceRest::kStillTime + 0.05);
  EXPECT_TRUE(w.admins->Rest().Held(w.my.car));
}

TEST(RaceRest, TheCrownStopsSpinningOnlyOnceEveryCarIsHeld) {
  // Both cars parked; the player's is still moving when the result shows, so it is held last.
  StillWorld w({.motors = false});
  engine::SceneObject& marker = w.Rt().Scene().CreateObject("Crown marker");
  marker.AddComponent<Crown>();
  const auto turn = [&] { return marker.WorldMatrix(); };
  Land(w, w.my);
  StillWorld::SetVelocity(w.my, {0, -3, 0});
  w.Rt().RunGameSeconds(0.5);
  const glm::mat4 before = turn();
  w.admins->lose = true;
  w.admins->Win(0);
  w.Rt().RunGameSeconds(0.5);
  ASSERT_TRUE(w.admins->Rest().Held(w.bot.car));
  ASSERT_FALSE(w.admins->Rest().Held(w.my.car));
  EXPECT_NE(turn(), before) << "spins on while a car still moves";
  w.Rt().RunGameSeconds(RaceRest::kSettleTime);
  ASSERT_TRUE(w.admins->Rest().Held(w.my.car));
  const glm::mat4 rested = turn();
  w.Rt().RunGameSeconds(1);
  EXPECT_EQ(turn(), rested);
}

}  // namespace
