#include "app/sim/race_runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/runtime.h"
#include "engine/physics/rigid_body.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/core/level_progress.h"
#include "game/core/saved_keys.h"
#include "game/drawing/drawing.h"
#include "game/drawing/stuck_help.h"
#include "game/flow/admins.h"
#include "game/ghost/best_run.h"
#include "game/ghost/ghost_car.h"
#include "game/flow/level_info.h"
#include "game/flow/level_system.h"
#include "game/opponent/bot.h"
#include "game/scene/level_scene.h"
#include "game/scene/level_wiring.h"
#include "game/vehicle/car.h"

namespace inkrace_sim {
namespace {

using glm::vec2;
using glm::vec3;

// The reference layout's own size: one canvas unit is one pixel, as on the phone it was laid out for.
constexpr vec2 kScreen{1080, 1920};
// How far before a stroke's first point the finger goes down: the press point itself is never
// recorded, and a sample counts once it is more than 3 units from the last one.
constexpr float kLeadIn = 3.5f;
// Logic frames the menu gets to lay itself out before the start button is looked for, and after
// which a missing button is an error.
constexpr uint64_t kMenuSettleFrames = 2;
constexpr uint64_t kMenuGiveUpFrames = 60;

struct PointerEvent {
  enum class Kind { Down, Move, Up, KeyDown, KeyUp } kind;
  vec2 position{0};
  engine::Key key = engine::Key::Unknown;
};

enum class Phase { Menu, Search, Countdown, Race, Done };

class Driver {
 public:
  Driver(engine::Runtime& runtime, const SimOptions& options, RaceSummary& out, std::function<void(double)> pace)
      : rt_(runtime), o_(options), out_(out), pace_(std::move(pace)) {}

  // One drawn frame of --dt: the logic frames it is due, each with its own input, then what the
  // game shows after it. The runner feeds and looks once per logic frame, so a race at any --dt is
  // the race at 1/60, logic frame for logic frame. `tail` goes on past the end (the sound's tail).
  bool Step(bool tail = false) {
    if (pace_) pace_(static_cast<double>(out_.frames) * o_.dt);
    engine::Input& input = rt_.GetInput();
    const int due = rt_.GetClock().TakeLogicFrames(o_.dt);
    for (int i = 0; i < due && (tail || phase_ != Phase::Done); ++i) {
      input.BeginFrame();
      if (!queue_.empty()) {
        for (const PointerEvent& e : queue_.front()) Feed(input, e);
        queue_.pop_front();
      }
      rt_.Frame(engine::Clock::kLogicFrame);
      ++logicFrames_;
      // The level chosen did not load (the game plays another one, or none): not the race asked for.
      if (LevelSystem* ls = LevelSystem::instance; ls && !ls->loadProblem.empty()) Fail(ls->loadError);
      else Observe();
      if (trace_) Trace();
    }
    ++out_.frames;
    return phase_ != Phase::Done;
  }

  /// Starts writing the trace (--trace). False when the file cannot be written.
  bool OpenTrace(const std::string& path) {
    trace_.reset(std::fopen(path.c_str(), "w"));
    return static_cast<bool>(trace_);
  }

  bool OutOfTime() const {
    const engine::Clock& clock = rt_.GetClock();
    // Game time is the limit; the real-time bound only guards against a time scale stuck near 0.
    return clock.Time() >= o_.maxSeconds - 1e-9 || clock.UnscaledTime() >= 10 * o_.maxSeconds;
  }

