#pragma once
// The browser build's stand-in for libepoxy: WebGL2 is OpenGL ES 3.0, whose functions emscripten
// links directly, so the render code includes the ES 3.0 header through the same name.
#include <GLES3/gl3.h>
