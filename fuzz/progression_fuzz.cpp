// The level-progress unlocks (progression.json): loaded entries are in range, a refused file
// leaves what was loaded before.
#include <cstdlib>

#include "fuzz/fuzz_content.h"
#include "game/progression/customize_system.h"
#include "game/progression/unlocked_system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  engine::Content& content = fuzz::WriteInput("progression.json", data, size);
  static UnlockedSystem unlocked;
  const auto wheelsBefore = unlocked.wheels;
  if (!unlocked.LoadContent(content)) {
    if (unlocked.wheels != wheelsBefore) std::abort();  // nothing half-read is kept
    return 0;
  }
  for (int id : unlocked.wheels)
    if (id < 0 || id >= CustomizeSystem::kWheelCount) std::abort();
  for (int id : unlocked.presets)
    if (id < 1 || id >= CustomizeSystem::kPresetCount) std::abort();
  for (const auto& item : unlocked.items)
    if (item.numLevel < 1 || item.unlcokItem.empty()) std::abort();
  return 0;
}
