// Box2D is compiled with our trigonometry: a body's rotation has the bits engine::Sin and
// engine::Cos give, also at angles where the C library's sinf and cosf round the other way.
#include <cmath>
#include <random>
#include <vector>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "engine/core/trig.h"

namespace {

TEST(Box2dTrig, BodyRotationsUseOurSineAndCosine) {
  std::vector<float> angles;
  int libraryDiffers = 0;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> angle(-3000.0f, 3000.0f);
  for (int i = 0; i < 200000 && libraryDiffers < 50; ++i) {
    const float a = angle(rng);
    // std::sin(float) is the C library's sinf: Box2D's own calls are the ones mapped.
    if (std::sin(a) != engine::Sin(a) || std::cos(a) != engine::Cos(a)) {
      angles.push_back(a);
      ++libraryDiffers;
    }
  }
  ASSERT_GT(libraryDiffers, 0) << "no angle tells the two apart";
  angles.push_back(0.25f);

  b2World world(b2Vec2(0, -10));
  b2BodyDef def;
  def.type = b2_dynamicBody;
  b2Body* body = world.CreateBody(&def);
  for (float a : angles) {
    body->SetTransform(b2Vec2(1, 2), a);  // compiled inside Box2D
    EXPECT_EQ(body->GetTransform().q.s, engine::Sin(a)) << a;
    EXPECT_EQ(body->GetTransform().q.c, engine::Cos(a)) << a;
  }
  EXPECT_EQ(b2Rot(0.5f).GetAngle(), engine::Atan2(engine::Sin(0.5f), engine::Cos(0.5f)));
}

}  // namespace
