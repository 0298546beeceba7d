/*
 * Holds the player's balance, writing it to the store on each change and showing it on the
 * counter. Wake loads the balance before publishing `instance`, so whoever finds the wallet sees
 * the saved amount. PlusMoney redraws at once, whereas PlusMoneyDontUpdate leaves the old number
 * until AnimateMoney or another redraw.
 */
#include "game/progression/economy.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"
#include "engine/ui/label.h"
#include "game/core/saved_keys.h"
#include "game/core/saved_values.h"

void Economy::Wake() {
  moneyCount = saved::Money(GetRuntime().GetStore());
  ShowBalance();
  instance = this;
}

void Economy::Start() {
  if (moneyGO) startScale = moneyGO->LocalScale();
}

void Economy::FrameStep() {
  engine::Runtime& runtime = GetRuntime();
  if (moneyGO) {
    // The share of the remaining distance covered this frame: about 0.12 at 60 frames a second. A
    // 0.2 second frame would give 1.4, and the clamp to 1 stops the scale from overshooting its
    // rest value.
    const float k = std::clamp(static_cast<float>(runtime.GetClock().DeltaTime()) * kPulseReturnRate, 0.0f, 1.0f);
    const glm::vec3 s = moneyGO->LocalScale();
    if (s != startScale) moneyGO->SetLocalScale(s + (startScale - s) * k);
  }
  // Held, not pressed: ten a frame while the key is down, for testing the shop quickly.
  if (runtime.GetInput().DevKeyHeld(engine::Key::M)) PlusMoney(kDevMoneyPerFrame);
}

void Economy::LateFrameStep() {
  GetScene().System<RaceEvents>().Drain(events_, [this](const RaceEvent& e) {
    if (e.kind == RaceEventKind::Coin && e.myCar) PlusMoney(1);
  });
}

void Economy::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool Economy::CallOperation(std::string_view name) {
  if (name == "AnimateMoney") AnimateMoney();
  else return Component::CallOperation(name);
  return true;
}

void Economy::RemapReferences(const engine::CopyMap& map) {
  map(money);
  map(moneyGO);
}

void Economy::PlusMoney(int count) {
  // The balance never drops below zero: charging 500 from 300 leaves 0, not -200.
  moneyCount = std::max(saved::AddSaturated(moneyCount, count), 0);
  Save();
  ShowBalance();
}

void Economy::PlusMoneyDontUpdate(int count) {
  moneyCount = std::max(saved::AddSaturated(moneyCount, count), 0);
  Save();
}

void Economy::AnimateMoney() {
  // Added to the current scale, so coins landing close together stack: 1.0, 1.3, 1.6.
  if (moneyGO) moneyGO->SetLocalScale(moneyGO->LocalScale() + glm::vec3(kPulse));
  ShowBalance();
}

void Economy::Save() { GetRuntime().GetStore().SetInt(keys::kMoney, moneyCount); }

void Economy::ShowBalance() {
  if (!money) return;
  // Eleven characters at most: the text stays in the string's own buffer, no allocation.
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%d", moneyCount);
  money->SetText(std::string_view(digits, static_cast<size_t>(n)));
}
