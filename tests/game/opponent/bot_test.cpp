// The opponent: its shape from stored strokes, the wall probe, catch-up, unsticking, respawn and
// the development capture.
#include <algorithm>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/geometry/spline.h"
#include "engine/physics/hinge_joint.h"
#include "engine/ui/poly_line.h"
#include "tests/game/opponent/bot_fixture.h"

namespace {

using bot_test::BotScene;
using bot_test::kLabX;
using bot_test::kLabY;

namespace fs = std::filesystem;

// A temporary content root holding only the given stroke files (name -> text).
class TempContent {
 public:
  explicit TempContent(const std::vector<std::pair<std::string, std::string>>& strokes) {
    root_ = fs::temp_directory_path() /
            ("inkrace_bot_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "strokes");
    fs::create_directories(root_ / "saved");
    for (const auto& [name, text] : strokes) std::ofstream(root_ / "strokes" / name) << text;
  }
  ~TempContent() { fs::remove_all(root_); }
  const fs::path& Root() const { return root_; }
  /// Every file under the root, with its size, to tell that nothing was written.
  std::set<std::pair<std::string, uintmax_t>> Listing() const {
    std::set<std::pair<std::string, uintmax_t>> out;
    for (const auto& e : fs::recursive_directory_iterator(root_))
      if (e.is_regular_file()) out.insert({e.path().string(), e.file_size()});
    return out;
  }

 private:
  fs::path root_;
};

const char* kGoodThree = R"({"pos":[{"x":-30,"y":-40},{"x":0,"y":-30},{"x":30,"y":-40}]})";

// --- the shape -------------------------------------------------------------------------------------

TEST(BotShape, OneAndTwoPointStrokesStillBuildACar) {
  BotScene s;
  s.PlaceInLab(0, 1);
  ASSERT_TRUE(s.B().Draw(CarPos{{{10, -40}}}));
  const glm::vec3 w1 = s.B().wheel1->Position(), w2 = s.B().wheel2->Position();
  EXPECT_EQ(w1, w2);  // both wheels on the one point
  EXPECT_FLOAT_EQ(w1.x, kLabX);  // centred on the body
  EXPECT_FLOAT_EQ(w1.z, 2);
  EXPECT_EQ(s.ActiveNodes(), 1u);
  EXPECT_EQ(s.B().mySpline->NodeCount(), 1u);
  EXPECT_FLOAT_EQ(s.A().bot->carFakeMass, 101);
  EXPECT_FLOAT_EQ(s.B().rbs[0]->Mass(), 101);
  for (auto* rb : s.B().rbs) EXPECT_FALSE(rb->IsKinematic());

  s.PlaceInLab(0, 1);
  ASSERT_TRUE(s.B().Draw(CarPos{{{-20, -40}, {20, -40}}}));
  EXPECT_NEAR(s.B().wheel2->Position().x - s.B().wheel1->Position().x, 4, 1e-4);
  EXPECT_EQ(s.B().mySpline->NodeCount(), 2u);
  EXPECT_EQ(s.B().IntermediateNodes(), 6);  // 40 stroke units: ceil(4 / 0.7) nodes
  EXPECT_EQ(s.ActiveNodes(), 8u);
  EXPECT_FLOAT_EQ(s.A().bot->carFakeMass, 108);

  // The car keeps running for a while without falling apart (joints hold the new anchors).
  s.Step(60);
  EXPECT_LT(glm::distance(s.B().wheel1->Position(), s.B().wheel2->Position()), 4.5f);
}

TEST(BotShape, LivesInItsLaneWithTheCrownBehindAndTheNameAtTheCrownsHeight) {
  BotScene s;
  s.PlaceInLab(0, 1);
  engine::LogCapture log;
  // Top of the stroke at y = 20: 6.7 world units over the box bottom, whatever the seating.
  ASSERT_TRUE(s.B().Draw(CarPos{{{-40, -49}, {-20, 0}, {0, 20}, {20, 0}, {40, -49}}}));
  EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), "Error"), 2);  // two points below the box

  for (auto* n : s.B().meshGen->Children())
    if (n->ActiveSelf()) {
      EXPECT_FLOAT_EQ(n->Position().z, 2);
    }
  EXPECT_FLOAT_EQ(s.B().body->Position().z, 0);
  EXPECT_EQ(s.B().crown->Parent(), s.B().body);
  EXPECT_EQ(s.B().crown->Name(), "CrownPos");
  EXPECT_EQ(Crown::instance->crownPosBot, s.B().crown);
  EXPECT_EQ(s.B().crown->LocalPosition(), glm::vec3(-2, 0, 0));
  EXPECT_EQ(s.B().nick->Parent(), s.B().crown);
  const float h = 6.7f / 2.7f;
  EXPECT_NEAR(s.B().nick->LocalPosition().y, h, 1e-5);
  EXPECT_NEAR(Crown::instance->crown->LocalPosition().y, h, 1e-5);
  // Lowest point 2 over the probing wheel's height (the slab's top + 1).
  float low = 1e9f;
  for (auto* n : s.B().mySpline->Nodes()) low = std::min(low, n->Position().y);
  EXPECT_NEAR(low, kLabY + 1 + 2, 1e-3);
}

