#include "engine/render/font_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using engine::FontAtlas;
using engine::FontFace;

// Building the atlas takes a moment; every test shares one.
const FontAtlas& Atlas() {
  static FontAtlas atlas;
  static const std::string error = atlas.Build(FontAtlas::DefaultRegularPath(), FontAtlas::DefaultBoldPath());
  EXPECT_EQ(error, "");
  return atlas;
}

TEST(FontAtlas, BuildsDistanceFieldGlyphsForTextAndLatinLetters) {
  const FontAtlas& a = Atlas();
  ASSERT_TRUE(a.Ready());
  EXPECT_EQ(a.Width(), 1024);
  EXPECT_EQ(a.Pixels().size(), static_cast<size_t>(a.Width() * a.Height()));
  for (uint32_t cp : {uint32_t{'A'}, uint32_t{'g'}, uint32_t{0xE9}, uint32_t{0x2014}}) {
    const FontAtlas::Glyph* g = a.Find(FontFace::Regular, cp);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->codepoint, cp);
    EXPECT_GT(g->w, 0);
    EXPECT_GT(g->advance, 0);
    // Inside the glyph box the field reaches past the edge value; its border stays outside.
    uint8_t inside = 0;
    for (int y = g->y; y < g->y + g->h; ++y)
      for (int x = g->x; x < g->x + g->w; ++x)
        inside = std::max(inside, a.Pixels()[static_cast<size_t>(y * a.Width() + x)]);
    EXPECT_GT(inside, 128);
    EXPECT_LT(a.Pixels()[static_cast<size_t>(g->y * a.Width() + g->x)], 128);
  }
  // The space has an advance and nothing to draw; bold glyphs are wider.
  EXPECT_EQ(a.Find(FontFace::Regular, ' ')->w, 0);
  EXPECT_GT(a.Find(FontFace::Bold, 'm')->advance, a.Find(FontFace::Regular, 'm')->advance);
}

TEST(FontAtlas, MissingCodePointsFallBackToTheQuestionMark) {
  const FontAtlas& a = Atlas();
  EXPECT_EQ(a.Find(FontFace::Regular, 0x4E2D)->codepoint, uint32_t{'?'});
  EXPECT_EQ(a.Find(FontFace::Regular, 0x01)->codepoint, uint32_t{'?'});
}

TEST(FontAtlas, MeasuresScaleWithSizeAndCountLines) {
  const FontAtlas& a = Atlas();
  const glm::vec2 small = a.Measure("Race", 20);
  const glm::vec2 big = a.Measure("Race", 40);
  EXPECT_GT(small.x, 0);
  EXPECT_NEAR(big.x, small.x * 2, 0.01f);
  EXPECT_NEAR(small.y, a.LineHeight(20), 1e-4f);
  EXPECT_GT(a.Measure("Races", 20).x, small.x);
  const glm::vec2 two = a.Measure("Race\nRa", 20);
  EXPECT_FLOAT_EQ(two.x, small.x);
  EXPECT_NEAR(two.y, 2 * a.LineHeight(20), 1e-4f);
  EXPECT_EQ(a.Measure("", 20), glm::vec2(0));

  std::vector<float> widths;
  a.MeasureLines("Race\n\nRa", 20, FontFace::Regular, widths);
  ASSERT_EQ(widths.size(), 3u);
  EXPECT_FLOAT_EQ(widths[0], small.x);
  EXPECT_EQ(widths[1], 0);
  EXPECT_LT(widths[2], widths[0]);
}

TEST(FontAtlas, LayoutPlacesGlyphsLeftToRightBelowTheTopAndHonoursLineOffsets) {
  const FontAtlas& a = Atlas();
  std::vector<FontAtlas::PlacedGlyph> placed;
  a.Layout("AV\nA", 32, FontFace::Regular, {}, [&](const FontAtlas::PlacedGlyph& g) { placed.push_back(g); });
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_LT(placed[0].min.x, placed[1].min.x);
  for (const auto& g : placed) {
    EXPECT_LT(g.max.y, 12.0f);  // within the padding of the field above the top
    EXPECT_GT(g.max.x, g.min.x);
    EXPECT_GT(g.uvMax.x, g.uvMin.x);
  }
  // The second line sits one line height lower, starting where the first did.
  EXPECT_NEAR(placed[2].min.y, placed[0].min.y - a.LineHeight(32), 1e-3f);
  EXPECT_FLOAT_EQ(placed[2].min.x, placed[0].min.x);

  std::vector<FontAtlas::PlacedGlyph> shifted;
  a.Layout("AV\nA", 32, FontFace::Regular, {0, 50}, [&](const FontAtlas::PlacedGlyph& g) { shifted.push_back(g); });
  EXPECT_FLOAT_EQ(shifted[0].min.x, placed[0].min.x);
  EXPECT_FLOAT_EQ(shifted[2].min.x, placed[2].min.x + 50);
}

TEST(FontAtlas, WrapsAtSpacesToFitAWidth) {
  const FontAtlas& a = Atlas();
  std::string out;
  const float oneWord = a.Measure("draw", 30).x;
  a.Wrap("draw a car and race", 30, FontFace::Regular, oneWord * 2.2f, out);
  std::vector<float> widths;
  a.MeasureLines(out, 30, FontFace::Regular, widths);
  EXPECT_GT(widths.size(), 1u);
  for (float w : widths) EXPECT_LE(w, oneWord * 2.2f + 0.01f);
  std::string joined = out;
  std::replace(joined.begin(), joined.end(), '\n', ' ');
  EXPECT_EQ(joined, "draw a car and race");

  // A word wider than the width keeps a line of its own; explicit breaks stay.
  a.Wrap("extraordinarily long\nx", 30, FontFace::Regular, 10, out);
  EXPECT_EQ(out, "extraordinarily\nlong\nx");
}

