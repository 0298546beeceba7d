// The vehicle controller: water bands, progress and finish, rollback, air time, the opponent's
// early speed, boost and jump pads, the chest, and what only the player's car collects.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/physics/hinge_joint.h"
#include "game/core/race_events.h"
#include "game/vehicle/car_part.h"
#include "vehicle_fixture.h"

namespace {

using vehicle_test::StillWorld;
using vehicle_test::StillWorldOptions;

// Checks the vehicle controller one rule at a time in a StillWorld. Most tests call the car's
// trigger and collision handlers directly with a made-up contact, or set its fields and position,
// then run frames and read back flags, labels, counters or the rig's momentum. A force asked for
// in one frame acts in a later physics step, so the order of handler call, frame and reading
// matters. With a step of this length a force F changes momentum by 0.02 * F, which is where the
// expected sums come from.
constexpr double kStep = 0.02;  // one physics step per frame in these tests

// --- water ------------------------------------------------------------------------------------

struct WaterCase {
  float carFakeMass;
  float targetVelocity;
  float lift;     // upward force, newtons
  float damping;  // force per unit of velocity against it
};

class WaterBand : public ::testing::TestWithParam<WaterCase> {};

TEST_P(WaterBand, PicksMotorSpeedLiftAndDampingByShapeSize) {
  const WaterCase c = GetParam();
  StillWorld w({.bot = false});
  auto& rt = w.Rt();
  Car& car = *w.my.car;
  car.carFakeMass = c.carFakeMass;
  StillWorld::SetVelocity(w.my, {4, 0, 0});  // under the drag onset
  car.water = true;
  rt.Run(1, kStep);  // the frame step picks the band and queues the force
  EXPECT_FLOAT_EQ(car.targetVelocity, c.targetVelocity);
  EXPECT_FALSE(car.water) << "the flag is consumed by the frame";
  // Momentum is read after the first frame, so the difference holds just the step in which the
  // queued force acts.
  const glm::vec3 p0 = StillWorld::Momentum(w.my);
  rt.Run(1, kStep);  // the physics step applies it; this frame is out of water
  const glm::vec3 dp = StillWorld::Momentum(w.my) - p0;
  // For the lightest shape, 8000 * 0.02 gives 160 upward, and damping of 100 at speed 4 takes 100
  // * 4 * 0.02 = 8 off x.
  EXPECT_NEAR(dp.y, c.lift * kStep, 0.5f);
  EXPECT_NEAR(dp.x, -c.damping * 4 * kStep, 0.5f);
  EXPECT_FLOAT_EQ(car.targetVelocity, car.tVelocity) << "leaving the water restores the dry-land speed";
}

// Values on both sides of 125, 130 and 160 show that a band includes its lower limit and excludes
// its upper one. Rows 130 and 145 fall into different bands, but no row fixes the border between
// them. From 145 up there is no damping, and at 160 no lift either.
INSTANTIATE_TEST_SUITE_P(Bands, WaterBand,
                         ::testing::Values(WaterCase{124.9f, -200, 8000, 100}, WaterCase{125, -1000, 7000, 100},
                                           WaterCase{129.9f, -1000, 7000, 100}, WaterCase{130, -1700, 3000, 100},
                                           WaterCase{145, -2000, 2000, 0}, WaterCase{159.9f, -2000, 2000, 0},
                                           WaterCase{160, -2500, 0, 0}));

TEST(Water, DragsQuadraticallyOnlyAboveSpeedSix) {
  for (float speed : {6.0f, 6.01f}) {
    StillWorld w({.bot = false});
    w.my.car->carFakeMass = 160;  // no lift, no damping: only the drag is left
    StillWorld::SetVelocity(w.my, {speed, 0, 0});
    w.my.car->water = true;
    w.Rt().Run(1, kStep);
    const glm::vec3 p0 = StillWorld::Momentum(w.my);
    w.Rt().Run(1, kStep);
    // At 6.01 the drag is about 36.1, or 0.72 of momentum in one step. That is far above the 0.02
    // tolerance, so a drag that already acted at exactly 6 would fail the first row.
    const float expected = speed > 6 ? -speed * speed * kStep : 0;
    EXPECT_NEAR(StillWorld::Momentum(w.my).x - p0.x, expected, 0.02f) << "speed " << speed;
  }
}

TEST(Water, StayingInAVolumeSetsTheFlagAndEnteringSplashes) {
  StillWorld w({.bot = false});
  auto& pond = w.Thing("Water");
  w.my.car->OnTriggerEnter(StillWorld::With(pond));
  EXPECT_TRUE(w.my.pWater->IsEmitting());
  EXPECT_FALSE(w.my.car->water) << "entering only splashes";
  w.my.car->OnTriggerStay(StillWorld::With(pond));
  EXPECT_TRUE(w.my.car->water);
}

// --- progress, finish, rollback ------------------------------------------------------------------

TEST(Progress, ExactlyPointNineNineIsNotAFinishAndPastTheLineIs) {
  StillWorld w;
  auto& rt = w.Rt();
  // Progress is x over a track of 100, so this is 0.99 exactly at the limit, which has to be
  // passed and not just reached. At 103 the raw ratio would be 1.03.
  StillWorld::Place(w.my, 99);
  rt.Run(1);
  EXPECT_FLOAT_EQ(w.my.slider->Value(), 0.99f);
  EXPECT_TRUE(w.my.car->Working());
  EXPECT_FALSE(w.my.winnerText->ActiveSelf());
  EXPECT_FALSE(w.admins->win);

  // Finishing has to undo the slow motion, so the scale is lowered first; otherwise the check for
  // 1 would prove nothing.
  rt.Clock().SetTimeScale(0.2);  // the player was drawing
  StillWorld::Place(w.my, 103);
  rt.Run(1);
  EXPECT_FLOAT_EQ(w.my.slider->Value(), 1) << "the slider clamps";
  EXPECT_FALSE(w.my.car->Working());
  EXPECT_TRUE(w.my.winnerText->ActiveSelf());
  EXPECT_TRUE(w.admins->win);
  EXPECT_FALSE(w.admins->canDraw);
  EXPECT_DOUBLE_EQ(rt.Clock().TimeScale(), 1);

  // Finished: a later rollback does nothing.
  StillWorld::Place(w.my, -20);
  rt.Run(1);
  EXPECT_FLOAT_EQ(w.my.root->Position().x, -20);
}

TEST(Progress, TheOpponentFinishingFirstMarksTheLossEveryFrame) {
  StillWorld w;
  StillWorld::Place(w.bot, 100.5f);
  w.Rt().Run(1);
  EXPECT_TRUE(w.admins->lose);
  EXPECT_TRUE(w.admins->stopDrawBot);
  EXPECT_TRUE(w.bot.car->Working()) << "the opponent never closes its race";
  // Clearing the flag by hand shows that it is written again in the next frame, and not just once
  // when the line is crossed.
  w.admins->lose = false;
  w.Rt().Run(1);
  EXPECT_TRUE(w.admins->lose);
  EXPECT_FALSE(w.bot.winnerText->ActiveSelf());
}

TEST(Rollback, StrictlyBehindMinusSevenGoesBackToTheCheckpoint) {
  for (bool mine : {true, false}) {
    StillWorld w;
    const CarRig& r = mine ? w.my : w.bot;
    // The limit itself still counts as on the track. The checkpoint here is at x 0, so 0.01
    // further back sends the car there, at the respawn height.
    StillWorld::Place(r, -7);
    w.Rt().Run(1);
    EXPECT_FLOAT_EQ(r.root->Position().x, -7) << (mine ? "player" : "opponent");
    StillWorld::Place(r, -7.01f);
    w.Rt().Run(1);
    EXPECT_NEAR(r.root->Position().x, 0, 1e-4) << (mine ? "player" : "opponent");
    EXPECT_NEAR(r.root->Position().y, LevelInfo::kRespawnHeight, 1e-4);
  }
}

// --- air time ----------------------------------------------------------------------------------

TEST(AirTime, ALongFlightTicksEverySecondAndTheLandingClearsTheLabel) {
  StillWorld w;
  auto& track = w.Thing("Track");
  Car& car = *w.my.car;
  // The contact has to be made before it can be lost: it is the exit from the last track contact
  // that starts the flight.
  car.OnCollisionEnter(StillWorld::With(track));
  car.OnCollisionExit(StillWorld::With(track));
  EXPECT_TRUE(car.InAir());
  w.Rt().RunGameSeconds(2.5);
  // Ticks fall at 1 s and 2 s. The label shows the whole flight of 2.5 s, while AirTime holds just
  // the part since the last tick.
  EXPECT_EQ(car.AirTicks(), 2);
  EXPECT_EQ(w.my.airTimeText->Text(), "2.5 Air Time");
  car.OnCollisionEnter(StillWorld::With(track));
  EXPECT_FALSE(car.InAir());
  EXPECT_EQ(car.AirTime(), 0) << "the half second past the last tick is lost";
  EXPECT_EQ(w.my.airTimeText->Text(), "");
  // A timer still running after the landing would tick again within this second and a half.
  w.Rt().RunGameSeconds(1.5);
  EXPECT_EQ(car.AirTicks(), 2);
}

TEST(AirTime, AHopOfAFifthOfASecondWritesNoLabel) {
  StillWorld w;
  auto& track = w.Thing("Track");
  // Emptied beforehand, so any text found later was written by this hop.
  w.my.airTimeText->SetText("");
  w.my.car->OnCollisionEnter(StillWorld::With(track));
  w.my.car->OnCollisionExit(StillWorld::With(track));
  w.Rt().Run(2, 0.1);
  EXPECT_FLOAT_EQ(w.my.car->AirT(), 0.2f);
  EXPECT_EQ(w.my.airTimeText->Text(), "");
  // The label starts strictly above 0.2 s. Another 0.05 makes 0.25, shown with one decimal as 0.3.
  w.Rt().Run(1, 0.05);
  EXPECT_EQ(w.my.airTimeText->Text(), "0.3 Air Time");
}

TEST(SpeedReadOut, ShowsAWholeNumberAndZeroAtRest) {
  // These speeds give the same text whether the value is rounded or cut off, so the rows do not
  // settle which of the two is used.
  for (const auto& [speed, text] : std::vector<std::pair<float, const char*>>{{0, "0MPH"}, {0.4f, "0MPH"}, {26.04f, "26MPH"}}) {
    StillWorld w({.bot = false});
    StillWorld::SetVelocity(w.my, {speed, 0, 0});
    w.Rt().Run(1, kStep);
    ASSERT_NE(w.my.carSpeed, nullptr);
    EXPECT_EQ(w.my.carSpeed->Text(), text) << "speed " << speed;
  }
}

TEST(AirTime, OnlyTheTrackLandsTheCarAndTheOpponentNeverFlies) {
  StillWorld w;
  auto& track = w.Thing("Track");
  auto& box = w.Thing("Cube");
  w.my.car->OnCollisionEnter(StillWorld::With(track));
  w.my.car->OnCollisionExit(StillWorld::With(track));
  w.my.car->OnCollisionEnter(StillWorld::With(box));
  EXPECT_TRUE(w.my.car->InAir());
  w.bot.car->OnCollisionEnter(StillWorld::With(track));
  w.bot.car->OnCollisionExit(StillWorld::With(track));
  EXPECT_FALSE(w.bot.car->InAir());
}

TEST(AirTime, TheCarLeavesTheTrackOnlyWhenItsLastPartDoes) {
  StillWorld w;
  auto& track = w.Thing("Track");
  // Both wheel parts report to the same car, which stays on the track while one of them still
  // touches it: two enters and one exit leave it grounded, and the second exit starts the flight.
  CarPart& front = *w.my.wheel1->GetComponent<CarPart>();
  CarPart& rear = *w.my.wheel2->GetComponent<CarPart>();
  front.OnCollisionEnter(StillWorld::With(track));
  rear.OnCollisionEnter(StillWorld::With(track));
  front.OnCollisionExit(StillWorld::With(track));
  EXPECT_FALSE(w.my.car->InAir()) << "the rear wheel still rolls on it";
  rear.OnCollisionExit(StillWorld::With(track));
  EXPECT_TRUE(w.my.car->InAir());
}

// --- the opponent's early speed -------------------------------------------------------------------

TEST(EarlyLevels, TheOpponentDrivesAtMinus2500UpToFakeLevelTwo) {
  for (int fakeLevel : {0, 1, 2, 3, 7}) {
    StillWorld w({.fakeLevel = fakeLevel, .botVelocity = -1800});
    // Read before a frame has run, so the early-level speed must already be in place once the
    // world is built. Levels 0 to 2 replace the configured -1800, while 3 and 7 keep it.
    EXPECT_FLOAT_EQ(w.bot.car->tVelocity, fakeLevel <= 2 ? -2500.0f : -1800.0f) << "fakelevel " << fakeLevel;
    EXPECT_FLOAT_EQ(w.my.car->tVelocity, w.my.car->targetVelocity) << "the player's own value";
    w.Rt().Run(1);
    EXPECT_FLOAT_EQ(w.bot.wheelJoint1->Motor().targetVelocity, w.bot.car->targetVelocity);
  }
}

TEST(Motors, EveryFrameSendsTheSettingsWithTheGyrosTurnedAgainstTheWheels) {
  StillWorld w({.bot = false, .motors = false});
  Car& car = *w.my.car;
  car.force = 900;
  // tVelocity is the dry-land speed. Out of water the frame takes it over as targetVelocity and
  // passes that on to the joints, so setting it here is enough to reach the motors.
  car.tVelocity = -2100;
  w.Rt().Run(2);
  EXPECT_FALSE(w.my.wheelJoint1->UseMotor());
  EXPECT_FALSE(w.my.hyroJoint2->UseMotor());
  car.oneEngine = car.twoEngine = true;
  w.Rt().Run(1);
  for (auto* j : {w.my.wheelJoint1, w.my.wheelJoint2}) {
    EXPECT_TRUE(j->UseMotor());
    EXPECT_FLOAT_EQ(j->Motor().targetVelocity, -2100);
    EXPECT_FLOAT_EQ(j->Motor().force, 900);
    EXPECT_TRUE(j->Motor().freeSpin);
  }
  // The gyros get the wheel speed with its sign turned: -2100 on the wheels is 2100 here.
  for (auto* j : {w.my.hyroJoint1, w.my.hyroJoint2}) {
    EXPECT_TRUE(j->UseMotor());
    EXPECT_FLOAT_EQ(j->Motor().targetVelocity, 2100);
  }
}

TEST(Motors, WithTheFirstEngineOffTheCarFallsButDoesNotRoll) {
  StillWorld w({.bot = false, .motors = false});
  StillWorld::SetVelocity(w.my, {12, -3, 0});
  w.Rt().Run(1);
  EXPECT_FLOAT_EQ(w.my.car->body->Velocity().x, 0);
  // The half unit of tolerance leaves room for what one frame adds to the fall.
  EXPECT_NEAR(w.my.car->body->Velocity().y, -3, 0.5f);
}

// --- pads ----------------------------------------------------------------------------------------

// Game seconds at which the car's pushes happened, sampled every 60 Hz frame.
std::vector<double> PushTimes(StillWorld& w, const Car& car, double seconds) {
  std::vector<double> at;
  // Starts from the present count, so pushes made before the call are left out.
  int seen = car.BoostPushes();
  const double t0 = w.Rt().Clock().Time();
  while (w.Rt().Clock().Time() - t0 < seconds) {
    w.Rt().Run(1);
    // Pushes are noticed when a frame ends, so a recorded time can be up to a frame late; callers
    // allow 1.5 frames. Several pushes in one frame are recorded with the same time.
    for (; seen < car.BoostPushes(); ++seen) at.push_back(w.Rt().Clock().Time() - t0);
  }
  return at;
}

TEST(Boost, APadGivesSevenPushesATenthOfASecondApartAlongItsRightDirection) {
  StillWorld w({.bot = false});
  auto& pad = w.Thing("Boost", 30);
  Car& car = *w.my.car;
  const glm::vec3 p0 = StillWorld::Momentum(w.my);
  car.OnTriggerEnter(StillWorld::With(pad));
  EXPECT_TRUE(car.Running(&pad));
  EXPECT_TRUE(w.my.nitro->IsEmitting());
  EXPECT_TRUE(w.my.ps1->IsEmitting());
  // The last push comes about 0.7 s after the entry, so a full second would also catch an eighth.
  const std::vector<double> at = PushTimes(w, car, 1.0);
  ASSERT_EQ(at.size(), 7u);
  EXPECT_NEAR(at[0], 0.1, 1.5 / 60);
  for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 0.1, 1.5 / 60);
  EXPECT_FALSE(car.Running(&pad));
  EXPECT_FALSE(w.my.nitro->IsEmitting()) << "the nitro stops with the last push";
  const glm::vec3 dp = StillWorld::Momentum(w.my) - p0;
  const glm::vec3 right = pad.Right();
  // One push is 24000 * 0.02 = 480, and seven make 3360. With the pad turned 30 degrees that is
  // about 2910 along x and 1680 along y.
  EXPECT_NEAR(dp.x, 7 * 24000 * kStep * right.x, 5);
  EXPECT_NEAR(dp.y, 7 * 24000 * kStep * right.y, 5);
  EXPECT_EQ(car.BoostersCounted(), 1);
}

