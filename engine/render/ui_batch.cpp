#include "engine/render/ui_batch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr uint8_t kModePanel = 0, kModeText = 1, kModeImage = 2, kModeLine = 3, kModeFlat = 4;

// One program per kind of quad (MODE is defined in front of the source): a software rasteriser
// runs every branch of a shader for every pixel, so a panel must not pay for glyphs and lines.
// What is the same over a quad is flat (never interpolated); only the colour of a panel and the
// shape's own coordinates run across it.
const char* kVaryings = R"(
#define PANEL 0
#define TEXT 1
#define IMAGE 2
#define LINE 3
#if MODE == PANEL
VARYING vec4 vColor;
flat VARYING vec4 vColor2;
flat VARYING float vBorder;
#elif MODE == TEXT
flat VARYING vec4 vColor;
flat VARYING vec4 vColor2;
#else
flat VARYING vec4 vColor;
#endif
#if MODE != IMAGE
flat VARYING vec4 vParams;
#endif
#if MODE == PANEL || MODE == LINE
VARYING vec2 vLocal;
#endif
#if MODE == TEXT || MODE == IMAGE
VARYING vec2 vUv;
#endif
)";

const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aParams;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aColor2;
layout(location = 7) in float aDepth;
uniform vec2 uSize;
void main() {
  vColor = aColor;
#if MODE == PANEL
  vBorder = aUv.x;
#endif
#if MODE == PANEL || MODE == TEXT
  vColor2 = aColor2;
#endif
#if MODE != IMAGE
  vParams = aParams;
#endif
#if MODE == PANEL || MODE == LINE
  vLocal = aLocal;
#endif
#if MODE == TEXT || MODE == IMAGE
  vUv = aUv;
#endif
  gl_Position = vec4(aPosition / uSize * 2.0 - 1.0, aDepth, 1.0);
}
)";

// The middles of panels (opaque ones without blending, see-through ones blended): their colour,
// nothing else.
const char* kSolidVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 4) in vec4 aColor;
layout(location = 7) in float aDepth;
uniform vec2 uSize;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = vec4(aPosition / uSize * 2.0 - 1.0, aDepth, 1.0);
}
)";

const char* kSolidFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The smallest see-through panel middle drawn as a quad of its own, pixels: a draw call more
// costs about what a few thousand pixels of the panel shader cost on a software rasteriser.
constexpr float kMinSeeThroughMiddle = 128 * 128;

// Depth steps between neighbouring quads: 2^-21 of the clip range, four steps of a 24-bit buffer,
// room for two million quads a pass.
constexpr float kDepthStep = 1.0f / (1 << 20);

// Shapes by signed distance in pixels (negative inside), so every edge gets one pixel of
// antialiasing whatever the scale.
const char* kFragment = R"(
uniform sampler2D uFont;
uniform sampler2D uImage;
layout(location = 0) out vec4 fragColor;

#if MODE == PANEL
float RoundBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
#endif

#if MODE == TEXT
vec4 Over(vec4 top, vec4 bottom) {
  float a = top.a + bottom.a * (1.0 - top.a);
  vec3 rgb = (top.rgb * top.a + bottom.rgb * bottom.a * (1.0 - top.a)) / max(a, 1e-4);
  return vec4(rgb, a);
}
#endif

void main() {
  vec4 c;
#if MODE == PANEL
  float d = RoundBox(vLocal, vParams.xy, vParams.z);
  float soft = max(vParams.w, 1.0);
  float coverage = clamp(0.5 - d / soft, 0.0, 1.0);
  vec4 fill = vColor;
  if (vBorder > 0.0) {
    float inner = clamp(0.5 - (d + vBorder), 0.0, 1.0);
    fill = mix(vColor2, vColor, inner);
  }
  c = vec4(fill.rgb, fill.a * coverage);
#elif MODE == TEXT
  float s = texture(uFont, vUv).r;
  float d = (s * 255.0 - 128.0) / 128.0 * vParams.z * vParams.x;
  vec4 fill = vec4(vColor.rgb, vColor.a * clamp(d + 0.5, 0.0, 1.0));
  if (vParams.y > 0.0) {
    vec4 outline = vec4(vColor2.rgb, vColor2.a * clamp(d + vParams.y + 0.5, 0.0, 1.0));
    c = Over(fill, outline);
  } else {
    c = fill;
  }
#elif MODE == IMAGE
  c = texture(uImage, vUv) * vColor;
#else
  vec2 ba = vParams.xy;
  float h = clamp(dot(vLocal, ba) / max(dot(ba, ba), 1e-6), 0.0, 1.0);
  float d = length(vLocal - ba * h) - vParams.z;
  c = vec4(vColor.rgb, vColor.a * clamp(0.5 - d, 0.0, 1.0));
#endif
  // No discard: a clear fragment blends to nothing anyway, and without it the depth test can turn
  // pixels away before they are shaded.
  fragColor = c;
}
)";

