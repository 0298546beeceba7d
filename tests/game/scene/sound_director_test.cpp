// What the player hears through a real level scene, headless: a recording Audio stands in for the
// mixer and notes every call with the game time it came at.
#include "game/scene/sound_director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/race_events.h"
#include "game/core/saved_keys.h"
#include "game/core/sound_cue.h"
#include "game/drawing/drawing.h"
#include "game/flow/admins.h"
#include "game/progression/customize_system.h"
#include "game/scene/level_scene.h"
#include "game/services/my_ads_manager.h"
#include "game/vehicle/car.h"
#include "support/test_runtime.h"

namespace {

// Plays nothing: Play appends a record, and later calls find that record by voice id and change it
// in place. Records are never removed, so the tests can count sounds, compare their times and see
// which loops were left running. A voice ends here only through Stop; a sound that isn't a loop is
// never marked as finished.
class RecordingAudio final : public engine::Audio {
 public:
  struct Played {
    std::string sound;
    double at;  // the runtime clock's unscaled time
    // The definition as first asked for; `pitch` and `volume` below start from it and then follow
    // SetPitch and SetVolume.
    engine::PlayDef def;
    engine::VoiceId voice;
    bool stopped = false;
    float pitch;
    float volume;
  };
  // Null until the fixture sets it; sounds played before that are noted at time 0.
  const engine::Clock* clock = nullptr;
  std::vector<Played> played;
  std::string music;

  engine::VoiceId Play(std::string_view sound, const engine::PlayDef& def) override {
    const engine::VoiceId id = next_++;
    played.push_back({std::string(sound), clock ? clock->UnscaledTime() : 0, def, id, false, def.pitch, def.volume});
    return id;
  }
  void SetVolume(engine::VoiceId v, float volume) override {
    if (Played* p = Find(v)) p->volume = volume;
  }
  void SetPitch(engine::VoiceId v, float pitch) override {
    if (Played* p = Find(v)) p->pitch = pitch;
  }
  // The second argument is ignored: the voice counts as stopped at once.
  void Stop(engine::VoiceId v, float) override {
    if (Played* p = Find(v)) p->stopped = true;
  }
  void PlayMusic(std::string_view tune, float) override { music = std::string(tune); }
  void SetBus(engine::Bus b, engine::BusSettings s) override { buses_[static_cast<int>(b)] = s; }
  engine::BusSettings GetBus(engine::Bus b) const override { return buses_[static_cast<int>(b)]; }
  // Leaves the records alone, so a loop silenced only this way would still show in LoopsPlaying.
  void StopEffects(float) override {}
  // Claims to have each sound, so a missing content file can't change what is recorded; the last
  // test looks at the content itself.
  bool Has(std::string_view) const override { return true; }

  std::vector<double> Times(std::string_view sound) const {
    std::vector<double> t;
    for (const Played& p : played)
      if (p.sound == sound) t.push_back(p.at);
    return t;
  }
  int Count(std::string_view sound) const { return static_cast<int>(Times(sound).size()); }
  // The pointers lead into `played`, and the next Play may move its elements: use them before
  // another frame runs.
  std::vector<const Played*> LoopsPlaying() const {
    std::vector<const Played*> out;
    for (const Played& p : played)
      if (p.def.loop && !p.stopped) out.push_back(&p);
    return out;
  }
  // Null for an id that was never handed out, such as 0. As with LoopsPlaying, the pointer doesn't
  // outlive the next Play.
  Played* Find(engine::VoiceId v) {
    for (Played& p : played)
      if (p.voice == v) return &p;
    return nullptr;
  }

 private:
  // Starts at 1 because 0 stands for no voice, as the tests' checks of PenVoice and PlayerHum rely
  // on.
  engine::VoiceId next_ = 1;
  engine::BusSettings buses_[engine::kBusCount];
};

// Loads the level with the recorder in place of the mixer. `audio` is declared before `rt`, so it
// is built before the runtime that takes its address and destroyed after it.
struct SoundRace : testing::Test {
  RecordingAudio audio;
  // Seed 2: an opponent the test car beats on the first level (the race below must end in a win).
  testing_support::TestRuntime rt{AssembleLevelScene, 2, INKRACE_SOURCE_CONTENT, &audio};

