/*
 * Spends keys on chests and moves the gift window between its states. Race events and a watched
 * video add keys; PrizeSelect turns one into a wheel or money, saves the count and calls
 * KeysCheck. KeysCheck decides from keysCount and `opens` whether to show the key slots, the video
 * offer or start the reload, so it has to run after either changes.
 */
#include "game/progression/gift_system.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/core/saved_keys.h"
#include "game/progression/customize_system.h"
#include "game/progression/missions.h"
#include "game/services/my_ads_manager.h"
#include "game/ui/switch.h"

namespace {

// Slots below `filled` get the key sprite, the rest the empty one: with 2 keys, slots 0 and 1 are
// filled and slot 2 is empty. Short lists and null slots are tolerated.
void ShowSlots(const std::vector<engine::Image*>& slots, int filled, const std::string& key, const std::string& noKey) {
  for (int i = 0; i < GiftSystem::kMaxKeys && i < static_cast<int>(slots.size()); ++i)
    if (slots[i]) slots[i]->sprite = i < filled ? key : noKey;
}

using ui::SetActive;

}  // namespace

void GiftSystem::Wake() { instance = this; }

void GiftSystem::Start() {
  engine::Store& store = GetRuntime().GetStore();
  openID = store.GetInt(keys::kOpenId);
  // An id outside the list falls back to kind 0, wheel chests. It is logged only when `prizes` has
  // entries, so an empty list passes silently.
  if (openID >= 0 && openID < static_cast<int>(prizes.size())) {
    prizeID = prizes[openID];
  } else {
    if (!prizes.empty()) engine::Log::Error("GiftSystem: no prize kind for openID " + std::to_string(openID));
    prizeID = 0;
  }
  keysCount = store.GetInt(keys::kKeys);
  KeysCheck();
  KeysCheckMenu();
}

void GiftSystem::FrameStep() {
  if (!GetRuntime().GetInput().DevKeyDown(engine::Key::K)) return;
  // KeyPlus changes only the count, so both displays are refreshed by hand.
  KeyPlus();
  KeysCheck();
  KeysCheckMenu();
}

void GiftSystem::LateFrameStep() {
  GetScene().System<RaceEvents>().Drain(events_, [this](const RaceEvent& e) {
    if (e.kind == RaceEventKind::Key && e.myCar) KeyPlus();
  });
}

void GiftSystem::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool GiftSystem::CallOperation(std::string_view name) {
  if (name == "WindowOn") WindowOn();
  else if (name == "KeysReset") KeysReset();
  else if (name == "KeyPlus") KeyPlus();
  else return Component::CallOperation(name);
  return true;
}

// Lists every scene pointer the class holds; a new one must be added here as well.
void GiftSystem::RemapReferences(const engine::CopyMap& map) {
  map(giftWindow);
  map(adButton);
  map(keysButon);
  map(closeButton);
  map(prize);
  map(buttons);
  map(keys);
  map(keysMenu);
}

void GiftSystem::KeyPlus() {
  if (keysCount >= kMaxKeys) return;
  ++keysCount;
  if (GetRuntime().GetStore().GetInt(keys::kKeys) != kMaxKeys) SaveKeys();
}

void GiftSystem::WindowOn() {
  SetActive(giftWindow, true);
  KeysCheck();
}

void GiftSystem::KeysCheck() {
  if (keysCount <= 0) {
    // Nine chests take three rounds of three keys. After chests 3 and 6 the count is still below
    // nine and the video offer appears; after chest 9 the reload starts instead.
    if (opens >= kChests) {
      SetActive(closeButton, false);
      if (reloadDelay) reloadDelay(1);
      return;
    }
    SetActive(adButton, true);
    SetActive(keysButon, false);
    SetActive(closeButton, true);
    return;
  }
  SetActive(closeButton, false);
  SetActive(adButton, false);
  SetActive(keysButon, true);
  ShowSlots(keys, keysCount, key, noKey);
}

void GiftSystem::Close() {
  // Both controls are hidden at once so that neither can be pressed while the reload is pending.
  SetActive(closeButton, false);
  SetActive(adButton, false);
  if (reloadDelay) reloadDelay(1);
}

