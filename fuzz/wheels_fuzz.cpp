// The wheel looks (wheels.json): either every wheel id of the shop gets a look with fractions in
// 0..1, or the list is empty (logged).
#include <cstdlib>

#include "fuzz/fuzz_content.h"
#include "game/progression/customize_system.h"
#include "game/progression/wheel_looks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  engine::Content& content = fuzz::WriteInput("wheels.json", data, size);
  const auto looks = LoadWheelLooks(content);
  if (looks.empty()) return 0;
  if (static_cast<int>(looks.size()) < CustomizeSystem::kWheelCount) std::abort();
  for (const auto& l : looks) {
    for (float f : {l.rimRadius, l.hubRadius, l.spokeWidth, l.stripeRadius})
      if (!(f >= 0 && f <= 1)) std::abort();
    if (l.spokes < 0 || l.spokes > 64) std::abort();
  }
  return 0;
}
