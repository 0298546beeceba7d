// A stored-stroke record as text: CarPos::FromJson must return a stroke or one error, and a
// stroke it returns must hold only what the game can draw and write back the same way.
#include <cmath>
#include <cstdlib>

#include "fuzz/fuzz_content.h"
#include "game/core/car_pos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto stroke = CarPos::FromJson(text, "fuzz");
  if (!stroke) {
    if (stroke.error.empty()) std::abort();
    return 0;
  }
  if (stroke->pos.size() > CarPos::kMaxPoints) std::abort();
  for (const auto& p : stroke->pos)
    if (!(std::abs(p.x) <= CarPos::kMaxCoordinate && std::abs(p.y) <= CarPos::kMaxCoordinate)) std::abort();
  // What the game writes reads back to the same stroke.
  auto again = CarPos::FromJson(stroke->ToJson(), "again");
  if (!again || again->pos != stroke->pos) std::abort();
  return 0;
}
