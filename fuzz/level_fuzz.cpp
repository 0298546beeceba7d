// A level file: LevelData::Load must refuse it with one error or return a level inside the limits
// the builder relies on.
#include <cmath>
#include <cstdlib>

#include "fuzz/fuzz_content.h"
#include "game/flow/level_data.h"

namespace {
// NaN fails these comparisons too, so it counts as out of range.
bool Sane(glm::vec2 p) { return std::abs(p.x) <= LevelData::kMaxCoordinate && std::abs(p.y) <= LevelData::kMaxCoordinate; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  engine::Content& content = fuzz::WriteInput("levels/fuzz.json", data, size);
  auto level = LevelData::Load(content, "fuzz.json");
  if (!level) {
    // A refusal must carry a message; an empty one is a failure of the loader, reported by
    // aborting like the broken limits below.
    if (level.error.empty()) std::abort();
    return 0;
  }
  if (level->pieces.empty() || level->checkpoints.empty() || !Sane(level->start) || !Sane(level->finish)) std::abort();
  // The finish must lie strictly right of the start, while a start at exactly -7 passes.
  if (!(level->finish.x > level->start.x) || level->start.x < -7) std::abort();
  for (const auto& piece : level->pieces) {
    if (piece.nodes.size() < 2 || !(piece.thickness > 0 && piece.thickness <= LevelData::kMaxThickness)) std::abort();
    // Nodes may share an x but never step back: 1, 1, 3 passes and 1, 3, 2 aborts.
    for (size_t i = 0; i < piece.nodes.size(); ++i)
      if (!Sane(piece.nodes[i]) || (i && piece.nodes[i].x < piece.nodes[i - 1].x)) std::abort();
  }
  // Zero sizes are accepted; the negated tests make NaN abort.
  for (const auto& o : level->objects)
    if (o.kind.empty() || !Sane(o.position) || !(o.size.x >= 0 && o.size.y >= 0) || !(std::abs(o.angle) <= 360)) std::abort();
  return 0;
}
