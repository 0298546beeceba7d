// Every shipped level loads and builds into a solid, drivable track with its checkpoints, finish
// and objects; a broken level file is refused by name and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/fx/animation.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/geometry/spline.h"
#include "engine/physics/chain_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/store/memory_store.h"
#include "game/flow/level_data.h"
#include "game/flow/level_info.h"
#include "game/flow/level_system.h"
#include "game/scene/level_builder.h"
#include "game/scene/level_scene.h"
#include "game/scene/scene_kit.h"
#include "tests/support/test_runtime.h"

namespace {

using testing_support::TestRuntime;

// Puts the tutorial first, then the index's levels in their listed order. Nothing removes
// duplicates, and the test names made from these entries must be unique, so a file may not be both
// the tutorial and a listed level. When the index fails to load the list is empty, because reading
// it through the failed result would not be valid.
std::vector<std::string> ShippedLevels(const engine::Content& content) {
  auto index = LevelIndex::Load(content);
  EXPECT_TRUE(index) << index.error;
  if (!index) return {};
  std::vector<std::string> all = {index->tutorial};
  all.insert(all.end(), index->levels.begin(), index->levels.end());
  return all;
}

// The parameter is a level's file name inside the content, such as "level1.json", passed unchanged
// to LevelData::Load.
class ShippedLevelBuild : public testing::TestWithParam<std::string> {};

TEST_P(ShippedLevelBuild, LoadsAndBuildsASolidTrack) {
  TestRuntime rt;
  // This runtime gets no scene assembly: the level is built by the direct BuildLevel call below,
  // so what is checked under root comes from that call and not from the game's own level loading.
  engine::Scene& scene = rt.Scene();
  auto data = LevelData::Load(rt.Runtime().GetContent(), GetParam());
  ASSERT_TRUE(data) << data.error;
  engine::SceneObject& root = BuildLevel(scene, *data);
  rt.Run(1);
  auto* info = root.GetComponent<LevelInfo>();
  ASSERT_NE(info, nullptr);
  ASSERT_NE(info->finish, nullptr);
  ASSERT_NE(info->checkPoint, nullptr);
  EXPECT_GT(info->finish->Position().x, data->start.x);

  // Checkpoints in race order, each with its flag post and a pop that plays.
  ASSERT_GE(info->checkPoint->ChildCount(), 1u);
  // Starts far below any track position so that the first checkpoint passes. The comparison is
  // strict, so two checkpoints at the same x fail. The count asserted above matters here too: with
  // no checkpoints this value would stay at -1e9 and the comparison with the finish would pass
  // without proving anything.
  float lastX = -1e9f;
  for (engine::SceneObject* check : info->checkPoint->Children()) {
    EXPECT_GT(check->Position().x, lastX) << check->Name();
    lastX = check->Position().x;
    ASSERT_GE(check->ChildCount(), 1u);
    EXPECT_NE(check->Child(0)->FindChild("Pole"), nullptr);
    auto* anim = check->GetComponentInChildren<engine::Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->Play());
  }
  EXPECT_LT(lastX, info->finish->Position().x);

