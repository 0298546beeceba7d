#include "game/scene/level_scene.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/content.h"
#include "game/flow/level_select_race.h"
#include "game/scene/level_parts.h"

std::vector<std::string> LoadNickNames(const engine::Scene& scene) {
  std::vector<std::string> names;
  const char* file = "names/nicknames.json";
  auto json = scene.GetRuntime().GetContent().ReadJson(file);
  if (!json) {
    engine::Log::Error(json.error);
    return names;
  }
  auto it = json->find("names");
  if (!json->is_object() || it == json->end() || !it->is_array()) {
    engine::Log::Error(std::string("nicknames \"") + file + "\": field \"names\": expected a list of names");
    return names;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    if (!(*it)[i].is_string()) {
      engine::Log::Error(std::string("nicknames \"") + file + "\": field \"names[" + std::to_string(i) + "]\": expected text");
      return {};
    }
    names.push_back((*it)[i].get<std::string>());
  }
  // The opponent's name is drawn from this list at every race.
  if (names.empty()) engine::Log::Error(std::string("nicknames \"") + file + "\": field \"names\": holds no name");
  return names;
}

void AssembleLevelScene(engine::Scene& scene) {
  scene.BeginAssembly();
  using namespace level_steps;
  LevelParts p{.scene = scene};
  // A race from the level select runs on a scratch store positioned at its level.
  p.levelSelectRace = level_select_race::Prepare(scene.GetRuntime());
  // Lanes, track, props and debris; the car rigs use the same lane layers.
  p.layers = scene_kit::SetUpLayers(scene);

  BuildWorldAndRooms(p);
  BuildCarsAndCrown(p);
  BuildSystems(p);
  BuildLevelSystem(p);
  BuildCanvasAndManager(p);
  BuildMenuScreen(p);
  BuildRaceScreen(p);
  BuildResultWindows(p);
  BuildShopScreens(p);
  BuildWalletAndNotice(p);
  WireUsePreset(p);
  WireMenuPages(p);
  WireGameManager(p);
  BuildOverlays(p);
  BuildSound(p);
  CheckWiringAtStart(p);

  scene.EndAssembly();
}