TEST(BotShape, AShapeThroughTheTrackIsNotLiftedOutOfIt) {
  // A block across the top of an arch (not across the line between its ends, which the wall
  // probe looks along): the player's car would be lifted clear of it, the opponent's stays.
  BotScene s({.blocks = {{{0, 6}, {1, 2}}}});
  s.PlaceInLab(0, 1);
  ASSERT_TRUE(s.B().Draw(CarPos{{{-40, -47}, {-20, -32}, {0, -17}, {20, -32}, {40, -47}}}));
  const float rise[] = {0, 1.5f, 3, 1.5f, 0};
  ASSERT_EQ(s.B().mySpline->NodeCount(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(s.B().mySpline->Nodes()[i]->Position().y, kLabY + 3 + rise[i], 1e-3);
}

TEST(BotShape, WallProbePutsTheFrontEndBehindTheNearestObstacle) {
  struct Case {
    const char* name;
    bool wall;
    bool reversed;  // drawn from the right: the first point is the front end
    float frontX;   // relative to the lab, after the probe
  };
  // The stroke spans x = -4 … 4 around the body; the wall's face towards the front end is at 3:
  // 3 - 0.4 · (4 - 3) = 2.6.
  const Case cases[] = {
      {"no wall", false, false, 4},
      {"wall, drawn left to right", true, false, 2.6f},
      {"wall, drawn right to left", true, true, 2.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bot_test::BotSceneOptions o;
    if (c.wall) o.blocks = {{{2.5f, 5}, {1, 10}}};
    BotScene s(o);
    s.PlaceInLab(0, 1);  // wheels over open slab, clear of the wall
    CarPos stroke{{{-40, -47}, {-20, -47}, {0, -47}, {20, -47}, {40, -47}}};
    if (c.reversed) std::reverse(stroke.pos.begin(), stroke.pos.end());
    ASSERT_TRUE(s.B().Draw(stroke));
    engine::SceneObject* front = c.reversed ? s.B().wheel1 : s.B().wheel2;
    engine::SceneObject* back = c.reversed ? s.B().wheel2 : s.B().wheel1;
    EXPECT_NEAR(front->Position().x - kLabX, c.frontX, 1e-3);
    EXPECT_NEAR(front->Position().x - back->Position().x, 8, 1e-3);  // moved whole
    EXPECT_NEAR(s.B().body->Position().x - kLabX, c.frontX - 4, 1e-3);
  }
}

TEST(BotShape, RedrawsReuseThePoolAndQueueNoNodeTwice) {
  BotScene s;
  const CarPos stroke{{{-40, -40}, {-10, -38}, {10, -38}, {40, -40}}};  // gaps of 30, 20, 30
  s.PlaceInLab(0, 1);
  s.B().Draw(stroke);
  const size_t children = s.B().meshGen->ChildCount();
  const size_t active = s.ActiveNodes();
  for (int i = 0; i < 3; ++i) {
    s.PlaceInLab(0, 1);
    s.B().Draw(stroke);
  }
  EXPECT_EQ(s.B().meshGen->ChildCount(), children);
  EXPECT_EQ(s.ActiveNodes(), active);
  std::set<engine::SceneObject*> queued;
  for (size_t i = 0; i < s.B().colliderQueue.Size(); ++i) EXPECT_TRUE(queued.insert(s.B().colliderQueue.At(i)).second);
}

// --- set-up, random strokes and broken ones ----------------------------------------------------------

TEST(BotSetUp, FirstShapeIsAStoredStrokeAndEverySeedPicksAmongAllEleven) {
  std::set<int> seen;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    BotScene s({.seed = seed});
    ASSERT_EQ(s.B().Draws(), 1);
    const int id = s.B().LastStroke();
    ASSERT_GE(id, 1);
    ASSERT_LE(id, 11);
    auto stroke = SaveLoad::instance->Load(id);
    ASSERT_TRUE(stroke);
    EXPECT_EQ(s.B().mySpline->NodeCount(), stroke->pos.size());
    EXPECT_FALSE(s.B().rbs[0]->IsKinematic());
    seen.insert(id);
  }
  EXPECT_GE(seen.size(), 9u);
}

TEST(BotSetUp, BrokenStrokesAreSkippedForTheNextOneThatLoads) {
  TempContent content({{"1.json", R"({"pos":[{"x":1,)"}, {"2.json", R"({"pos":[]})"}, {"3.json", kGoodThree},
                       {"4.json", R"({"pos":"none"})"}});
  const auto before = content.Listing();
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    engine::LogCapture log;
    BotScene s({.seed = seed, .contentRoot = content.Root(), .saveFolder = content.Root() / "saved"});
    EXPECT_EQ(s.B().LastStroke(), 3);
    EXPECT_EQ(s.B().mySpline->NodeCount(), 3u);
    // Redraws read nothing again: each broken resource was named once.
    s.B().ReturnToCheckPoint();
    s.B().ReturnToCheckPoint();
    EXPECT_EQ(s.B().Draws(), 3);
    for (const char* name : {"strokes/1.json", "strokes/2.json", "strokes/4.json", "strokes/5.json"}) {
      const auto n = std::count_if(log.Lines().begin(), log.Lines().end(),
                                   [&](const std::string& l) { return l.find(name) != std::string::npos; });
      EXPECT_LE(n, 1) << name;
    }
  }
  EXPECT_EQ(content.Listing(), before);
}

TEST(BotSetUp, WithNoStrokeThatLoadsTheOpponentKeepsTheShapeItHas) {
  TempContent content({{"1.json", ""}, {"2.json", R"({"pos":[]})"}, {"7.json", "[1,2]"}});
  const auto before = content.Listing();
  engine::LogCapture log;
  BotScene s({.contentRoot = content.Root(), .saveFolder = content.Root() / "saved"});
  EXPECT_EQ(s.B().Draws(), 0);
  const size_t fixedNodes = s.botRig.nodes.size();
  EXPECT_EQ(s.ActiveNodes(), fixedNodes);  // the rig's own shape
  EXPECT_TRUE(log.Contains("strokes/7.json"));

  s.B().ReturnToCheckPoint();
  EXPECT_TRUE(s.B().wheel1->ActiveSelf());
  EXPECT_TRUE(s.B().wheel2->ActiveSelf());
  EXPECT_FALSE(s.B().rbs[0]->IsKinematic());
  EXPECT_EQ(s.ActiveNodes(), fixedNodes);

  // A still opponent in a race tries again each second and keeps going.
  s.A()._start = true;
  s.World().SetGravity({0, 0, 0});
  s.Step(200);
  EXPECT_EQ(s.ActiveNodes(), fixedNodes);
  EXPECT_FALSE(s.B().Draw(CarPos{}));  // an empty record changes nothing either
  EXPECT_EQ(s.ActiveNodes(), fixedNodes);
  EXPECT_EQ(content.Listing(), before);
}

// --- catch-up -----------------------------------------------------------------------------------

TEST(BotCatchUp, StopsPastAHundredAndRestartsOnlyOnceThePlayerIsAhead) {
  BotScene s({.player = true});
  s.Freeze(s.botRig);
  s.Freeze(s.myRig);
  Car& bot = *s.A().bot;
  bot.oneEngine = bot.twoEngine = true;
  s.A()._start = true;
  const float botX = kLabX;
  auto gap = [&](float playerMinusBot) {
    s.botRig.root->SetPosition({botX, kLabY + 3, 0});
    s.myRig.root->SetPosition({botX + playerMinusBot, kLabY + 3, 0});
    s.Step(1);
  };
  struct Step {
    float gap;
    bool stopped;
  };
  // In order: a lead of exactly 100 keeps going, 100.01 stops, closing the gap to a tie does not
  // restart it, the player's first step ahead does.
  const Step steps[] = {{-100, false}, {-100.01f, true}, {-50, true}, {0, true}, {0.01f, false}, {-50, false}};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.gap);
    gap(st.gap);
    EXPECT_EQ(s.B().stop, st.stopped);
    EXPECT_EQ(bot.oneEngine, !st.stopped);
    EXPECT_EQ(bot.twoEngine, !st.stopped);
    EXPECT_NEAR(s.B().distPlayers, st.gap, 1e-3);
  }
}