  // Every piece: a spline over its nodes and a closed chain on the track layer.
  auto& world = scene.System<engine::PhysicsWorld>();
  // The index is also turned into the ray mask further down, so it has to be a real layer before
  // anything uses it.
  const int trackLayer = world.LayerIndex(scene_kit::kTrackLayer);
  ASSERT_GE(trackLayer, 0);
  engine::SceneObject* track = root.FindChild("Track");
  ASSERT_NE(track, nullptr);
  // The counts must match before the loop, which pairs child i with data piece i. Comparing node
  // counts then also shows that the pieces were built in file order.
  ASSERT_EQ(track->ChildCount(), data->pieces.size());
  for (size_t i = 0; i < data->pieces.size(); ++i) {
    engine::SceneObject* piece = track->Child(i);
    EXPECT_TRUE(piece->CompareTag("Track"));
    auto* spline = piece->GetComponent<engine::Spline>();
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->NodeCount(), data->pieces[i].nodes.size());
    auto* chain = piece->GetComponent<engine::ChainCollider>();
    ASSERT_NE(chain, nullptr);
    EXPECT_TRUE(chain->Loop());
    EXPECT_EQ(chain->Layer(), trackLayer);
    EXPECT_TRUE(chain->InWorld());
    // Each band of the track has a stand-in with far fewer triangles over the same stretch.
    for (const char* band : {"Lip", "Grass", "Earth"}) {
      engine::SceneObject* look = piece->FindChild(band);
      ASSERT_NE(look, nullptr) << band;
      const engine::Mesh& mesh = *look->GetComponent<engine::MeshRenderer>()->mesh;
      if (!mesh.lowDetail) continue;  // a piece too short to straighten
      EXPECT_LT(mesh.lowDetail->TriangleCount(), mesh.TriangleCount()) << band;
      EXPECT_GT(mesh.lowDetailError, 0) << band;
      const engine::Bounds full = mesh.ComputeBounds(), low = mesh.lowDetail->ComputeBounds();
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(low.min[axis], full.min[axis], mesh.lowDetailError) << band << " axis " << axis;
        EXPECT_NEAR(low.max[axis], full.max[axis], mesh.lowDetailError) << band << " axis " << axis;
      }
    }
  }

  // Solid from above at the start and at the finish, and from below (the underside is there).
  const engine::LayerMask mask = engine::LayerBit(trackLayer);
  for (glm::vec2 at : {data->start, data->finish}) {
    // For a start at y = 0 this ray runs from 30 down to -30, and the hit must lie within 1.5 of
    // 0.
    auto down = world.Raycast({at.x, at.y + 30, 0}, {0, -1, 0}, 60, mask);
    ASSERT_TRUE(down) << GetParam() << " at x = " << at.x;
    EXPECT_TRUE(down->object->CompareTag("Track"));
    EXPECT_NEAR(down->point.y, at.y, 1.5f);
    // For the same start this ray climbs from -60 and ends at -5, short of the top surface. A
    // track with only a top would therefore give no hit at all. The hit must also be more than 4
    // below the upper one, which gives the track its least thickness.
    auto up = world.Raycast({at.x, at.y - 60, 0}, {0, 1, 0}, 55, mask);
    ASSERT_TRUE(up);
    EXPECT_LT(up->point.y, down->point.y - 4);
  }

  // The track objects, tagged by kind.
  engine::SceneObject* objects = root.FindChild("Objects");
  ASSERT_NE(objects, nullptr);
  // Equal counts mean that no object was left out, which keeps child i and data object i the same
  // object. A skipped one would shift all that follow.
  ASSERT_EQ(objects->ChildCount(), data->objects.size());
  for (size_t i = 0; i < data->objects.size(); ++i) {
    const std::string& kind = data->objects[i].kind;
    engine::SceneObject* o = objects->Child(i);
    // Glass is a holder with two children: the first carries the tag and the trigger, the second
    // starts switched off. The tag and collider checks below read the object itself, so glass
    // leaves the loop before them.
    if (kind == "glass") {
      ASSERT_EQ(o->ChildCount(), 2u);
      EXPECT_TRUE(o->Child(0)->CompareTag("glass"));
      EXPECT_TRUE(o->Child(0)->GetComponent<engine::Collider>()->IsTrigger());
      EXPECT_FALSE(o->Child(1)->ActiveSelf());
      continue;
    }
    if (IsPropKind(kind)) continue;  // the props' own tests (tests/game/props) look at them
    EXPECT_TRUE(o->CompareTag(kind)) << o->Name();
    auto* collider = o->GetComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr) << o->Name();
    // Among the kinds that get this far, "lose" and "chest" must be solid and the others must be
    // triggers: a "key" expects true here, a "chest" false.
    EXPECT_EQ(collider->IsTrigger(), kind != "lose" && kind != "chest") << o->Name();
    if (kind == "key" || kind == "chest") {
      auto* anim = o->GetComponent<engine::Animation>();
      ASSERT_NE(anim, nullptr) << o->Name();
      EXPECT_NE(anim->Find(kind == "key" ? "collect" : "open"), nullptr);
    }
  }
}

// The parameters are needed before any test body runs, so the list is read through a Content of
// its own instead of a test runtime's.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevelBuild,
                         testing::ValuesIn(ShippedLevels(engine::Content(INKRACE_SOURCE_CONTENT))),
                         [](const auto& info) {
                           // Test names may not hold a dot, so "level1.json" becomes "level1". Two
                           // files that differ only after the first dot would get the same name.
                           std::string n = info.param.substr(0, info.param.find('.'));
                           return n;
                         });

