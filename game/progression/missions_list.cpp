#include "game/progression/missions_list.h"

#include <algorithm>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/store/store.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/core/saved_keys.h"
#include "game/core/saved_values.h"

void MissionsList::StartSet(engine::Store& store, engine::SceneObject* warning) {
  claim_ = store.GetInt(keys::Numbered(keys::kMissionRewardPrefix, id)) != 0;
  if (claim_) {
    if (rewardWindow) rewardWindow->SetActive(true);
    if (warning) warning->SetActive(true);
  }
  level_ = std::max(store.GetInt(keys::Numbered(keys::kMissionLevelPrefix, id)), 0);
  count_ = level_ <= 0 ? countLevel1 : level_ == 1 ? countLevel2 : countLevel3;
  reward = level_ <= 0 ? rewardLevel1 : level_ == 1 ? rewardLevel2 : rewardLevel3;
  // A count at or past the target (edited by hand) reads as one short of it: the next step pays.
  countIt_ = std::clamp(store.GetInt(keys::Numbered(keys::kMissionCountPrefix, id)), 0, std::max(count_ - 1, 0));
  ShowProgress();
  if (missionT) missionT->SetText(Describe(count_));
  // The claim is for the level just completed, one below the saved one (level 1 for a save that
  // says a reward waits before any level was completed).
  if (claimMissionT)
    claimMissionT->SetText(Describe(level_ <= 1 ? countLevel1 : level_ == 2 ? countLevel2 : countLevel3));
  const std::string amount = std::to_string(reward);
  if (rewardText) rewardText->SetText(amount);
  if (rewardTextClaim) rewardTextClaim->SetText(amount);
}

void MissionsList::PlusCount(engine::Store& store) {
  if (claim_) return;
  ++countIt_;
  // The keys are short ("mislev2"), so building them stays within the string's own buffer.
  store.SetInt(keys::Numbered(keys::kMissionCountPrefix, id), countIt_);
  ShowProgress();
  if (countIt_ < count_) return;
  level_ = saved::AddSaturated(level_, 1);
  store.SetInt(keys::Numbered(keys::kMissionLevelPrefix, id), level_);
  countIt_ = 0;
  store.SetInt(keys::Numbered(keys::kMissionCountPrefix, id), 0);
  store.SetInt(keys::Numbered(keys::kMissionRewardPrefix, id), 1);
  claim_ = true;
}

void MissionsList::ClaimOff(engine::Store& store) {
  claim_ = false;
  if (rewardWindow) rewardWindow->SetActive(false);
  store.SetInt(keys::Numbered(keys::kMissionRewardPrefix, id), 0);
}

std::string MissionsList::Describe(int target) const {
  return missionText + " " + std::to_string(target) + (id == 1 ? " seconds." : " times.");
}

void MissionsList::ShowProgress() {
  // A target of 0 from the editor would divide by zero; it reads as already reached.
  if (progressBar) progressBar->SetValue(count_ > 0 ? static_cast<float>(countIt_) / static_cast<float>(count_) : 1.0f);
  if (progressText) progressText->SetText(std::to_string(countIt_) + "/" + std::to_string(count_));
}

void MissionsList::RemapReferences(const engine::CopyMap& map) {
  map(rewardWindow);
  map(claimMissionT);
  map(rewardText);
  map(rewardTextClaim);
  map(missionT);
  map(progressBar);
  map(progressText);
}