TEST(Boost, ReenteringARunningPadPushesNothingMoreButCountsABooster) {
  StillWorld w({.bot = false});
  auto& pad = w.Thing("Boost");
  Car& car = *w.my.car;
  car.OnTriggerEnter(StillWorld::With(pad));
  // Pushes come a tenth apart up to 0.7 s, so the sequence is still running when the car comes
  // back.
  w.Rt().RunGameSeconds(0.3);
  car.OnTriggerExit(StillWorld::With(pad));
  // Turning the pad by 90 degrees points its right side straight up, which makes a newly taken
  // direction easy to tell from the old one.
  pad.SetEulerAngles({0, 0, 90});
  car.OnTriggerEnter(StillWorld::With(pad));
  EXPECT_EQ(car.BoostersCounted(), 2);
  EXPECT_NEAR(car.BoostDirection().y, 1, 1e-5) << "the direction is taken again";
  w.Rt().RunGameSeconds(1.0);
  // The second entry neither restarts nor lengthens the running sequence, although it counted a
  // booster and changed the direction.
  EXPECT_EQ(car.BoostPushes(), 7);
  // Once its sequence has ended the pad boosts again.
  car.OnTriggerExit(StillWorld::With(pad));
  car.OnTriggerEnter(StillWorld::With(pad));
  w.Rt().RunGameSeconds(1.0);
  EXPECT_EQ(car.BoostPushes(), 14);
}

