// Each room dresses the track props in its own colours: the "propColours" block of rooms.json read
// over the defaults, its faults named by field, and the colours reaching the built props.
#include "game/flow/prop_colours.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/geometry/mesh_renderer.h"
#include "game/flow/room_info.h"
#include "game/scene/level_builder.h"
#include "support/test_runtime.h"

namespace {

using Json = nlohmann::json;

// Uses EXPECT and a return value because ASSERT cannot be used in a function that returns
// something. A missing object or material is reported here and gives (-1, -1, -1), which no valid
// colour equals, as channels below 0 are refused.
glm::vec3 ColourOf(engine::SceneObject* o) {
  EXPECT_NE(o, nullptr);
  if (!o) return glm::vec3(-1);
  auto* r = o->GetComponent<engine::MeshRenderer>();
  EXPECT_TRUE(r && r->material);
  return r && r->material ? glm::vec3(r->material->color) : glm::vec3(-1);
}

TEST(PropColours, ABlockSetsOnlyWhatItNamesAndFaultsLeaveTheRecordAsItWas) {
  PropColours c;
  std::string error;
  // "p" is the path put in front of field names in error messages, as in "p.crate[0]".
  ASSERT_TRUE(c.Read(Json::parse(R"({"crate": [0.1, 0.2, 0.3], "shirts": [[1, 0, 0], [0, 1, 0]]})"), "p", error)) << error;
  EXPECT_EQ(c.crate, glm::vec3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(c.shirts.size(), 2u);
  // Fields the block does not name are compared with a fresh record, so this holds whatever the
  // defaults are.
  EXPECT_EQ(c.bomb, PropColours{}.bomb);
  EXPECT_EQ(c.balloons, PropColours{}.balloons);

  // Pairs a faulty block with the field its error must name. The quotes are part of the search
  // text, so "p.crate" is not satisfied by "p.crate[0]". The rows cover channels outside 0 to 1,
  // wrong types, two balloon colours, an empty shirt list and an unknown key.
  const std::pair<const char*, const char*> faults[] = {
      {R"([1, 2])", "\"p\""},
      {R"({"crate": [1.5, 0, 0]})", "\"p.crate[0]\""},
      {R"({"crate": [0, 0]})", "\"p.crate\""},
      {R"({"bomb": "black"})", "\"p.bomb\""},
      {R"({"rail": [0, null, 0]})", "\"p.rail[1]\""},
      {R"({"balloons": [[1, 0, 0], [0, 1, 0]]})", "\"p.balloons\""},
      {R"({"shirts": []})", "\"p.shirts\""},
      {R"({"shirts": [[0, 0, 0], [0, 0, -0.1]]})", "\"p.shirts[1][2]\""},
      {R"({"crate": [0.5, 0.5, 0.5], "tyres": [0, 0, 0]})", "\"p.tyres\""},
  };
  for (const auto& [text, field] : faults) {
    // The last row has a good crate colour ahead of its unknown key. If Read wrote fields as it
    // went, the crate would already be 0.5 when the fault was found, and the comparison with this
    // copy would show it.
    PropColours before = c;
    EXPECT_FALSE(c.Read(Json::parse(text), "p", error)) << text;
    EXPECT_NE(error.find(field), std::string::npos) << text << " -> " << error;
    EXPECT_EQ(c.crate, before.crate) << text;
    EXPECT_EQ(c.shirts, before.shirts) << text;
  }
}

TEST(PropColours, EveryShippedRoomDressesItsPropsInColoursOfItsOwn) {
  auto rooms = RoomInfo::LoadList(engine::Content(INKRACE_SOURCE_CONTENT));
  ASSERT_TRUE(rooms) << rooms.error;
  ASSERT_EQ(rooms->size(), 4u);
  // std::set needs an ordering, which glm vectors lack, so each colour becomes a tuple.
  auto key = [](glm::vec3 v) { return std::make_tuple(v.r, v.g, v.b); };
  std::set<std::tuple<float, float, float>> crates, bombs, balloons, shirts, rails;
  for (const RoomInfo& room : *rooms) {
    crates.insert(key(room.propColours.crate));
    bombs.insert(key(room.propColours.bomb));
    // Only the first balloon and the first shirt of a room are compared; later ones may repeat
    // between rooms.
    balloons.insert(key(room.propColours.balloons[0]));
    shirts.insert(key(room.propColours.shirts[0]));
    rails.insert(key(room.propColours.rail));
  }
  // A set drops duplicates, so it reaches the number of rooms only if no two rooms share that
  // colour.
  for (const auto* set : {&crates, &bombs, &balloons, &shirts, &rails}) EXPECT_EQ(set->size(), rooms->size());

  // A fault in the block refuses the room file, naming the room and the colour.
  const auto dir = std::filesystem::temp_directory_path() / "inkrace_prop_colours";
  std::filesystem::create_directories(dir);
  engine::Content broken(dir);
  // Room A has no colour block and must not be blamed: the error has to point at index 1, where
  // the red channel of 2 is above the limit of 1.
  broken.WriteText("rooms.json", R"({"rooms":[{"name":"A"},{"name":"B","propColours":{"crate":[2,0,0]}}]})");
  auto bad = RoomInfo::LoadList(broken);
  EXPECT_FALSE(bad);
  EXPECT_NE(bad.error.find("rooms.json"), std::string::npos) << bad.error;
  EXPECT_NE(bad.error.find("rooms[1].propColours.crate[0]"), std::string::npos) << bad.error;
  // The checks above are EXPECT, so a failed one still gets as far as removing the folder.
  std::filesystem::remove_all(dir);
}

TEST(PropColours, TheBuiltPropsWearTheLooksColours) {
  // The order matters: the lookups below use names with the place in this list, "bridge 2" for the
  // third entry and "crowd 3" for the fourth.
  Json objects = {{{"kind", "bomb"}, {"x", 30}, {"y", 2}},
                  {{"kind", "Cube"}, {"x", 40}, {"y", 1}},
                  {{"kind", "bridge"}, {"x", 80}, {"y", 4}},
                  {{"kind", "crowd"}, {"x", 90}, {"y", 0}, {"count", 3}},
                  {{"kind", "gravity"}, {"x", 110}, {"y", 0}, {"nodes", {{105, 9}, {115, 10}}}, {"count", 1}}};
  Json level = {{"start", {{"x", 0}, {"y", 0}}},
                {"finish", {{"x", 200}, {"y", 0}}},
                {"pieces", {{{"nodes", {{-40, 0}, {0, 0}, {240, 0}}}}}},
                {"checkpoints", {{{"x", 0}, {"y", 1}}}},
                {"objects", objects}};
  auto data = LevelData::Parse(level, "dressed.json");
  ASSERT_TRUE(data) << data.error;
  LevelLook look;
  look.props.crate = {0.1f, 0.2f, 0.3f};
  look.props.bomb = {0.3f, 0.1f, 0.1f};
  look.props.balloons = {{{0.9f, 0.1f, 0.9f}, {0.1f, 0.9f, 0.9f}, {0.9f, 0.9f, 0.1f}}};
  // With a single shirt in the list, the first and third people must both wear it, which makes the
  // alternation easy to check.
  look.props.shirts = {{0.2f, 0.7f, 0.2f}};
  look.props.rail = {0.2f, 0.9f, 0.4f};
  look.props.weight = {0.9f, 0.4f, 0.2f};
  testing_support::TestRuntime rt;
  engine::SceneObject& root = BuildLevel(rt.Scene(), *data, look);
  EXPECT_EQ(ColourOf(root.FindDescendant("Crate")), look.props.crate);
  EXPECT_EQ(ColourOf(root.FindDescendant("Body")), look.props.bomb);
  engine::SceneObject* bridge = root.FindDescendant("bridge 2");
  ASSERT_NE(bridge, nullptr);
  std::vector<glm::vec3> balloons;
  for (engine::SceneObject* child : bridge->Children())
    if (child->Name() == "Balloon") balloons.push_back(ColourOf(child));
  // Compared as a list, so the order of the three balloons counts as well as their colours.
  EXPECT_EQ(balloons, std::vector<glm::vec3>(look.props.balloons.begin(), look.props.balloons.end()));
  // One shirt from the room's list, then one in its ground's colour, in turn.
  engine::SceneObject* crowd = root.FindDescendant("crowd 3");
  ASSERT_NE(crowd, nullptr);
  ASSERT_EQ(crowd->Children().size(), 3u);
  EXPECT_EQ(ColourOf(crowd->Children()[0]), look.props.shirts[0]);
  // The ground colour is brightened by a tenth and held to 1 in each channel: 0.5 becomes 0.55,
  // while 0.95 would reach 1.045 and stays at 1.
  EXPECT_EQ(ColourOf(crowd->Children()[1]), glm::min(look.ground * 1.1f, glm::vec3(1)));
  EXPECT_EQ(ColourOf(crowd->Children()[2]), look.props.shirts[0]);
  EXPECT_EQ(ColourOf(root.FindDescendant("Rail")), look.props.rail);
  engine::SceneObject* weight = root.FindDescendant("Weight");
  ASSERT_NE(weight, nullptr);
  // The weight's colour sits on its child "Look", not on the weight object itself.
  EXPECT_EQ(ColourOf(weight->FindChild("Look")), look.props.weight);
}

}  // namespace