TEST(BotCatchUp, MotorsOffBeforeGoAreLeftAlone) {
  BotScene s({.player = true});
  s.Freeze(s.botRig);
  s.Freeze(s.myRig);
  s.A()._start = true;
  s.A().bot->oneEngine = s.A().bot->twoEngine = false;
  s.myRig.root->SetPosition({kLabX - 300, kLabY + 3, 0});
  s.Step(1);
  EXPECT_FALSE(s.B().stop);
  s.myRig.root->SetPosition({kLabX + 10, kLabY + 3, 0});
  s.Step(1);
  EXPECT_FALSE(s.A().bot->oneEngine);  // never stopped by catch-up, so never started by it
}

// --- unsticking --------------------------------------------------------------------------------

TEST(BotUnstick, AStillOpponentIsRedrawnAfterJustOverASecondAndThenEverySecond) {
  BotScene s;
  s.World().SetGravity({0, 0, 0});  // nothing moves: the opponent stands still on its own
  s.A()._start = true;
  s.A().bot->oneEngine = s.A().bot->twoEngine = false;  // waiting with the motors off counts too
  const double dt = 1.0 / 64;                           // 64 frames are exactly one second
  const int first = s.B().Draws();
  s.Step(64, dt);
  EXPECT_EQ(s.B().Draws(), first);
  s.Step(1, dt);
  EXPECT_EQ(s.B().Draws(), first + 1);
  EXPECT_FLOAT_EQ(s.B().time, 0);
  s.Step(64, dt);
  EXPECT_EQ(s.B().Draws(), first + 1);
  s.Step(1, dt);
  EXPECT_EQ(s.B().Draws(), first + 2);

  // One fast frame starts the count again.
  s.Step(40, dt);
  for (auto* rb : s.B().rbs) rb->SetVelocity({0, 11, 0});  // the whole car, or the joints share it out
  s.Step(1, dt);
  EXPECT_FLOAT_EQ(s.B().time, 0);
  for (auto* rb : s.B().rbs) rb->SetVelocity({0, 0, 0});
  s.Step(64, dt);
  EXPECT_EQ(s.B().Draws(), first + 2);
  s.Step(1, dt);
  EXPECT_EQ(s.B().Draws(), first + 3);
}