std::array<uint8_t, 4> Pack(glm::vec4 c) {
  const auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

glm::vec2 SafeNormalize(glm::vec2 v, glm::vec2 fallback) {
  const float l = glm::length(v);
  return l > 1e-6f ? v / l : fallback;
}

}  // namespace

UiBatch::~UiBatch() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
  if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
}

bool UiBatch::BuildProgram(int m) {
  tried_[m] = true;
  static constexpr const char* kNames[kModes] = {"canvas-panel", "canvas-text", "canvas-image", "canvas-line",
                                                 "canvas-flat"};
  const std::string defines = "#define MODE " + std::to_string(m) + "\n";
  const bool built = m == kModeFlat
                         ? programs_[m].Build(kNames[m], kSolidVertex, kSolidFragment, es_)
                         : programs_[m].Build(kNames[m], defines + "#define VARYING out\n" + kVaryings + kVertex,
                                              defines + "#define VARYING in\n" + kVaryings + kFragment, es_);
  if (!built) return false;
  programs_[m].Use();
  uProjection_[m] = programs_[m].Uniform("uSize");
  if (m == kModeFlat) return true;
  glUniform1i(programs_[m].Uniform("uFont"), 0);
  glUniform1i(programs_[m].Uniform("uImage"), 1);
  return true;
}

bool UiBatch::Init(bool es, const FontAtlas* font, bool linesWhenDrawn) {
  font_ = font;
  es_ = es;
  for (int m = 0; m < kModes; ++m)
    if (!(linesWhenDrawn && m == kModeLine) && !BuildProgram(m)) return false;
  // The depth buffer of the framebuffer bound now (the window's, as a rule) orders the quads;
  // with fewer than 24 bits they would collide.
  GLint bound = 0, depthBits = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
  glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, bound ? GL_DEPTH_ATTACHMENT : GL_DEPTH,
                                        GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
  (void)glGetError();  // a framebuffer without a depth buffer may report an error here
  sorted_ = depthBits >= 24;
  if (!sorted_) Log::Info("canvas: no 24-bit depth buffer; opaque panel insides are plain colour painted in order");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  indexQuads_ = 0;
  EnsureIndices(kReservedQuads);
  const auto attr = [](GLuint i, GLint n, GLenum type, GLboolean norm, size_t offset) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, n, type, norm, sizeof(Vertex), reinterpret_cast<const void*>(offset));
  };
  attr(0, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, position));
  attr(1, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, uv));
  attr(2, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, local));
  attr(3, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex, params));
  attr(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, color));
  attr(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, color2));
  attr(7, 1, GL_FLOAT, GL_FALSE, offsetof(Vertex, depth));
  glBindVertexArray(0);

  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (font_ && font_->Ready())
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_->Width(), font_->Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_->Pixels().data());
  else {
    const uint8_t zero = 0;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &zero);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Room for a busy window's quads (a menu frame queues about 350, a race frame 430); a frame that
  // needs more grows them once and keeps the room.
  vertices_.reserve(kReservedQuads * 4);
  upload_.reserve(kReservedQuads * 4);
  quadRun_.reserve(kReservedQuads);
  runs_.reserve(256);
  boxes_.reserve(1024);
  solids_.reserve(1024);
  return true;
}

void UiBatch::Begin(glm::ivec2 size, bool held) {
  size_ = glm::max(size, glm::ivec2(1));
  drawCalls_ = 0;
  triangles_ = 0;
  vertices_.clear();
  ClearRuns();
  solids_.clear();
  sequence_ = 0;
  solidCount_ = 0;
  held_ = held;
  overflowed_ = false;
  if (!held_) ClearTarget();
}