TEST(Boost, TwoPadsHalfATenthApartBothPushAlongTheSecond) {
  StillWorld w({.bot = false});
  auto& first = w.Thing("Boost", 0);
  auto& second = w.Thing("Boost", 40);
  Car& car = *w.my.car;
  const glm::vec3 p0 = StillWorld::Momentum(w.my);
  car.OnTriggerEnter(StillWorld::With(first));
  // The second pad is entered before the first push, due at 0.1 s. The car holds one boost
  // direction for both sequences, so all 14 pushes follow the later pad: 14 * 480 = 6720 along 40
  // degrees.
  w.Rt().Run(3);  // 0.05 s
  car.OnTriggerEnter(StillWorld::With(second));
  w.Rt().RunGameSeconds(1.0);
  EXPECT_EQ(car.BoostPushes(), 14);
  const glm::vec3 dp = StillWorld::Momentum(w.my) - p0;
  const glm::vec3 along = second.Right();
  EXPECT_NEAR(dp.x, 14 * 24000 * kStep * along.x, 10);
  EXPECT_NEAR(dp.y, 14 * 24000 * kStep * along.y, 10);
}

TEST(Jump, APadGivesOneImpulseWhileBlockedForThreeTenths) {
  StillWorld w;
  auto& pad = w.Thing("Jump");
  // Both cars use the same pad. The opponent enters it right after the player's second jump and
  // still gets its impulse, so the block belongs to the car and not to the pad.
  for (const CarRig* r : {&w.my, &w.bot}) {
    Car& car = *r->car;
    const float p0 = StillWorld::Momentum(*r).y;
    car.OnTriggerEnter(StillWorld::With(pad));
    w.Rt().RunGameSeconds(0.2);
    // Back on the pad at 0.2 s, still inside the block; a second impulse would double the gain to
    // 10400. After another 0.15 s the block has run out and the next entry jumps again.
    car.OnTriggerExit(StillWorld::With(pad));
    car.OnTriggerEnter(StillWorld::With(pad));
    EXPECT_EQ(car.JumpImpulses(), 1);
    EXPECT_NEAR(StillWorld::Momentum(*r).y - p0, 5200, 5);
    w.Rt().RunGameSeconds(0.15);
    EXPECT_FALSE(car.Running(&pad));
    car.OnTriggerExit(StillWorld::With(pad));
    car.OnTriggerEnter(StillWorld::With(pad));
    EXPECT_EQ(car.JumpImpulses(), 2);
  }
}