// Waiting for the player (catch-up holds the motors off) and parking past the finish are standing
// still on purpose: no redraw however long they last. Once the wait ends, unsticking is back.
TEST(BotUnstick, NoRedrawWhileCatchUpHoldsItOrAfterItHasFinished) {
  BotScene s({.player = true});
  s.World().SetGravity({0, 0, 0});
  s.Freeze(s.myRig);
  s.A()._start = true;
  Car& bot = *s.A().bot;
  bot.oneEngine = bot.twoEngine = true;
  const double dt = 1.0 / 64;
  s.myRig.root->SetPosition({kLabX - 300, kLabY + 3, 0});  // far behind: the opponent waits
  const int first = s.B().Draws();
  s.Step(64 * 6, dt);
  EXPECT_TRUE(s.B().stop);
  EXPECT_EQ(s.B().Draws(), first);

  s.myRig.root->SetPosition({kLabX + 20, kLabY + 3, 0});  // the player passes: motors on again
  s.Step(1, dt);
  EXPECT_FALSE(s.B().stop);
  s.Step(64 * 2, dt);  // still not moving in a world without gravity: now it counts as stuck
  EXPECT_GT(s.B().Draws(), first);

  const int before = s.B().Draws();
  s.A().stopDrawBot = true;  // what the opponent's finish writes
  s.Step(64 * 6, dt);
  EXPECT_EQ(s.B().Draws(), before);
}

