#pragma once
// Missions: the missions panel (three endless missions, their claims, the marks towards the main
// reward and its window) and the coin bursts of the whole game: CoinsSpawn credits a reward at
// once and sends coins from a point of the canvas into the money counter.
//
// Needs: the saved-state store ("triggers", "mainReward" and the mission keys of MissionsList),
// Economy::instance for the credit, and from the scene assembly the coin template (a canvas image
// carrying a CoinFly), the canvas the coins live under and the counter's marker. Any of them may
// be missing: a burst without a template or canvas credits and shows the balance at once.
// Limits: the missions are indexed, not named: 0 levels won, 1 seconds in the air, 2 boost pads.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/copy_map.h"
#include "game/core/race_events.h"
#include "game/progression/missions_list.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

class Missions : public engine::Behaviour<Missions> {
 public:
  /// The scene's missions, set when the component wakes; nullptr when there is none.
  static Missions* instance;

  /// Coins and money of the main reward.
  static constexpr int kMainRewardCoins = 22;
  static constexpr int kMainRewardMoney = 100;
  /// Coins of a mission claim.
  static constexpr int kClaimCoins = 6;
  /// Coins scatter up to this far (world units) from where the burst starts, on each axis.
  static constexpr int kScatter = 150;

  // --- editor content ---------------------------------------------------------------------------
  engine::SceneObject* warning = nullptr;           ///< notice shown while any mission reward waits
  engine::SceneObject* mainRewardWindow = nullptr;  ///< the main reward window
  std::vector<engine::Image*> triggers;             ///< marks towards the main reward, in order
  std::string closeTrigger;                         ///< sprite: a collected mark
  std::string openTrigger;                          ///< sprite: an empty mark
  engine::SceneObject* canvas = nullptr;            ///< parent of every coin copy
  engine::SceneObject* moneyPos = nullptr;          ///< marker at the money counter: coins fly to it
  engine::SceneObject* coin = nullptr;              ///< coin template (with a CoinFly)
  std::vector<MissionsList> missions;               ///< 0: levels won, 1: seconds in the air, 2: boost pads

  /// A level was won.
  void LevelPlus() { Progress(0); }
  /// One more second of the player's car in the air.
  void AirTimePLus() { Progress(1); }
  /// A car drove over a boost pad (the opponent's counts too).
  void BoosterPlus() { Progress(2); }

  /// Claim button of mission `id` (its index in `missions`): one more mark, the overlay closes and
  /// the reward is paid in kClaimCoins coins from the entry's reward label.
  void CloseReward(int id);
  /// Button of the main reward window (`button` is where the coins start): pays kMainRewardMoney in
  /// kMainRewardCoins coins and empties the marks.
  void MainReward(engine::SceneObject* button);
  /// Credits `reward` at once and sends `count` coins from `position` (world, on the canvas) to the
  /// counter; the counter shows the credit when the first coin lands.
  void CoinsSpawn(glm::vec3 position, int count, int reward);
  /// Draws the collected marks from "triggers"; once every mark but the last is drawn, the main
  /// reward window opens (and "mainReward" is saved) instead of the last one.
  void TriggersSet();

  void Wake() override;
  void Start() override;
  /// Reads the race events: air ticks and boost pads count towards their missions.
  void LateFrameStep() override;
  void OnDestroy() override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  RaceEvents::Cursor events_;
  void Progress(size_t index);
  void SendCoins(glm::vec3 position, int count);
};

inline Missions* Missions::instance = nullptr;