TEST(LevelBuilder, ABallDroppedOnTheStartComesToRestOnTheTrack) {
  TestRuntime rt;
  auto data = LevelData::Load(rt.Runtime().GetContent(), "level1.json");
  ASSERT_TRUE(data) << data.error;
  BuildLevel(rt.Scene(), *data);
  engine::SceneObject& ball = rt.Scene().CreateObject("Ball");
  // The ball starts 6 above the start height and must end between 0 and 2.5 above it. One that
  // falls through the track ends lower, and one that never falls stays at 6, so both fail.
  ball.SetPosition({data->start.x + 10, data->start.y + 6, 0});
  ball.AddComponent<engine::RigidBody>();
  ball.AddComponent<engine::CircleCollider>(1.0f);
  rt.Run(120);
  EXPECT_GT(ball.Position().y, data->start.y);
  EXPECT_LT(ball.Position().y, data->start.y + 2.5f);
}

TEST(LevelBuilder, AnUnknownObjectKindIsLeftOutAndNamed) {
  TestRuntime rt;
  auto data = LevelData::Load(rt.Runtime().GetContent(), "level1.json");
  ASSERT_TRUE(data);
  // Added at the end, so the known objects keep their indices. With 12 entries after this line,
  // the log must name objects[11].kind and the scene must hold 11 objects.
  data->objects.push_back({.kind = "ufo", .position = {50, 10}});
  engine::LogCapture log;
  engine::SceneObject& root = BuildLevel(rt.Scene(), *data);
  EXPECT_EQ(root.FindChild("Objects")->ChildCount(), data->objects.size() - 1);
  EXPECT_TRUE(log.Contains("level1.json")) << (log.Lines().empty() ? "" : log.Lines()[0]);
  EXPECT_TRUE(log.Contains("objects[" + std::to_string(data->objects.size() - 1) + "].kind"));
}

// A content root of its own, holding a level list whose tutorial is broken.
class BrokenContent : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder,
    // which TearDown removes whole.
    root_ = std::filesystem::temp_directory_path() / ("inkrace_scene_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "levels");
    // The same bad file is both the tutorial and the only level, so the broken file is met
    // whichever of the two the scene picks. The temporary stream closes at the end of the
    // statement, so the text is on disk before anything reads it.
    std::ofstream(root_ / "levels" / "index.json") << R"({"tutorial": "bad.json", "levels": ["bad.json"]})";
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // Replaces the text of the previous case. It relies on SetUp having made the levels folder,
  // since opening a stream does not create folders.
  void Write(const std::string& text) { std::ofstream(root_ / "levels" / "bad.json") << text; }
  std::filesystem::path root_;
};

TEST_F(BrokenContent, ALevelWithABadFieldIsRefusedByFileAndField) {
  // Each case has one field to be named: text where a number belongs, a piece with a single node,
  // and a start at -20, left of the piece's first node at 0.
  const struct {
    const char* json;
    const char* field;
  } cases[] = {
      {R"({"start": {"x": 0, "y": 0}, "finish": {"x": "far", "y": 0}, "pieces": [{"nodes": [[0,0],[9,0]]}], "checkpoints": [{"x":0,"y":1}], "objects": []})",
       "finish.x"},
      {R"({"start": {"x": 0, "y": 0}, "finish": {"x": 90, "y": 0}, "pieces": [{"nodes": [[0,0]]}], "checkpoints": [{"x":0,"y":1}], "objects": []})",
       "pieces[0].nodes"},
      {R"({"start": {"x": -20, "y": 0}, "finish": {"x": 90, "y": 0}, "pieces": [{"nodes": [[0,0],[9,0]]}], "checkpoints": [{"x":0,"y":1}], "objects": []})",
       "start.x"},
  };
  for (const auto& c : cases) {
    Write(c.json);
    // Made anew for each case, so nothing saved or loaded carries over. The runtime is given
    // pointers to the store and the content, so both are declared before it and destroyed after
    // it.
    engine::MemoryStore store;
    engine::Content content(root_);
    engine::Runtime runtime({.store = &store, .content = &content});
    runtime.SetAssembly(AssembleLevelScene);
    engine::LogCapture log;
    runtime.LoadScene();
    runtime.GetInput().BeginFrame();
    runtime.Frame(1.0 / 60);  // the level loads before the first frame
    bool named = false;
    // File and field have to appear in the same line. One such line is enough, and other lines do
    // not undo the match.
    for (const auto& line : log.Lines())
      named |= line.find("bad.json") != std::string::npos && line.find(c.field) != std::string::npos;
    EXPECT_TRUE(named) << "expected a line naming bad.json and " << c.field;
    EXPECT_EQ(LevelSystem::instance->li, nullptr);  // nothing half-built
  }
}

}  // namespace
