#include "engine/render/copy_texture.h"

#include <string>

#include <epoxy/gl.h>

namespace engine {
namespace {

// Two triangles exactly over each of uRects (six vertices each), from the vertex index alone, with
// the texture coordinates of the whole viewport's there, moved by uShift; on the near plane, for a
// caller that marks depth with them (a copy tests no depth).
const char* const kCopyVertex = R"(
uniform vec2 uShift;
uniform vec4 uRects[MAX_RECTS];
out vec2 vUv;
void main() {
  int i = gl_VertexID % 6;
  vec4 r = uRects[gl_VertexID / 6];
  vec2 p = vec2(i == 1 || i == 2 || i == 4 ? r.z : r.x, i == 2 || i == 4 || i == 5 ? r.w : r.y);
  vUv = p * 0.5 + 0.5 + uShift;
  gl_Position = vec4(p, -1.0, 1.0);
}
)";

// One tap and nothing else: Mesa's software rasteriser runs a shader that only samples a texture
// on a path of its own, several times faster than any other shader.
const char* const kTextureTapFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv); }
)";

}  // namespace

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

TextureCopy::~TextureCopy() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool TextureCopy::Build(bool es) {
  const std::string vertex = "#define MAX_RECTS " + std::to_string(kMaxRects) + "\n" + kCopyVertex;
  if (!program_.Build("texture-copy", vertex, kTextureTapFragment, es)) return false;
  program_.Use();
  glUniform1i(program_.Uniform("uTexture"), 0);
  uShift_ = program_.Uniform("uShift");
  uRects_ = program_.Uniform("uRects");
  glUseProgram(0);
  if (!vao_) glGenVertexArrays(1, &vao_);
  return true;
}

void TextureCopy::Draw(unsigned texture, glm::vec2 shift, std::span<const glm::vec4> rects) const {
  static constexpr glm::vec4 kWhole(-1, -1, 1, 1);
  if (rects.empty()) rects = std::span<const glm::vec4>(&kWhole, 1);
  if (rects.size() > static_cast<size_t>(kMaxRects)) rects = rects.first(kMaxRects);
  program_.Use();
  glUniform2f(uShift_, shift.x, shift.y);
  glUniform4fv(uRects_, static_cast<GLsizei>(rects.size()), &rects[0].x);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(6 * rects.size()));
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
