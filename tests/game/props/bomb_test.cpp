// Bombs, their car zones, glass that hides itself and the rising balloons: what each does to the
// scene through its own operations and contacts, headless with fixed frames.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/fx/camera.h"
#include "engine/fx/particle_effect.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/props/bomb.h"
#include "game/props/bridge.h"
#include "game/props/bridge_release.h"
#include "game/props/car_detected.h"
#include "game/props/shape_of_glass.h"
#include "support/test_runtime.h"

namespace {

using engine::SceneObject;
using testing_support::TestRuntime;

// A bomb at (0, 2) with its ring, its effect beside it and a zone at (-5, 2); blocks placed by tests.
struct BombScene {
  TestRuntime rt;
  Bomb* bomb = nullptr;
  engine::MeshRenderer* ring = nullptr;
  engine::ParticleEffect* effect = nullptr;
  engine::MaterialPtr shared = std::make_shared<engine::Material>();

  BombScene() {
    engine::Scene& s = rt.Scene();
    s.System<engine::PhysicsWorld>().SetGravity({0, 0, 0});
    SceneObject& root = s.CreateObject("Bomb");
    root.SetPosition({0, 2, 0});
    ring = &s.CreateObject("Ring", &root).AddComponent<engine::MeshRenderer>();
    ring->material = shared;
    shared->SetFloat("_Transparency", 1);
    effect = &s.CreateObject("Blast").AddComponent<engine::ParticleEffect>(
        engine::ParticleEffectDef{.duration = 0.2f, .burstCount = 10, .capacity = 16});
    bomb = &root.AddComponent<Bomb>();
    bomb->pulse = ring;
    bomb->psExplosion = effect;
    bomb->force = 2000;
    bomb->radius = 8;
    SceneObject& zone = s.CreateObject("Zone");
    zone.SetPosition({-5, 2, 0});
    zone.AddComponent<engine::BoxCollider>(glm::vec2(2, 6), engine::ColliderDef{.isTrigger = true});
    zone.AddComponent<CarDetected>().bomb = bomb;
    rt.Run(1);
  }
  SceneObject& Block(std::string tag, glm::vec2 at, bool body = true) {
    SceneObject& o = rt.Scene().CreateObject("Block");
    o.SetTag(std::move(tag));
    o.SetPosition({at, 0});
    if (body) o.AddComponent<engine::RigidBody>();
    o.AddComponent<engine::BoxCollider>(glm::vec2(1));
    return o;
  }
  // A small dynamic body tagged `tag` that moves into the zone.
  void Drive(std::string tag) {
    SceneObject& car = rt.Scene().CreateObject("Part");
    car.SetTag(std::move(tag));
    car.SetPosition({-12, 2, 0});
    car.AddComponent<engine::RigidBody>().SetVelocity({20, 0, 0});
    car.AddComponent<engine::CircleCollider>(0.5f);
    rt.Run(30);
  }
  static float Speed(SceneObject& o) { return glm::length(o.GetComponent<engine::RigidBody>()->Velocity()); }
};

TEST(Bomb, RingGrowsAndFadesOnItsOwnMaterialInTwoThirdsOfASecondCycles) {
  BombScene b;
  b.rt.Run(20);  // 21 frames of 1/60 s since the start
  const float phase = 21 * Bomb::kRingRate / 60;
  EXPECT_NEAR(b.bomb->SizePulse().x, Bomb::kRingSize * phase, 1e-3);
  EXPECT_NEAR(b.ring->Object().LocalScale().y, Bomb::kRingSize * phase, 1e-3);
  // The fade started at 1 on the first frame, then fell at the same rate.
  const float fade = 1 - (21 - 1) * Bomb::kRingRate / 60;
  EXPECT_NEAR(b.ring->material->GetFloat("_Transparency"), fade - 0.03f, 1e-3);
  EXPECT_TRUE(b.ring->HasOwnMaterial());
  EXPECT_FLOAT_EQ(b.shared->GetFloat("_Transparency"), 1);  // others with the same look keep theirs
  // Each cycle the ring starts again from nothing: 40 frames of 1/60 s per cycle.
  int restarts = 0;
  float last = b.bomb->SizePulse().x;
  for (int i = 0; i < 120; ++i) {
    b.rt.Run(1);
    if (b.bomb->SizePulse().x < last) {
      ++restarts;
      EXPECT_LT(b.bomb->SizePulse().x, 0.05f);
    }
    last = b.bomb->SizePulse().x;
  }
  EXPECT_EQ(restarts, 3);
}

TEST(Bomb, ACarPartInTheZoneThrowsTheBlocksInRangeWithABodyAndHidesTheBomb) {
  BombScene b;
  SceneObject& nearBlock = b.Block("Cube", {3, 2});
  SceneObject& farBlock = b.Block("Cube", {20, 2});
  SceneObject& untagged = b.Block("Track", {2, 0});
  SceneObject& fixed = b.Block("Cube", {-2, 2}, false);  // no rigid body: ignored
  const glm::vec3 fixedAt = fixed.Position();
  b.Drive("Car");
  EXPECT_FALSE(b.bomb->Object().ActiveSelf());
  EXPECT_TRUE(b.effect->IsPlaying());
  EXPECT_NEAR(b.effect->Object().Position().x, 0, 1e-4);
  EXPECT_GT(BombScene::Speed(nearBlock), 1.0f);
  EXPECT_GT(nearBlock.Position().x, 3.0f);  // away from the blast
  EXPECT_FLOAT_EQ(BombScene::Speed(farBlock), 0);
  EXPECT_FLOAT_EQ(BombScene::Speed(untagged), 0);
  EXPECT_EQ(fixed.Position(), fixedAt);
}

TEST(Bomb, OnlyCarsSetItOffAndWithNoBlockInRangeItStillPlaysAndHides) {
  BombScene other;
  other.Drive("Cube");
  EXPECT_TRUE(other.bomb->Object().ActiveSelf());
  EXPECT_FALSE(other.effect->IsPlaying());

  BombScene empty;
  SceneObject& farBlock = empty.Block("Cube", {30, 2});
  empty.Drive("Car");
  EXPECT_FALSE(empty.bomb->Object().ActiveSelf());
  EXPECT_TRUE(empty.effect->IsPlaying());
  EXPECT_FLOAT_EQ(BombScene::Speed(farBlock), 0);
  // A hidden bomb set off again repeats all of it (the effect restarts).
  empty.rt.RunGameSeconds(2);
  EXPECT_FALSE(empty.effect->IsPlaying());
  empty.bomb->Explode();
  EXPECT_TRUE(empty.effect->IsPlaying());
}

TEST(ShapeOfGlass, HidesItselfOnceAfterItsSecondsAndItsOwnDestroyWins) {
  for (int seconds : {0, 3}) {
    TestRuntime rt;
    SceneObject& shards = rt.Scene().CreateObject("Broken");
    shards.SetActive(false);
    shards.AddComponent<ShapeOfGlass>().seconds = seconds;
    const size_t objects = rt.Scene().ObjectCount();
    rt.RunGameSeconds(5);  // hidden, it waits: the clock starts when it is first shown
    shards.SetActive(true);
    rt.Run(1);
    EXPECT_EQ(shards.ActiveSelf(), seconds > 0) << seconds;
    rt.RunGameSeconds(seconds + 0.05);
    EXPECT_FALSE(shards.ActiveSelf()) << seconds;
    EXPECT_EQ(rt.Scene().ObjectCount(), objects) << "hidden, not removed";
    shards.SetActive(true);  // shown again, it stays
    rt.RunGameSeconds(seconds + 1.0);
    EXPECT_TRUE(shards.ActiveSelf()) << seconds;
  }
}

TEST(Bridge, WaitsUntilACarPassesThenRisesFacingTheCamera) {
  TestRuntime rt;
  engine::Scene& s = rt.Scene();
  s.System<engine::PhysicsWorld>().SetGravity({0, 0, 0});
  SceneObject& camera = s.CreateObject("Main Camera");
  camera.SetPosition({0, 5, -40});
  camera.AddComponent<engine::Camera>();
  SceneObject& balloons = s.CreateObject("Balloons");
  balloons.SetPosition({0, 3, 0});
  auto& bridge = balloons.AddComponent<Bridge>();
  bridge.SetEnabled(false);
  SceneObject& zone = s.CreateObject("Zone");
  zone.AddComponent<engine::BoxCollider>(glm::vec2(2, 10), engine::ColliderDef{.isTrigger = true});
  zone.AddComponent<BridgeRelease>().bridge = &bridge;
  rt.Run(30);
  EXPECT_EQ(balloons.Position(), glm::vec3(0, 3, 0));

  SceneObject& car = s.CreateObject("Wheel");
  car.SetTag("Car");
  car.SetPosition({-6, 0, 0});
  car.AddComponent<engine::RigidBody>().SetVelocity({30, 0, 0});
  car.AddComponent<engine::CircleCollider>(0.5f);
  rt.Run(20);
  ASSERT_TRUE(bridge.Enabled());
  const glm::vec3 p0 = balloons.Position();
  rt.RunGameSeconds(1);
  const glm::vec3 toCamera = glm::normalize(camera.Position() - balloons.Position());
  EXPECT_GT(glm::dot(balloons.Forward(), toCamera), 0.999f);
  EXPECT_NEAR(glm::length(balloons.Position() - p0), Bridge::kRiseSpeed * 1.0f, 0.3f);
  EXPECT_GT(balloons.Position().y, p0.y + 8);
}

}  // namespace
