#pragma once
// GiftSystem: keys towards the gift chest and the gift window. Keys (0..3, saved under "keys") are
// picked up on the track; a win with three keys opens the window, where each key opens one chest
// for a wheel skin or a coin burst. Out of keys, the window offers three more for a rewarded
// video, until nine chests are open and the scene reloads a second later.
//
// Needs: the saved-state store; CustomizeSystem::instance for wheel prizes, Missions::instance for
// coin bursts, MyAdsManager::instance for the video and `reloadDelay` (set by the scene assembly)
// for the reload. Widgets and
// sprites come from the scene assembly; any of them may be missing (not shown).
// Limits: "openID" is read, never written, so the first entry of `prizes` decides every chest.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/copy_map.h"
#include "game/core/race_events.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

class GiftSystem : public engine::Behaviour<GiftSystem> {
 public:
  /// The scene's gift system, set when the component wakes; nullptr when there is none.
  static GiftSystem* instance;

  /// Keys held at most.
  static constexpr int kMaxKeys = 3;
  /// Chests one window opening allows (three keys plus two video refills of three).
  static constexpr int kChests = 9;
  /// Money prize range, [kPrizeMin, kPrizeMax), paid in kPrizeCoins coins.
  static constexpr int kPrizeMin = 20;
  static constexpr int kPrizeMax = 100;
  static constexpr int kPrizeCoins = 6;

  // --- editor content ---------------------------------------------------------------------------
  std::vector<int> prizes;                ///< prize kind by open id: <= 0 wheel skins, > 0 money
  engine::SceneObject* giftWindow = nullptr;
  engine::SceneObject* adButton = nullptr;   ///< "three keys for a video" offer
  engine::SceneObject* keysButon = nullptr;  ///< the window's key display, shown while keys remain
  engine::SceneObject* closeButton = nullptr;  ///< the way out once the keys are spent (calls Close)
  engine::SceneObject* prize = nullptr;      ///< money prize template; its first child has the amount label
  std::string white;                         ///< sprite: an opened chest
  std::string key;                           ///< sprite: a filled key slot
  std::string noKey;                         ///< sprite: an empty key slot
  std::vector<engine::Image*> buttons;       ///< chest buttons (each with a Button), nine expected
  std::vector<engine::Image*> keys;          ///< the window's three key slots
  std::vector<engine::Image*> keysMenu;      ///< the menu's three key slots

  // --- state ------------------------------------------------------------------------------------
  int keysCount = 0;  ///< keys held, 0..3; saved under "keys"
  int opens = 0;      ///< chests opened since the scene started
  int prizeID = 0;    ///< prize kind in force: prizes[openID]
  int openID = 0;     ///< read from "openID" at start

  /// A key was picked up: one more, up to kMaxKeys (the slots are redrawn at the next start).
  void KeyPlus();
  /// Keys held.
  int GetKeys() const { return keysCount; }
  /// Opens the gift window and refreshes its key display.
  void WindowOn();
  /// Chest button `id`: spends a key and shows its prize; nothing without keys.
  void PrizeSelect(int id);
  /// The video offer: three keys when the rewarded video is watched to the end.
  void KeysReset();
  /// The window's key display: keys left, the video offer, or (nine chests opened) the reload.
  void KeysCheck();
  /// The menu's key slots.
  void KeysCheckMenu();
  /// The close control: the keys are spent and the video was declined, failed or closed early;
  /// the game goes on as after the last chest (the reload).
  void Close();

  /// Hand-back, set by the scene assembly: the game manager's reload after `seconds` (ReloadDelay).
  std::function<void(int seconds)> reloadDelay;

  void Wake() override;
  void Start() override;
  void FrameStep() override;
  /// Reads the race events: a key the player's car collected adds one.
  void LateFrameStep() override;
  void OnDestroy() override;
  bool CallOperation(std::string_view name) override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  RaceEvents::Cursor events_;
  void SaveKeys();
  bool WheelPrize(engine::Image& chest);
  void MoneyPrize(engine::Image& chest);
};

inline GiftSystem* GiftSystem::instance = nullptr;
