#pragma once
// The canvas batch: every panel, glyph, image and line of the canvas goes into one vertex stream.
// Each kind of quad has its own small shader (rounded rectangle by signed distance, distance-field
// glyph, textured image, capsule line, plain colour), and quads are gathered
// into runs of one kind: a quad joins the latest run of its kind unless something queued in a
// later run overlaps it, so the picture is the same as painting in order while a menu of buttons
// is a run of panels, one of icons and one of labels. A draw call is one run (images of one texture); the stream is flushed only when full.
//
// Opaque panels are not blended over what lies under them: each quad gets a depth by its place in
// the stream (later = nearer), the inside of every opaque panel goes to a flat-colour pass drawn
// first with depth writes, and the blended pass then skips every pixel an opaque panel drawn later
// covers, by the depth test. The picture is the same as painting in order; what is hidden is never
// shaded. This needs a depth buffer of 24 bits; without one (the window on a software rasteriser)
// the opaque insides join the plain-colour runs in painter's order: the same picture again (an
// opaque colour blends to itself), and Mesa's software rasteriser fills plain colour, blended or
// not, on its fast path there; blended they cost no more than unblended runs of their own, which
// would break the blended runs up.
//
// Only a panel's rim pays for its shape: a panel big enough is cut into a 3 x 3 grid (CutPanel)
// whose eight outer cells run the rounded-box shader and whose middle cell, where the fill covers
// every pixel in full, is a plain colour: the opaque pass's for an opaque panel, a blended run of
// flat quads (kind "flat") for a large see-through one. A shadow under an opaque panel leaves out
// what that panel's middle hides, and quads wholly off the drawable are dropped.
//
// Coordinates are drawable pixels, origin bottom-left, y up (the canvas's world space).
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/font_atlas.h"
#include "engine/render/gl_program.h"
#include "engine/render/line_tessellator.h"

namespace engine {

/// A rectangle placed on the screen: its centre, and the screen directions of its local x and y
/// axes scaled to half its width and height (so rotated and scaled widgets draw as they hit).
struct UiFrame {
  glm::vec2 center{0};
  glm::vec2 halfX{1, 0};  ///< centre to the middle of the right edge, pixels
  glm::vec2 halfY{0, 1};  ///< centre to the middle of the top edge, pixels
  /// An axis-aligned frame from its bottom-left and top-right corners.
  static UiFrame FromRect(glm::vec2 min, glm::vec2 max) { return {(min + max) * 0.5f, {(max.x - min.x) * 0.5f, 0}, {0, (max.y - min.y) * 0.5f}}; }
};

struct UiPanelStyle {
  glm::vec4 color{1};
  float cornerRadius = 0;   ///< pixels
  float softness = 1;       ///< width of the edge's fade, pixels (1 = crisp, antialiased)
  float borderWidth = 0;    ///< pixels, drawn inside the edge
  glm::vec4 borderColor{0, 0, 0, 1};
};

struct UiTextStyle {
  float size = 32;           ///< em height, pixels
  glm::vec4 color{1};
  FontFace face = FontFace::Regular;
  float outlineWidth = 0;    ///< pixels around each glyph
  glm::vec4 outlineColor{0, 0, 0, 1};
  /// 0 = left, 0.5 = centred, 1 = right (of the frame's width).
  float alignX = 0.5f;
  /// 0 = bottom, 0.5 = middle, 1 = top (of the frame's height).
  float alignY = 0.5f;
};

/// How a panel's quad is cut, in the panel's own axes from its centre (pixels): the quad reaches
/// `outer` (the edge plus room for its fade), and inside `inner` every pixel is the fill colour in
/// full (past the corner arcs, the border and the fade). `split` is false when the middle is too
/// small to be worth cutting out; the panel is then one quad to `outer`.
struct PanelCut {
  bool split = false;
  glm::vec2 outer{0};
  glm::vec2 inner{0};
};
/// `halfSize` is half the panel's width and height; `radius` its corner radius, already clamped.
PanelCut CutPanel(glm::vec2 halfSize, float radius, float softness, float borderWidth);
/// How far in from a panel's edge its fill covers every pixel in full: past the rounded corners
/// (0.3 r keeps a corner of the inside within the arc), the border and the edge's fade.
float PanelInset(float radius, float softness, float borderWidth);

/// `top` over `bottom` as one colour (straight alpha): drawn with the canvas's blending it gives
/// what drawing `bottom` and then `top` gives.
glm::vec4 BlendOver(glm::vec4 top, glm::vec4 bottom);

class UiBatch {
 public:
  UiBatch() = default;
  ~UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;

