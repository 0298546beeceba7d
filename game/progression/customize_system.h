#pragma once
// CustomizeSystem: the shop's wheel skins and ready-made car presets. Owns the selection and the
// unlocks of eighteen wheel skins (two pages of nine, each page with its own paid roulette) and of
// eight presets (a free roulette; preset 0 means "the player draws" and is always available), the
// selection frames and roulette cells of the shop, and the skins worn by both cars.
//
// Needs: the saved-state store ("wheel", "wh" i, "preset", "pr" i), Economy::instance for the
// paid roulette, `selected` (the game manager's Selected, which saves and shows the chosen preset;
// set by the scene assembly), and from the scene assembly
// the widgets (shop_ui.h builds them), the skin templates (wheel_skin.h) and the cars' wheel
// holders. Any widget or holder may be missing: it is then simply not shown or not dressed.
// Limits: one roulette runs at a time (wheel or preset; a press during a spin does nothing); a
// scene reload mid-spin ends it, the prize having been saved before the animation began.
#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/copy_map.h"
#include "engine/time/sequence.h"

namespace engine {
class Button;
class Image;
class Label;
class SceneObject;
}  // namespace engine

class CustomizeSystem : public engine::Behaviour<CustomizeSystem> {
 public:
  /// The scene's customisation, set when the component wakes; nullptr when there is none.
  static CustomizeSystem* instance;

  /// Wheel skin ids are 0..kWheelCount-1; ids 0..kWheelsPerPage-1 are the first shop page.
  static constexpr int kWheelCount = 18;
  static constexpr int kWheelsPerPage = 9;
  /// Preset ids are 0..kPresetCount-1; 0 is "no preset" and needs no unlock.
  static constexpr int kPresetCount = 9;
  /// Price of one spin of a wheel roulette, money.
  static constexpr int kSpinPrice = 500;
  /// Seconds between two flashes of a roulette, and the pause on the revealed prize.
  static constexpr double kFlashTime = 0.2;
  static constexpr double kRevealTime = 1.0;

  // --- editor content (filled by the scene assembly; shop_ui.h builds the widgets) -------------
  std::string sprite;         ///< resting look of a preset roulette cell
  std::string spriteChose;    ///< highlighted look of a roulette cell (wheels and presets)
  std::string spriteUnknown;  ///< resting look of a wheel roulette cell
  engine::SceneObject* firstWheel = nullptr;     ///< the player's wheel holders
  engine::SceneObject* secondWheel = nullptr;
  engine::SceneObject* firsWheelBot = nullptr;   ///< the opponent's wheel holders
  engine::SceneObject* secondWheelBot = nullptr;
  std::vector<engine::SceneObject*> wheels;      ///< skin templates by wheel id (inactive templates)
  std::vector<engine::Image*> buttons;           ///< wheel buttons by id, active once owned; their sprite is the wheel's picture
  std::vector<engine::Image*> choseBgs;          ///< selection frames of the wheel buttons, by id
  std::vector<engine::Image*> images;            ///< wheel roulette cells, by id
  std::vector<engine::Image*> carImages;         ///< preset pictures by preset id
  std::vector<engine::Image*> imagesPresets;     ///< preset roulette cells, by preset id
  std::vector<engine::Image*> choseBgsPresets;   ///< selection frames of the presets, by preset id
  std::vector<engine::Label*> textPresets;       ///< "locked" labels by preset id, hidden once owned
  /// The wheel pages' SPIN buttons by page: greyed and still while their roulette cannot run (too
  /// little money, a roulette running, or every wheel of the page owned).
  std::vector<engine::Button*> spinButtons;

  // --- state (rebuilt from the store at every scene start) --------------------------------------
  int wheelId = 0;      ///< selected wheel
  int presetId = 0;     ///< selected preset
  int chose = 0;        ///< wheel won by the latest wheel roulette or free unlock
  int wheelIdBot = 0;   ///< the opponent's skin in this scene (may be one the player lacks)
  int chosePreset = 0;  ///< preset won by the latest preset roulette
  bool canUnlock = true;        ///< no wheel roulette is running
  std::vector<int> random;      ///< candidates of the roulette in progress, ascending

  // --- controls of the shop --------------------------------------------------------------------
  /// Selects wheel `id` (0..17) when it is owned; a locked or unknown id does nothing.
  void SelectWheel(int id);
  /// Paid roulette of the first page (ids 0..8): charges kSpinPrice, saves a random locked wheel
  /// as owned at once, flashes the locked cells and then selects the prize. Does nothing below
  /// kSpinPrice or while any roulette runs; refunds when every wheel of the page is owned.
  void UnlockRandom();
  /// The same for the second page (ids 9..17).
  void UnlockRandom2ndPage();
  /// Free preset roulette (ids 1..8); does nothing while any roulette runs or when all are owned.
  void UnlockRandomPreset();
  /// Selects preset `id` when it is owned, and always for 0 (shows it on the menu car).
  void SelectPreset(int id);
  /// Dresses the player's wheel holders in the selected skin (earlier copies stay).
  void SpawnWheel();

  // --- for the gift chest and the level prizes ---------------------------------------------------
  /// Unlocks a random locked wheel of the first page, shows its button and returns its id (the
  /// picture is buttons[id]->sprite); std::nullopt when wheels 0..8 are all owned. Neither
  /// selects nor animates.
  std::optional<int> UnlockRandomFree();
  /// Unlocks wheel `id` and shows its button (nothing for an id outside 0..17).
  void UnlockFree(int id);
  /// Unlocks preset `id`; its label hides at the next CheckTexts (nothing outside 1..8).
  void UnlockPreset(int id);
  /// Hides the labels of owned presets (never shows one again).
  void CheckTexts();
  /// True when wheel `id` / preset `id` is owned (preset 0 always is).
  bool WheelOwned(int id) const;
  bool PresetOwned(int id) const;
  /// True while a wheel or preset roulette is running.
  bool Spinning() const { return !canUnlock || presetSpinning_; }
  /// True when a press on page `page`'s SPIN (0 or 1) would start its roulette now.
  bool CanSpinPage(int page) const;

  /// Hand-back, set by the scene assembly: a preset was chosen (the game manager stores and shows
  /// it). Unset, the choice is only stored.
  std::function<void(int preset)> selected;

  void Wake() override;
  void Start() override;
  void LateFrameStep() override;
  void OnDestroy() override;
  bool CallOperation(std::string_view name) override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  void SpinPage(int first);
  engine::Sequence Rullete();
  engine::Sequence RulletePreset();
  void DressHolder(engine::SceneObject* holder, int skin);
  bool presetSpinning_ = false;
};

inline CustomizeSystem* CustomizeSystem::instance = nullptr;
