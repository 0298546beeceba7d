/*
 * Turns a regular and a bold TrueType face into one single-channel atlas of glyph distance fields,
 * and measures and wraps UTF-8 text with its metrics. Build reads both fonts, derives a cache key
 * from them, then either loads a stored atlas or renders, packs and collects kerning; both ways
 * end in Finish, which drops the font data and calls Index. Lookups rely on the sorting done there
 * and on ready_, which is set last. Measure and MeasureLines walk text through NextCodepoint, Find
 * and Kern, and Wrap builds on Measure. Metrics are held at the base size and scaled on use.
 */
#include "engine/render/font_atlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <cstring>
#include <iterator>
#include <system_error>

#include <stb_truetype.h>

namespace engine {

// A kerning pair of the atlas's glyphs: the two face glyph indices, and the pen's shift between
// them in atlas pixels. Only pairs that shift at all are kept.
struct KernPair {
  uint32_t pair = 0;  // first glyph index << 16 | second
  float shift = 0;
};

// `info` refers to the bytes in `ttf`, so the vector must stay untouched while stb_truetype is in
// use; Finish clears both together.
struct FontAtlas::FaceData {
  std::vector<unsigned char> ttf;     // only while building: the kerning is read out into kerns
  stbtt_fontinfo info{};
  float scale = 1;                    // font units to base pixels
  std::vector<Glyph> glyphs;          // sorted by code point
  std::vector<KernPair> kerns;        // sorted by pair
  std::array<int16_t, 256> low{};     // index into glyphs for code points below 256, -1 when absent
  int fallback = -1;                  // the '?' glyph
};

namespace {

// Latin-1 covers the player names and flags' country names we ship; the rest are typographic marks
// the menus use.
std::vector<uint32_t> WantedCodepoints() {
  std::vector<uint32_t> cps;
  for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
  for (uint32_t c = 160; c < 256; ++c) cps.push_back(c);
  for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u,
                     0x2192u, 0x2605u, 0x2713u, 0x00D7u, 0xFFFDu})
    cps.push_back(c);
  // Sorted first because unique only drops neighbours: 0x00D7 is both in the 160 to 255 range and
  // in the list. That leaves 95 + 96 + 14 = 205 code points, in a fixed order that keeps the cache
  // key stable.
  std::sort(cps.begin(), cps.end());
  cps.erase(std::unique(cps.begin(), cps.end()), cps.end());
  return cps;
}

// FNV-1a, 64 bits: enough to tell one font file or glyph set from another.
uint64_t Hash(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}
constexpr uint64_t kHashStart = 0xcbf29ce484222325ull;
constexpr char kCacheMagic[8] = {'I', 'N', 'K', 'F', 'O', 'N', 'T', '2'};

// Copies the value's raw bytes in the host's own layout. The cache key does not cover that layout,
// so a change to Glyph or KernPair needs a new kCacheMagic.
template <class T>
void Put(std::string& out, const T& v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
template <class T>
bool Take(const std::string& in, size_t& at, T& v) {
  // `at` never passes in.size(), so the subtraction cannot wrap. On failure neither `at` nor `v`
  // changes.
  if (in.size() - at < sizeof v) return false;
  std::memcpy(&v, in.data() + at, sizeof v);
  at += sizeof v;
  return true;
}

bool ReadFile(const std::filesystem::path& path, std::vector<unsigned char>& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return !out.empty();
}

}  // namespace

FontAtlas::FontAtlas() = default;

// Deleting needs the complete FaceData, which is defined in this file.
FontAtlas::~FontAtlas() {
  delete faces_[0];
  delete faces_[1];
}

std::filesystem::path FontAtlas::DefaultRegularPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }
std::filesystem::path FontAtlas::DefaultBoldPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