  /// Compiles the shaders and uploads the font atlas. False when GL refused (logged). With
  /// `linesWhenDrawn` the lines' program is built only when the first line is drawn (each program
  /// held costs a software driver about a MiB; most screens draw no line).
  bool Init(bool es, const FontAtlas* font, bool linesWhenDrawn = false);
  /// Starts a canvas pass over a drawable of `size` pixels (clears the depth buffer it sorts by).
  /// A `held` pass is built but nothing of it reaches GL (not even the clear) until Release, so the
  /// caller may look at its record first and drop it.
  void Begin(glm::ivec2 size, bool held = false);
  /// Draws what is queued; returns the draw calls made since Begin (none when held).
  int End();
  /// Draws a held pass after its End. False when it outgrew one flush (the batch's capacity) and
  /// was dropped: it must then be built again unheld. With `clips` (drawable pixels: x, y, width,
  /// height; none overlapping another) it is drawn inside each of them only, over what `under`
  /// draws there first (called with the scissor test on and set to the clip).
  bool Release(std::span<const glm::ivec4> clips = {}, const std::function<void(const glm::ivec4&)>& under = {});
  /// The held pass fits one flush, so Release will draw it.
  bool Whole() const { return !overflowed_; }
  /// The draw calls the held pass takes each time it is drawn (once, or once inside each clip).
  int HeldDrawCalls() const { return static_cast<int>(runs_.size()) + (solids_.empty() ? 0 : 1); }
  /// Where two records of passes (RecordInto) differ on the drawable: for each quad that is not the
  /// same in both, its box before and its box now (min x, min y, max x, max y, pixels), into
  /// `boxes`. Outside those boxes both paint the same pixels. False when they differ in more than
  /// their quads' vertices (another drawable, another count of quads, other runs or textures).
  static bool Changes(std::span<const uint8_t> before, std::span<const uint8_t> now, std::vector<glm::vec4>& boxes);
  /// Everything the passes from now on send to GL (the drawable's size, the sort mode, every
  /// vertex in stream order, each run's kind, length and texture) is appended to `record` as
  /// bytes, at each flush; two passes with equal records paint the same pixels. Null: none.
  void RecordInto(std::vector<uint8_t>* record) { record_ = record; }

  void AddPanel(const UiFrame& frame, const UiPanelStyle& style);
  /// A panel over its shadow, the panel moved by `shadowOffset`: the same picture as the shadow
  /// then the panel, without drawing what an opaque panel's middle hides, and with one blended
  /// quad where a see-through panel's middle lies over the shadow's.
  void AddShadowedPanel(const UiFrame& frame, const UiPanelStyle& style, glm::vec2 shadowOffset,
                        const UiPanelStyle& shadowStyle);
  /// A texture stretched over the frame, tinted; `uvMin`/`uvMax` pick part of it (v down).
  void AddImage(const UiFrame& frame, unsigned texture, glm::vec4 tint, glm::vec2 uvMin = {0, 0},
                glm::vec2 uvMax = {1, 1});
  /// Text laid out inside the frame; a frame narrower than the text lets it run over.
  void AddText(const UiFrame& frame, std::string_view text, const UiTextStyle& style);
  /// A thick round-capped line through `points` (pixels).
  void AddLine(std::span<const glm::vec2> points, float width, glm::vec4 color, bool smooth = true);

