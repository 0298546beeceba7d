#include "game/scene/sound_director.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "engine/physics/hinge_joint.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "game/core/race_events.h"
#include "game/core/saved_keys.h"
#include "game/core/sound_cue.h"
#include "game/drawing/drawing.h"
#include "game/drawing/perfect_system.h"
#include "game/flow/admins.h"
#include "game/flow/level_info.h"
#include "game/flow/level_system.h"
#include "game/flow/room_s.h"
#include "game/progression/gift_system.h"
#include "game/vehicle/car.h"
#include "engine/fx/particle_effect.h"

namespace {

bool ShownInScene(const engine::SceneObject* o) { return o && o->ActiveInScene(); }
bool Shown(const engine::Component* c) { return c && c->Object().ActiveInScene(); }

}  // namespace

void SoundDirector::Wake() {
  instance = this;
  audio_ = &GetRuntime().GetAudio();
  SoundCue::Listen(true);
}

void SoundDirector::Start() {
  // The room is chosen by the time the first frame starts; its tune is named after it.
  if (music.empty() && RoomS::instance && !RoomS::instance->roomInfos.empty()) {
    const auto& rooms = RoomS::instance->roomInfos;
    std::string name = rooms[static_cast<size_t>(std::max(0, RoomS::instance->roomID)) % rooms.size()].name;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    music = "music/" + name;
  }
  if (!music.empty()) audio_->PlayMusic(music, 1.5f);
}

void SoundDirector::OnDestroy() {
  StopLoops(0.05f);
  SoundCue::Listen(false);
  if (instance == this) instance = nullptr;
}

void SoundDirector::StopLoops(float fade) {
  for (Hum& h : hums_) {
    audio_->Stop(h.voice, fade);
    h = {};
  }
  audio_->Stop(pen_, fade);
  pen_ = 0;
}

void SoundDirector::Cue(std::string_view sound, float volume, float pitch) {
  if (primed_) audio_->Play(sound, {.volume = volume, .pitch = pitch});
}

void SoundDirector::Edge(SoundWatch& w, bool now, std::string_view sound, float volume) {
  if (now && !w.on) Cue(sound, volume);
  w.on = now;
}

void SoundDirector::Counter(SoundWatch& w, int now, std::string_view sound, float volume) {
  if (now > w.count) Cue(sound, volume);
  w.count = now;
}

void SoundDirector::LateFrameStep() {
  Admins* ads = Admins::ads;
  const bool raceOver = ads && (ShownInScene(ads->winPanel) || ShownInScene(ads->losePanel));
  UpdateRace(raceOver);
  UpdateMenus();
  UpdatePen();
  UpdateHum(0, ads ? ads->my : nullptr, raceOver);
  UpdateHum(1, ads ? ads->bot : nullptr, raceOver);
  for (size_t i = 0; i < SoundCue::Count(); ++i) Cue(SoundCue::At(i).sound, SoundCue::At(i).volume);
  SoundCue::Clear();
  primed_ = true;
}

