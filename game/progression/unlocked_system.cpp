/*
 * Decides at scene start whether the level carries a prize, then routes each claim button
 * accordingly. Start draws an unowned wheel or preset and records its kind in prepared_, which the
 * later steps test. With a prize, a claim pays out at once, the prize window opens after a delay
 * and UnlockReward grants the item before handing over through moveOn; without one, the claims go
 * straight to the payOut or payOutTimes hand-back. LoadContent has to run before Start, or the
 * draw sees empty lists. CheckIn works apart from this, recording milestone items in the store.
 */
#include "game/progression/unlocked_system.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/content.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/core/level_progress.h"
#include "game/core/saved_keys.h"
#include "game/progression/customize_system.h"
#include "game/progression/missions.h"
#include "game/services/my_ads_manager.h"
#include "game/ui/switch.h"

namespace {

using ui::SetActive;

// Takes over the sprite alone, not the tint or other settings. Null on either side is allowed, as
// the shop's lists hold null until their slots are built.
void ShowPicture(engine::Image* target, const engine::Image* source) {
  if (!target || !source) return;
  target->sprite = source->sprite;
  target->SetNativeSize();
}

// A required list of whole numbers, each within [low, high].
bool ReadIds(const nlohmann::json& json, const char* field, int low, int high, std::vector<int>& out,
             std::string& error) {
  const auto it = json.find(field);
  if (it == json.end() || !it->is_array()) {
    error = std::string("field \"") + field + "\": " + (it == json.end() ? "missing" : "expected a list");
    return false;
  }
  // Collected aside so that `out` is untouched when a later entry fails. Repeated ids are kept,
  // and an id listed twice takes two places in the prize draw.
  std::vector<int> ids;
  for (size_t i = 0; i < it->size(); ++i) {
    const auto& v = (*it)[i];
    // Compared as 64-bit before narrowing: 4294967297 is refused here, where a plain int
    // conversion could turn it into 1.
    if (!v.is_number_integer() || v.get<int64_t>() < low || v.get<int64_t>() > high) {
      error = std::string("field \"") + field + "[" + std::to_string(i) + "]\": expected a whole number from " +
              std::to_string(low) + " to " + std::to_string(high);
      return false;
    }
    ids.push_back(v.get<int>());
  }
  out = std::move(ids);
  return true;
}

}  // namespace

// Everything is parsed into local lists and moved into the members only after the last check, so a
// bad file never leaves half of the old content mixed with the new.
bool UnlockedSystem::LoadContent(const engine::Content& content, std::string_view name) {
  auto json = content.ReadJson(name);
  const std::string where = "UnlockedSystem: " + std::string(name) + ": ";
  if (!json) {
    engine::Log::Error("UnlockedSystem: " + json.error);
    return false;
  }
  if (!json->is_object()) {
    engine::Log::Error(where + "not a JSON object");
    return false;
  }
  std::vector<Opens> newOpens;
  const auto opensIt = json->find("opens");
  if (opensIt == json->end() || !opensIt->is_array()) {
    engine::Log::Error(where + "field \"opens\": " + (opensIt == json->end() ? "missing" : "expected a list"));
    return false;
  }
  for (size_t i = 0; i < opensIt->size(); ++i) {
    const auto& v = (*opensIt)[i];
    // An entry that is not text ends in the same error as an unknown word.
    const std::string kind = v.is_string() ? v.get<std::string>() : std::string();
    if (kind == "none") newOpens.push_back(Opens::none);
    else if (kind == "wheel") newOpens.push_back(Opens::wheel);
    else if (kind == "preset") newOpens.push_back(Opens::preset);
    else {
      engine::Log::Error(where + "field \"opens[" + std::to_string(i) + "]\": expected \"none\", \"wheel\" or \"preset\"");
      return false;
    }
  }
  std::vector<int> newWheels, newPresets, newX5;
  std::string error;
  // Presets start at 1 because preset 0 is the draw-your-own slot and cannot be a prize.
  // Evaluation stops at the first list that fails, so `error` describes that one.
  if (!ReadIds(*json, "wheels", 0, CustomizeSystem::kWheelCount - 1, newWheels, error) ||
      !ReadIds(*json, "presets", 1, CustomizeSystem::kPresetCount - 1, newPresets, error) ||
      !ReadIds(*json, "x5Levels", 0, INT_MAX, newX5, error)) {
    engine::Log::Error(where + error);
    return false;
  }
  std::vector<ItemUnlcok> newItems;
  const auto itemsIt = json->find("items");
  if (itemsIt == json->end() || !itemsIt->is_array()) {
    engine::Log::Error(where + "field \"items\": " + (itemsIt == json->end() ? "missing" : "expected a list"));
    return false;
  }
  for (size_t i = 0; i < itemsIt->size(); ++i) {
    const auto& v = (*itemsIt)[i];
    // The quote after the field name is left open on purpose: each message below adds its own
    // ending, giving for instance items[2].numLevel inside one pair of quotes.
    const std::string f = "field \"items[" + std::to_string(i) + "]";
    if (!v.is_object() || !v.contains("numLevel") || !v["numLevel"].is_number_integer() || !v.contains("picture") ||
        !v["picture"].is_string() || v["picture"].get<std::string>().empty()) {
      engine::Log::Error(where + f + "\": needs a whole \"numLevel\" and a text \"picture\"");
      return false;
    }
    const int64_t level = v["numLevel"].get<int64_t>();
    // The upper bound is exclusive because CheckIn waits for a shown level of numLevel + 1; the
    // largest number allowed here makes that exactly kMaxShownLevel.
    if (level < 1 || level >= LevelProgress::kMaxShownLevel) {
      engine::Log::Error(where + f + ".numLevel\": expected a level number from 1 to " +
                         std::to_string(LevelProgress::kMaxShownLevel - 1));
      return false;
    }
    newItems.push_back({.numLevel = static_cast<int>(level), .unlcokItem = v["picture"].get<std::string>()});
  }
  // A level that opens a prize needs something to give.
  for (size_t i = 0; i < newOpens.size(); ++i) {
    // Without this, such a level would pass loading and then silently give no prize. An empty list
    // is fine as long as no level opens from it.
    if ((newOpens[i] == Opens::wheel && newWheels.empty()) || (newOpens[i] == Opens::preset && newPresets.empty())) {
      engine::Log::Error(where + "field \"opens[" + std::to_string(i) + "]\": opens a prize from an empty list");
      return false;
    }
  }
  opens = std::move(newOpens);
  wheels = std::move(newWheels);
  presets = std::move(newPresets);
  x5Levels = std::move(newX5);
  items = std::move(newItems);
  return true;
}