// --- the chest, hazards, glass, and what only the player collects --------------------------------

TEST(Chest, StopsBothCarsAndPlaysItsClipOnce) {
  StillWorld w;
  auto& chest = w.Thing("chest");
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "open";
  // The clip is 2 s long, so it is still playing when the second car arrives at 0.5 s, and a
  // restart would set its time back to zero.
  clip->tracks.push_back({.path = "", .property = engine::TrackProperty::Scale,
                          .keys = {{0.0f, glm::vec3(1)}, {2.0f, glm::vec3(2)}}});
  auto& anim = chest.AddComponent<engine::Animation>(engine::AnimationDef{.clips = {clip}});
  w.finish->anim = &anim;
  // Both cars are given speed first, so a velocity of zero later shows that they were stopped.
  StillWorld::SetVelocity(w.my, {20, 0, 0});
  StillWorld::SetVelocity(w.bot, {20, 0, 0});
  w.my.car->OnCollisionEnter(StillWorld::With(chest));
  EXPECT_TRUE(anim.IsPlaying());
  w.Rt().RunGameSeconds(0.5);
  const float t = anim.Time();
  w.bot.car->OnCollisionEnter(StillWorld::With(chest));
  EXPECT_FLOAT_EQ(anim.Time(), t) << "the second contact must not restart the clip";
  // The contact switches the engines off, and a frame is needed for the cars to act on that and
  // lose their speed along x.
  w.Rt().Run(1);
  for (const CarRig* r : {&w.my, &w.bot}) {
    EXPECT_FALSE(r->car->oneEngine);
    EXPECT_FALSE(r->car->twoEngine);
    EXPECT_FLOAT_EQ(r->car->body->Velocity().x, 0);
  }
  EXPECT_TRUE(w.finish->ChestOpened());
}