void UiBatch::ClearTarget() {
  if (sorted_) {
    // Depth and stencil together: a software rasteriser clears a combined buffer in one fill,
    // while clearing the depth alone keeps the stencil bits pixel by pixel.
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
}

int UiBatch::End() {
  Record();
  if (held_) return 0;  // kept queued for Release
  Flush();
  return drawCalls_;
}

bool UiBatch::Release(std::span<const glm::ivec4> clips, const std::function<void(const glm::ivec4&)>& under) {
  if (!held_) return true;
  held_ = false;
  if (overflowed_) {
    vertices_.clear();
    ClearRuns();
    solids_.clear();
    return false;
  }
  if (clips.empty()) {
    ClearTarget();
    Flush();
    return true;
  }
  clips_ = clips;
  under_ = under ? &under : nullptr;
  Flush();
  clips_ = {};
  under_ = nullptr;
  return true;
}

namespace {
// Reads a record (UiBatch::RecordInto) part by part.
struct RecordReader {
  std::span<const uint8_t> bytes;
  size_t at = 0;
  bool Take(size_t n, std::span<const uint8_t>& out) {
    if (bytes.size() - at < n) return false;
    out = bytes.subspan(at, n);
    at += n;
    return true;
  }
};
}  // namespace

bool UiBatch::Changes(std::span<const uint8_t> before, std::span<const uint8_t> now, std::vector<glm::vec4>& boxes) {
  boxes.clear();
  if (before.size() != now.size()) return false;
  RecordReader a{before}, b{now};
  const auto same = [](std::span<const uint8_t> x, std::span<const uint8_t> y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end());
  };
  // Where a quad (four vertices) lies, as {min, max}.
  const auto box = [](std::span<const uint8_t> quad) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int k = 0; k < 4; ++k) {
      Vertex v;
      std::memcpy(&v, quad.data() + static_cast<size_t>(k) * sizeof(Vertex), sizeof(Vertex));
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    return glm::vec4(lo, hi);
  };
  constexpr size_t kHeader = sizeof(glm::ivec2) + sizeof(bool) + 3 * sizeof(uint64_t);
  constexpr size_t kRun = sizeof(uint8_t) + sizeof(uint32_t) + sizeof(unsigned);
  while (a.at < before.size()) {
    std::span<const uint8_t> ha, hb;
    if (!a.Take(kHeader, ha) || !b.Take(kHeader, hb) || !same(ha, hb)) return false;
    uint64_t counts[3];
    std::memcpy(counts, ha.data() + sizeof(glm::ivec2) + sizeof(bool), sizeof counts);
    const uint64_t quads = (counts[0] + counts[1]) / 4;
    for (uint64_t q = 0; q < quads; ++q) {
      std::span<const uint8_t> qa, qb;
      if (!a.Take(4 * sizeof(Vertex), qa) || !b.Take(4 * sizeof(Vertex), qb)) return false;
      if (same(qa, qb)) continue;
      boxes.push_back(box(qa));
      boxes.push_back(box(qb));
    }
    std::span<const uint8_t> ra, rb;
    const size_t order = counts[0] / 4 * sizeof(uint32_t) + counts[2] * kRun;
    if (!a.Take(order, ra) || !b.Take(order, rb) || !same(ra, rb)) return false;
  }
  return true;
}

void UiBatch::Record() {
  if (!record_) return;
  std::vector<uint8_t>& out = *record_;
  const auto add = [&](const void* data, size_t bytes) {
    const auto* b = static_cast<const uint8_t*>(data);
    out.insert(out.end(), b, b + bytes);
  };
  const uint64_t counts[3] = {vertices_.size(), solids_.size(), runs_.size()};
  add(&size_, sizeof size_);
  add(&sorted_, sizeof sorted_);
  add(counts, sizeof counts);
  // Every vertex is built from a zeroed one, so its bytes are its values.
  static_assert(sizeof(Vertex) == 13 * 4, "recorded byte for byte: no padding");
  add(vertices_.data(), vertices_.size() * sizeof(Vertex));
  add(solids_.data(), solids_.size() * sizeof(Vertex));
  add(quadRun_.data(), quadRun_.size() * sizeof(uint32_t));
  for (const Run& r : runs_) {
    add(&r.mode, sizeof r.mode);
    add(&r.quads, sizeof r.quads);
    add(&r.texture, sizeof r.texture);
  }
}