// Zero-based, unlike the displayed level numbers used by the milestone items.
int UnlockedSystem::LevelIndex() const { return levelIndex ? levelIndex() : 0; }

void UnlockedSystem::Start() {
  const int level = LevelIndex();
  // The fivefold button takes the doubled one's place; on other levels the state set by the
  // builder stands.
  if (std::find(x5Levels.begin(), x5Levels.end(), level) != x5Levels.end()) {
    SetActive(x2Claim, false);
    SetActive(x5Claim, true);
  }
  // Cleared first, so that each early return below leaves the level without a prize and the claims
  // on the ordinary payout.
  prepared_ = Opens::none;
  if (level < 0 || level >= static_cast<int>(opens.size()) || opens[level] == Opens::none) return;
  CustomizeSystem* shop = CustomizeSystem::instance;
  const bool wheel = opens[level] == Opens::wheel;
  std::vector<int> locked;
  for (int id : wheel ? wheels : presets) {
    // The shop's own answer is preferred; without a shop in the scene the saved flag decides, and
    // only the value 1 counts as owned.
    const bool owned = shop ? (wheel ? shop->WheelOwned(id) : shop->PresetOwned(id))
                            : GetRuntime().GetStore().GetInt(keys::Numbered(
                                  wheel ? keys::kWheelOwnedPrefix : keys::kPresetOwnedPrefix, id)) == 1;
    if (!owned) locked.push_back(id);
  }
  // Everything this level could give is owned already: no prize, and no empty prize window.
  if (locked.empty()) return;
  // Relies on the upper bound being exclusive: with three locked candidates the index must come
  // out as 0, 1 or 2.
  unlockID = locked[GetRuntime().GetRandom().Range(0, static_cast<int>(locked.size()))];
  prepared_ = opens[level];
  // Wheels are picked in the shop, ready-made cars in the cars window.
  if (prizeLine) prizeLine->SetText(wheel ? "Yours to keep. Pick it in the SHOP!" : "Yours to keep. Pick it under CARS!");
  if (shop) {
    // Both lists hold Images indexed by id. They may be shorter than the id when the shop's pages
    // were not built, in which case the prize keeps its present picture.
    const auto& pictures = wheel ? shop->buttons : shop->carImages;
    if (unlockID >= 0 && unlockID < static_cast<int>(pictures.size())) ShowPicture(prize, pictures[unlockID]);
  }
}

// Payout for a level with a prize. The window is scheduled by operation name, so "OpenWindow" must
// stay in step with CallOperation. It opens even when there is no Missions instance to spawn the
// coins.
void UnlockedSystem::PayPrizeLevel(engine::SceneObject* button, int coins, int money) {
  Invoke("OpenWindow", kPrizeWindowDelay);
  // The position is read before the button is hidden; a null button makes the burst start at the
  // origin.
  if (Missions::instance) Missions::instance->CoinsSpawn(button ? button->Position() : glm::vec3(0), coins, money);
  SetActive(button, false);
}

