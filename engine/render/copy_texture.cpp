#include "engine/render/copy_texture.h"

#include <epoxy/gl.h>

namespace engine {

const char* const kTextureTapFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv); }
)";

unsigned MakeCopyTexture(glm::ivec2 size, bool es, int filter) {
#ifdef GL_BGRA
  const GLenum blueFirst = GL_BGRA;
#else
  const GLenum blueFirst = GL_RGBA;  // ES (and the browser's headers) have no blue-first upload
#endif
  unsigned id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, es ? GL_RGBA : blueFirst, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return id;
}

}  // namespace engine