float UiBatch::Quad(uint8_t mode, Vertex v0, Vertex v1, Vertex v2, Vertex v3, unsigned texture, float depth,
                    bool ownBox) {
  if ((vertices_.size() + solids_.size()) / 4 + 2 > kMaxQuads) {
    Record();
    if (held_) {
      // Too much to hold in one flush: the rest is still built (and recorded), but Release drops it.
      overflowed_ = true;
      vertices_.clear();
      ClearRuns();
      solids_.clear();
    } else {
      Flush();
    }
  }
  if (depth < 0) depth = NextDepth();
  const glm::vec2 lo = glm::min(glm::min(v0.position, v1.position), glm::min(v2.position, v3.position));
  const glm::vec2 hi = glm::max(glm::max(v0.position, v1.position), glm::max(v2.position, v3.position));
  // Wholly off the drawable (the rim of a dimmer larger than the screen): nothing to draw, and
  // nothing for later quads to wait on.
  if (hi.x <= 0 || hi.y <= 0 || lo.x >= static_cast<float>(size_.x) || lo.y >= static_cast<float>(size_.y))
    return depth;
  v0.depth = v1.depth = v2.depth = v3.depth = depth;
  vertices_.push_back(v0);
  vertices_.push_back(v1);
  vertices_.push_back(v2);
  vertices_.push_back(v3);
  // The quad may move back into the latest run of its kind when nothing queued in a later run
  // touches it. Neighbours in one run share a box, so a label or a line is one box to test.
  int join = latest_[mode];
  if (mode == kModeImage) {
    // Images of another texture are runs of their own: the latest run of this one, not far back.
    constexpr size_t kImageLookBack = 64;
    join = -1;
    const size_t stop = runs_.size() > kImageLookBack ? runs_.size() - kImageLookBack : 0;
    for (size_t i = runs_.size(); i-- > stop;)
      if (runs_[i].mode == kModeImage && runs_[i].texture == texture) {
        join = static_cast<int>(i);
        break;
      }
  }
  if (join >= 0 && static_cast<size_t>(join) + 1 < runs_.size()) {
    constexpr size_t kMaxTests = 512;  // past that many boxes a new run is cheaper than looking
    const size_t from = runs_[static_cast<size_t>(join) + 1].firstBox;
    if (boxes_.size() - from > kMaxTests) {
      join = -1;
    } else {
      for (size_t b = from; b < boxes_.size(); ++b) {
        const Box& o = boxes_[b];
        if (o.run > static_cast<uint32_t>(join) && lo.x < o.max.x && o.min.x < hi.x && lo.y < o.max.y && o.min.y < hi.y) {
          join = -1;
          break;
        }
      }
    }
  }
  if (join < 0) {
    join = static_cast<int>(runs_.size());
    runs_.push_back({mode, 0, static_cast<uint32_t>(boxes_.size()), texture});
    latest_[mode] = join;
  }
  if (!ownBox && !boxes_.empty() && boxes_.back().run == static_cast<uint32_t>(join)) {
    boxes_.back().min = glm::min(boxes_.back().min, lo);
    boxes_.back().max = glm::max(boxes_.back().max, hi);
  } else {
    boxes_.push_back({static_cast<uint32_t>(join), lo, hi});
  }
  ++runs_[static_cast<size_t>(join)].quads;
  quadRun_.push_back(static_cast<uint32_t>(join));
  return depth;
}

float UiBatch::NextDepth() { return sorted_ ? 1.0f - kDepthStep * static_cast<float>(++sequence_) : 0.0f; }

void UiBatch::ClearRuns() {
  quadRun_.clear();
  runs_.clear();
  boxes_.clear();
  std::fill(std::begin(latest_), std::end(latest_), -1);
}

void UiBatch::Solid(const glm::vec2 (&corners)[4], glm::vec4 color, float depth) {
  Vertex v{};
  v.color = Pack(color);
  v.depth = depth;
  for (const glm::vec2& at : corners) {
    v.position = at;
    solids_.push_back(v);
  }
  ++solidCount_;
}

void UiBatch::EnsureIndices(size_t quads) {
  if (quads <= indexQuads_) return;
  // Grown by doubling up to the most one flush holds, so a frame that needs more pays once.
  size_t grown = std::max<size_t>(indexQuads_ * 2, 1);
  while (grown < quads) grown *= 2;
  indexQuads_ = std::min(grown, kMaxQuads);
  // 16-bit indices: kMaxQuads quads have 65,536 corners, the most an unsigned short can name.
  static_assert(kMaxQuads * 4 <= 65536);
  std::vector<uint16_t> indices(indexQuads_ * 6);
  for (size_t q = 0; q < indexQuads_; ++q) {
    const auto b = static_cast<uint16_t>(q * 4);
    const uint16_t quad[6] = {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
                              b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)};
    std::copy_n(quad, 6, indices.begin() + static_cast<ptrdiff_t>(q * 6));
  }
  glBindVertexArray(vao_);  // the index buffer is the vertex array's
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
               GL_STATIC_DRAW);
}

