// The room list (rooms.json): rooms whose gradient keys lie in 0..1 and sort, or one error.
#include <cmath>
#include <cstdlib>

#include "fuzz/fuzz_content.h"
#include "game/flow/room_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  engine::Content& content = fuzz::WriteInput("rooms.json", data, size);
  auto rooms = RoomInfo::LoadList(content);
  if (!rooms) {
    if (rooms.error.empty()) std::abort();
    return 0;
  }
  for (const auto& room : *rooms) {
    float last = 0;
    for (const auto& key : room.bgColor.keys) {
      if (!(key.position >= 0 && key.position <= 1) || key.position < last) std::abort();
      for (int c = 0; c < 4; ++c)
        if (!std::isfinite(key.color[c])) std::abort();
      last = key.position;
    }
  }
  return 0;
}