TEST(Hazard, PutsEitherCarBackOnItsCheckpoint) {
  StillWorld w;
  auto& hazard = w.Thing("lose");
  for (const CarRig* r : {&w.my, &w.bot}) {
    StillWorld::Place(*r, 40);
    r->car->OnCollisionEnter(StillWorld::With(hazard));
    // No frame is run in between, so the handler itself has to move the car.
    EXPECT_NEAR(r->root->Position().x, 0, 1e-4);
  }
}

TEST(Glass, EitherCarBreaksThePane) {
  StillWorld w;
  for (const CarRig* r : {&w.my, &w.bot}) {
    // A new frame for either car, because breaking leaves the pane switched off and its broken
    // sibling switched on.
    auto& frame = w.Rt().Scene().CreateObject("Glass");
    auto& pane = w.Rt().Scene().CreateObject("Pane", &frame);
    pane.SetTag("glass");
    auto& broken = w.Rt().Scene().CreateObject("Broken", &frame);
    broken.SetActive(false);
    r->car->OnTriggerEnter(StillWorld::With(pane));
    EXPECT_FALSE(pane.ActiveSelf());
    EXPECT_TRUE(broken.ActiveSelf());
  }
}

TEST(Collecting, OnlyThePlayersCarTakesCoinsKeysAndGates) {
  StillWorld w;
  auto& coin = w.Thing("coins");
  auto& key = w.Thing("key");
  auto& gate = w.Thing("vfx");
  w.finish->ps = {w.my.ps1};  // any effect will do as the row's first
  // The opponent goes first, while everything is still there to take. After the player's pass the
  // coin and gate are off and the key has lost its tag, so the opposite order could not tell the
  // two cars apart.
  for (const CarRig* r : {&w.bot, &w.my}) {
    for (auto* o : {&coin, &key, &gate}) r->car->OnTriggerEnter(StillWorld::With(*o));
    const bool mine = r == &w.my;
    EXPECT_EQ(coin.ActiveSelf(), !mine);
    EXPECT_EQ(key.Tag(), mine ? "Finish" : "key");
    EXPECT_EQ(gate.ActiveSelf(), !mine);
    EXPECT_EQ(w.finish->Count(), mine ? 1 : 0);
  }
  // The coin left a "+1" popup where it was; the template itself stays put away.
  EXPECT_FALSE(w.my.plusOne->ActiveSelf());
  engine::SceneObject* popup = w.Rt().Scene().Find("plusOne");
  ASSERT_NE(popup, nullptr);
  w.Rt().RunGameSeconds(1.0);
  EXPECT_FALSE(popup->ActiveSelf()) << "the popup switches itself off";

  // The next coin shows the same popup again, at that coin; one taken while it still rises gets
  // a popup of its own.
  engine::Scene& scene = w.Rt().Scene();
  auto& second = w.Thing("coins");
  second.SetPosition({5, 2, 0});
  // Counted after the second coin exists, so an unchanged number means that the old popup was used
  // again.
  const size_t objects = scene.ObjectCount();
  w.my.car->OnTriggerEnter(StillWorld::With(second));
  EXPECT_TRUE(popup->ActiveSelf());
  EXPECT_NEAR(popup->Position().x, 5, 1e-4f);
  EXPECT_NEAR(popup->Position().y, 2, 1e-4f);
  EXPECT_EQ(scene.ObjectCount(), objects) << "no copy for a popup that is free";
  auto& third = w.Thing("coins");
  w.my.car->OnTriggerEnter(StillWorld::With(third));
  // The third coin accounts for one new object; anything above that comes from a second popup,
  // needed because the first is still rising.
  EXPECT_GT(scene.ObjectCount(), objects + 1);
  EXPECT_TRUE(popup->ActiveSelf());
}

