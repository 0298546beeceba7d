// The level list (levels/index.json): a tutorial name and a non-empty list of names, or one error.
#include <cstdlib>

#include "fuzz/fuzz_content.h"
#include "game/flow/level_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  engine::Content& content = fuzz::WriteInput("levels/index.json", data, size);
  auto index = LevelIndex::Load(content);
  if (!index) {
    if (index.error.empty()) std::abort();
    return 0;
  }
  if (index->levels.empty()) std::abort();
  return 0;
}
