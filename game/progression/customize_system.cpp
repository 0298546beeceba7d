/*
 * Keeps track of which wheel skins and car presets the player owns and has selected, and runs the
 * roulettes that hand out new ones. Start restores the selection from the store and dresses the
 * opponent, while SpawnWheel dresses the player when called. A roulette picks and saves its prize
 * first, then a coroutine flashes the cells and ends by selecting that prize. The wheel and preset
 * roulettes share `random`, so Spinning() has to be false before either refills it.
 */
#include "game/progression/customize_system.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/core/saved_keys.h"
#include "game/core/sound_cue.h"
#include "game/progression/economy.h"

namespace {

// Gives nullptr for an index outside the list. Show and SetSprite ignore nullptr, so a short or
// empty widget list needs no checks at the call sites.
template <class T>
T* At(const std::vector<T*>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : nullptr;
}

template <class W>
void Show(W* widget, bool on) {
  if (widget) widget->Object().SetActive(on);
}

void SetSprite(engine::Image* image, const std::string& sprite) {
  if (image) image->sprite = sprite;
}

// One store entry per id: the value 1 means owned, anything else counts as locked.
std::string WheelKey(int id) { return keys::Numbered(keys::kWheelOwnedPrefix, id); }
std::string PresetKey(int id) { return keys::Numbered(keys::kPresetOwnedPrefix, id); }

}  // namespace

void CustomizeSystem::Wake() { instance = this; }

// If another instance has woken since, the pointer is already its own and must survive this one's
// destruction.
void CustomizeSystem::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// The range test comes first, so an id outside 0..17 is simply not owned and its key is never
// looked up.
bool CustomizeSystem::WheelOwned(int id) const {
  return id >= 0 && id < kWheelCount && GetRuntime().GetStore().GetInt(WheelKey(id)) == 1;
}

bool CustomizeSystem::PresetOwned(int id) const {
  if (id == 0) return true;
  return id > 0 && id < kPresetCount && GetRuntime().GetStore().GetInt(PresetKey(id)) == 1;
}

void CustomizeSystem::Start() {
  engine::Store& store = GetRuntime().GetStore();
  canUnlock = true;
  presetSpinning_ = false;
  // Room for nine ids covers a full wheel page and the eight lockable presets, so refilling the
  // list later needs no new allocation.
  random.reserve(kWheelsPerPage);
  wheelId = store.GetInt(keys::kWheel);
  // A saved id the shop cannot show (an older build, a hand-edited save) falls back to the free wheel.
  if (wheelId < 0 || wheelId >= kWheelCount) wheelId = 0;
  // Has to precede the loop over the wheel buttons below, which shows a button only where the
  // store holds 1.
  store.SetInt(WheelKey(0), 1);
  // Hide first, then show: when wheel 0 is itself the selected one, its frame must end up visible.
  Show(At(choseBgs, 0), false);
  Show(At(choseBgs, wheelId), true);

  presetId = store.GetInt(keys::kPreset);
  if (presetId < 0 || presetId >= kPresetCount) presetId = 0;
  Show(At(choseBgsPresets, presetId), true);

  for (int id = 0; id < kWheelCount; ++id)
    if (store.GetInt(WheelKey(id)) == 1) Show(At(buttons, id), true);
  CheckTexts();

  // The opponent may wear any skin, owned by the player or not.
  if (!wheels.empty()) {
    // Drawn from the templates present, not from kWheelCount, so the index always has an entry in
    // `wheels`. Both holders get the same skin.
    wheelIdBot = GetRuntime().GetRandom().Range(0, static_cast<int>(wheels.size()));
    DressHolder(firsWheelBot, wheelIdBot);
    DressHolder(secondWheelBot, wheelIdBot);
  }
}

void CustomizeSystem::DressHolder(engine::SceneObject* holder, int skin) {
  engine::SceneObject* source = At(wheels, skin);
  if (!holder || !source) return;
  engine::SceneObject& copy = GetScene().Instantiate(*source, holder);
  copy.SetActive(true);  // templates wait inactive
}

void CustomizeSystem::CheckTexts() {
  engine::Store& store = GetRuntime().GetStore();
  for (int i = 0; i < static_cast<int>(textPresets.size()); ++i)
    if (store.GetInt(PresetKey(i)) == 1) Show(textPresets[i], false);
}