void SoundDirector::UpdateRace(bool raceOver) {
  Admins* ads = Admins::ads;
  if (!ads) return;
  engine::Store& store = GetRuntime().GetStore();

  // The search screen: a tick each time the bright dot moves on.
  int bright = -1;
  if (ShownInScene(ads->searchPanel))
    for (size_t k = 0; k < ads->points.size(); ++k)
      if (Shown(ads->points[k]) && ads->points[k]->color.a >= 0.99f) bright = static_cast<int>(k);
  if (bright >= 0 && bright != dots_.count) Cue("search_dot");
  dots_.count = bright;

  // The countdown: a beep for each digit, a higher one for the start banner.
  const std::string& text = ads->timer && Shown(ads->timer) ? ads->timer->Text() : std::string();
  if (text != timer_.text && (text == "3" || text == "2" || text == "1")) Cue("countdown");
  timer_.text = text;
  Edge(go_, ads->startText && Shown(ads->startText), "go");

  Edge(win_, ShownInScene(ads->winPanel), "win");
  Edge(lose_, ShownInScene(ads->losePanel), "lose");
  if (raceOver) StopLoops(0.3f);

  // What happened to the cars this frame, from the race events.
  bool coinHeard = false;
  GetScene().System<RaceEvents>().Drain(events_, [&](const RaceEvent& e) {
    const float near = e.myCar ? 1.0f : 0.45f;  // the opponent is heard from behind
    switch (e.kind) {
      case RaceEventKind::Finished:
        if (e.myCar) Cue("finish");
        break;
      case RaceEventKind::Coin:
        Cue("coin", 0.8f);
        coinHeard = true;
        break;
      case RaceEventKind::Key: Cue("key"); break;
      case RaceEventKind::Booster: Cue("boost", near); break;
      case RaceEventKind::Respawn: Cue("respawn", near); break;
      case RaceEventKind::Blast: Cue("bomb"); break;  // heard from either lane: it shakes both
      case RaceEventKind::Glass: Cue("glass", near); break;
      case RaceEventKind::AirTick:
      case RaceEventKind::Water:
      case RaceEventKind::Rating:  // heard as the pop-up shows, below
        break;
    }
  });
  // Money that arrives otherwise (payouts, chests) rings once as it lands.
  const int money = store.GetInt(keys::kMoney);
  if (money > money_.count && !coinHeard) Cue("coin", 0.8f);
  money_.count = money;
  if (LevelSystem::instance && LevelSystem::instance->li) Counter(checkpoint_, LevelSystem::instance->li->checkPointID, "checkpoint");
  if (PerfectSystem::instance) {
    if (primed_ && PerfectSystem::instance->id != rating_.count) Cue("rating");
    rating_.count = PerfectSystem::instance->id;
  }

  Car* cars[2] = {ads->my, ads->bot};
  for (int i = 0; i < 2; ++i) {
    Car* car = cars[i];
    const bool live = car && car->IsActiveAndEnabled();
    const float near = i == 0 ? 1.0f : 0.45f;  // the opponent is heard from behind
    Counter(jump_[i], live ? car->JumpImpulses() : jump_[i].count, "jump", near);
    Edge(water_[i], live && car->pWater && car->pWater->IsEmitting(), "splash", near);
  }
  // Touching down after real air time (the air clock is the player's only).
  if (Car* my = ads->my; my && my->IsActiveAndEnabled()) {
    if (air_.on && !my->InAir() && air_.count >= 1) Cue("land");
    air_.count = my->InAir() && my->AirT() > kLandAirTime ? 1 : (my->InAir() ? air_.count : 0);
    air_.on = my->InAir();
  }
}

void SoundDirector::UpdateMenus() {
  if (auto* ui = GetScene().FindSystem<engine::UiSystem>()) Counter(clicks_, static_cast<int>(ui->Clicks()), "click");
  if (GiftSystem* gifts = GiftSystem::instance) Counter(chests_, gifts->opens, "chest");
}

void SoundDirector::UpdatePen() {
  engine::Input& input = GetRuntime().GetInput();
  const glm::vec2 pointer = input.PointerPosition();
  const bool drawing = this->drawing && this->drawing->IsActiveAndEnabled() && input.PointerHeld() &&
                       !this->drawing->notField && !this->drawing->pointsToLR.empty() && Admins::ads &&
                       Admins::ads->canDraw;
  if (drawing) {
    // Pointer speed in real seconds: the slow motion must not make the pen louder.
    const double dt = std::max(GetRuntime().GetClock().UnscaledDeltaTime(), 1e-3);
    const float speed = glm::length(pointer - lastPointer_) / static_cast<float>(dt);
    const float level = 0.25f + 0.75f * std::min(speed / kPenFullSpeed, 1.0f);
    if (!pen_) pen_ = audio_->Play("pen", {.volume = level, .loop = true, .fadeIn = 0.03f});
    else audio_->SetVolume(pen_, level);
  } else if (pen_) {
    audio_->Stop(pen_, 0.05f);
    pen_ = 0;
    Cue("pen_up");
  }
  lastPointer_ = pointer;
}

void SoundDirector::UpdateHum(int index, Car* car, bool raceOver) {
  Hum& hum = hums_[index];
  const bool running = !raceOver && car && car->IsActiveAndEnabled() && car->Working() && car->body;
  if (!running) {
    if (hum.voice) audio_->Stop(hum.voice, 0.3f);
    hum = {};
    return;
  }
  // Wheel speed sets the revs; the game's time scale (the drawing slow motion) slows them with it.
  float wheel = 0;
  for (engine::HingeJoint* j : {car->wheel1, car->wheel2})
    if (j && j->Built()) wheel = std::max(wheel, std::fabs(j->JointVelocity()));
  const float revs = std::min(wheel / kHumFullSpeed, 1.5f);
  const float scale = static_cast<float>(GetRuntime().GetClock().TimeScale());
  hum.pitch = (kHumRestPitch + kHumPitchRange * revs) * scale;
  // A stopped clock (a pause) silences the engines rather than dropping them to a rumble.
  const float volume =
      scale < 0.05f ? 0.0f : (index == 0 ? kHumPlayer : kHumOpponent) * (0.6f + 0.4f * std::min(revs, 1.0f));
  if (!hum.voice) {
    hum.voice = audio_->Play("engine", {.volume = volume, .pitch = hum.pitch, .loop = true, .fadeIn = 0.2f});
  } else {
    audio_->SetPitch(hum.voice, hum.pitch);
    audio_->SetVolume(hum.voice, volume);
  }
}
