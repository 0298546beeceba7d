/*
 * Turns a list of gradient keys into a triangle strip covering the viewport and draws it at the
 * far depth. Init must succeed first, as it builds the program and records the vertex layout in
 * the vertex array. Each Draw then rebuilds the vertices on the CPU, with colours already mixed
 * over the clear colour, uploads them and leaves depth writes on again.
 */
#include "engine/render/sky_pass.h"

#include <algorithm>

#include <epoxy/gl.h>
#include <glm/common.hpp>

#include "engine/fx/background_gradient.h"

namespace engine {
namespace {

const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = vec4(aPosition, 1.0, 1.0);
}
)";

// A quarter-step of noise hides the 8-bit bands of a broad gradient.
const char* kFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  float n = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  fragColor = vec4(vColor.rgb + (n - 0.5) / 255.0, 1.0);
}
)";

// The gradient's colour at t, as Gradient::Evaluate has it (without copying the keys).
glm::vec4 ColorAt(const std::vector<GradientKey>& keys, float t) {
  if (keys.empty()) return glm::vec4(1);
  if (t <= keys.front().position) return keys.front().color;
  // The first key at or above t ends the search, so sorted keys are required. With keys at 0.8 and
  // 1.2, t = 1 gives (1 - 0.8) / 0.4 = 0.5, an even mix of both.
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].position) {
      const float span = keys[i].position - keys[i - 1].position;
      return glm::mix(keys[i - 1].color, keys[i].color, span > 0 ? (t - keys[i - 1].position) / span : 1.0f);
    }
  return keys.back().color;
}

// Does the blend that Draw leaves switched off: white at alpha 0.25 over black becomes an opaque
// 0.25 grey.
glm::vec4 Over(glm::vec4 c, glm::vec4 clear) { return glm::vec4(glm::mix(glm::vec3(clear), glm::vec3(c), c.a), 1.0f); }

}  // namespace

SkyPass::~SkyPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool SkyPass::Init(bool es) {
  if (!program_.Build("sky", kVertex, kFragment, es)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  vertices_.reserve(64);
  return true;
}

int SkyPass::Draw(const std::vector<GradientKey>& keys, glm::vec4 clearColor) {
  if (!program_.Id()) return 0;
  // A strip of bands from the bottom (y = -1) to the top (y = 1): one pair of vertices at each key
  // inside the window, plus the held colours at both edges.
  vertices_.clear();
  const auto row = [&](float t, glm::vec4 c) {
    const float y = t * 2.0f - 1.0f;
    const glm::vec4 rgb = Over(c, clearColor);
    vertices_.push_back({{-1, y}, rgb});
    vertices_.push_back({{1, y}, rgb});
  };
  row(0, ColorAt(keys, 0));
  // Keys at or beyond the edges add no row, since ColorAt has already accounted for them in the
  // edge rows. Two inner keys at one position give two rows at the same height, hence a sharp
  // colour step.
  for (const GradientKey& k : keys)
    if (k.position > 0 && k.position < 1) row(k.position, k.color);
  row(1, ColorAt(keys, 1));
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  // The shader puts the strip at depth 1.0, equal to a depth buffer cleared to 1, so a plain
  // less-than test would reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  program_.Use();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  // Clearing the depth buffer obeys this mask, so leaving it off would keep old depths into the
  // next frame.
  glDepthMask(GL_TRUE);
  // A strip of n vertices holds n - 2 triangles: one inner key makes three rows, six vertices and
  // four triangles.
  return static_cast<int>(vertices_.size()) - 2;
}

}  // namespace engine
