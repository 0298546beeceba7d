#include "game/flow/admins.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/runtime.h"
#include "engine/fx/animation.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/text_field.h"
#include "game/core/level_progress.h"
#include "game/core/saved_keys.h"
#include "game/core/taptic_h8.h"
#include "game/drawing/drawing.h"
#include "game/drawing/perfect_system.h"
#include "game/flow/level_system.h"
#include "game/opponent/bot.h"
#include "game/progression/gift_system.h"
#include "game/progression/missions.h"
#include "game/progression/unlocked_system.h"
#include "game/ui/kit.h"
#include "game/ui/switch.h"
#include "game/vehicle/car.h"
#include "game/vehicle/crown.h"

Admins* Admins::ads = nullptr;

namespace {

// Triangle wave: 0 up to 1 and back to 0 as x grows by 2.
double PingPong(double x) {
  const double m = std::clamp(x - 2.0 * std::floor(x / 2.0), 0.0, 2.0);
  return 1.0 - std::abs(m - 1.0);
}

using ui::SetActive;

void SetText(engine::Label* label, std::string_view text) {
  if (label) label->SetText(text);
}

void SetAlpha(engine::Image* image, float alpha) {
  if (image) image->color = {1, 1, 1, alpha};
}

}  // namespace

// --- lifecycle ------------------------------------------------------------------------------

void Admins::Wake() {
  GetRuntime().GetClock().SetTargetFrameRate(60);
  ads = this;
}

void Admins::OnDestroy() {
  if (ads == this) ads = nullptr;
}

void Admins::Start() {
  engine::Store& store = GetRuntime().GetStore();
  HandOverRace();

  if (!store.HasKey(keys::kName)) {
    const int number = GetRuntime().GetRandom().Range(253, 70000);
    store.SetText(keys::kName, "Player" + std::to_string(number));
    LevelProgress(store).StartNewPlayer();
  }
  if (inputField) inputField->SetText(store.GetText(keys::kName));

  const LevelProgress progress(store);
  SetText(currentLevel, std::to_string(progress.ShownLevel()));
  SetText(nextLevel, std::to_string(progress.NextShownLevel()));
  SetText(lvl, "LEVEL " + std::to_string(progress.ShownLevel()));

  const int roomDots = progress.RoomStep() + 1;
  for (int i = 0; i < roomDots && i < static_cast<int>(img.size()); ++i) {
    if (!img[i]) continue;
    img[i]->SetActive(true);
    last = img[i];
  }
  if (last)
    if (auto* dot = last->GetComponent<engine::Image>()) dot->sprite = point;

  if (store.GetInt(keys::kTaptik) == 0) store.SetInt(keys::kTaptik, 2);
  taptic = store.GetInt(keys::kTaptik) == 2;
  if (taptikImage) taptikImage->sprite = taptic ? taptikOn : taptikOff;

  const int b = store.GetInt(keys::kPreset);
  if (b != 0 && preset) preset->sprite = havePreset;
  for (auto* p : carsPreset) SetActive(p, false);
  if (b > 0 && b < static_cast<int>(carsPreset.size())) SetActive(carsPreset[b], true);
}

void Admins::FrameStep() {
  engine::Runtime& runtime = GetRuntime();
  const engine::Clock& clock = runtime.GetClock();
  const engine::Input& input = runtime.GetInput();
  const double t = clock.Time();

  const bool resting = menuCovered && menuCovered();
  if (resting != menuResting_) {
    menuResting_ = resting;
    for (engine::Animation* a : menuAnimations)
      if (a) a->speed = resting ? 0.0f : 1.0f;
  }
  if (!resting) dotTime_ += clock.DeltaTime();
  if (last) last->SetLocalScale(static_cast<float>(1.2 + 0.2 * PingPong(3.5 * dotTime_)));
  rest_.Step(clock.DeltaTime());

  // Development keys stay in every build; a focused name field swallows them (Input::KeyDown).
  if (input.DevKeyDown(engine::Key::R)) ReloadScene();
  if (input.DevKeyDown(engine::Key::Space)) {
    NextLevel();
    ReloadScene();
  }
  if (input.DevKeyDown(engine::Key::S)) FinishRace(1);
  if (input.DevKeyDown(engine::Key::LeftShift)) PrevLvl();
  if (input.DevKeyDown(engine::Key::A)) runtime.GetStore().DeleteAll();

  if (_start || !timer) return;
  engine::SceneObject& t_obj = timer->Object();
  if (alredyDraw) {
    // Each countdown digit is set large by the start sequence and shrinks away from there.
    const float k = std::clamp(static_cast<float>(4.0 * clock.DeltaTime()), 0.0f, 1.0f);
    t_obj.SetLocalScale(t_obj.LocalScale() * (1.0f - k));
  } else {
    t_obj.SetLocalScale(static_cast<float>(4.0 - 3.0 * PingPong(t)));
  }
}

