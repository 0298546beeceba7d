/*
 * Turns race events and claims into saved progress, marks and coin bursts. Events drained at the
 * end of a frame go through Progress to an entry of the list, which saves its own step. A claim
 * comes back through CloseReward, which stores one more mark, redraws the marks from the store and
 * pays. Payment has two halves: Economy is credited without a display update, then SendCoins
 * launches coins or, when it can't, animates the counter itself.
 */
#include "game/progression/missions.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/core/saved_keys.h"
#include "game/core/saved_values.h"
#include "game/progression/coin_fly.h"
#include "game/progression/economy.h"

void Missions::Wake() { instance = this; }

void Missions::Start() {
  engine::Store& store = GetRuntime().GetStore();
  TriggersSet();
  for (MissionsList& m : missions) m.StartSet(store, warning);
  if (store.GetInt(keys::kMainReward) == 1 && mainRewardWindow) mainRewardWindow->SetActive(true);
}

void Missions::LateFrameStep() {
  GetScene().System<RaceEvents>().Drain(events_, [this](const RaceEvent& e) {
    if (e.kind == RaceEventKind::AirTick && e.myCar) AirTimePLus();
    // Either car's boost pads count, the opponent's too.
    if (e.kind == RaceEventKind::Booster) BoosterPlus();
  });
}

void Missions::OnDestroy() {
  // A later Missions may already have woken and taken the pointer, so it is cleared only while it
  // still names this one.
  if (instance == this) instance = nullptr;
}

// Object pointers need mapping when a scene is copied; the sprite names are strings and stay as
// they are. The entries map their own widgets.
void Missions::RemapReferences(const engine::CopyMap& map) {
  map(warning);
  map(mainRewardWindow);
  map(triggers);
  map(canvas);
  map(moneyPos);
  map(coin);
  for (MissionsList& m : missions) m.RemapReferences(map);
}

// An index past a short or empty list is ignored, so events may arrive before any mission exists.
void Missions::Progress(size_t index) {
  if (index < missions.size()) missions[index].PlusCount(GetRuntime().GetStore());
}

void Missions::TriggersSet() {
  engine::Store& store = GetRuntime().GetStore();
  const int collected = store.GetInt(keys::kTriggers);
  const int marks = static_cast<int>(triggers.size());
  for (int i = 0; i < collected; ++i) {
    // With 5 marks, 4 collected draws indices 0 to 3 and stops; a fifth reaches i = 4 and opens
    // the window. Returning here also keeps a larger saved count from indexing past the list.
    if (i >= marks - 1) {
      store.SetInt(keys::kMainReward, 1);
      if (mainRewardWindow) mainRewardWindow->SetActive(true);
      return;
    }
    if (triggers[i]) triggers[i]->sprite = closeTrigger;
  }
}

void Missions::CloseReward(int id) {
  if (id < 0 || id >= static_cast<int>(missions.size())) {
    engine::Log::Error("Missions: no mission " + std::to_string(id) + " to claim");
    return;
  }
  engine::Store& store = GetRuntime().GetStore();
  // A negative saved count is raised to 0 first, so the claim still earns a mark. The save must
  // precede TriggersSet, which reads the store.
  store.SetInt(keys::kTriggers, saved::AddSaturated(std::max(store.GetInt(keys::kTriggers), 0), 1));
  TriggersSet();
  MissionsList& m = missions[id];
  // Must come before the search below, or this entry's own claim would keep the notice lit.
  m.ClaimOff(store);
  // The notice goes with the last waiting reward, not at the next scene start.
  if (warning && std::none_of(missions.begin(), missions.end(), [](const MissionsList& e) { return e.Claim(); }))
    warning->SetActive(false);
  const glm::vec3 from = m.rewardText ? m.rewardText->Object().Position() : glm::vec3(0);
  if (Economy::instance) Economy::instance->PlusMoneyDontUpdate(m.reward);
  SendCoins(from, kClaimCoins);
}

void Missions::MainReward(engine::SceneObject* button) {
  if (mainRewardWindow) mainRewardWindow->SetActive(false);
  CoinsSpawn(button ? button->Position() : glm::vec3(0), kMainRewardCoins, kMainRewardMoney);
  engine::Store& store = GetRuntime().GetStore();
  // Flag and count are cleared together: either one left over would open the window again at the
  // next Start.
  store.SetInt(keys::kMainReward, 0);
  store.SetInt(keys::kTriggers, 0);
  for (engine::Image* mark : triggers)
    if (mark) mark->sprite = openTrigger;
}

void Missions::CoinsSpawn(glm::vec3 position, int count, int reward) {
  if (Economy::instance) Economy::instance->PlusMoneyDontUpdate(reward);
  SendCoins(position, count);
}

void Missions::SendCoins(glm::vec3 position, int count) {
  if (!coin || !canvas || count <= 0) {
    // No coin will land to show the credit, so show it now.
    if (Economy::instance) Economy::instance->AnimateMoney();
    return;
  }
  engine::Scene& scene = GetScene();
  engine::Random& random = GetRuntime().GetRandom();
  // Without a marker the coins are aimed at the point the burst starts from.
  const glm::vec3 target = moneyPos ? moneyPos->Position() : position;
  for (int i = 0; i < count; ++i) {
    engine::SceneObject& copy = scene.Instantiate(*coin, position, glm::quat(1, 0, 0, 0), canvas);
    copy.SetActive(true);  // the template itself waits inactive
    CoinFly* fly = copy.GetComponent<CoinFly>();
    if (!fly) continue;
    const float dx = static_cast<float>(random.Range(-kScatter, kScatter));
    const float dy = static_cast<float>(random.Range(-kScatter, kScatter));
    fly->pos = position + glm::vec3(dx, dy, 0);
    fly->target = target;
  }
}