  void Finish() {
    Admins* ads = Admins::ads;
    if (out_.window == "win") out_.winner = "player";
    else if (out_.window == "loss") out_.winner = "opponent";
    else if (out_.opponentTime) out_.winner = "opponent";
    else if (out_.finished && ads && !ads->lose) out_.winner = "player";
    if (LevelSystem* ls = LevelSystem::instance; ls && ls->li) {
      out_.respawnsPlayer = ls->li->Respawns();
      out_.respawnsOpponent = ls->li->BotRespawns();
    }
    if (ads && ads->my) {
      out_.boosts = ads->my->BoostersCounted();
      out_.playerProgress = ads->my->Progress();
      out_.playerX = ads->my->Object().Position().x;
      out_.playerSize = ads->my->carFakeMass;
    }
    if (Bot* bot = rt_.GetScene().FindComponent<Bot>()) {
      // Every shape the opponent builds counts in Draws: its first, one per respawn, one per redraw.
      out_.opponentRedraws = std::max(0, bot->Draws() - 1 - out_.respawnsOpponent);
    }
    if (LevelSystem* ls = LevelSystem::instance; ls && !o_.tutorialRace) out_.level = ls->levelId;
    if (BestRun* best = rt_.GetScene().FindComponent<BestRun>()) {
      if (!best->Level().empty()) out_.bestTime = best->Times().Best(best->Level());
      out_.newBest = best->Result() && best->Result()->newBest;
      out_.ghostRaced = best->ghost && best->ghost->Loaded();
      out_.ghostSaved = best->GhostSaved();
    }
  }

  const std::string& Error() const { return error_; }

 private:
  // Logic frame number, then x, y and the z angle of each car (player, opponent) exactly, or "-"
  // for a car not in the race.
  void Trace() {
    Admins* ads = Admins::ads;
    std::fprintf(trace_.get(), "%llu", static_cast<unsigned long long>(logicFrames_));
    for (const Car* car : {ads ? ads->my : nullptr, ads ? ads->bot : nullptr}) {
      if (!car || !car->Object().ActiveInScene()) {
        std::fputs(" -", trace_.get());
        continue;
      }
      const glm::vec3 p = car->Object().Position();
      std::fprintf(trace_.get(), " %a %a %a", static_cast<double>(p.x), static_cast<double>(p.y),
                   static_cast<double>(car->Object().EulerAngles().z));
    }
    std::fputc('\n', trace_.get());
  }
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, FileCloser> trace_;

  static void Feed(engine::Input& input, const PointerEvent& e) {
    switch (e.kind) {
      case PointerEvent::Kind::Down: input.FeedPointerDown(e.position); break;
      case PointerEvent::Kind::Move: input.FeedPointerMove(e.position); break;
      case PointerEvent::Kind::Up: input.FeedPointerUp(e.position); break;
      case PointerEvent::Kind::KeyDown: input.FeedKeyDown(e.key); break;
      case PointerEvent::Kind::KeyUp: input.FeedKeyUp(e.key); break;
    }
  }

  void Fail(std::string why) {
    error_ = std::move(why);
    phase_ = Phase::Done;
  }

  double RaceTime() const { return rt_.GetClock().Time() - raceStart_; }

  // The drawing zone: the parent of the drawing's pointer probe, whose local units are the
  // stroke's units and whose world matrix maps them to window pixels.
  const engine::SceneObject* Zone() const {
    LevelSystem* ls = LevelSystem::instance;
    Drawing* drawing = ls ? ls->drawing : rt_.GetScene().FindComponent<Drawing>();
    return drawing && drawing->paint ? drawing->paint->Parent() : nullptr;
  }

  static vec2 ToWindow(const engine::SceneObject& zone, vec2 p) {
    const glm::vec4 w = zone.WorldMatrix() * glm::vec4(p.x, p.y, 0, 1);
    return {w.x, w.y};
  }

  bool Tap(vec2 zoneLocal) {
    const engine::SceneObject* zone = Zone();
    if (!zone) return false;
    const vec2 at = ToWindow(*zone, zoneLocal);
    queue_.push_back({{PointerEvent::Kind::Down, at}});
    queue_.push_back({{PointerEvent::Kind::Up, at}});
    return true;
  }

  // A tap on a button where the screen shows it.
  void Press(const engine::SceneObject& button) {
    const vec2 at = engine::ScreenRect(button).Center();
    queue_.push_back({{PointerEvent::Kind::Down, at}});
    queue_.push_back({{PointerEvent::Kind::Up, at}});
  }

  void KeyTap(engine::Key key) {
    queue_.push_back({{PointerEvent::Kind::KeyDown, {}, key}});
    queue_.push_back({{PointerEvent::Kind::KeyUp, {}, key}});
  }

