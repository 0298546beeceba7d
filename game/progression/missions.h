#pragma once
// Missions: the three endless missions and the coin bursts that pay their rewards.
// For now only the entry points the race flow calls exist, and they do nothing yet; the missions
// themselves (progress keys, reward windows, the coin flight) are built on top of this class.
#include <glm/vec3.hpp>

#include "engine/core/component.h"

class Missions : public engine::Behaviour<Missions> {
 public:
  /// The scene's missions, set when the component wakes; nullptr when there is none.
  static Missions* instance;

  /// A level was won: counts towards the level missions.
  void LevelPlus() {}
  /// Credits `reward` money at once and sends `count` coins from `position` (world) to the counter.
  void CoinsSpawn(glm::vec3 position, int count, int reward) { (void)position, (void)count, (void)reward; }
  /// One second of the player's car in the air.
  void AirTimePLus() {}
  /// A car drove over a boost pad.
  void BoosterPlus() {}

  void Wake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

inline Missions* Missions::instance = nullptr;