void UnlockedSystem::NoThanks(engine::SceneObject* button) {
  if (prepared_ != Opens::none)
    PayPrizeLevel(button, kPlainCoins, kPlainMoney);
  else if (payOut)
    payOut(button);
  // Both video claims go away after the plain payout, so the level cannot be claimed a second time
  // through them.
  SetActive(x5Claim, false);
  SetActive(x2Claim, false);
}

// On a prize level this pays 10 coins and 80 money, and the fivefold claim 25 and 200; on other
// levels just the multiplier is passed on.
void UnlockedSystem::ClaimX2(engine::SceneObject* button) { VideoClaim(button, kX2Coins, kX2Money, 2); }

void UnlockedSystem::ClaimX5(engine::SceneObject* button) { VideoClaim(button, kX5Coins, kX5Money, 5); }

void UnlockedSystem::VideoClaim(engine::SceneObject* button, int coins, int money, int mult) {
  if (!MyAdsManager::instance) return;
  // The answer may come later, so this component and the button must still exist when it does.
  // Coins and money matter on a prize level, `mult` on the rest.
  MyAdsManager::instance->ShowVideo([this, button, coins, money, mult](bool rewarded) {
    if (!rewarded) return;  // the buttons stay; the player may try again or take the plain payout
    if (prepared_ != Opens::none)
      PayPrizeLevel(button, coins, money);
    else if (payOutTimes)
      payOutTimes(button, mult);
    // Hides the plain payout, so it cannot be taken on top of the rewarded one.
    SetActive(claim, false);
  });
}

void UnlockedSystem::OpenWindow() { SetActive(openWindow, true); }

void UnlockedSystem::UnlockReward() {
  if (prepared_ == Opens::none) return;
  if (CustomizeSystem* shop = CustomizeSystem::instance) {
    if (prepared_ == Opens::preset)
      shop->UnlockPreset(unlockID);
    else
      shop->UnlockFree(unlockID);
  } else {
    // Writes the same key and value that Start reads when there is no shop, so this prize is left
    // out of later draws.
    GetRuntime().GetStore().SetInt(
        keys::Numbered(prepared_ == Opens::preset ? keys::kPresetOwnedPrefix : keys::kWheelOwnedPrefix, unlockID), 1);
  }
  prepared_ = Opens::none;  // granted once; a second press has nothing left to give
  SetActive(openWindow, false);
  // Called last because the hand-back may reload the scene; the grant and the closed window must
  // already be in place.
  if (moveOn) moveOn();
}

void UnlockedSystem::OffButts() {
  // Leaves the buttons visible and does not touch the plain claim; a button that was not built is
  // skipped.
  for (engine::SceneObject* o : {x5Claim, x2Claim})
    if (o)
      if (auto* b = o->GetComponent<engine::Button>()) b->SetInteractable(false);
}

bool UnlockedSystem::CheckIn() {
  engine::Store& store = GetRuntime().GetStore();
  const int fakeLevel = LevelProgress(store).ShownLevel();
  bool due = false;
  for (int p = 0; p < static_cast<int>(items.size()); ++p) {
    // The key is the item's place in the list, so reordering the items in the content file
    // attaches existing records to different items.
    const std::string key = keys::UnlockItem(p);
    if (store.HasKey(key)) continue;
    // An item with numLevel 5 is due while the shown level is 6, that is, once the win has been
    // counted. The match is exact: if this is not called at that level, the item is not shown
    // later.
    if (fakeLevel != items[p].numLevel + 1) continue;
    // Recorded even without an `img`, so a repeated call at the same level does not report the
    // item again.
    store.SetInt(key, 1);
    if (img) {
      img->sprite = items[p].unlcokItem;
      img->SetNativeSize();
    }
    due = true;
  }
  return due;
}

// Lets operations be started by name, as the delayed window is. Names not listed here go to the
// base class, whose result is returned.
bool UnlockedSystem::CallOperation(std::string_view name) {
  if (name == "OpenWindow") OpenWindow();
  else if (name == "UnlockReward") UnlockReward();
  else if (name == "OffButts") OffButts();
  else return Component::CallOperation(name);
  return true;
}

void UnlockedSystem::RemapReferences(const engine::CopyMap& map) {
  // Covers every object, image and label pointer in the class. A new one has to be added here, or
  // a copied component would go on using the source's widget.
  map(openWindow), map(prize), map(prizeLine), map(x5Claim), map(x2Claim), map(claim), map(img);
}