  void SetUp() override {
    // The clock and the saved values go in before LoadScene, so the scene starts with them and its
    // first sounds carry real times.
    audio.clock = &rt.Clock();
    rt.Store().SetInt(keys::kLearn, 1);
    rt.Store().SetText(keys::kName, "Tester");
    rt.Store().SetInt(keys::kFakeLevel, 3);
    rt.Runtime().LoadScene();
    rt.Run(1);
  }

  // Does nothing if there is no such button; the tests notice when the timer fails to reach
  // "Draw!".
  void PressStart() {
    std::vector<engine::Button*> buttons;
    rt.Scene().FindComponents(buttons);
    for (auto* b : buttons)
      if (b->Object().Name() == "Start Button") b->Click();
  }

  // A stroke across the drawing box, one point a frame, as a finger draws it.
  void DrawStroke() {
    Drawing* drawing = rt.Scene().FindComponent<Drawing>();
    ASSERT_TRUE(drawing && drawing->paint && drawing->paint->Parent());
    const engine::SceneObject& zone = *drawing->paint->Parent();
    auto window = [&](float x, float y) {
      // The zone's local coordinates become window pixels; the 1 in the last place makes the
      // matrix's translation count.
      const glm::vec4 w = zone.WorldMatrix() * glm::vec4(x, y, 0, 1);
      return glm::vec2(w.x, w.y);
    };
    engine::Input& input = rt.Runtime().GetInput();
    input.BeginFrame();
    input.FeedPointerDown(window(-40, -10));
    rt.Runtime().Frame(1.0 / 60);
    // 21 points from x = -40 to 40 in steps of 4, with y climbing from -10 to -6 and starting
    // over: i = 7 gives (-12, -8).
    for (int i = 0; i <= 20; ++i) {
      input.BeginFrame();
      input.FeedPointerMove(window(-40 + 4.0f * i, -10 + (i % 5)));
      rt.Runtime().Frame(1.0 / 60);
      if (i == 10) {
        ASSERT_NE(SoundDirector::instance->PenVoice(), 0u) << "the pen scratches while the stroke is drawn";
      }
    }
    input.BeginFrame();
    // The same place as the last move (i = 20 gives 40, -10), so lifting the finger adds no
    // distance.
    input.FeedPointerUp(window(40, -10));
    rt.Runtime().Frame(1.0 / 60);
  }
};

TEST_F(SoundRace, EveryStageOfARaceIsHeardAndNothingLoopsOnAfterIt) {
  EXPECT_EQ(audio.music, "music/meadow");
  PressStart();
  rt.RunGameSeconds(2.0);
  Admins* a = Admins::ads;
  ASSERT_EQ(a->timer->Text(), "Draw!");
  EXPECT_GE(audio.Count("search_dot"), 3) << "a tick for each step of the search's dots";

  a->alredyDraw = true;  // the first stroke (the rig's car drives): the countdown runs
  rt.RunGameSeconds(3.0);
  ASSERT_TRUE(a->_start);

  // 3, 2, 1 half a second apart, then the start banner's higher beep.
  const auto beeps = audio.Times("countdown");
  const auto go = audio.Times("go");
  // These stop the test on a wrong count, because the lines below index into both lists.
  ASSERT_EQ(beeps.size(), 3u);
  ASSERT_EQ(go.size(), 1u);
  // Sounds can start only on a frame, so a gap may be off by one frame: about 0.483 to 0.517
  // seconds passes.
  EXPECT_NEAR(beeps[1] - beeps[0], 0.5, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(beeps[2] - beeps[1], 0.5, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(go[0] - beeps[2], 0.5, 1.0 / 60 + 1e-6);

  // Both engines hum; the player's revs rise with its wheels, the slow motion brings them down.
  rt.RunGameSeconds(2.0);
  const engine::VoiceId hum = SoundDirector::instance->PlayerHum();
  ASSERT_NE(hum, 0u);
  const float racing = SoundDirector::instance->PlayerHumPitch();
  EXPECT_GT(racing, SoundDirector::kHumRestPitch * 1.3f);
  EXPECT_EQ(audio.LoopsPlaying().size(), 2u) << "one hum per car";
  // False is the slow setting and true the normal one. The hum must fall to a fifth of its racing
  // pitch, with 0.15 to 0.25 of it accepted.
  a->SlowMotion(false);
  rt.Run(1);
  EXPECT_NEAR(SoundDirector::instance->PlayerHumPitch(), racing * 0.2f, racing * 0.05f);
  a->SlowMotion(true);
  rt.Clock().SetTimeScale(0);  // a pause: the engines fall silent, and come back after
  rt.Run(1);
  // Looked up by the id taken before the pause: the same voice must go silent and come back, not
  // be replaced by a new one.
  EXPECT_EQ(audio.Find(hum)->volume, 0.0f);
  rt.Clock().SetTimeScale(1);
  rt.Run(1);
  EXPECT_GT(audio.Find(hum)->volume, 0.2f);

  double raced = 0;
  // Capped at 90 seconds of frames, so a car that never arrives fails the assertion below instead
  // of hanging the test.
  while (a->my->Working() && raced < 90) {
    rt.Run(1);
    raced += 1.0 / 60;
  }
  ASSERT_FALSE(a->my->Working());
  EXPECT_EQ(audio.Count("finish"), 1);
  rt.RunGameSeconds(4.0);
  ASSERT_TRUE(a->winPanel->ActiveInScene());
  EXPECT_EQ(audio.Count("win"), 1);
  EXPECT_EQ(audio.Count("lose"), 0);
  // The message is built only when the expectation fails, which means the list has a front element
  // to name.
  EXPECT_TRUE(audio.LoopsPlaying().empty()) << audio.LoopsPlaying().front()->sound << " still playing";
  EXPECT_GE(audio.Count("checkpoint"), 1);
}

TEST_F(SoundRace, PenScratchesWhileAStrokeIsDrawnAndLiftsWithTheFinger) {
  PressStart();
  rt.RunGameSeconds(2.0);
  ASSERT_EQ(Admins::ads->timer->Text(), "Draw!");
  EXPECT_EQ(SoundDirector::instance->PenVoice(), 0u);
  DrawStroke();
  // Count counts calls to Play, so a pen loop started again on each frame would show here.
  EXPECT_EQ(audio.Count("pen"), 1) << "one loop for the whole stroke";
  EXPECT_EQ(audio.Count("pen_up"), 1);
  EXPECT_EQ(SoundDirector::instance->PenVoice(), 0u);
  EXPECT_TRUE(audio.LoopsPlaying().size() <= 2u) << "only the hums may loop on";
  for (const auto* loop : audio.LoopsPlaying()) EXPECT_EQ(loop->sound, "engine");
}

TEST_F(SoundRace, CuesNamedByTheGameArePlayedInTheSameFrame) {
  SoundCue::Play("glass");
  SoundCue::Play("bomb", 0.5f);
  rt.Run(1);
  ASSERT_EQ(audio.Count("glass"), 1);
  ASSERT_EQ(audio.Count("bomb"), 1);
  // Relies on the bomb being the latest sound recorded: it was queued after the glass.
  EXPECT_FLOAT_EQ(audio.played.back().def.volume, 0.5f);
  rt.Run(1);
  EXPECT_EQ(audio.Count("glass"), 1) << "each cue is heard once";

  // Past the frame's capacity the rest are dropped, never written past the list.
  for (size_t i = 0; i < SoundCue::kCapacity + 10; ++i) SoundCue::Play("coin");
  // Ten more cues were queued than the list holds, so exactly the capacity must be heard.
  rt.Run(1);
  EXPECT_EQ(audio.Count("coin"), static_cast<int>(SoundCue::kCapacity));
}

TEST_F(SoundRace, RaceEventsAreHeardOnceEachAndTheOpponentsQuieter) {
  auto& events = rt.Scene().System<RaceEvents>();
  events.Push({.kind = RaceEventKind::Coin, .myCar = true});
  events.Push({.kind = RaceEventKind::Key, .myCar = true});
  events.Push({.kind = RaceEventKind::Booster, .myCar = false});
  events.Push({.kind = RaceEventKind::Finished, .myCar = false});
  events.Push({.kind = RaceEventKind::Glass, .myCar = false});
  events.Push({.kind = RaceEventKind::Blast, .myCar = false});
  // Read before the events are handled, so the coin's effect on the wallet shows as a rise.
  const int money = rt.Store().GetInt(keys::kMoney);
  rt.Run(2);
  ASSERT_GT(rt.Store().GetInt(keys::kMoney), money) << "the wallet took the coin";
  EXPECT_EQ(audio.Count("coin"), 1) << "the coin, not a second ring for the money it brought";
  EXPECT_EQ(audio.Count("key"), 1);
  ASSERT_EQ(audio.Count("boost"), 1);
  EXPECT_EQ(audio.Count("finish"), 0) << "only the player's finish is heard";
  EXPECT_EQ(audio.Count("glass"), 1);
  EXPECT_EQ(audio.Count("bomb"), 1);
  // Both events were pushed for the opponent only, so no louder sound of the player's is expected
  // among them.
  for (const auto& p : audio.played)
    if (p.sound == "boost" || p.sound == "glass") {
      EXPECT_LT(p.def.volume, 0.5f);
    }
}

TEST_F(SoundRace, ARewardedVideoIsHeardStartingAndEnding) {
  ASSERT_NE(MyAdsManager::instance, nullptr);
  // Waits up to 600 frames, ten seconds, for a video to be ready; the assertion after the loop
  // tells a timeout from success.
  for (int i = 0; i < 600 && !MyAdsManager::instance->IsVideoReady(); ++i) rt.Run(1);
  ASSERT_TRUE(MyAdsManager::instance->IsVideoReady());
  bool answered = false;
  MyAdsManager::instance->ShowVideo([&](bool) { answered = true; });
  rt.Run(1);
  EXPECT_EQ(audio.Count("video_start"), 1);
  EXPECT_EQ(audio.Count("video_end"), 0);
  // Six seconds of frames, enough to outlast a video that must run for more than 4.9.
  rt.Run(6 * 60);
  ASSERT_TRUE(answered);
  EXPECT_EQ(audio.Count("video_end"), 1);
  EXPECT_GT(audio.Times("video_end")[0] - audio.Times("video_start")[0], 4.9);
}

TEST_F(SoundRace, TheRouletteTicksAtEveryFlashAndStopsOnThePrize) {
  ASSERT_NE(CustomizeSystem::instance, nullptr);
  CustomizeSystem::instance->UnlockRandomPreset();  // the free roulette: 8 presets, 16 flashes
  ASSERT_TRUE(CustomizeSystem::instance->Spinning());
  rt.RunGameSeconds(6);
  ASSERT_FALSE(CustomizeSystem::instance->Spinning());
  const auto ticks = audio.Times("roulette_tick");
  const auto stop = audio.Times("roulette_stop");
  // Two rounds of the 8 presets. The checks below need at least two ticks and one stop to index.
  ASSERT_EQ(ticks.size(), 16u);
  ASSERT_EQ(stop.size(), 1u);
  EXPECT_NEAR(ticks[1] - ticks[0], CustomizeSystem::kFlashTime, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(stop[0] - ticks.back(), CustomizeSystem::kFlashTime, 1.0 / 60 + 1e-6) << "on the prize, not after it";
}

TEST(SoundDirector, EverySoundItPlaysIsInTheShippedContent) {
  // An unreadable file becomes an empty text, so each name below is then reported as missing.
  const std::string effects = engine::Content(INKRACE_SOURCE_CONTENT).ReadText("sound/effects.json").value.value_or("");
  for (const char* name : {"pen", "pen_up", "search_dot", "countdown", "go", "engine", "boost", "jump", "land", "splash",
                           "glass", "bomb", "coin", "key", "checkpoint", "rating", "respawn", "finish", "win", "lose",
                           "click", "roulette_tick", "roulette_stop", "chest", "video_start", "video_end"})
    EXPECT_NE(effects.find(std::string("\"") + name + "\":"), std::string::npos) << name;
  // Every room of rooms.json has its tune, named after the room.
  const engine::Content content(INKRACE_SOURCE_CONTENT);
  const auto rooms = content.ReadJson("rooms.json");
  ASSERT_TRUE(rooms) << rooms.error;
  // With no rooms the loop below would check nothing and still pass.
  ASSERT_FALSE((*rooms)["rooms"].empty());
  for (const auto& room : (*rooms)["rooms"]) {
    std::string name = room["name"].get<std::string>();
    // Room names are lowered to match the file names: "Meadow" needs sound/music/meadow.json. The
    // unsigned char matters because tolower is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_TRUE(content.Exists("sound/music/" + name + ".json")) << name;
  }
}

}  // namespace