TEST(FontAtlas, DecodesUtf8AndReplacesBrokenSequences) {
  struct Case {
    std::string text;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {"A\xC3\xA9", {'A', 0xE9}},
      {"\xE2\x80\x94!", {0x2014, '!'}},
      {"\xF0\x9F\x9A\x97", {0x1F697}},
      {"\xC3", {0xFFFD}},                // cut off
      {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},  // bad continuation, then a stray byte
      {"\xFF" "a", {0xFFFD, 'a'}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    for (size_t i = 0; i < c.text.size();) got.push_back(FontAtlas::NextCodepoint(c.text, i));
    EXPECT_EQ(got, c.expected) << c.text;
  }
}

TEST(FontAtlas, ReportsAMissingFontFile) {
  FontAtlas a;
  const std::string error = a.Build("/nonexistent/font.ttf", FontAtlas::DefaultBoldPath());
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
  EXPECT_FALSE(a.Ready());
  EXPECT_EQ(a.Find(FontFace::Regular, 'A'), nullptr);
  EXPECT_EQ(a.Measure("A", 20), glm::vec2(0));
}

}  // namespace

namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void ExpectSameAtlas(const FontAtlas& a, const FontAtlas& b) {
  EXPECT_EQ(a.Width(), b.Width());
  EXPECT_EQ(a.Height(), b.Height());
  EXPECT_TRUE(a.Pixels() == b.Pixels());
  for (FontFace face : {FontFace::Regular, FontFace::Bold})
    for (uint32_t cp : {uint32_t{'A'}, uint32_t{'W'}, uint32_t{0xE9}, uint32_t{0x2605}, uint32_t{0x4E2D}}) {
      const FontAtlas::Glyph* x = a.Find(face, cp);
      const FontAtlas::Glyph* y = b.Find(face, cp);
      ASSERT_TRUE(x && y);
      EXPECT_EQ(std::memcmp(x, y, sizeof *x), 0) << cp;
    }
  EXPECT_EQ(a.Measure("AVATAR Wave\nToday", 31, FontFace::Bold), b.Measure("AVATAR Wave\nToday", 31, FontFace::Bold));
  // Kerning is kept in the atlas (the font files are let go): "AV" sits tighter than its letters.
  for (const FontAtlas* x : {&a, &b})
    for (FontFace face : {FontFace::Regular, FontFace::Bold})
      EXPECT_LT(x->Measure("AV", 40, face).x, x->Measure("A", 40, face).x + x->Measure("V", 40, face).x - 1.0f);
}

}  // namespace

// The atlas is built once and read back on later starts; a cache that does not hold this very
// atlas (damaged, cut short, made from other fonts or sizes) is built anew and replaced.
TEST(FontAtlas, ACacheGivesTheSameAtlasAndABadOneIsBuiltAnew) {
  // One folder per run: test runs of other build trees share the temporary folder.
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("inkrace-font-cache-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::filesystem::path cache = dir / "atlas.bin";
  const auto regular = FontAtlas::DefaultRegularPath(), bold = FontAtlas::DefaultBoldPath();

  FontAtlas first;
  ASSERT_EQ(first.Build(regular, bold, 48, cache), "");
  EXPECT_FALSE(first.FromCache());
  ASSERT_TRUE(std::filesystem::exists(cache));
  ExpectSameAtlas(first, Atlas());

  FontAtlas second;
  ASSERT_EQ(second.Build(regular, bold, 48, cache), "");
  EXPECT_TRUE(second.FromCache());
  ExpectSameAtlas(second, first);

  const std::string good = ReadAll(cache);
  const auto spoil = [&](const std::string& bytes) {
    std::ofstream(cache, std::ios::binary | std::ios::trunc) << bytes;
  };
  std::string flipped = good;
  flipped[9] ^= 0x40;                      // the key
  std::string wild = good;
  // The first glyph's x (after magic, key, width, height, glyph count and code point): far outside.
  wild.replace(8 + 8 + 4 + 4 + 4 + 4, 4, "\x7f\x7f\x7f\x0f");
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""}, {"cut short", good.substr(0, good.size() / 2)}, {"another key", flipped},
      {"a glyph outside the atlas", wild}, {"longer than it says", good + "x"},
  };
  for (const Case& c : cases) {
    spoil(c.bytes);
    FontAtlas a;
    ASSERT_EQ(a.Build(regular, bold, 48, cache), "") << c.what;
    EXPECT_FALSE(a.FromCache()) << c.what;
    ExpectSameAtlas(a, first);
    EXPECT_TRUE(ReadAll(cache) == good) << c.what << ": replaced by a good one";
  }

  // Another size is another atlas, not the cached one.
  FontAtlas bigger;
  ASSERT_EQ(bigger.Build(regular, bold, 64, cache), "");
  EXPECT_FALSE(bigger.FromCache());
  EXPECT_GT(bigger.Height(), first.Height());
  std::filesystem::remove_all(dir);
}
