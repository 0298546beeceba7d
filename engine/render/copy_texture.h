#pragma once

#include <glm/vec2.hpp>

namespace engine {

// What the world buffer and the kept picture share: a colour texture and a shader that only
// samples it (`uTexture`, unit 0), the two shapes Mesa's software rasteriser fills on its fast path.

// An RGBA8 texture of `size`, clamped, filtered by `filter` (GL_LINEAR or GL_NEAREST), stored blue
// first where the API lets the caller say so (desktop GL): the same texels either way.
unsigned MakeCopyTexture(glm::ivec2 size, bool es, int filter);

// The fragment shader of a copy: one tap of `uTexture` at `vUv`, nothing else.
extern const char* const kTextureTapFragment;

}  // namespace engine
