#pragma once
// MissionsList: one endless mission of the missions panel (a plain record, not a component).
// It counts progress towards the target of its current mission level; reaching the target raises
// the level and leaves a reward waiting for its claim. Levels by saved "mislev" + id: 0 runs
// level 1, 1 runs level 2, 2 and beyond run level 3 for ever.
//
// Everything is saved in the call that changes it ("mis" + id, "mislev" + id, "rew" + id); the
// entry shows its new level (and the waiting claim) only from the next scene start, so a claim
// pays the reward of the level that follows the completed one.
//
// Needs: the saved-state store, handed in by Missions. Any widget may be missing (not shown).
#include <string>

#include "engine/core/copy_map.h"

namespace engine {
class Label;
class SceneObject;
class Slider;
class Store;
}  // namespace engine

struct MissionsList {
  // --- editor content ---------------------------------------------------------------------------
  engine::SceneObject* rewardWindow = nullptr;  ///< claim overlay with its button; active while a reward waits
  engine::Label* rewardText = nullptr;          ///< reward amount on the entry (claim coins start here)
  engine::Label* rewardTextClaim = nullptr;     ///< reward amount on the claim overlay
  engine::Label* missionT = nullptr;            ///< the description line
  /// What the completed level asked, on the claim overlay ("Win a race 3 times.").
  engine::Label* claimMissionT = nullptr;
  engine::Slider* progressBar = nullptr;        ///< progress towards the current target, 0..1
  engine::Label* progressText = nullptr;        ///< the same as a count beside the bar ("2/3")
  std::string missionText;                      ///< first words of the description ("Win a race")
  int rewardLevel1 = 0, rewardLevel2 = 0, rewardLevel3 = 0;  ///< money paid per mission level
  int countLevel1 = 1, countLevel2 = 1, countLevel3 = 1;     ///< target count per mission level, >= 1
  int id = 0;  ///< number in the saved keys; 1 reads as seconds, the rest as times

  // --- state ------------------------------------------------------------------------------------
  int reward = 0;  ///< money the next claim pays

  /// Restores the entry from saved state; shows `warning` when a reward waits.
  void StartSet(engine::Store& store, engine::SceneObject* warning);
  /// One step of progress (nothing while a reward waits to be claimed).
  void PlusCount(engine::Store& store);
  /// Closes the claim: the overlay hides and the entry counts again.
  void ClaimOff(engine::Store& store);

  /// A reward waits to be claimed.
  bool Claim() const { return claim_; }
  /// Progress within the current level.
  int CountIt() const { return countIt_; }
  /// Target of the current level.
  int Count() const { return count_; }
  /// Completed levels, as saved.
  int Level() const { return level_; }

  void RemapReferences(const engine::CopyMap& map);

 private:
  void ShowProgress();
  std::string Describe(int target) const;
  int countIt_ = 0;
  int count_ = 1;
  int level_ = 0;
  bool claim_ = false;
};