// --- race events ----------------------------------------------------------------------------------

TEST(Events, TheCarsReportWhatHappenedInOrderAndTheOpponentsFinishOnce) {
  StillWorld w;
  auto& rt = w.Rt();
  RaceEvents& events = rt.Scene().System<RaceEvents>();
  RaceEvents::Cursor cursor;
  events.Drain(cursor, [](const RaceEvent&) {});  // whatever the start pushed

  for (const CarRig* r : {&w.bot, &w.my})
    for (const char* tag : {"Boost", "coins", "key"}) r->car->OnTriggerEnter(StillWorld::With(w.Thing(tag)));
  StillWorld::Place(w.bot, 100.5f);  // past the finish: lose stays set every frame
  StillWorld::Place(w.my, -7.5f);    // behind the start: put back
  // Three frames, so that a finish reported in every frame would show up as three events.
  rt.Run(3);

  std::vector<std::pair<RaceEventKind, bool>> got;
  events.Drain(cursor, [&](const RaceEvent& e) {
    // Rating events are left out of the comparison, which covers just the order of the others.
    if (e.kind != RaceEventKind::Rating) got.emplace_back(e.kind, e.myCar);
  });
  using K = RaceEventKind;
  // The first four are pushed while the handlers run, in call order. The last two come from the
  // frames, the player's before the opponent's.
  const std::vector<std::pair<RaceEventKind, bool>> want = {
      {K::Booster, false}, {K::Booster, true}, {K::Coin, true}, {K::Key, true},
      {K::Respawn, true},  {K::Finished, false}};
  EXPECT_EQ(got, want) << "only the player's car collects; the opponent's finish is told once";
  EXPECT_TRUE(w.admins->lose);

  // The player's finish: told once, and the race is over for every flag reader at once.
  w.admins->_start = true;
  StillWorld::Place(w.my, 100.5f);
  rt.Run(2);
  int finishes = 0;
  // The cursor carries on from the previous drain, so earlier events are not counted again; two
  // frames leave room for a wrong repeat.
  events.Drain(cursor, [&](const RaceEvent& e) { finishes += e.kind == K::Finished && e.myCar; });
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(w.admins->_start);
  EXPECT_FALSE(w.admins->canDraw);
  EXPECT_FLOAT_EQ(w.my.car->Progress(), 1);
}

}  // namespace

