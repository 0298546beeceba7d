#pragma once
// Put in front of every source that compiles Box2D or includes its headers (cmake/box2d.cmake):
// Box2D turns a body's angle into its rotation through sinf and cosf every step, and the desktop's and
// the browser's C libraries round those differently in the last bit, which a race grows into a
// different result. Mapped to our own (engine/core/trig.h), the same race gives the same numbers in
// both builds. The C library's headers come first so that the names below touch Box2D's calls only.
#include <cmath>
#include <math.h>

#include "engine/core/trig.h"

#define sinf ::engine::Sin
#define cosf ::engine::Cos
#define atan2f ::engine::Atan2