// Moves the frame and saves the choice but does not touch the cars; SpawnWheel reads wheelId when
// it is called. wheelId changes last because hiding the old frame still needs the previous id.
void CustomizeSystem::SelectWheel(int id) {
  if (!WheelOwned(id)) return;
  Show(At(choseBgs, wheelId), false);
  Show(At(choseBgs, id), true);
  GetRuntime().GetStore().SetInt(keys::kWheel, id);
  wheelId = id;
}

void CustomizeSystem::SpawnWheel() {
  DressHolder(firstWheel, wheelId);
  DressHolder(secondWheel, wheelId);
}

void CustomizeSystem::UnlockRandom() { SpinPage(0); }

void CustomizeSystem::UnlockRandom2ndPage() { SpinPage(kWheelsPerPage); }

// Applies the same money and Spinning() tests as SpinPage, plus the search for a locked wheel, so
// a button is enabled only when a press would lead to a spin. Page 1 covers ids 9..17; page 2
// would begin at 18 and is rejected.
bool CustomizeSystem::CanSpinPage(int page) const {
  if (page < 0 || page * kWheelsPerPage >= kWheelCount) return false;
  const int money = Economy::instance ? Economy::instance->GetMoney() : 0;
  if (money < kSpinPrice || Spinning()) return false;
  for (int id = page * kWheelsPerPage; id < (page + 1) * kWheelsPerPage; ++id)
    if (!WheelOwned(id)) return true;
  return false;
}

// Checked every frame because money, ownership and a running roulette can each change the answer.
// SetInteractable is called only when the answer differs from the button's present state, and
// inactive buttons are skipped.
void CustomizeSystem::LateFrameStep() {
  for (int page = 0; page < static_cast<int>(spinButtons.size()); ++page) {
    engine::Button* b = spinButtons[page];
    if (!b || !b->Object().ActiveInScene()) continue;
    const bool can = CanSpinPage(page);
    if (b->interactable != can) b->SetInteractable(can);
  }
}

void CustomizeSystem::SpinPage(int first) {
  const int money = Economy::instance ? Economy::instance->GetMoney() : 0;
  // One roulette at a time: both share `random`, which a running sequence is still reading.
  if (money < kSpinPrice || Spinning()) return;
  // Makes Spinning() true from here on, which blocks both roulettes until Rullete finishes or the
  // refund below clears it.
  canUnlock = false;
  SetSprite(At(images, chose), spriteUnknown);
  // Economy::instance cannot be null here: without a wallet, money counts as 0 and the price test
  // has already returned.
  Economy::instance->PlusMoney(-kSpinPrice);

  random.clear();
  for (int id = first; id < first + kWheelsPerPage; ++id)
    if (!WheelOwned(id)) random.push_back(id);
  if (random.empty()) {
    // The price was taken before the candidates were counted, so a fully owned page gives it back
    // and lifts the block.
    Economy::instance->PlusMoney(kSpinPrice);
    canUnlock = true;
    return;
  }
  // With wheels 2, 5 and 8 locked the list has three entries; a draw of 1 wins wheel 5.
  chose = random[GetRuntime().GetRandom().Range(0, static_cast<int>(random.size()))];
  // Owned from this moment: a reload mid-spin keeps the prize.
  GetRuntime().GetStore().SetInt(WheelKey(chose), 1);
  StartSequence(Rullete());
}

// Makes two flashes per candidate, so fewer locked wheels mean a shorter show: three candidates
// take 0.2 + 6 * 0.2 + 1.0 = 2.4 seconds, nine take 4.8. `random` must stay unchanged between the
// waits, which the Spinning() guard ensures.
engine::Sequence CustomizeSystem::Rullete() {
  const int n = static_cast<int>(random.size());
  co_await engine::Wait(kFlashTime);
  engine::Image* flashed = nullptr;
  for (int i = 0; i < 2 * n; ++i) {
    // Puts the previous cell back to rest so that one cell is lit at a time. On the first pass
    // `flashed` is null and nothing happens.
    SetSprite(flashed, spriteUnknown);
    // The flashes are for show: picked apart from the prize, repeats allowed.
    flashed = At(images, random[GetRuntime().GetRandom().Range(0, n)]);
    SetSprite(flashed, spriteChose);
    SoundCue::Play("roulette_tick");
    co_await engine::Wait(kFlashTime);
  }
  // Clear the last flash before lighting the prize: both may be the same cell, which must end up
  // highlighted.
  SetSprite(flashed, spriteUnknown);
  SetSprite(At(images, chose), spriteChose);
  SoundCue::Play("roulette_stop");
  Show(At(buttons, chose), true);
  co_await engine::Wait(kRevealTime);
  SetSprite(At(images, chose), spriteUnknown);
  // SelectWheel accepts the prize because SpinPage has already stored it as owned. The block is
  // lifted after that, so no new spin can begin during the reveal.
  SelectWheel(chose);
  canUnlock = true;
}

