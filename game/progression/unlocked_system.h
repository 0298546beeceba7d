#pragma once
// UnlockedSystem: what a won level gives beyond the race. Owns the win window's claim buttons
// (a plain payout, or a doubled or fivefold one for a rewarded video), the level prize (a wheel
// skin or car preset drawn at scene start on the levels `opens` marks, shown in a prize window
// after the payout and granted by its button) and the milestone items, each shown once in the
// game manager's unlock window right after the level with its number is won.
//
// Needs: CustomizeSystem::instance (pictures and unlocks), Missions::instance (coin bursts),
// MyAdsManager::instance (videos), the hand-backs below (the level index and the game manager's
// payouts and reloads, set by the scene assembly) and the saved-state store ("wh" i, "pr" i, "fakelevel", one key per milestone item
// named by its bare index). The editor content is data: content/progression.json (LoadContent).
// Limits: a prize level whose candidates are all owned already gives nothing, and its prize
// window never opens; the win then goes on like any other level's.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/copy_map.h"

namespace engine {
class Content;
class Image;
class Label;
class SceneObject;
}  // namespace engine

/// What winning a level unlocks.
enum class Opens { none = 0, wheel = 1, preset = 2 };

/// A milestone item: shown once, after the level shown as `numLevel` is won.
struct ItemUnlcok {
  int numLevel = 0;         ///< displayed level number ("fakelevel" before the win)
  std::string unlcokItem;   ///< sprite: the item's picture
};

class UnlockedSystem : public engine::Behaviour<UnlockedSystem> {
 public:
  /// Coins and money of the three claims; the video claims multiply the plain payout.
  static constexpr int kPlainCoins = 8, kPlainMoney = 40;
  /// A video claim of `mult` pays kCoinsPerMult · mult coins and kPlainMoney · mult money.
  static constexpr int kCoinsPerMult = 5;
  static constexpr int kX2Coins = 2 * kCoinsPerMult, kX2Money = 2 * kPlainMoney;
  static constexpr int kX5Coins = 5 * kCoinsPerMult, kX5Money = 5 * kPlainMoney;
  /// Game seconds from a payout on a prize level to its prize window.
  static constexpr double kPrizeWindowDelay = 2.0;

  // --- editor content -----------------------------------------------------------------------------
  engine::SceneObject* openWindow = nullptr;  ///< the level prize window
  std::vector<int> wheels;                    ///< wheel ids a level prize may give
  std::vector<int> presets;                   ///< preset ids a level prize may give
  std::vector<Opens> opens;                   ///< by level index; past its end nothing is unlocked
  engine::Image* prize = nullptr;             ///< the prize's picture in the prize window
  engine::Label* prizeLine = nullptr;         ///< the prize window's line: where the prize is picked
  std::vector<ItemUnlcok> items;              ///< milestone items; item p's saved key is "p"
  std::vector<int> x5Levels;                  ///< level indices offering the fivefold claim
  engine::SceneObject* x5Claim = nullptr;     ///< fivefold claim button
  engine::SceneObject* x2Claim = nullptr;     ///< doubled claim button
  engine::SceneObject* claim = nullptr;       ///< hidden after a successful video claim
  engine::Image* img = nullptr;               ///< the milestone item's picture in the unlock window

  // --- hand-backs (set by the scene assembly; each one unset does nothing) --------------------------
  /// The level index of this scene's layout (0 when unset).
  std::function<int()> levelIndex;
  /// A plain payout on a level without a prize: the game manager's ReloadSceneDelay(button).
  std::function<void(engine::SceneObject* button)> payOut;
  /// A video claim of `mult` on a level without a prize: ReloadSceneDelayX(button, mult).
  std::function<void(engine::SceneObject* button, int mult)> payOutTimes;
  /// The prize was granted: ReloadSceneDelay(), the gift window or a reload at once.
  std::function<void()> moveOn;

  /// Reads opens, wheels, presets, x5Levels and items from a JSON resource (default
  /// "progression.json"). Logs the resource and the field and keeps what it had on an error.
  bool LoadContent(const engine::Content& content, std::string_view name = "progression.json");

  // --- controls ------------------------------------------------------------------------------------
  /// Plain payout (8 coins, 40 money) from `button`; on a prize level the prize window opens 2 s
  /// later, otherwise the game manager pays and reloads.
  void NoThanks(engine::SceneObject* button);
  /// Doubled payout for a rewarded video; a failed video changes nothing.
  void ClaimX2(engine::SceneObject* button);
  /// Fivefold payout for a rewarded video; a failed video changes nothing.
  void ClaimX5(engine::SceneObject* button);
  /// The prize window's button: grants the prepared prize (not selected), closes the window and
  /// hands over to the game manager. Nothing without a prepared prize.
  void UnlockReward();
  /// Makes the video claim buttons non-interactive.
  void OffButts();

  // --- for the game manager ------------------------------------------------------------------------
  /// True when a milestone item is due now (records it and shows its picture in `img`); every due
  /// item is recorded, the last one's picture is the one shown.
  bool CheckIn();
  /// Opens the prize window (by name after a delay).
  void OpenWindow();

  /// The prize drawn for this scene: its kind (none when the level has no prize or no candidate
  /// is left) and id.
  Opens PreparedPrize() const { return prepared_; }
  int UnlockId() const { return unlockID; }

  void Start() override;
  bool CallOperation(std::string_view name) override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  int LevelIndex() const;
  void VideoClaim(engine::SceneObject* button, int coins, int money, int mult);
  void PayPrizeLevel(engine::SceneObject* button, int coins, int money);
  int unlockID = 0;
  Opens prepared_ = Opens::none;
};