  int DrawCalls() const { return drawCalls_; }
  /// Opaque panel insides drawn as plain colour since Begin (without blending when sorted by depth).
  int SolidQuads() const { return solidCount_; }
  /// The opaque insides are sorted by the depth buffer (one bound at Init had 24 bits), rather
  /// than painted in order.
  bool DepthSorted() const { return sorted_; }
  size_t Triangles() const { return triangles_; }
  const FontAtlas* Font() const { return font_; }

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec2 local;
    glm::vec4 params;
    std::array<uint8_t, 4> color;
    std::array<uint8_t, 4> color2;
    float depth;  ///< clip-space z: the quad's place in the stream
  };
  static constexpr size_t kMaxQuads = 16384;      // the most one flush draws
  static constexpr size_t kReservedQuads = 1024;  // room made at Init
  static constexpr int kModes = 5;  // panel, text, image, line, flat (a plain colour)
  // Quads of one kind drawn together, in the order the runs were begun.
  struct Run {
    uint8_t mode;
    uint32_t quads;
    uint32_t firstBox;  // its first entry in boxes_
    unsigned texture;   // images: the texture they read
  };
  // The box around neighbouring quads of one run in the stream (a label, a line), pixels.
  struct Box {
    uint32_t run;
    glm::vec2 min, max;
  };
  // Queues a quad (blended) of a kind at `depth` (a new one when negative); returns its depth.
  // A quad joins the box of the one before it in its run unless `ownBox` (a panel's cells, which
  // would otherwise make one box of the whole panel around a middle cell of another run).
  float Quad(uint8_t mode, Vertex v0, Vertex v1, Vertex v2, Vertex v3, unsigned texture = 0, float depth = -1,
             bool ownBox = false);
  // The eight outer cells of a panel's 3 x 3 grid on the lines `xs`, `ys` (its own axes, outer
  // edge to outer edge; empty cells are skipped), or the whole panel as one quad when the middle is
  // a point. `middle`, when set, are the middle cell's screen corners (counter-clockwise from
  // bottom-left), for a quad the caller draws there.
  void Rim(const UiFrame& frame, const UiPanelStyle& style, const float (&xs)[4], const float (&ys)[4],
           const glm::vec2* middle, float depth);
  // A blended plain-colour quad, corners counter-clockwise.
  void FlatQuad(const glm::vec2 (&corners)[4], glm::vec4 color, float depth);
  // The depth of the next quad in the stream (nearer than every quad before it).
  float NextDepth();
  // The flat, opaque inside of a panel at the panel's depth, corners counter-clockwise.
  void Solid(const glm::vec2 (&corners)[4], glm::vec4 color, float depth);
  void ClearRuns();
  void ClearTarget();  // the depth (and stencil) the opaque insides sort by
  void Record();       // what is queued, into record_
  void Flush();
  bool BuildProgram(int mode);  // programs_[mode] and its uniforms; false when GL refused
  // The index buffer names the corners of at least `quads` quads (binds the vertex array).
  void EnsureIndices(size_t quads);

  GlProgram programs_[kModes];  // the flat program also draws the opaque pass
  bool tried_[kModes] = {};     // BuildProgram was called (not again after a failure)
  bool es_ = false;
  int uProjection_[kModes] = {-1, -1, -1, -1, -1};
  std::vector<Run> runs_;
  std::vector<Box> boxes_;
  int latest_[kModes] = {-1, -1, -1, -1, -1};  // the latest run of each kind
  std::vector<uint32_t> quadRun_;  // the run of each queued quad, in stream order
  bool sorted_ = false;  // depth-sorted opaque insides in use (a 24-bit depth buffer)
  bool held_ = false;      // nothing reaches GL until Release
  bool overflowed_ = false;  // a held pass that needed a flush halfway
  std::vector<uint8_t>* record_ = nullptr;
  std::span<const glm::ivec4> clips_;  // a Release's, while it flushes
  const std::function<void(const glm::ivec4&)>* under_ = nullptr;
  uint32_t sequence_ = 0;
  int solidCount_ = 0;
  std::vector<Vertex> solids_;
  std::vector<Vertex> upload_;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, fontTexture_ = 0, whiteTexture_ = 0;
  size_t indexQuads_ = 0;  // quads the index buffer holds
  const FontAtlas* font_ = nullptr;
  std::vector<Vertex> vertices_;
  std::vector<LineVertex> lineScratch_;
  std::vector<glm::vec2> smoothScratch_;
  std::vector<float> lineWidths_;
  glm::ivec2 size_{1, 1};
  int drawCalls_ = 0;
  size_t triangles_ = 0;
};

}  // namespace engine