TEST(BotUnstick, OutsideARaceNeitherActsButTheCrownStaysUprightAndHRespawns) {
  BotScene s({.level = "level1.json", .player = true});
  s.World().SetGravity({0, 0, 0});
  s.A()._start = false;
  Car& bot = *s.A().bot;
  bot.oneEngine = bot.twoEngine = true;
  s.Freeze(s.myRig);
  s.Freeze(s.botRig);
  s.botRig.root->SetPosition(s.myRig.root->Position() + glm::vec3(300, 0, 0));
  const int draws = s.B().Draws();
  s.B().crown->SetEulerAngles({0, 0, 40});
  s.Step(180);
  EXPECT_EQ(s.B().Draws(), draws);  // still for 3 s: no redraw
  EXPECT_FALSE(s.B().stop);         // 300 ahead: no stop
  EXPECT_TRUE(bot.oneEngine);
  EXPECT_NEAR(s.B().crown->EulerAngles().z, 0, 1e-3);

  // H: back above the opponent's last checkpoint with a new shape.
  s.TapKey(engine::Key::H);
  EXPECT_EQ(s.B().Draws(), draws + 1);
  const glm::vec3 check = LevelSystem::instance->li->botCheck->Position();
  EXPECT_NEAR(s.botRig.root->Position().x, check.x, 1.0f);
  EXPECT_TRUE(s.B().wheel1->ActiveSelf());
  EXPECT_FALSE(s.B().rbs[0]->IsKinematic());
}

// --- development capture -----------------------------------------------------------------------------

TEST(BotDevelopment, CapturesPointsTwoApartClampedToFiftyDrawsThemAndSavesOnP) {
  TempContent content({});
  bot_test::BotSceneOptions o{.drawBotCar = true, .saveFolder = content.Root() / "saved"};
  BotScene s(o);
  engine::LogCapture quiet;  // the stroke runs below the box: "Error" for each such point
  EXPECT_FALSE(s.drawing->Enabled());
  s.Press({-30, -45});
  for (float x = -30; x <= 70; x += 0.5f) s.DragTo({x, -45 - (x + 30) * 0.1f});
  s.Release({70, -55});
  const auto& pts = s.B().pointsToLR;
  ASSERT_GE(pts.size(), 10u);
  for (size_t i = 0; i < pts.size(); ++i) {
    EXPECT_LE(std::abs(pts[i].x), 50);
    EXPECT_LE(std::abs(pts[i].y), 50);
    if (i > 0 && std::abs(pts[i].x) < 50 && std::abs(pts[i - 1].x) < 50 && std::abs(pts[i].y) < 50) {
      EXPECT_GT(glm::distance(pts[i], pts[i - 1]), 2 - 1e-4);
    }
  }
  EXPECT_EQ(s.B().lr->PointCount(), pts.size());
  EXPECT_EQ(s.B().myCarInfo.pos.size(), pts.size());
  EXPECT_EQ(s.B().mySpline->NodeCount(), pts.size());

  quiet.Clear();
  s.TapKey(engine::Key::P);
  EXPECT_TRUE(quiet.Contains("Saved"));
  std::ifstream saved(content.Root() / "saved" / (std::to_string(SaveLoad::instance->carID) + ".json"));
  ASSERT_TRUE(saved.good());
  std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  auto back = CarPos::FromJson(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pos.size(), pts.size());
}

}  // namespace