void Admins::HandOverRace() {
  engine::Scene& scene = GetScene();
  for (Car* car : {my, bot})
    if (car) car->race = this;
  if (auto* drawing = scene.FindComponent<Drawing>()) {
    drawing->race = this;
    drawing->myCar = my;
  }
  if (auto* opponent = scene.FindComponent<Bot>()) {
    opponent->race = this;
    opponent->myCar = my;
    opponent->botCar = bot;
  }
  if (auto* rating = scene.FindComponent<PerfectSystem>()) rating->tutorialStep = [this](int step) { LearnDraw(step); };
}

void Admins::LateFrameStep() {
  GetScene().System<RaceEvents>().Drain(events_, [this](const RaceEvent& e) {
    if (e.kind != RaceEventKind::Finished) return;
    if (e.myCar) {
      FinishRace(Car::kWinDelay);
    } else {
      // The car has set lose already; a player's finish read after this one opens the loss window.
      stopDrawBot = true;
      lose = true;
    }
  });
}

bool Admins::CallOperation(std::string_view name) {
  if (name == "ReloadScene") ReloadScene();
  else if (name == "WindowOn") WindowOn();
  else if (name == "StartGame") StartGame();
  else if (name == "TaptikSwitch") TaptikSwitch();
  else if (name == "TaptikButton") TaptikButton();
  else if (name == "SaveNick") SaveNick();
  else if (name == "ShopSwitch") ShopSwitch();
  else if (name == "MissionsSwitch") MissionsSwitch();
  else if (name == "ReloadAfterUnlcok") ReloadAfterUnlcok();
  else if (name == "ReloadSceneDelay") ReloadSceneDelay();
  else if (name == "PrevLvl") PrevLvl();
  else if (name == "NextLevel") NextLevel();
  else if (name == "ClearPrefs") ClearPrefs();
  else return Component::CallOperation(name);
  return true;
}

void Admins::RemapReferences(const engine::CopyMap& map) {
  map(taptikImage), map(flag), map(flag2), map(learnPanel), map(done), map(huge), map(small);
  map(preset), map(carsPreset), map(unlockedSystem), map(inputField), map(myName), map(botName);
  map(currentLevel), map(nextLevel), map(timer), map(startText), map(nickNameBot);
  map(mainPanel), map(unlockPanel), map(searchPanel), map(gamePanel), map(winPanel), map(losePanel);
  map(drawPanel), map(carShopPanel), map(missionsPanel), map(points), map(img), map(lvl), map(chosee);
  map(my), map(bot), map(last), map(menuAnimations);
}

// --- start and tutorial --------------------------------------------------------------------

void Admins::StartGame() {
  StartSequence(startGame(!LevelProgress(GetRuntime().GetStore()).TutorialWon()));
  TapticH8::Impact(ImpactFeedbackH8::Light);
}