void UiBatch::Flush() {
  if ((vertices_.empty() && solids_.empty()) || !programs_[0].Id()) {
    vertices_.clear();
    ClearRuns();
    solids_.clear();
    return;
  }
  // The canvas owns its state: a flush may come in the middle of adding widgets, after any pass.
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  const size_t blended = vertices_.size() / 4, solid = solids_.size() / 4;
  EnsureIndices(blended + solid);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // A fresh store of just the queued vertices (the driver never waits on the previous call's, and
  // never clears or copies the whole capacity): the blended quads run by run, then the opaque
  // insides nearest first, so the depth test turns away as much as it can.
  for (size_t a = 0, b = solid; a + 1 < b; ++a, --b)
    std::swap_ranges(solids_.begin() + static_cast<ptrdiff_t>(a * 4), solids_.begin() + static_cast<ptrdiff_t>(a * 4 + 4),
                     solids_.begin() + static_cast<ptrdiff_t>((b - 1) * 4));
  // Each run's first quad in the upload, then every quad copied to its run's next place.
  uint32_t next = 0;
  for (Run& r : runs_) {
    const uint32_t quads = r.quads;
    r.quads = next;
    next += quads;
  }
  upload_.resize(vertices_.size() + solids_.size());
  for (size_t q = 0; q < blended; ++q) {
    const uint32_t at = runs_[quadRun_[q]].quads++;
    std::copy_n(vertices_.begin() + static_cast<ptrdiff_t>(q * 4), 4, upload_.begin() + static_cast<ptrdiff_t>(at) * 4);
  }
  std::copy(solids_.begin(), solids_.end(), upload_.begin() + static_cast<ptrdiff_t>(vertices_.size()));
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Vertex)), upload_.data(),
               GL_STREAM_DRAW);
  // Once over the drawable, or once inside each clip (Release) over what the caller draws there.
  const size_t passes = clips_.empty() ? 1 : clips_.size();
  if (!clips_.empty()) glEnable(GL_SCISSOR_TEST);
  for (size_t pass = 0; pass < passes; ++pass) {
  if (!clips_.empty()) {
    const glm::ivec4& clip = clips_[pass];
    glScissor(clip.x, clip.y, clip.z, clip.w);
    if (under_) (*under_)(clip);
    ClearTarget();
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glBindVertexArray(vao_);
  }
  if (sorted_) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  const auto draw = [&](size_t firstQuad, size_t quads) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(firstQuad * 6 * sizeof(uint16_t)));
    ++drawCalls_;
    triangles_ += quads * 2;
  };
  if (solid > 0) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    programs_[kModeFlat].Use();
    glUniform2f(uProjection_[kModeFlat], static_cast<float>(size_.x), static_cast<float>(size_.y));
    draw(blended, solid);
  }
  if (blended > 0) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // After the copy each run's count is the end of its quads in the upload.
    uint32_t first = 0;
    int bound = -1;
    unsigned image = 0;
    for (const Run& r : runs_) {
      if (r.mode != bound) {
        if (!tried_[r.mode]) BuildProgram(r.mode);  // a line's, at the first (the rest are built at Init)
        if (!programs_[r.mode].Id()) {  // it did not build (logged): its quads are left out
          first = r.quads;
          continue;
        }
        bound = r.mode;
        programs_[bound].Use();
        glUniform2f(uProjection_[bound], static_cast<float>(size_.x), static_cast<float>(size_.y));
      }
      if (r.mode == kModeImage && r.texture != image) {
        image = r.texture;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, image);
        glActiveTexture(GL_TEXTURE0);
      }
      draw(first, r.quads - first);
      first = r.quads;
    }
  }
  }
  if (!clips_.empty()) glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  vertices_.clear();
  ClearRuns();
  solids_.clear();
}

float PanelInset(float radius, float softness, float borderWidth) {
  // There the signed distance is at most -(border + fade + 1), so the shader gives the fill
  // colour at full coverage.
  return 0.3f * std::max(radius, 0.0f) + std::max(borderWidth, 0.0f) + std::max(softness, 1.0f) + 1.0f;
}

