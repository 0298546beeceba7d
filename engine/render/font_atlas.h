#pragma once
// Glyph atlas for the canvas text: signed-distance glyphs of DejaVu Sans (regular and bold) built
// with stb_truetype at load time, so one atlas draws crisp text and outlines at any size.
// Building the fields takes a good part of a second's start-up; given a cache file, the atlas is
// written there once and read back on later starts (checked against the fonts' bytes, the sizes and
// the glyph set: a stale or damaged cache is built anew and replaced).
// Headless: it builds pixels and measures text; the renderer uploads the pixels.
//
// Text is UTF-8; code points the atlas lacks draw as '?'. Lines break at '\n'.
// Layout works in a y-up pixel space with the origin at the top-left corner of the text block.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class FontFace : uint8_t { Regular = 0, Bold = 1 };

class FontAtlas {
 public:
  /// One glyph's box in the atlas and how it sits on the pen, in atlas pixels (the base size).
  struct Glyph {
    uint32_t codepoint = 0;
    int x = 0, y = 0, w = 0, h = 0;  ///< rectangle in the atlas, pixels, y down from the top row
    float xOffset = 0;               ///< left edge relative to the pen
    float yOffset = 0;               ///< top edge relative to the baseline, positive up
    float advance = 0;               ///< pen advance
    int glyphIndex = 0;              ///< the face's own index (kerning)
  };
  /// Where one glyph lands on the screen (y up) and where it is in the atlas (0..1, v down).
  struct PlacedGlyph {
    glm::vec2 min{0}, max{0};
    glm::vec2 uvMin{0}, uvMax{0};
  };

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  /// The fonts the game ships with (fonts-dejavu-core).
  static std::filesystem::path DefaultRegularPath();
  static std::filesystem::path DefaultBoldPath();

  /// Builds the atlas from a regular and a bold TrueType file. Empty string on success, else why not.
  /// `basePixels` is the em height the distance field is sampled at (32..128).
  /// With a `cache` path the atlas is read from it when it holds this very atlas, else built and
  /// written there (a failure to write only costs the next start its time).
  std::string Build(const std::filesystem::path& regular, const std::filesystem::path& bold,
                    float basePixels = 48.0f, const std::filesystem::path& cache = {});
  bool Ready() const { return ready_; }
  /// True when the last Build read its atlas from the cache.
  bool FromCache() const { return fromCache_; }

  /// Atlas pixels: one byte per texel, 128 on the glyph edge, higher inside. Empty once released.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  /// Frees the pixels once they are uploaded (0.6 MiB at the base size); measuring and glyph boxes stay.
  void ReleasePixels() { std::vector<uint8_t>().swap(pixels_); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  float BasePixels() const { return basePixels_; }
  /// Atlas pixels the distance field spans either side of the edge.
  float DistanceRange() const { return static_cast<float>(kPadding); }

  /// The glyph for a code point (the '?' glyph when missing); nullptr only before Build.
  const Glyph* Find(FontFace face, uint32_t codepoint) const;
  /// Distance between baselines at `pixelSize` (em height in pixels).
  float LineHeight(float pixelSize) const;
  /// Ascent above the baseline at `pixelSize`.
  float Ascent(float pixelSize) const;

  /// Size of the text block: the widest line's advance and lines x line height.
  glm::vec2 Measure(std::string_view text, float pixelSize, FontFace face = FontFace::Regular) const;
  /// Width of each line (for alignment); fills `widths` (cleared first).
  void MeasureLines(std::string_view text, float pixelSize, FontFace face, std::vector<float>& widths) const;

  /// Breaks `text` into lines no wider than `maxWidth` at spaces (a single word wider than that
  /// keeps its own line); '\n' always breaks. Writes the result to `out` (cleared first).
  void Wrap(std::string_view text, float pixelSize, FontFace face, float maxWidth, std::string& out) const;

  /// Lays the text out: calls fn(const PlacedGlyph&) for each visible glyph. `lineOffsets` (may be
  /// empty) shifts each line horizontally, for centred or right-aligned text.
  template <class Fn>
  void Layout(std::string_view text, float pixelSize, FontFace face, const std::vector<float>& lineOffsets,
              Fn&& fn) const;

  /// Decodes one UTF-8 code point at `i`, advancing it; malformed bytes read as U+FFFD.
  static uint32_t NextCodepoint(std::string_view text, size_t& i);

 private:
  static constexpr int kPadding = 6;
  struct FaceData;
  float Kern(FontFace face, const Glyph* a, const Glyph* b) const;
  float Scale(float pixelSize) const { return pixelSize / basePixels_; }
  bool LoadCache(const std::filesystem::path& cache, uint64_t key);
  void SaveCache(const std::filesystem::path& cache, uint64_t key) const;
  std::string Index();
  std::string Finish();  // drops the font files, then indexes

  FaceData* faces_[2] = {nullptr, nullptr};
  std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0;
  float basePixels_ = 48;
  float ascent_ = 0, lineHeight_ = 0;  // at the base size
  bool ready_ = false;
  bool fromCache_ = false;
};

template <class Fn>
void FontAtlas::Layout(std::string_view text, float pixelSize, FontFace face, const std::vector<float>& lineOffsets,
                       Fn&& fn) const {
  if (!ready_) return;
  const float s = Scale(pixelSize);
  size_t line = 0;
  float penX = lineOffsets.empty() ? 0.0f : lineOffsets[0];
  float baseline = -ascent_ * s;
  const Glyph* prev = nullptr;
  const float iw = 1.0f / static_cast<float>(width_), ih = 1.0f / static_cast<float>(height_);
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = NextCodepoint(text, i);
    if (cp == '\n') {
      ++line;
      penX = line < lineOffsets.size() ? lineOffsets[line] : 0.0f;
      baseline -= lineHeight_ * s;
      prev = nullptr;
      continue;
    }
    const Glyph* g = Find(face, cp);
    if (!g) continue;
    if (prev) penX += Kern(face, prev, g) * s;
    if (g->w > 0 && g->h > 0) {
      PlacedGlyph p;
      p.min = {penX + g->xOffset * s, baseline + (g->yOffset - static_cast<float>(g->h)) * s};
      p.max = {penX + (g->xOffset + static_cast<float>(g->w)) * s, baseline + g->yOffset * s};
      p.uvMin = {static_cast<float>(g->x) * iw, static_cast<float>(g->y) * ih};
      p.uvMax = {static_cast<float>(g->x + g->w) * iw, static_cast<float>(g->y + g->h) * ih};
      fn(p);
    }
    penX += g->advance * s;
    prev = g;
  }
}

}  // namespace engine
