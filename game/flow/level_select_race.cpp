#include "game/flow/level_select_race.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/store/memory_store.h"
#include "engine/store/store.h"
#include "game/core/saved_keys.h"

namespace level_select_race {

void Request(engine::Runtime& runtime, int index) {
  runtime.GetSession().SetInt(kSessionKey, index);
  runtime.GetClock().SetTimeScale(1);
  runtime.RequestReload();
}

void ReturnToMenu(engine::Runtime& runtime) {
  runtime.GetSession().DeleteKey(kSessionKey);
  runtime.GetClock().SetTimeScale(1);
  runtime.RequestReload();
}

std::optional<int> Requested(engine::Runtime& runtime) {
  const engine::MemoryStore& session = runtime.GetSession();
  if (!session.HasKey(kSessionKey)) return std::nullopt;
  return session.GetInt(kSessionKey);
}

std::optional<int> Prepare(engine::Runtime& runtime) {
  const std::optional<int> index = Requested(runtime);
  if (!index || *index < 0) return std::nullopt;
  runtime.UseScratchStore();
  engine::Store& store = runtime.GetStore();
  const int n = *index;
  store.SetInt(keys::kLearn, 1);
  store.SetInt(keys::kLevel, n);
  store.SetInt(keys::kFakeLevel, n + 1);
  store.SetInt(keys::kFakeRoom, n % kRoomSize);
  store.SetInt(keys::kRooms, n / kRoomSize);
  return n;
}

int CurrentLevel(const engine::Store& saved, int levelCount) {
  const int level = saved.GetInt(keys::kLevel);
  return level < 0 || level >= levelCount ? 0 : level;
}

std::vector<int> ReachedLevels(const engine::Store& saved, int levelCount, const std::vector<bool>& won) {
  std::vector<int> reached;
  if (levelCount <= 0 || !saved.HasKey(keys::kLearn)) return reached;
  // "fakelevel" counts every level passed; once it has gone round, every level was raced.
  const bool wentRound = saved.GetInt(keys::kFakeLevel) - 1 >= levelCount;
  const int upTo = wentRound ? levelCount - 1 : CurrentLevel(saved, levelCount);
  for (int i = 0; i < levelCount; ++i) {
    const bool hasBest = i < static_cast<int>(won.size()) && won[static_cast<size_t>(i)];
    if (i <= upTo || hasBest) reached.push_back(i);
  }
  return reached;
}

}  // namespace level_select_race
