#include "game/core/taptic_h8.h"
// Header-only facade; this file keeps the game library non-empty until the game components land.