  // A finger stroke: down a little before the first point, then one point per frame, then up.
  bool DrawStroke(const CarPos& stroke) {
    const engine::SceneObject* zone = Zone();
    if (!zone) return false;
    const std::vector<vec2>& pts = stroke.pos;
    vec2 away = pts.size() > 1 && glm::distance(pts[0], pts[1]) > 1e-4f ? glm::normalize(pts[0] - pts[1]) : vec2(-1, 0);
    vec2 lead = pts[0] + away * kLeadIn;
    // A press outside the box is ignored by the game, so the finger starts inside it.
    lead.x = std::clamp(lead.x, -Drawing::kBoxHalfWidth, Drawing::kBoxHalfWidth);
    lead.y = std::clamp(lead.y, -Drawing::kBoxHalfHeight, Drawing::kBoxHalfHeight);
    queue_.push_back({{PointerEvent::Kind::Down, ToWindow(*zone, lead)}});
    for (vec2 p : pts) queue_.push_back({{PointerEvent::Kind::Move, ToWindow(*zone, p)}});
    queue_.push_back({{PointerEvent::Kind::Up, ToWindow(*zone, pts.back())}});
    return true;
  }

  static bool Shows(const engine::SceneObject* panel) { return panel && panel->ActiveInScene(); }

  void Observe() {
    Admins* ads = Admins::ads;
    engine::Scene& scene = rt_.GetScene();
    const double now = rt_.GetClock().Time();

    // The countdown as the player sees it: each digit, then the start banner.
    if (ads && ads->timer) {
      const std::string shown = ads->timer->Object().ActiveInScene() ? ads->timer->Text() : std::string();
      const bool banner = ads->startText && ads->startText->Object().ActiveInScene();
      const double frameStart = static_cast<double>(logicFrames_ - 1) * engine::Clock::kLogicFrame;
      if (shown != countdownText_ && (shown == "3" || shown == "2" || shown == "1")) out_.countdown.push_back(frameStart);
      if (banner && !countdownBanner_) out_.countdown.push_back(frameStart);
      countdownText_ = shown;
      countdownBanner_ = banner;
    }

    switch (phase_) {
      case Phase::Menu: {
        if (logicFrames_ < kMenuSettleFrames) break;
        std::vector<engine::Button*> buttons;
        scene.FindComponents(buttons, true);
        const auto it = std::find_if(buttons.begin(), buttons.end(),
                                     [](engine::Button* b) { return b->Object().Name() == "Start Button"; });
        if (it == buttons.end()) {
          if (logicFrames_ >= kMenuGiveUpFrames) Fail("the menu shows no start button");
          break;
        }
        Press((*it)->Object());
        phase_ = Phase::Search;
        break;
      }
      case Phase::Search: {
        if (!ads || !ads->timer || !ads->timer->Object().ActiveInScene() || ads->timer->Text() != "Draw!") break;
        if (!queue_.empty()) break;
        // A level raced without an opponent leaves the opponent nothing to race: the level loaded
        // and showed its drawing prompt, and that is all there is to report.
        if (o_.opponentOnly && out_.solo) {
          phase_ = Phase::Done;
          break;
        }
        bool ok = true;
        if (o_.opponentOnly) ok = Tap({0, 0});  // releases the countdown and builds nothing
        else if (o_.preset) KeyTap(engine::Key::T);
        else if (o_.stroke) ok = DrawStroke(*o_.stroke);
        if (!ok) {
          Fail("the scene has no drawing zone");
          break;
        }
        phase_ = Phase::Countdown;
        break;
      }
      case Phase::Countdown: {
        // The race starts when the motors switch on, the moment the countdown's "GO!" shows.
        const Car* car = ads ? (ads->my ? ads->my : ads->bot) : nullptr;
        if (car && car->oneEngine) {
          raceStart_ = now;
          phase_ = Phase::Race;
        }
        break;
      }
      case Phase::Race:
      case Phase::Done:
        break;
    }

    if (phase_ == Phase::Race && ads) {
      if (nextRedraw_ < o_.redraws.size() && queue_.empty() && RaceTime() >= o_.redraws[nextRedraw_].time - 1e-9) {
        if (!DrawStroke(o_.redraws[nextRedraw_].stroke)) Fail("the scene has no drawing zone");
        ++nextRedraw_;
      }
      if (ads->my && !ads->my->Working() && !out_.finished) {
        out_.finished = true;
        out_.playerTime = RaceTime();
      }
      if (o_.answerStuck && !out_.finished) AnswerStuck(*ads);
      if (ads->lose && !out_.opponentTime) out_.opponentTime = RaceTime();
      if (Shows(ads->winPanel)) out_.window = "win";
      else if (Shows(ads->losePanel)) out_.window = "loss";
      if (!out_.window.empty() || (o_.opponentOnly && out_.opponentTime)) phase_ = Phase::Done;
    }

  }