#include "game/vehicle/ga_z.h"

namespace {

TEST(DevelopmentKeys, KLiftsBothCarsWithOneImpulse) {
  StillWorld w;
  const float my0 = StillWorld::Momentum(w.my).y, bot0 = StillWorld::Momentum(w.bot).y;
  engine::Input& input = w.Rt().Runtime().GetInput();
  input.BeginFrame();
  input.FeedKeyDown(engine::Key::K);
  w.Rt().Runtime().Frame(kStep);
  // The key goes up after a single frame, and the two frames that follow give the impulse time to
  // reach the bodies. A repeated impulse would show as 10400.
  input.FeedKeyUp(engine::Key::K);
  w.Rt().Run(2, kStep);
  EXPECT_NEAR(StillWorld::Momentum(w.my).y - my0, 5200, 5);
  EXPECT_NEAR(StillWorld::Momentum(w.bot).y - bot0, 5200, 5);
}

TEST(GaZ, DrivesItsJointsLikeACarAndBacksUpWhileVIsHeld) {
  StillWorld w({.bot = false});
  w.my.car->SetEnabled(false);  // the test car takes over the same joints
  GaZ& gaz = w.my.root->AddComponent<GaZ>();
  gaz.body = w.my.car->body;
  gaz.wheel1 = w.my.wheelJoint1, gaz.wheel2 = w.my.wheelJoint2;
  gaz.hyro1 = w.my.hyroJoint1, gaz.hyro2 = w.my.hyroJoint2;
  gaz.oneEngine = gaz.twoEngine = true;
  gaz.force = 500;
  // No speed was set on the component, so -1000 is its own forward value; the gyros again turn the
  // other way.
  w.Rt().Run(2);
  EXPECT_FLOAT_EQ(gaz.targetVelocity, -1000);
  EXPECT_FLOAT_EQ(w.my.wheelJoint2->Motor().targetVelocity, -1000);
  EXPECT_FLOAT_EQ(w.my.hyroJoint1->Motor().targetVelocity, 1000);
  EXPECT_TRUE(w.my.wheelJoint1->Motor().freeSpin);
  // The key is not released, so it counts as held in both frames, and the drive turns from -1000
  // to 1000.
  w.Rt().Runtime().GetInput().FeedKeyDown(engine::Key::V);
  w.Rt().Run(2);
  EXPECT_FLOAT_EQ(gaz.targetVelocity, 1000);
  EXPECT_FLOAT_EQ(w.my.wheelJoint1->Motor().targetVelocity, 1000);
}

}  // namespace
