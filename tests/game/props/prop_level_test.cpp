// Track props as level content: their fields read with defaults, bad values refused by file and
// field, and a level with bombs built for real: a car rig's own parts set a bomb off.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/fx/particle_effect.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/physics/rigid_body.h"
#include "game/flow/level_data.h"
#include "game/props/bomb.h"
#include "game/props/mesh_gen.h"
#include "game/props/people_wave.h"
#include "game/props/pulse.h"
#include "game/props/spline_animator_gravity.h"
#include "game/scene/level_builder.h"
#include "game/vehicle/car.h"
#include "game/vehicle/car_rig.h"
#include "support/test_runtime.h"

namespace {

using Json = nlohmann::json;
using engine::SceneObject;

// Wraps the objects in the other parts of a level: a start, a finish, one checkpoint and a flat
// road at y = 0. The road reaches past both start and finish, so props placed between them have
// ground below.
Json Level(Json objects) {
  return {{"start", {{"x", 0}, {"y", 0}}},
          {"finish", {{"x", 200}, {"y", 0}}},
          {"pieces", {{{"nodes", {{-40, 0}, {0, 0}, {100, 0}, {240, 0}}}}}},
          {"checkpoints", {{{"x", 0}, {"y", 1}}}},
          {"objects", std::move(objects)}};
}

TEST(PropLevelFormat, FieldsAreOptionalWithTheirDefaults) {
  auto level = LevelData::Parse(Level({{{"kind", "bomb"}, {"x", 10}, {"y", 2}},
                                       {{"kind", "wire"}, {"x", 10}, {"y", 0}, {"to", {30, 0}}, {"primitive", "cylinder"}},
                                       {{"kind", "gravity"}, {"x", 10}, {"y", 0}, {"nodes", {{0, 5}, {9, 6}}}},
                                       {{"kind", "glass"}, {"x", 10}, {"y", 0}, {"seconds", 0}}}),
                                "props.json");
  ASSERT_TRUE(level) << level.error;
  // Parsed objects keep the order of the JSON list, so the index tells which entry is meant.
  const PropParams& bomb = level->objects[0].props;
  // Compared with a fresh PropParams, so a changed default does not break this. The catenary of 10
  // and the count of 3 below are written out, and have to be changed along with their defaults.
  EXPECT_FLOAT_EQ(bomb.force, PropParams{}.force);
  EXPECT_FLOAT_EQ(bomb.radius, PropParams{}.radius);
  const PropParams& wire = level->objects[1].props;
  EXPECT_EQ(wire.to, glm::vec2(30, 0));
  EXPECT_EQ(wire.primitive, engine::PrimitiveShape::Cylinder);
  EXPECT_FLOAT_EQ(wire.wireCatenary, 10);
  EXPECT_EQ(level->objects[2].props.nodes.size(), 2u);
  EXPECT_EQ(level->objects[2].props.count, 3);
  // Zero is a legal value for seconds, though the same number is refused for a bomb's radius or a
  // crowd's count.
  EXPECT_EQ(level->objects[3].props.seconds, 0);
}

TEST(PropLevelFormat, BadValuesAreRefusedNamingTheFileAndTheField) {
  // Each object has a single fault, so there is only one field the error can rightly name.
  // Together the rows show that a wire needs its "to", that one node is too few for a gravity
  // prop, and that seconds must be a whole number.
  struct Case {
    Json object;
    const char* field;
  } cases[] = {
      {{{"kind", "wire"}, {"x", 0}, {"y", 0}, {"to", {5, 0}}, {"wireResolution", 0}}, "objects[0].wireResolution"},
      {{{"kind", "wire"}, {"x", 0}, {"y", 0}, {"to", {5, 0}}, {"wireResolution", -0.5}}, "objects[0].wireResolution"},
      {{{"kind", "wire"}, {"x", 0}, {"y", 0}, {"to", {5, 0}}, {"wireCatenary", 0}}, "objects[0].wireCatenary"},
      {{{"kind", "wire"}, {"x", 0}, {"y", 0}, {"to", {5, 0}}, {"wireRadius", -1}}, "objects[0].wireRadius"},
      {{{"kind", "wire"}, {"x", 0}, {"y", 0}, {"to", {5, 0}}, {"primitive", "torus"}}, "objects[0].primitive"},
      {{{"kind", "wire"}, {"x", 0}, {"y", 0}}, "objects[0].to"},
      {{{"kind", "bomb"}, {"x", 0}, {"y", 0}, {"radius", 0}}, "objects[0].radius"},
      {{{"kind", "bomb"}, {"x", 0}, {"y", 0}, {"force", "big"}}, "objects[0].force"},
      {{{"kind", "glass"}, {"x", 0}, {"y", 0}, {"seconds", 1.5}}, "objects[0].seconds"},
      {{{"kind", "crowd"}, {"x", 0}, {"y", 0}, {"count", 0}}, "objects[0].count"},
      {{{"kind", "pulse"}, {"x", 0}, {"y", 0}, {"size", -1}}, "objects[0].size"},
      {{{"kind", "gravity"}, {"x", 0}, {"y", 0}, {"nodes", {{0, 1}}}}, "objects[0].nodes"},
      {{{"kind", "gravity"}, {"x", 0}, {"y", 0}, {"nodes", {{0, 1}, {"a", 2}}}}, "objects[0].nodes[1]"},
      {{{"kind", "gravity"}, {"x", 0}, {"y", 0}, {"nodes", {{0, 1}, {3, 2}}}, {"iterations", 99}}, "objects[0].iterations"},
  };
  for (const Case& c : cases) {
    // The braces make a list of one object, which is why each expected path starts with
    // objects[0].
    auto level = LevelData::Parse(Level({c.object}), "bad.json");
    ASSERT_FALSE(level) << c.object.dump();
    EXPECT_NE(level.error.find("\"bad.json\""), std::string::npos) << level.error;
    // The closing quote is part of the search, so an error about "objects[0].nodes[1]" does not
    // pass for "objects[0].nodes".
    EXPECT_NE(level.error.find(std::string("\"") + c.field + "\""), std::string::npos) << level.error;
  }
}

// A flat level: a bomb at x = 30 with its zone at 26, crates beside it, and one of every other prop.
LevelData PropLevel() {
  // The two crates are stacked 4 units beyond the bomb. Their centres are about 4.1 from it, well
  // inside the radius of 10, so the blast should reach both.
  Json objects = {{{"kind", "bomb"}, {"x", 30}, {"y", 2}, {"force", 3000}, {"radius", 10}},
                  {{"kind", "Cube"}, {"x", 34}, {"y", 1}},
                  {{"kind", "Cube"}, {"x", 34}, {"y", 3.05}},
                  {{"kind", "pulse"}, {"x", 60}, {"y", 1.3}},
                  {{"kind", "power"}, {"x", 70}, {"y", 1}},
                  {{"kind", "bridge"}, {"x", 80}, {"y", 4}},
                  {{"kind", "crowd"}, {"x", 90}, {"y", 0}},
                  {{"kind", "bobber"}, {"x", 100}, {"y", 8}},
                  {{"kind", "gravity"}, {"x", 110}, {"y", 0}, {"nodes", {{105, 9}, {115, 10}}}, {"gravityConstant", 200}},
                  {{"kind", "wire"}, {"x", 120}, {"y", 0}, {"to", {150, 0}}, {"wireCatenary", 400}, {"wireResolution", 1}}};
  auto level = LevelData::Parse(Level(objects), "props.json");
  EXPECT_TRUE(level) << level.error;
  // A failed parse has been reported by the line above; an empty level is returned instead of
  // reading a result that is not there.
  return level ? *level : LevelData{};
}

TEST(PropLevel, EveryKindBuildsWithItsComponents) {
  testing_support::TestRuntime rt;
  SceneObject& root = BuildLevel(rt.Scene(), PropLevel());
  rt.Run(2);
  SceneObject* objects = root.FindChild("Objects");
  ASSERT_NE(objects, nullptr);
  std::vector<Pulse*> pulses;
  objects->GetComponentsInChildren(pulses);
  // One comes from the "pulse" object and one from the "power" object.
  EXPECT_EQ(pulses.size(), 2u);
  EXPECT_NE(objects->GetComponentInChildren<PeopleWave>(), nullptr);
  // The weights cling to their glowing rail (nodes at y 9 and 10) instead of falling to the road.
  auto* rail = root.FindDescendant("Rail");
  ASSERT_NE(rail, nullptr);
  auto* railLook = rail->GetComponent<engine::MeshRenderer>();
  // The rail must have a material and a mesh with triangles; a rail object alone would show
  // nothing.
  ASSERT_TRUE(railLook && railLook->material && railLook->mesh);
  EXPECT_FALSE(railLook->mesh->indices.empty());
  std::vector<SplineAnimatorGravity*> weights;
  root.GetComponentsInChildren(weights);
  // The level gives no count for its gravity prop, so the default of 3 applies.
  ASSERT_EQ(weights.size(), 3u);
  // Long enough for a weight that was not held to drop from the rail, so the height check below
  // means something.
  rt.RunGameSeconds(3);
  for (auto* w : weights) {
    const glm::vec3 p = w->Object().Position();
    const glm::vec3 q = w->spline->ClosestPoint(p);
    // The vec2 drops z, so the distance to the nearest point of the rail is measured in the plane
    // of the track only.
    EXPECT_LT(glm::length(glm::vec2(p - q)), 4.0f) << p.x << "," << p.y;
    EXPECT_GT(p.y, 4.0f);
  }
  auto* wire = objects->GetComponentInChildren<MeshGen>();
  ASSERT_NE(wire, nullptr);
  ASSERT_TRUE(wire->GeneratedMesh());
  EXPECT_FALSE(wire->GeneratedMesh()->vertices.empty());
  EXPECT_TRUE(wire->Object().CompareTag("Track"));
}

TEST(PropLevel, ARealCarsPartsSetTheBombOffAndTheCratesFly) {
  testing_support::TestRuntime rt;
  engine::Scene& scene = rt.Scene();
  SceneObject& root = BuildLevel(scene, PropLevel());
  // The car starts 12 units short of the bomb and 8 short of its zone, so nothing should touch the
  // zone until the car is pushed.
  CarRig rig = BuildCarRig(scene, {.myCar = true, .position = {18, 3, 0}});
  rig.car->SetEnabled(false);  // no race: the car is only pushed along
  rt.Run(1);
  auto* bomb = root.GetComponentInChildren<Bomb>();
  ASSERT_NE(bomb, nullptr);
  std::vector<SceneObject*> crates;
  for (SceneObject* o : root.FindChild("Objects")->Children())
    if (o->CompareTag("Cube")) crates.push_back(o);
  ASSERT_EQ(crates.size(), 2u);
  // The crates and the car come to rest here. A bomb set off by its neighbours or by the car's
  // landing would fail the next check.
  rt.Run(30);  // settled: nothing has gone off
  EXPECT_TRUE(bomb->Object().ActiveSelf());
  // Taken after settling, so that the distance checked at the end comes from the blast and not
  // from the stack finding its place.
  const glm::vec3 crateAt = crates[0]->Position();

  // Every body of the rig gets the same speed, so the car moves as one and its joints are not
  // pulled by a single part.
  for (engine::RigidBody* body : rig.rbs) body->SetVelocity({14, 0, 0});
  // Stops in the frame the bomb goes off, so the car's position below is that of the moment of the
  // blast. The limit of 60 frames ends the loop if it never does.
  for (int i = 0; i < 60 && bomb->Object().ActiveSelf(); ++i) rt.Run(1);
  EXPECT_FALSE(bomb->Object().ActiveSelf());
  EXPECT_LT(rig.root->Position().x, 29.0f);  // set off from the zone, before reaching the bomb
  // The bomb's object is switched off, not destroyed, so its pointer is still good here, and the
  // explosion must play on although the bomb is inactive.
  EXPECT_TRUE(bomb->psExplosion->IsPlaying());
  rt.Run(10);
  for (SceneObject* crate : crates)
    EXPECT_GT(glm::length(crate->GetComponent<engine::RigidBody>()->Velocity()), 3.0f) << crate->Name();
  // The crates stand on the +x side of the bomb, so the blast must drive the lower one further
  // that way.
  EXPECT_GT(crates[0]->Position().x, crateAt.x + 0.5f);
}

}  // namespace