PanelCut CutPanel(glm::vec2 halfSize, float radius, float softness, float borderWidth) {
  const float soft = std::max(softness, 1.0f);
  PanelCut cut;
  cut.outer = halfSize + (soft + 1.0f);  // room for the fade outside the edge
  cut.inner = halfSize - PanelInset(radius, softness, borderWidth);
  // Eight more quads pay off once the middle is more than a sliver.
  cut.split = cut.inner.x >= 4 && cut.inner.y >= 4;
  if (!cut.split) cut.inner = glm::vec2(0);
  return cut;
}

namespace {
// A panel's shape and axes, as its quads need them.
struct PanelShape {
  float hw, hh, radius, soft;
  glm::vec2 ux, uy;
  PanelCut cut;
};
std::optional<PanelShape> ShapeOf(const UiFrame& frame, const UiPanelStyle& style) {
  PanelShape p;
  p.hw = glm::length(frame.halfX), p.hh = glm::length(frame.halfY);
  if (p.hw <= 0 || p.hh <= 0 || (style.color.a <= 0 && style.borderWidth <= 0)) return std::nullopt;
  p.ux = SafeNormalize(frame.halfX, {1, 0}), p.uy = SafeNormalize(frame.halfY, {0, 1});
  p.soft = std::max(style.softness, 1.0f);
  p.radius = std::clamp(style.cornerRadius, 0.0f, std::min(p.hw, p.hh));
  p.cut = CutPanel({p.hw, p.hh}, p.radius, p.soft, style.borderWidth);
  return p;
}
}  // namespace

glm::vec4 BlendOver(glm::vec4 top, glm::vec4 bottom) {
  const float a = top.a + bottom.a * (1 - top.a);
  if (a <= 0) return glm::vec4(0);
  return {(glm::vec3(top) * top.a + glm::vec3(bottom) * bottom.a * (1 - top.a)) / a, a};
}

void UiBatch::Rim(const UiFrame& frame, const UiPanelStyle& style, const float (&xs)[4], const float (&ys)[4],
                  const glm::vec2* middle, float depth) {
  const float hw = glm::length(frame.halfX), hh = glm::length(frame.halfY);
  const glm::vec2 ux = SafeNormalize(frame.halfX, {1, 0}), uy = SafeNormalize(frame.halfY, {0, 1});
  Vertex v{};
  v.params = {hw, hh, std::clamp(style.cornerRadius, 0.0f, std::min(hw, hh)), std::max(style.softness, 1.0f)};
  v.uv = {style.borderWidth, 0};
  v.color = Pack(style.color);
  v.color2 = Pack(style.borderColor);
  // Cells that share an edge share its two vertices exactly, so no pixel along it is drawn twice
  // or missed; the middle's corners may come from the caller, who draws a quad there on them.
  const auto corner = [&](int i, int j) {
    Vertex c = v;
    c.local = {xs[i], ys[j]};
    c.position = frame.center + ux * xs[i] + uy * ys[j];
    if (middle && (i == 1 || i == 2) && (j == 1 || j == 2))
      c.position = middle[i == 1 ? (j == 1 ? 0 : 3) : (j == 1 ? 1 : 2)];
    return c;
  };
  if (!middle && xs[1] == xs[2] && ys[1] == ys[2]) {  // no middle: the panel is one quad
    Quad(kModePanel, corner(0, 0), corner(3, 0), corner(3, 3), corner(0, 3), 0, depth);
    return;
  }
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      if ((i != 1 || j != 1) && xs[i] < xs[i + 1] && ys[j] < ys[j + 1])
        Quad(kModePanel, corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1), 0, depth, true);
}

void UiBatch::FlatQuad(const glm::vec2 (&corners)[4], glm::vec4 color, float depth) {
  Vertex m{};
  m.color = Pack(color);
  Vertex q[4] = {m, m, m, m};
  for (int k = 0; k < 4; ++k) q[k].position = corners[k];
  Quad(kModeFlat, q[0], q[1], q[2], q[3], 0, depth, true);
}

