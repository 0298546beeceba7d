// A whole race through the shipped level that holds every kind of track prop, in the real level
// scene: it finishes, every bomb goes off on the way, and the same seed gives the same race down to
// every body's pose (crates, balls, weights and both cars).
#include <gtest/gtest.h>

#include <cstring>

#include "engine/physics/rigid_body.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/saved_keys.h"
#include "game/flow/admins.h"
#include "game/props/bomb.h"
#include "game/props/mesh_gen.h"
#include "game/props/people_wave.h"
#include "game/props/pulse.h"
#include "game/props/spline_animator_gravity.h"
#include "game/scene/level_scene.h"
#include "game/vehicle/car.h"
#include "support/test_runtime.h"

namespace {

// level3.json: every prop kind (tools/make_levels.py).
constexpr int kPropLevel = 2;

struct RaceResult {
  bool finished = false;
  double seconds = 0;
  int bombsLeft = -1;
  size_t kinds = 0;
  uint64_t poses = 0;
};

uint64_t Mix(uint64_t h, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return (h ^ bits) * 1099511628211ull;
}

RaceResult Race(uint64_t seed) {
  testing_support::TestRuntime rt(AssembleLevelScene, seed);
  rt.Store().SetInt(keys::kLearn, 1);
  rt.Store().SetText(keys::kName, "Tester");
  rt.Store().SetInt(keys::kLevel, kPropLevel);
  rt.Store().SetInt(keys::kFakeLevel, kPropLevel + 1);
  rt.Runtime().LoadScene();
  rt.Run(1);
  Admins* a = Admins::ads;
  std::vector<engine::Button*> buttons;
  rt.Scene().FindComponents(buttons);
  for (auto* b : buttons)
    if (b->Object().Name() == "Start Button") b->Click();
  rt.RunGameSeconds(2.0);
  EXPECT_EQ(a->timer->Text(), "Draw!");
  a->alredyDraw = true;  // the rig's own shape stands in for a stroke
  RaceResult r;
  std::vector<Bomb*> bombs;
  rt.Scene().FindComponents(bombs);
  r.kinds = bombs.size() ? 1 : 0;
  if (rt.Scene().FindComponent<Pulse>()) ++r.kinds;
  if (rt.Scene().FindComponent<PeopleWave>()) ++r.kinds;
  if (rt.Scene().FindComponent<SplineAnimatorGravity>()) ++r.kinds;
  if (rt.Scene().FindComponent<MeshGen>()) ++r.kinds;
  const double t0 = rt.Clock().Time();
  while (a->my->Working() && rt.Clock().Time() - t0 < 120) rt.Run(1);
  r.finished = !a->my->Working();
  r.seconds = rt.Clock().Time() - t0;
  r.bombsLeft = 0;
  for (Bomb* b : bombs) r.bombsLeft += b->Object().ActiveSelf() ? 1 : 0;
  std::vector<engine::RigidBody*> bodies;
  rt.Scene().FindComponents(bodies);
  uint64_t h = 1469598103934665603ull;
  for (engine::RigidBody* b : bodies) {
    const glm::vec3 p = b->Object().Position();
    h = Mix(Mix(Mix(h, p.x), p.y), b->Object().EulerAngles().z);
  }
  r.poses = h;
  return r;
}

TEST(PropRace, TheLevelWithEveryPropIsRacedToTheFinishTheSameWayTwice) {
  const RaceResult a = Race(5), b = Race(5);
  EXPECT_EQ(a.kinds, 5u);
  EXPECT_TRUE(a.finished) << a.seconds;
  EXPECT_EQ(a.bombsLeft, 0);
  EXPECT_EQ(a.finished, b.finished);
  EXPECT_EQ(a.seconds, b.seconds);
  EXPECT_EQ(a.poses, b.poses);
}

}  // namespace
