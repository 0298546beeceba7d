#pragma once
// The screen background (a vertical gradient) as a cheap pass: one small shader, no blending, drawn
// after the opaque meshes on the far plane with the depth test on, so the pixels the track and the
// hills cover are never shaded twice. Key colours with alpha below 1 are mixed over the clear colour
// on the CPU, the way the blended background showed them.
// Needs a current GL context.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/gl_program.h"

namespace engine {

struct GradientKey;

class SkyPass {
 public:
  SkyPass() = default;
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  /// Compiles the shader and makes the vertex buffer. False when GL refused (logged).
  bool Init(bool es);
  /// Draws the gradient of `keys` (sorted, 0 = bottom … 1 = top; empty = white) over the whole
  /// viewport where the depth buffer is still clear. Returns the triangles drawn.
  int Draw(const std::vector<GradientKey>& keys, glm::vec4 clearColor);

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec4 color;
  };
  GlProgram program_;
  unsigned vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
};

}  // namespace engine