void UiBatch::AddPanel(const UiFrame& frame, const UiPanelStyle& style) {
  const auto shape = ShapeOf(frame, style);
  if (!shape) return;
  const PanelCut& cut = shape->cut;
  const bool opaque = style.color.a >= 0.999f;
  // An opaque middle joins the opaque pass, which is one draw call whatever it holds (without a
  // depth buffer: the plain-colour runs, in painter's order, like a see-through one's); a see-through
  // one is a blended run of its own between the panels' runs (another draw call, often), which
  // pays off only over a large middle (kMinSeeThroughMiddle).
  const bool worth = opaque || 4 * cut.inner.x * cut.inner.y >= kMinSeeThroughMiddle;
  const glm::vec2 in = cut.split && worth ? cut.inner : glm::vec2(0);
  const float xs[4] = {-cut.outer.x, -in.x, in.x, cut.outer.x};
  const float ys[4] = {-cut.outer.y, -in.y, in.y, cut.outer.y};
  if (in.x == 0) {
    Rim(frame, style, xs, ys, nullptr, -1);
    return;
  }
  const auto at = [&](float x, float y) { return frame.center + shape->ux * x + shape->uy * y; };
  const glm::vec2 middle[4] = {at(xs[1], ys[1]), at(xs[2], ys[1]), at(xs[2], ys[2]), at(xs[1], ys[2])};
  const float depth = NextDepth();
  if (opaque) {
    Rim(frame, style, xs, ys, middle, depth);
    if (sorted_) {
      Solid(middle, style.color, depth);
    } else {
      FlatQuad(middle, style.color, depth);
      ++solidCount_;
    }
  } else {
    FlatQuad(middle, style.color, depth);
    Rim(frame, style, xs, ys, middle, depth);
  }
}

void UiBatch::AddShadowedPanel(const UiFrame& frame, const UiPanelStyle& style, glm::vec2 shadowOffset,
                               const UiPanelStyle& shadowStyle) {
  UiFrame shadowFrame = frame;
  shadowFrame.center += shadowOffset;
  const auto body = ShapeOf(frame, style);
  const auto shadow = ShapeOf(shadowFrame, shadowStyle);
  if (!body || !shadow) {
    AddPanel(shadowFrame, shadowStyle);
    AddPanel(frame, style);
    return;
  }
  // The panel's middle in the shadow's axes (the shadow is the panel moved, same axes).
  const glm::vec2 at(glm::dot(-shadowOffset, shadow->ux), glm::dot(-shadowOffset, shadow->uy));
  const glm::vec2 so = shadow->cut.outer;
  const bool opaque = style.color.a >= 0.999f;
  if (opaque && body->cut.split) {
    // The panel's opaque middle will hide the shadow there: the shadow's grid leaves that out,
    // pulled in by a pixel so that rounding never leaves a seam (the panel's rim next to its middle
    // is opaque too and covers that pixel).
    const glm::vec2 lo = glm::max(at - body->cut.inner + 1.0f, -so);
    const glm::vec2 hi = glm::min(at + body->cut.inner - 1.0f, so);
    if (hi.x - lo.x >= 4 && hi.y - lo.y >= 4) {
      const float xs[4] = {-so.x, lo.x, hi.x, so.x}, ys[4] = {-so.y, lo.y, hi.y, so.y};
      Rim(shadowFrame, shadowStyle, xs, ys, nullptr, NextDepth());
      AddPanel(frame, style);
      return;
    }
  }
  if (!opaque && body->cut.split && shadow->cut.split) {
    // Where both middles lie, the panel over its shadow is one colour: one blended quad of that
    // colour instead of two (the same picture up to a step of rounding). Each grid is cut at that
    // overlap, on the same corners, and its rim cells draw the rest of both middles by the shader.
    const glm::vec2 lo = glm::max(at - body->cut.inner, -shadow->cut.inner);
    const glm::vec2 hi = glm::min(at + body->cut.inner, shadow->cut.inner);
    if (hi.x - lo.x >= 4 && hi.y - lo.y >= 4 && (hi.x - lo.x) * (hi.y - lo.y) >= kMinSeeThroughMiddle) {
      const auto on = [&](float x, float y) { return shadowFrame.center + shadow->ux * x + shadow->uy * y; };
      const glm::vec2 both[4] = {on(lo.x, lo.y), on(hi.x, lo.y), on(hi.x, hi.y), on(lo.x, hi.y)};
      const float sx[4] = {-so.x, lo.x, hi.x, so.x}, sy[4] = {-so.y, lo.y, hi.y, so.y};
      Rim(shadowFrame, shadowStyle, sx, sy, both, NextDepth());
      const glm::vec2 bo = body->cut.outer;
      const float bx[4] = {-bo.x, lo.x - at.x, hi.x - at.x, bo.x}, by[4] = {-bo.y, lo.y - at.y, hi.y - at.y, bo.y};
      const float depth = NextDepth();
      FlatQuad(both, BlendOver(style.color, shadowStyle.color), depth);
      Rim(frame, style, bx, by, both, depth);
      return;
    }
  }
  AddPanel(shadowFrame, shadowStyle);
  AddPanel(frame, style);
}