engine::Sequence Admins::startGame(bool learn) {
  engine::Runtime& runtime = GetRuntime();
  engine::Random& random = runtime.GetRandom();
  engine::Store& store = runtime.GetStore();

  SetActive(mainPanel, false);

  if (!learn) {
    SetActive(searchPanel, true);
    if (inputField) SetText(myName, inputField->Text());

    // A fresh draw at every test: one cycle always, a second one with probability one half.
    for (int i = 0; i < random.Range(1, 3); ++i) {
      static constexpr float kAlpha[3][3] = {{1, 0.7f, 0.3f}, {0.3f, 1, 0.7f}, {0.3f, 0.7f, 1}};
      for (const auto& step : kAlpha) {
        for (size_t k = 0; k < 3 && k < points.size(); ++k) SetAlpha(points[k], step[k]);
        co_await engine::Wait(0.2);
      }
    }

    for (auto* dot : points) {
      if (dot) dot->Object().SetActive(false);
      if (!flag) continue;
      flag->Object().SetActive(true);
      const int a = random.Range(0, 100);
      if (!flags.empty()) {
        // Four races in ten meet the favoured flag; the rest draw from the whole list.
        flag->sprite = a <= 40 ? flags[0] : flags[random.Range(0, static_cast<int>(flags.size()))];
      }
      if (flag2) flag2->sprite = flag->sprite;
    }

    // Nicknames come in blocks of ten, one block per race; past the end the blocks start again.
    // A counter edited by hand must not overflow the block arithmetic; past the list it starts over.
    int n = std::clamp(store.GetInt(keys::kNickId), 0, 100'000'000);
    const int count = static_cast<int>(nickNames.size());
    int r = random.Range(10 * n + 1, 10 * n + 11);
    if (r >= 1 && r < count) {
      SetText(botName, nickNames[r]);
      n = n + 1;
    } else {
      store.SetInt(keys::kNickId, 0);
      r = random.Range(1, 11);
      if (r < count) SetText(botName, nickNames[r]);
      n = 1;
    }
    if (botName) SetText(nickNameBot, botName->Text());
    store.SetInt(keys::kNickId, n);

    co_await engine::Wait(0.3);
  }

  SetActive(searchPanel, false);
  SetActive(gamePanel, true);
  // A race won before it began (the S key during the search): its cars and race screen under the
  // win window, as a finish leaves them, and nothing to draw or count down.
  if (!win) {
    SetActive(drawPanel, true);
    canDraw = true;
  }
  if (LevelSystem::instance) LevelSystem::instance->Go();
  if (win) co_return;
  if (timer) {
    timer->Object().SetActive(true);
    timer->SetText("Draw!");
  }

  while (!alredyDraw) co_await engine::Wait(0.4);

  for (const char* digit : {"3", "2", "1"}) {
    if (timer) {
      timer->SetText(digit);
      timer->Object().SetLocalScale(5.5f);
    }
    co_await engine::Wait(0.5);
  }

  if (timer) {
    timer->SetText("");
    timer->Object().SetLocalScale(5.5f);
  }
  if (startText) startText->Object().SetActive(true);
  for (Car* car : {my, bot}) {
    if (!car) continue;
    car->oneEngine = true;
    car->twoEngine = true;
  }
  co_await engine::Wait(1.0);

  // The crown marks a leader, and a race without an opponent has none.
  if (Crown::instance && bot && bot->Object().ActiveInScene()) SetActive(Crown::instance->crown, true);
  if (timer) {
    timer->Object().SetActive(false);
    timer->Object().SetLocalScale(3.0f);
  }
  _start = true;
  if (!learn) co_return;

  if (PerfectSystem::instance) PerfectSystem::instance->timeStop = true;
  if (my) {
    my->targetVelocity = -2500;
    my->tVelocity = -2500;
  }
  co_await engine::Wait(1.3);
  if (!win) SetActive(learnPanel, true);
}

void Admins::LearnDraw(int draw) {
  // Own flags on purpose: the prompts sit inside the tutorial panel, which may still be hidden.
  if (!done || done->ActiveSelf()) return;
  engine::SceneObject* prompt = draw == 0 ? huge : draw == 1 ? small : nullptr;
  if (!prompt || !prompt->ActiveSelf()) return;
  done->SetActive(false);  // off and on again restarts the tick's appearance
  done->SetActive(true);
  StartSequence(nextMission(draw));
}

engine::Sequence Admins::nextMission(int id) {
  co_await engine::Wait(1.0);
  SetActive(done, false);
  if (id == 0) {
    SetActive(huge, false);
    SetActive(small, true);
  } else if (id == 1) {
    SetActive(small, false);
    SetActive(learnPanel, false);
  }
}

void Admins::Selected(int id) {
  GetRuntime().GetStore().SetInt(keys::kPreset, id);
  if (id != 0 && preset) preset->sprite = havePreset;
  for (auto* p : carsPreset) SetActive(p, false);
  if (id > 0 && id < static_cast<int>(carsPreset.size())) SetActive(carsPreset[id], true);
}

void Admins::OnChose(engine::SceneObject* chose) { (void)chose; }

void Admins::TaptikSwitch() {
  taptic = !taptic;
  GetRuntime().GetStore().SetInt(keys::kTaptik, taptic ? 2 : 1);
  if (taptikImage) taptikImage->sprite = taptic ? taptikOn : taptikOff;
}

void Admins::TaptikButton() { TapticH8::Impact(ImpactFeedbackH8::Light); }

void Admins::SaveNick() {
  if (inputField) GetRuntime().GetStore().SetText(keys::kName, inputField->Text());
  TapticH8::Impact(ImpactFeedbackH8::Light);
}

void Admins::ShopSwitch() {
  if (!carShopPanel) return;
  carShopPanel->SetActive(!carShopPanel->ActiveSelf());
  SetActive(mainPanel, !carShopPanel->ActiveSelf());
}

