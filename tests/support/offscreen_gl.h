#pragma once
// A GL window for render tests: SDL's offscreen driver on Mesa's software rasteriser, the kind of
// context the game makes on such a machine.
#include <cstdlib>
#include <string>

#include "engine/platform/window.h"

namespace testing_support {

/// Opens `window` at `width` x `height`; empty on success, else why not.
inline std::string OpenOffscreenSoftwareWindow(engine::Window& window, const char* title, int width, int height,
                                               int samples = engine::WindowDef{}.samples) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  return window.Open({.title = title, .width = width, .height = height, .vsync = false, .samples = samples});
}

}  // namespace testing_support