void CustomizeSystem::UnlockRandomPreset() {
  const int money = Economy::instance ? Economy::instance->GetMoney() : 0;
  if (money < 0 || Spinning()) return;
  SetSprite(At(imagesPresets, chosePreset), sprite);
  random.clear();
  for (int id = 1; id < kPresetCount; ++id)
    if (!PresetOwned(id)) random.push_back(id);
  // Nothing has been flagged as running yet, so an empty list can return without undoing anything.
  if (random.empty()) return;
  chosePreset = random[GetRuntime().GetRandom().Range(0, static_cast<int>(random.size()))];
  GetRuntime().GetStore().SetInt(PresetKey(chosePreset), 1);
  presetSpinning_ = true;
  StartSequence(RulletePreset());
}

// Same timing as the wheel roulette, with its own cells and resting sprite. At the end CheckTexts
// hides the label of the preset just won, and clearing presetSpinning_ last keeps other spins out
// until then.
engine::Sequence CustomizeSystem::RulletePreset() {
  const int n = static_cast<int>(random.size());
  co_await engine::Wait(kFlashTime);
  engine::Image* flashed = nullptr;
  for (int i = 0; i < 2 * n; ++i) {
    SetSprite(flashed, sprite);
    flashed = At(imagesPresets, random[GetRuntime().GetRandom().Range(0, n)]);
    SetSprite(flashed, spriteChose);
    SoundCue::Play("roulette_tick");
    co_await engine::Wait(kFlashTime);
  }
  SetSprite(flashed, sprite);
  SetSprite(At(imagesPresets, chosePreset), spriteChose);
  SoundCue::Play("roulette_stop");
  co_await engine::Wait(kRevealTime);
  SetSprite(At(imagesPresets, chosePreset), sprite);
  SelectPreset(chosePreset);
  CheckTexts();
  presetSpinning_ = false;
}

void CustomizeSystem::SelectPreset(int id) {
  if (!PresetOwned(id)) return;
  Show(At(choseBgsPresets, presetId), false);
  Show(At(choseBgsPresets, id), true);
  // With a callback set, storing the choice is left to it. presetId still holds the previous
  // preset while the callback runs.
  if (selected) selected(id);
  else GetRuntime().GetStore().SetInt(keys::kPreset, id);
  presetId = id;
}

std::optional<int> CustomizeSystem::UnlockRandomFree() {
  // A local list, not `random`, so a gift never disturbs the candidates of a running roulette.
  // Nine places are enough because only ids 0..8 are tested.
  int locked[kWheelsPerPage];
  int count = 0;
  for (int id = 0; id < kWheelsPerPage; ++id)
    if (!WheelOwned(id)) locked[count++] = id;
  if (count == 0) return std::nullopt;
  chose = locked[GetRuntime().GetRandom().Range(0, count)];
  GetRuntime().GetStore().SetInt(WheelKey(chose), 1);
  Show(At(buttons, chose), true);
  return chose;
}

void CustomizeSystem::UnlockFree(int id) {
  if (id < 0 || id >= kWheelCount) return;
  GetRuntime().GetStore().SetInt(WheelKey(id), 1);
  Show(At(buttons, id), true);
}

// Id 0 is refused because PresetOwned grants it without a store entry. Unlocking an owned preset
// again just rewrites the same 1.
void CustomizeSystem::UnlockPreset(int id) {
  if (id <= 0 || id >= kPresetCount) return;
  GetRuntime().GetStore().SetInt(PresetKey(id), 1);
}

bool CustomizeSystem::CallOperation(std::string_view name) {
  if (name == "UnlockRandom") UnlockRandom();
  else if (name == "UnlockRandom2ndPage") UnlockRandom2ndPage();
  else if (name == "UnlockRandomPreset") UnlockRandomPreset();
  else if (name == "SpawnWheel") SpawnWheel();
  else if (name == "CheckTexts") CheckTexts();
  else return Component::CallOperation(name);
  return true;
}

// Covers every scene pointer and widget list of the class; a new one has to be added here too.
void CustomizeSystem::RemapReferences(const engine::CopyMap& map) {
  map(firstWheel), map(secondWheel), map(firsWheelBot), map(secondWheelBot);
  map(wheels), map(buttons), map(choseBgs), map(images), map(carImages), map(imagesPresets);
  map(choseBgsPresets), map(textPresets), map(spinButtons);
}