void Admins::MissionsSwitch() {
  if (missionsPanel) missionsPanel->SetActive(!missionsPanel->ActiveSelf());
}

glm::vec3 Admins::Direction(glm::vec3 playerPos, glm::vec3 targetPos) {
  const glm::vec3 d = targetPos - playerPos;
  const float length = glm::length(d);
  if (!(length > 0) || !std::isfinite(length)) return glm::vec3(0);
  return d / length;
}

// --- race end and level advance ------------------------------------------------------------

void Admins::Win(float delayTime) {
  if (_start) GetRuntime().GetClock().SetTimeScale(1);  // a stroke in progress may have slowed it
  _start = false;
  if (lose) {
    SetActive(losePanel, true);
    rest_.Begin({my, bot});
    return;
  }
  if (!win) StartSequence(delayWin(delayTime));
  win = true;
}

void Admins::FinishRace(float delayTime) {
  canDraw = false;
  Win(delayTime);
  SetActive(drawPanel, false);
  // The tutorial's card asks for a drawing: with the pad gone it goes too.
  SetActive(learnPanel, false);
}

engine::Sequence Admins::delayWin(float time) {
  co_await engine::Wait(time);
  NextLevel();
  SetActive(winPanel, true);
  rest_.Begin({my, bot});
  // The card pops in over the "WINNER!" of the finish; covered, it goes.
  co_await engine::Wait(ui::kPopTime);
  if (my) SetActive(my->winnerText, false);
}

void Admins::NextLevel() {
  LevelProgress progress(GetRuntime().GetStore());
  // The tutorial's win only records itself; a level counts towards the missions before it moves on.
  if (progress.TutorialWon() && Missions::instance) Missions::instance->LevelPlus();
  progress.Advance();
}

void Admins::PrevLvl() {
  // Never below the first level: the shown number stays 1 or more whatever is pressed.
  LevelProgress(GetRuntime().GetStore()).StepBack();
  ReloadScene();
}

void Admins::ReloadScene() {
  if (unlockedSystem && unlockedSystem->CheckIn()) {
    SetActive(unlockPanel, true);
    SetActive(winPanel, false);
    return;
  }
  engine::Runtime& runtime = GetRuntime();
  runtime.GetClock().SetTimeScale(1);
  // Last statement: outside a frame the reload happens at once and this component is gone.
  runtime.RequestReload();
}

void Admins::ReloadAfterUnlcok() {
  SetActive(unlockPanel, false);
  if (GiftSystem::instance && GiftSystem::instance->keysCount > 2)
    WindowOn();
  else
    ReloadScene();
}

void Admins::WindowOn() {
  if (!unlockedSystem || !unlockedSystem->CheckIn()) {
    if (!GiftSystem::instance) return;
    GiftSystem::instance->WindowOn();
    // The chests' backdrop is opaque and they end in a reload: the win window and the race
    // screen under it would only be drawn unseen from here on.
    SetActive(winPanel, false);
    SetActive(gamePanel, false);
  } else {
    SetActive(unlockPanel, true);
    SetActive(winPanel, false);
  }
}

void Admins::PayOut(engine::SceneObject* button, int coins, int money) {
  const glm::vec3 from = button ? button->Position() : glm::vec3(0);
  if (Missions::instance) Missions::instance->CoinsSpawn(from, coins, money);
  SetActive(button, false);  // pressed once: it cannot pay twice
  const int keysHeld = GiftSystem::instance ? GiftSystem::instance->keysCount : 0;
  Invoke(keysHeld < 3 ? "ReloadScene" : "WindowOn", 2.0);
}

void Admins::ReloadSceneDelay(engine::SceneObject* button) {
  PayOut(button, UnlockedSystem::kPlainCoins, UnlockedSystem::kPlainMoney);
}

void Admins::ReloadSceneDelay() {
  if (GiftSystem::instance && GiftSystem::instance->keysCount > 2)
    WindowOn();
  else
    ReloadScene();
}

void Admins::ReloadSceneDelayX(engine::SceneObject* button, int mult) {
  PayOut(button, UnlockedSystem::kCoinsPerMult * mult, UnlockedSystem::kPlainMoney * mult);
}

void Admins::ReloadDelay(int time) { Invoke("ReloadScene", time); }

void Admins::SlowMotion(bool slowMo) {
  if (_start) GetRuntime().GetClock().SetTimeScale(slowMo ? 1.0 : 0.2);
}

void Admins::ClearPrefs() {
  GetRuntime().GetStore().DeleteAll();
  ReloadScene();
}
