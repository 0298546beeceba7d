#pragma once
// SDL key codes to the engine's keys.
#include <cstdint>

#include "engine/input/input.h"

namespace engine {

/// The engine key for an SDL key code (SDL_Keycode); Key::Unknown for keys the game has no use for.
Key KeyFromSdlKeycode(int32_t keycode);

}  // namespace engine