// Returns an empty string on success, otherwise a message, with ready_ left false so that Find
// returns null. An empty `cache` path turns caching off.
std::string FontAtlas::Build(const std::filesystem::path& regular, const std::filesystem::path& bold,
                             float basePixels, const std::filesystem::path& cache) {
  ready_ = false;
  // Clamped before it is hashed, so requests of 10 and 32 pixels share one key.
  basePixels_ = std::clamp(basePixels, 32.0f, 128.0f);
  const std::filesystem::path paths[2] = {regular, bold};
  const std::vector<uint32_t> wanted = WantedCodepoints();

  // Render every glyph's distance field first, then pack them on shelves by height.
  struct Pending {
    int face;
    Glyph glyph;
    unsigned char* sdf;
  };
  std::vector<Pending> pending;
  const float onEdge = 128.0f;
  // The outline itself is stored as 128 and the value falls by 128 / kPadding per pixel outwards,
  // reaching 0 exactly at the edge of the padding.
  const float distScale = onEdge / static_cast<float>(kPadding);
  fromCache_ = false;
  // The key covers all that shapes the atlas: code points, clamped base size, padding and the
  // bytes of both fonts. That is why the fonts are read even when the cache turns out to match.
  uint64_t key = Hash(kHashStart, wanted.data(), wanted.size() * sizeof(uint32_t));
  key = Hash(key, &basePixels_, sizeof basePixels_);
  const int padding = kPadding;
  key = Hash(key, &padding, sizeof padding);
  for (int f = 0; f < 2; ++f) {
    delete faces_[f];
    faces_[f] = new FaceData();
    FaceData& fd = *faces_[f];
    if (!ReadFile(paths[f], fd.ttf)) return "font: cannot read " + paths[f].string();
    if (!stbtt_InitFont(&fd.info, fd.ttf.data(), stbtt_GetFontOffsetForIndex(fd.ttf.data(), 0)))
      return "font: " + paths[f].string() + " is not a TrueType font";
    fd.scale = stbtt_ScaleForPixelHeight(&fd.info, basePixels_);
    // Ascent and line height come from the regular face only, so bold text keeps the same line
    // spacing. stb_truetype reports descent as a negative number, so subtracting it adds to the
    // height.
    if (f == 0) {
      int ascent = 0, descent = 0, gap = 0;
      stbtt_GetFontVMetrics(&fd.info, &ascent, &descent, &gap);
      ascent_ = static_cast<float>(ascent) * fd.scale;
      lineHeight_ = static_cast<float>(ascent - descent + gap) * fd.scale;
    }
    key = Hash(key, fd.ttf.data(), fd.ttf.size());
  }
  if (!cache.empty() && LoadCache(cache, key)) {
    fromCache_ = true;
    return Finish();
  }
  for (int f = 0; f < 2; ++f) {
    FaceData& fd = *faces_[f];
    fd.glyphs.clear();  // what a rejected cache may have left
    for (uint32_t cp : wanted) {
      const int gi = stbtt_FindGlyphIndex(&fd.info, static_cast<int>(cp));
      // Index 0 means the face lacks the character, which is then left out and later shown as '?'.
      // The space is kept regardless, since Wrap needs its advance.
      if (gi == 0 && cp != ' ') continue;
      int adv = 0, lsb = 0;
      stbtt_GetGlyphHMetrics(&fd.info, gi, &adv, &lsb);
      Pending p{f, {}, nullptr};
      p.glyph.codepoint = cp;
      p.glyph.glyphIndex = gi;
      p.glyph.advance = static_cast<float>(adv) * fd.scale;
      int w = 0, h = 0, xo = 0, yo = 0;
      p.sdf = stbtt_GetGlyphSDF(&fd.info, fd.scale, gi, kPadding, static_cast<unsigned char>(onEdge), distScale, &w,
                                &h, &xo, &yo);
      // A glyph without an outline, such as the space, yields no field; it keeps a zero box but
      // still has its advance.
      if (p.sdf) {
        p.glyph.w = w;
        p.glyph.h = h;
        p.glyph.xOffset = static_cast<float>(xo);
        // stb_truetype measures y downwards from the baseline and the atlas upwards: a top edge at
        // -30 becomes 30.
        p.glyph.yOffset = static_cast<float>(-yo);
      }
      pending.push_back(p);
    }
  }

  std::vector<size_t> order(pending.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Tallest first, so glyphs of similar height share a shelf and little space is lost above them.
  // Indices are sorted in place of the entries themselves.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pending[a].glyph.h > pending[b].glyph.h; });
  width_ = 1024;
  int x = 1, y = 1, shelf = 0;
  for (size_t i : order) {
    Glyph& g = pending[i].glyph;
    if (g.w == 0) continue;
    // One empty texel stays around every box so that filtering does not mix neighbours. With x =
    // 990 and a width of 40, 990 + 40 + 1 = 1031 exceeds 1024, so the glyph opens a new shelf one
    // texel below the tallest on the old one.
    if (x + g.w + 1 > width_) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    g.x = x;
    g.y = y;
    x += g.w + 1;
    shelf = std::max(shelf, g.h);
  }
  height_ = y + shelf + 1;
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
  for (Pending& p : pending) {
    const Glyph& g = p.glyph;
    if (p.sdf) {
      for (int row = 0; row < g.h; ++row)
        std::copy_n(p.sdf + row * g.w, g.w, pixels_.begin() + (static_cast<ptrdiff_t>(g.y + row) * width_ + g.x));
      stbtt_FreeSDF(p.sdf, nullptr);
      p.sdf = nullptr;
    }
    faces_[p.face]->glyphs.push_back(g);
  }
  for (FaceData* fd : faces_) {
    // Every pair of the atlas's glyphs asked once, here, so the font files need not stay loaded.
    fd->kerns.clear();
    // With at most 205 glyphs this is up to 42025 lookups per face. Pairs use face glyph indices
    // and not positions in `glyphs`, so Index may reorder the glyphs later.
    for (const Glyph& a : fd->glyphs)
      for (const Glyph& b : fd->glyphs)
        if (const int k = stbtt_GetGlyphKernAdvance(&fd->info, a.glyphIndex, b.glyphIndex); k != 0)
          fd->kerns.push_back({static_cast<uint32_t>(a.glyphIndex) << 16 | static_cast<uint32_t>(b.glyphIndex),
                               static_cast<float>(k) * fd->scale});
    std::sort(fd->kerns.begin(), fd->kerns.end(), [](const KernPair& x, const KernPair& y) { return x.pair < y.pair; });
  }
  std::string err = Finish();
  // Saved only after Index has accepted the faces. A failed save is not reported, as the atlas in
  // memory is complete.
  if (err.empty() && !cache.empty()) SaveCache(cache, key);
  return err;
}

// Both paths through Build end here; nothing may ask stb_truetype about these faces afterwards.
std::string FontAtlas::Finish() {
  // The files are read (1.4 MiB for DejaVu's two faces) only to build the atlas or check its cache.
  for (FaceData* fd : faces_) {
    // Swapping with an empty vector releases the memory, whereas clear() would keep its capacity.
    std::vector<unsigned char>().swap(fd->ttf);
    fd->info = {};
  }
  return Index();
}

std::string FontAtlas::Index() {
  for (FaceData* fd : faces_) {
    // Find searches by code point, and `low` and `fallback` store positions, so the sort has to
    // come before they are filled.
    std::sort(fd->glyphs.begin(), fd->glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
    fd->low.fill(-1);
    for (size_t i = 0; i < fd->glyphs.size(); ++i) {
      if (fd->glyphs[i].codepoint < 256) fd->low[fd->glyphs[i].codepoint] = static_cast<int16_t>(i);
      if (fd->glyphs[i].codepoint == '?') fd->fallback = static_cast<int>(i);
    }
    // Find returns this glyph for every missing character, so a face without it is refused and
    // ready_ stays false.
    if (fd->fallback < 0) return "font: the face has no '?' glyph";
  }
  ready_ = true;
  return {};
}

// The cache file: magic, key, atlas size, per face the glyph count and glyphs and the kerning
// pairs, then the pixels.
bool FontAtlas::LoadCache(const std::filesystem::path& cache, uint64_t key) {
  std::ifstream f(cache, std::ios::binary);
  if (!f) return false;
  const std::string in((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  size_t at = 0;
  char magic[8];
  uint64_t stored = 0;
  int32_t w = 0, h = 0;
  if (!Take(in, at, magic) || std::memcmp(magic, kCacheMagic, sizeof magic) != 0) return false;
  if (!Take(in, at, stored) || stored != key || !Take(in, at, w) || !Take(in, at, h)) return false;
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return false;
  for (FaceData* fd : faces_) {
    uint32_t count = 0;
    if (!Take(in, at, count) || count > 4096) return false;
    fd->glyphs.resize(count);
    for (Glyph& g : fd->glyphs) {
      if (!Take(in, at, g)) return false;
      // A glyph's box must lie inside the atlas, or drawing it would read past the texture.
      if (g.w < 0 || g.h < 0 || g.x < 0 || g.y < 0 || g.x + g.w > w || g.y + g.h > h) return false;
      // Kern packs two indices into 32 bits, so each has to fit in 16.
      if (g.glyphIndex < 0 || g.glyphIndex > 0xFFFF) return false;
    }
    uint32_t pairs = 0;
    // The count is compared with the bytes left before resizing, so a damaged count cannot cause a
    // huge allocation.
    if (!Take(in, at, pairs) || pairs > (in.size() - at) / sizeof(KernPair)) return false;
    fd->kerns.resize(pairs);
    for (KernPair& k : fd->kerns)
      if (!Take(in, at, k) || !std::isfinite(k.shift)) return false;
    // Kern uses a binary search, which would miss pairs in an unsorted list.
    if (!std::is_sorted(fd->kerns.begin(), fd->kerns.end(), [](const KernPair& x, const KernPair& y) { return x.pair < y.pair; }))
      return false;
  }
  const size_t size = static_cast<size_t>(w) * static_cast<size_t>(h);
  // The pixels must fill the remainder exactly; a shorter or longer file is rejected.
  if (in.size() - at != size) return false;
  width_ = w;
  height_ = h;
  pixels_.assign(in.begin() + static_cast<ptrdiff_t>(at), in.end());
  return true;
}

void FontAtlas::SaveCache(const std::filesystem::path& cache, uint64_t key) const {
  std::string out;
  out.reserve(pixels_.size() + 64 * 1024);
  out.append(kCacheMagic, sizeof kCacheMagic);
  Put(out, key);
  Put(out, static_cast<int32_t>(width_));
  Put(out, static_cast<int32_t>(height_));
  for (const FaceData* fd : faces_) {
    Put(out, static_cast<uint32_t>(fd->glyphs.size()));
    for (const Glyph& g : fd->glyphs) Put(out, g);
    Put(out, static_cast<uint32_t>(fd->kerns.size()));
    for (const KernPair& k : fd->kerns) Put(out, k);
  }
  out.append(reinterpret_cast<const char*>(pixels_.data()), pixels_.size());
  // Written aside and renamed, so a reader never meets half a file.
  std::error_code ec;
  if (cache.has_parent_path()) std::filesystem::create_directories(cache.parent_path(), ec);
  const std::filesystem::path temp = cache.string() + ".tmp";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f.write(out.data(), static_cast<std::streamsize>(out.size()))) return;
  }
  std::filesystem::rename(temp, cache, ec);
  if (ec) std::filesystem::remove(temp, ec);
}

// Never null once the atlas is ready: an unknown code point gives the '?' glyph. Below 256 the
// position comes straight from `low`, above that from a binary search. The face's enum value is
// the index into faces_, 0 being the regular path.
const FontAtlas::Glyph* FontAtlas::Find(FontFace face, uint32_t codepoint) const {
  const FaceData* fd = faces_[static_cast<int>(face)];
  if (!ready_ || !fd) return nullptr;
  if (codepoint < 256) {
    const int i = fd->low[codepoint];
    return &fd->glyphs[static_cast<size_t>(i >= 0 ? i : fd->fallback)];
  }
  auto it = std::lower_bound(fd->glyphs.begin(), fd->glyphs.end(), codepoint,
                             [](const Glyph& g, uint32_t c) { return g.codepoint < c; });
  if (it != fd->glyphs.end() && it->codepoint == codepoint) return &*it;
  return &fd->glyphs[static_cast<size_t>(fd->fallback)];
}

// The shift is in atlas pixels, so callers multiply it by the text's scale. Both glyphs must be
// non-null, and a pair that was not stored gives 0.
float FontAtlas::Kern(FontFace face, const Glyph* a, const Glyph* b) const {
  const FaceData* fd = faces_[static_cast<int>(face)];
  const uint32_t pair = static_cast<uint32_t>(a->glyphIndex) << 16 | static_cast<uint32_t>(b->glyphIndex);
  const auto it = std::lower_bound(fd->kerns.begin(), fd->kerns.end(), pair,
                                   [](const KernPair& k, uint32_t p) { return k.pair < p; });
  return it != fd->kerns.end() && it->pair == pair ? it->shift : 0.0f;
}

float FontAtlas::LineHeight(float pixelSize) const { return lineHeight_ * Scale(pixelSize); }
float FontAtlas::Ascent(float pixelSize) const { return ascent_ * Scale(pixelSize); }

// Gives one width per line, empty ones included: "ab\n\ncd" yields three, the middle one 0, and
// empty text yields a single 0.
void FontAtlas::MeasureLines(std::string_view text, float pixelSize, FontFace face, std::vector<float>& widths) const {
  widths.clear();
  if (!ready_) return;
  const float s = Scale(pixelSize);
  float pen = 0;
  const Glyph* prev = nullptr;
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = NextCodepoint(text, i);
    if (cp == '\n') {
      widths.push_back(pen);
      pen = 0;
      // Cleared so that the next line's first glyph is not kerned against the last one of this
      // line.
      prev = nullptr;
      continue;
    }
    const Glyph* g = Find(face, cp);
    if (prev) pen += Kern(face, prev, g) * s;
    pen += g->advance * s;
    prev = g;
  }
  widths.push_back(pen);
}

// Existing line breaks are kept. A word wider than maxWidth is not split and stands on a line of
// its own.
void FontAtlas::Wrap(std::string_view text, float pixelSize, FontFace face, float maxWidth, std::string& out) const {
  out.clear();
  if (!ready_) {
    out.assign(text);
    return;
  }
  // Greedy: each word goes on the current line when it fits, else it starts the next one.
  const float space = Find(face, ' ')->advance * Scale(pixelSize);
  float lineWidth = 0;
  bool lineEmpty = true;
  size_t i = 0;
  while (i <= text.size()) {
    size_t end = text.find_first_of(" \n", i);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(i, end - i);
    const float w = Measure(word, pixelSize, face).x;
    // With maxWidth 100, a line at 60, a space of 5 and a word of 40, the sum is 105, so the word
    // moves down. An empty line takes any word, which keeps an overlong one from adding blank
    // lines.
    if (!lineEmpty && lineWidth + space + w > maxWidth) {
      out.push_back('\n');
      lineWidth = 0;
      lineEmpty = true;
    }
    if (!lineEmpty) {
      out.push_back(' ');
      lineWidth += space;
    }
    out.append(word);
    lineWidth += w;
    // Set even for an empty word, so a run of several spaces is copied through and not collapsed.
    lineEmpty = false;
    if (end >= text.size()) break;
    if (text[end] == '\n') {
      out.push_back('\n');
      lineWidth = 0;
      lineEmpty = true;
    }
    i = end + 1;
  }
}

// Width of the widest line and height of all lines. A trailing newline counts as one more line,
// while empty text measures zero in both directions.
glm::vec2 FontAtlas::Measure(std::string_view text, float pixelSize, FontFace face) const {
  if (!ready_ || text.empty()) return {0, 0};
  const float s = Scale(pixelSize);
  float pen = 0, widest = 0;
  int lines = 1;
  const Glyph* prev = nullptr;
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = NextCodepoint(text, i);
    if (cp == '\n') {
      widest = std::max(widest, pen);
      pen = 0;
      prev = nullptr;
      ++lines;
      continue;
    }
    const Glyph* g = Find(face, cp);
    if (prev) pen += Kern(face, prev, g) * s;
    pen += g->advance * s;
    prev = g;
  }
  widest = std::max(widest, pen);
  return {widest, static_cast<float>(lines) * lineHeight_ * s};
}

// Decodes one UTF-8 character and moves `i` past it; `i` must be below text.size(). Every path
// advances by at least one byte, so the callers' loops end on malformed text too. The bytes E2 80
// 94 start from 0x02, become 0x80 and then 0x2014.
uint32_t FontAtlas::NextCodepoint(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  int extra = 0;
  uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    // A continuation byte without a lead, or an invalid lead, costs one byte and gives the
    // replacement character.
    ++i;
    return 0xFFFD;
  }
  if (i + static_cast<size_t>(extra) >= text.size()) {  // cut off mid-sequence
    i = text.size();
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char n = byte(i + static_cast<size_t>(k));
    if ((n & 0xC0) != 0x80) {
      // Stops on the offending byte without consuming it, as it may begin the next valid
      // character.
      i += static_cast<size_t>(k);
      return 0xFFFD;
    }
    cp = (cp << 6) | (n & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

}  // namespace engine