void GiftSystem::KeysCheckMenu() { ShowSlots(keysMenu, keysCount, key, noKey); }

// Gives the prize before taking the key, then redraws. The checks come first, so a missing chest
// button costs no key and does not count towards `opens`.
void GiftSystem::PrizeSelect(int id) {
  if (keysCount <= 0) return;
  if (id < 0 || id >= static_cast<int>(buttons.size()) || !buttons[id]) {
    engine::Log::Error("GiftSystem: no chest button " + std::to_string(id));
    return;
  }
  engine::Image& chest = *buttons[id];
  ++opens;
  // Once every first-page wheel is owned a wheel chest would hold nothing; it pays money instead.
  if (prizeID > 0 || !WheelPrize(chest)) MoneyPrize(chest);
  chest.sprite = white;
  // Keeps an opened chest from being pressed again and taking a second key.
  if (auto* button = chest.Object().GetComponent<engine::Button>()) button->SetInteractable(false);
  --keysCount;
  SaveKeys();
  KeysCheck();
}

// Returns false only when no wheel was unlocked, which tells PrizeSelect to pay money instead.
bool GiftSystem::WheelPrize(engine::Image& chest) {
  CustomizeSystem* shop = CustomizeSystem::instance;
  const std::optional<int> won = shop ? shop->UnlockRandomFree() : std::nullopt;
  // Tests whether an id is present, not its value, so wheel id 0 would still count as a win.
  if (!won) return false;
  // The wheel is already saved as owned, so a missing picture still reports success; otherwise the
  // chest would pay money on top.
  if (*won < 0 || *won >= static_cast<int>(shop->buttons.size()) || !shop->buttons[*won]) return true;
  engine::SceneObject& picture = GetScene().Instantiate(shop->buttons[*won]->Object(), &chest.Object());
  picture.SetActive(true);
  // The copy is a picture, not the shop's select button.
  if (auto* button = picture.GetComponent<engine::Button>()) button->SetEnabled(false);
  // The shop's button has its own size and place in the shop's grid; fit the copy into the chest.
  auto* rect = picture.GetComponent<engine::RectTransform>();
  const auto* into = chest.Object().GetComponent<engine::RectTransform>();
  if (rect) rect->anchored = false;
  picture.SetLocalPosition({0, 0, 0});
  // The smaller ratio keeps the whole picture inside the chest, and 0.8 leaves a margin. A 200 by
  // 200 picture in a 290 by 260 chest gets 0.8 * min(1.45, 1.3) = 1.04. The size tests prevent a
  // division by zero.
  if (rect && into && rect->size.x > 0 && rect->size.y > 0)
    picture.SetLocalScale(0.8f * std::min(into->size.x / rect->size.x, into->size.y / rect->size.y));
  return true;
}

void GiftSystem::MoneyPrize(engine::Image& chest) {
  // The upper bound is exclusive, so the prize is 20 to 99. The label and the coin burst use this
  // one draw and therefore agree.
  const int amount = GetRuntime().GetRandom().Range(kPrizeMin, kPrizeMax);
  if (prize) {
    engine::SceneObject& label = GetScene().Instantiate(*prize, &chest.Object());
    label.SetActive(true);
    if (engine::SceneObject* first = label.Child(0))
      if (auto* text = first->GetComponent<engine::Label>()) text->SetText(std::to_string(amount));
  }
  if (Missions::instance) Missions::instance->CoinsSpawn(chest.Object().Position(), kPrizeCoins, amount);
}

// Returns before the video ends; the keys arrive in the handler. The count is set to three, not
// raised by three, and KeysCheck then swaps the offer for the key slots.
void GiftSystem::KeysReset() {
  if (!MyAdsManager::instance) return;
  // Through the instance, not `this`: the handler outlives this call by frames.
  MyAdsManager::instance->ShowVideo([](bool watched) {
    if (!watched || !instance) return;
    instance->keysCount = kMaxKeys;
    instance->SaveKeys();
    instance->KeysCheck();
  });
}

void GiftSystem::SaveKeys() { GetRuntime().GetStore().SetInt(keys::kKeys, keysCount); }
