#include "game/flow/level_system.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/store/store.h"
#include "game/core/level_progress.h"
#include "game/drawing/drawing.h"
#include "game/flow/level_data.h"
#include "game/flow/level_info.h"
#include "game/flow/level_skeleton.h"
#include "game/vehicle/car.h"

LevelSystem* LevelSystem::instance = nullptr;

void LevelSystem::Wake() { instance = this; }

void LevelSystem::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LevelSystem::Start() {
  engine::Runtime& runtime = GetRuntime();
  engine::Store& store = runtime.GetStore();
  const engine::Content& content = runtime.GetContent();

  if (levels.empty() && levelsNew.empty() && learnLevel.empty()) {
    auto index = LevelIndex::Load(content);
    if (!index) {
      engine::Log::Error(index.error);
      loadError = index.error;
      loadProblem = "No level could be loaded: the level list did not load.";
      return;
    }
    learnLevel = index->tutorial;
    levels = index->levels;
  }
  levelsArr = test ? levelsNew : levels;

  LevelProgress progress(store);
  const bool learned = progress.TutorialWon();
  std::string layout;
  if (learned) {
    // Past the end the levels start again; below 0 the first level is the only sensible one.
    levelId = progress.WrapLevel(levelsArr.size());
    if (levelsArr.empty()) {
      loadProblem = "No level could be loaded: the level list is empty.";
      loadError = "LevelSystem: the level list is empty";
      engine::Log::Error("LevelSystem: the level list is empty");
      return;
    }
    layout = levelsArr[static_cast<size_t>(levelId)];
  } else {
    layout = learnLevel;
  }

  auto data = LevelData::Load(content, layout);
  if (!data) {
    engine::Log::Error(data.error);
    loadError = data.error;
    // The next layouts in play order (the first ones after the tutorial) until one loads.
    const int n = static_cast<int>(levelsArr.size());
    const int from = learned ? levelId + 1 : 0;
    for (int k = 0; k < n - (learned ? 1 : 0) && !data; ++k) {
      const int id = (from + k) % n;
      data = LevelData::Load(content, levelsArr[static_cast<size_t>(id)]);
      if (!data) {
        engine::Log::Error(data.error);
        continue;
      }
      loadProblem = "Level \"" + layout + "\" could not be loaded; playing \"" + levelsArr[static_cast<size_t>(id)] +
                    "\" instead.";
      if (learned) {
        levelId = id;
        LevelProgress(store).PlayInstead(id);
      }
    }
    if (!data) {
      loadProblem = "No level could be loaded (\"" + layout + "\" and every other one failed).";
      return;
    }
    engine::Log::Warning("LevelSystem: " + loadProblem);
  }
  engine::SceneObject* root = buildLevel ? buildLevel(GetScene(), *data) : &BuildLevelSkeleton(GetScene(), *data);
  if (!root) {
    engine::Log::Error("LevelSystem: level \"" + layout + "\" was not built");
    return;
  }
  levelRoot = root;
  li = root->GetComponent<LevelInfo>();
  if (!li) {
    engine::Log::Error("LevelSystem: level \"" + layout + "\" has no LevelInfo on its root");
    return;
  }
  li->my = my;
  li->bot = bot;
  // The cars learn where the finish is and how to go back to a checkpoint from the level.
  LevelInfo* level = li;
  if (Car* car = my ? my->GetComponent<Car>() : nullptr) {
    car->finishPoint = level->finish;
    car->respawn = [level] { level->Respawn(); };
  }
  if (Car* car = bot ? bot->GetComponent<Car>() : nullptr) {
    car->finishPoint = level->finish;
    car->respawn = [level] { level->RespawnBot(); };
  }
}

void LevelSystem::Go() {
  // No track was built: a car brought to life now would fall for ever.
  if (!li) return;
  if (my) my->SetActive(true);
  // No opponent in the tutorial, nor on the fifth level of a room.
  if (bot && LevelProgress(GetRuntime().GetStore()).OpponentRaces()) bot->SetActive(true);
  if (drawing) drawing->SetEnabled(true);
}

void LevelSystem::RemapReferences(const engine::CopyMap& map) {
  map(drawing), map(bot), map(my), map(li), map(levelRoot);
}
