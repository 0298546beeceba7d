/*
 * Carries a chosen level index across a scene reload in the session, then sets the reloaded scene
 * up to race it. Request and ReturnToMenu write or delete the key and reload; Prepare acts on it
 * afterwards. The remaining functions only read saved progress.
 */
#include "game/flow/level_select_race.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/store/memory_store.h"
#include "engine/store/store.h"
#include "game/core/level_progress.h"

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
  // A negative index counts as no request, so the scene stays on the ordinary store.
  if (!index || *index < 0) return std::nullopt;
  // The switch must come before GetStore, or PlaceAt would overwrite the player's real progress.
  runtime.UseScratchStore();
  LevelProgress(runtime.GetStore()).PlaceAt(*index);
  return *index;
}

int CurrentLevel(engine::Store& saved, int levelCount) {
  const int level = LevelProgress(saved).LevelIndex();
  return level >= levelCount ? 0 : level;
}

std::vector<int> ReachedLevels(engine::Store& saved, int levelCount, const std::vector<bool>& won) {
  std::vector<int> reached;
  const LevelProgress progress(saved);
  if (levelCount <= 0 || !progress.TutorialWon()) return reached;
  // The shown level counts every level passed; once it has gone round, every level was raced.
  const bool wentRound = progress.ShownLevel() - 1 >= levelCount;
  const int upTo = wentRound ? levelCount - 1 : CurrentLevel(saved, levelCount);
  for (int i = 0; i < levelCount; ++i) {
    // won may be shorter than the list; missing flags count as no best time.
    const bool hasBest = i < static_cast<int>(won.size()) && won[static_cast<size_t>(i)];
    if (i <= upTo || hasBest) reached.push_back(i);
  }
  return reached;
}

}  // namespace level_select_race