  // The player's answer to the stuck car's help: the checkpoint button when it shows, otherwise a
  // new stroke when "Draw again!" shows, unless this stuck spell was answered with one already
  // (the car has not got further than where it was then): then the player waits for the button.
  void AnswerStuck(const Admins& ads) {
    if (!queue_.empty() || !ads.my) return;
    if (!help_) help_ = rt_.GetScene().FindComponent<StuckHelp>();
    if (!help_) return;
    const float x = ads.my->Object().Position().x;
    if (Shows(help_->button)) {
      Press(*help_->button);
      out_.checkpointPresses = *out_.checkpointPresses + 1;
      answeredAt_.reset();
    } else if (Shows(help_->prompt) && !(answeredAt_ && x <= *answeredAt_ + StuckHelp::kProgressStep)) {
      if (!DrawStroke(*o_.answerStuck)) return Fail("the scene has no drawing zone");
      out_.stuckRedraws = *out_.stuckRedraws + 1;
      answeredAt_ = x;
    }
  }

  engine::Runtime& rt_;
  const SimOptions& o_;
  RaceSummary& out_;
  Phase phase_ = Phase::Menu;
  uint64_t logicFrames_ = 0;
  std::deque<std::vector<PointerEvent>> queue_;
  double raceStart_ = 0;
  size_t nextRedraw_ = 0;
  StuckHelp* help_ = nullptr;
  std::optional<float> answeredAt_;  ///< the car's x when this stuck spell was answered with a stroke
  std::string error_;
  std::function<void(double)> pace_;
  std::string countdownText_;
  bool countdownBanner_ = false;
};

// The opponent alone: the game manager has no player's car, so the opponent never waits for one
// and nothing the player's (undrawn, parked) car does can end the race.
void WithoutPlayer(engine::Scene& scene) {
  if (Admins* admins = scene.FindComponent<Admins>()) admins->my = nullptr;
  // The player's car is left out on purpose here, so the scene's wiring check would only report
  // that as a gap (and stop a debug build).
  if (auto* check = scene.FindComponent<LevelWiringCheck>()) check->SetEnabled(false);
}

// Dividing keeps the shortest decimal form ("0.237"), which multiplying by 0.001 would not.
double Round3(double v) { return std::round(v * 1000) / 1000; }

nlohmann::ordered_json SavedState(const engine::Store& store) {
  nlohmann::ordered_json s;
  s["name"] = store.HasKey(keys::kName) ? nlohmann::ordered_json(store.GetText(keys::kName)) : nlohmann::ordered_json();
  s["learn"] = store.HasKey(keys::kLearn);
  s["level"] = store.GetInt(keys::kLevel);
  s["fakelevel"] = store.GetInt(keys::kFakeLevel);
  s["fakeRoom"] = store.GetInt(keys::kFakeRoom);
  s["rooms"] = store.GetInt(keys::kRooms);
  s["money"] = store.GetInt(keys::kMoney);
  s["keys"] = store.GetInt(keys::kKeys);
  return s;
}

}  // namespace

RaceSummary RunRace(const SimOptions& o, engine::Store& store, engine::Content& content, engine::RecordFiles* files,
                    const RaceAudio& sound) {
  const auto wallStart = std::chrono::steady_clock::now();
  RaceSummary out;
  out.seed = o.seed;

  // The saved state a player's earlier sessions would have left, written before the scene reads it:
  // the counters as they stood when the player first reached the level, so its place in its room
  // decides, as in the game, whether the opponent races (not on a room's fifth level).
  if (o.level) LevelProgress(store).PlaceAt(*o.level);
  out.solo = !LevelProgress(store).OpponentRaces();
  if (o.preset) store.SetInt(keys::kPreset, *o.preset);
  const int money = store.GetInt(keys::kMoney);
  const int keyCount = store.GetInt(keys::kKeys);

  SimOptions options = o;
  options.tutorialRace = !store.HasKey(keys::kLearn);
  engine::Runtime runtime({.store = &store, .content = &content, .files = files, .seed = o.seed, .audio = sound.audio});
  runtime.GetInput().SetScreenSize(kScreen);
  // The runner builds a ready-made car with the T key, a development key.
  runtime.GetInput().SetDevKeys(true);
  const bool alone = o.opponentOnly;
  runtime.SetAssembly([alone](engine::Scene& scene) {
    AssembleLevelScene(scene);
    if (alone) WithoutPlayer(scene);
  });
  runtime.LoadScene();

  if (o.answerStuck) out.stuckRedraws = out.checkpointPresses = 0;
  Driver driver(runtime, options, out, sound.pace);
  if (!options.traceFile.empty() && !driver.OpenTrace(options.traceFile)) {
    out.error = "cannot write the trace file \"" + options.traceFile + "\"";
    return out;
  }
  while (!driver.OutOfTime() && driver.Step()) {
  }
  // A recording goes on a little past the end: whatever still sounds then would be stuck.
  if (o.audio)
    for (int i = 0; i < static_cast<int>(SimOptions::kAudioTail / o.dt); ++i) driver.Step(/*tail=*/true);
  driver.Finish();
  out.error = driver.Error();

  out.coins = store.GetInt(keys::kMoney) - money;
  out.keys = store.GetInt(keys::kKeys) - keyCount;
  out.physicsSteps = runtime.GetClock().PhysicsStepCount();
  out.gameSeconds = runtime.GetClock().Time();
  out.saved = SavedState(store);
  out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return out;
}

nlohmann::ordered_json SummaryJson(const RaceSummary& s) {
  using J = nlohmann::ordered_json;
  auto time = [](const std::optional<double>& t) { return t ? J(Round3(*t)) : J(); };
  auto text = [](const std::string& t) { return t.empty() ? J() : J(t); };
  J j;
  j["level"] = s.level ? J(*s.level) : J();
  j["seed"] = s.seed;
  j["solo"] = s.solo;
  j["finished"] = s.finished;
  j["winner"] = text(s.winner);
  j["player_time"] = time(s.playerTime);
  j["opponent_time"] = time(s.opponentTime);
  j["respawns_player"] = s.respawnsPlayer;
  j["respawns_opponent"] = s.respawnsOpponent;
  j["coins"] = s.coins;
  j["keys"] = s.keys;
  j["boosts"] = s.boosts;
  j["opponent_redraws"] = s.opponentRedraws;
  if (s.stuckRedraws) j["stuck_redraws"] = *s.stuckRedraws;
  if (s.checkpointPresses) j["checkpoint_presses"] = *s.checkpointPresses;
  j["player_progress"] = Round3(s.playerProgress);
  j["player_x"] = Round3(s.playerX);
  j["player_size"] = Round3(s.playerSize);
  j["window"] = text(s.window);
  j["best_time"] = time(s.bestTime);
  j["new_best"] = s.newBest;
  j["ghost_raced"] = s.ghostRaced;
  j["ghost_saved"] = s.ghostSaved;
  j["frames"] = s.frames;
  j["physics_steps"] = s.physicsSteps;
  j["game_seconds"] = Round3(s.gameSeconds);
  j["wall_seconds"] = Round3(s.wallSeconds);
  j["countdown"] = J::array();
  for (double t : s.countdown) j["countdown"].push_back(Round3(t));
  j["saved"] = s.saved;
  return j;
}

std::string SummaryText(const RaceSummary& summary) {
  return SummaryJson(summary).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace inkrace_sim