void UiBatch::AddImage(const UiFrame& frame, unsigned texture, glm::vec4 tint, glm::vec2 uvMin, glm::vec2 uvMax) {
  if (tint.a <= 0) return;
  Vertex v{};
  v.color = Pack(tint);
  Vertex q[4] = {v, v, v, v};
  q[0].position = frame.center - frame.halfX - frame.halfY;
  q[1].position = frame.center + frame.halfX - frame.halfY;
  q[2].position = frame.center + frame.halfX + frame.halfY;
  q[3].position = frame.center - frame.halfX + frame.halfY;
  q[0].uv = {uvMin.x, uvMax.y};
  q[1].uv = {uvMax.x, uvMax.y};
  q[2].uv = {uvMax.x, uvMin.y};
  q[3].uv = {uvMin.x, uvMin.y};
  Quad(kModeImage, q[0], q[1], q[2], q[3], texture ? texture : whiteTexture_);
}

void UiBatch::AddText(const UiFrame& frame, std::string_view text, const UiTextStyle& style) {
  if (!font_ || !font_->Ready() || text.empty() || style.size <= 0) return;
  if (style.color.a <= 0 && (style.outlineWidth <= 0 || style.outlineColor.a <= 0)) return;
  const float w = 2 * glm::length(frame.halfX), h = 2 * glm::length(frame.halfY);
  const glm::vec2 ux = SafeNormalize(frame.halfX, {1, 0}), uy = SafeNormalize(frame.halfY, {0, 1});
  font_->MeasureLines(text, style.size, style.face, lineWidths_);
  float blockW = 0;
  for (float lw : lineWidths_) blockW = std::max(blockW, lw);
  const float blockH = static_cast<float>(lineWidths_.size()) * font_->LineHeight(style.size);
  for (float& lw : lineWidths_) lw = style.alignX * (blockW - lw);
  const glm::vec2 topLeft(-w * 0.5f + style.alignX * (w - blockW), -h * 0.5f + blockH + style.alignY * (h - blockH));

  Vertex v{};
  v.color = Pack(style.color);
  v.color2 = Pack(style.outlineColor);
  // Screen pixels per atlas pixel, the outline in pixels (it cannot reach past the field), the field's range.
  const float scale = style.size / font_->BasePixels();
  const float outline = std::min(style.outlineWidth, font_->DistanceRange() * scale - 1.0f);
  v.params = {scale, std::max(outline, 0.0f), font_->DistanceRange(), 0};
  font_->Layout(text, style.size, style.face, lineWidths_, [&](const FontAtlas::PlacedGlyph& g) {
    const glm::vec2 lo = topLeft + g.min, hi = topLeft + g.max;
    const auto at = [&](float x, float y) { return frame.center + ux * x + uy * y; };
    Vertex q[4] = {v, v, v, v};
    q[0].position = at(lo.x, lo.y);
    q[1].position = at(hi.x, lo.y);
    q[2].position = at(hi.x, hi.y);
    q[3].position = at(lo.x, hi.y);
    q[0].uv = {g.uvMin.x, g.uvMax.y};
    q[1].uv = {g.uvMax.x, g.uvMax.y};
    q[2].uv = {g.uvMax.x, g.uvMin.y};
    q[3].uv = {g.uvMin.x, g.uvMin.y};
    Quad(kModeText, q[0], q[1], q[2], q[3]);
  });
}

void UiBatch::AddLine(std::span<const glm::vec2> points, float width, glm::vec4 color, bool smooth) {
  if (points.empty() || width <= 0 || color.a <= 0) return;
  lineScratch_.clear();
  if (smooth && points.size() > 2) {
    smoothScratch_.clear();
    LineTessellator::Smooth(points, std::max(width * 0.5f, 3.0f), smoothScratch_);
    LineTessellator::Tessellate(smoothScratch_, width, lineScratch_);
  } else {
    LineTessellator::Tessellate(points, width, lineScratch_);
  }
  Vertex v{};
  v.color = Pack(color);
  for (size_t i = 0; i + 3 < lineScratch_.size(); i += 4) {
    Vertex q[4] = {v, v, v, v};
    for (int k = 0; k < 4; ++k) {
      const LineVertex& l = lineScratch_[i + static_cast<size_t>(k)];
      q[k].position = l.position;
      q[k].local = l.local;
      q[k].params = {l.segment.x, l.segment.y, l.radius, 0};
    }
    Quad(kModeLine, q[0], q[1], q[2], q[3]);
  }
}

}  // namespace engine
