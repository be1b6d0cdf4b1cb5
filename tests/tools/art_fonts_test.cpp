// The font strips: the game finds each glyph by a white marker pixel in row 0 and maps the .cnt line onto
// the glyphs in order, so the markers, the widths and the character list must agree exactly.
#include <gtest/gtest.h>

#include "content/art/fonts.h"

namespace {

using content::art::FontStrip;
using content::art::FontStyle;

// The game's way of reading a strip: every white pixel of row 0 starts a glyph.
std::vector<int> MarkerColumns(const content::SprImage& pic) {
  std::vector<int> cols;
  for (int x = 0; x < pic.width; ++x)
    if (pic.At(0, x, 0) == 0x7FFF) cols.push_back(x);
  return cols;
}

int TextWidth(const FontStrip& strip, const std::string& text) {
  const std::string chars = strip.cnt.substr(0, strip.cnt.size() - 1);
  int w = 0;
  for (char c : text) {
    size_t i = chars.find(c);
    EXPECT_NE(i, std::string::npos) << "no glyph for " << c;
    if (i != std::string::npos) w += strip.widths[i];
  }
  return w;
}

struct FontCase {
  const char* name;
  FontStyle style;
  int maxHeight;
};

// Shows the case by its name wherever gtest prints it, instead of a dump of the struct's bytes.
void PrintTo(const FontCase& c, std::ostream* os) {
  *os << c.name;
}

class FontStripTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontStripTest, MarkersMatchTheCharacterList) {
  FontStrip strip;
  std::string error;
  ASSERT_TRUE(content::art::MakeFontStrip(GetParam().style, strip, &error)) << error;
  const content::SprImage& pic = strip.picture;
  ASSERT_FALSE(strip.cnt.empty());
  ASSERT_EQ(strip.cnt.back(), '\n');
  const std::string chars = strip.cnt.substr(0, strip.cnt.size() - 1);
  EXPECT_EQ(chars, content::art::FontCharacters());
  EXPECT_NE(chars.find(' '), std::string::npos);
  for (unsigned char c : std::string("\xE4\xF6\xFC\xC4\xD6\xDC\xDF"))
    EXPECT_NE(chars.find(char(c)), std::string::npos);

  // one marker per character, at the running sum of the widths, and nothing else visible in row 0
  std::vector<int> markers = MarkerColumns(pic);
  ASSERT_EQ(markers.size(), chars.size());
  ASSERT_EQ(strip.widths.size(), chars.size());
  int x = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    EXPECT_EQ(markers[i], x) << "glyph " << i;
    EXPECT_GT(strip.widths[i], 0);
    x += strip.widths[i];
  }
  EXPECT_EQ(x, pic.width);
  for (int c = 0; c < pic.width; ++c) {
    if (pic.At(0, c, 0) != 0x7FFF) {
      EXPECT_EQ(pic.At(0, c, 0), content::kTransparent) << "column " << c;
    }
  }

  EXPECT_TRUE(pic.transparent);
  EXPECT_EQ(pic.frames, 1);
  EXPECT_LE(pic.height, GetParam().maxHeight);
  // every printable glyph but the space has ink
  for (size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] == ' ') continue;
    bool ink = false;
    for (int y = 1; y < pic.height && !ink; ++y)
      for (int c = markers[i]; c < markers[i] + strip.widths[i]; ++c)
        if (pic.At(0, c, y) != content::kTransparent) ink = true;
    EXPECT_TRUE(ink) << "glyph for byte " << int(static_cast<unsigned char>(chars[i]));
  }
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontStripTest,
                         ::testing::Values(FontCase{"small", content::art::SmallFontStyle(), 25},
                                           FontCase{"tiny", content::art::TinyFontStyle(), 12}),
                         [](const auto& c) { return std::string(c.param.name); });

// The fixed style of the shop and the world map leaves the fonts this much room.
TEST(FontStrip, TextFitsTheFixedLayout) {
  FontStrip small, tiny;
  std::string error;
  ASSERT_TRUE(content::art::MakeFontStrip(content::art::SmallFontStyle(), small, &error)) << error;
  ASSERT_TRUE(content::art::MakeFontStrip(content::art::TinyFontStyle(), tiny, &error)) << error;
  EXPECT_EQ(small.picture.height, 25);                                     // shop rows are 25 px apart
  EXPECT_LE(TextWidth(small, "pistolenmunition (12 schuss)"), 430 - 130);  // name column of the shop
  EXPECT_LE(TextWidth(tiny, "HAFEN OSTKAI"), 92);                          // mission list column
}

}  // namespace
