#include "gfx/font.h"

#include <gtest/gtest.h>

#include "fixtures/fixtures.h"
#include "gfx/colour.h"
#include "platform/files.h"

namespace {

class FontTest : public GameTest {
 protected:
  // Glyphs 4 wide (3 lit columns), 3 high, in red.
  Font LoadFont(const std::string& chars) {
    fixtures::PutFont("f.spr", "f.cnt", chars, 4, 3, fixtures::FilePixel(255, 0, 0));
    Font f;
    EXPECT_EQ(f.Load("f.spr", "f.cnt", ColourLayout()), 1);
    return f;
  }
  // Columns of row 1 that are lit, as a string of '#' and '.'.
  static std::string Row(const std::vector<uint16_t>& s, int y, int w) {
    std::string out;
    for (int x = 0; x < w; ++x) out += s[size_t(y) * 640 + x] ? '#' : '.';
    return out;
  }
};

TEST_F(FontTest, MarkersInTheTopRowSplitTheGlyphs) {
  std::vector<uint16_t> px(20 * 2, 0xFFFF);
  for (int c : {0, 5, 9, 12}) px[size_t(c)] = 0x7FFF;
  files::PutMemoryFile("m.spr", fixtures::Spr(20, 2, 1, px));
  files::PutMemoryFile("m.cnt", fixtures::Bytes("XY Z\nignored"));
  // The markers are white in whatever layout the screen has.
  for (const ColourLayout& colours : {ColourLayout{11, 6, 0}, ColourLayout{10, 5, 0}}) {
    Font f;
    ASSERT_EQ(f.Load("m.spr", "m.cnt", colours), 1);
    ASSERT_EQ(f.glyphCount, 4);
    EXPECT_EQ(f.glyphs[0].x, 0);
    EXPECT_EQ(f.glyphs[0].width, 5);
    EXPECT_EQ(f.glyphs[1].width, 4);
    EXPECT_EQ(f.glyphs[2].x, 9);
    EXPECT_EQ(f.glyphs[2].width, 3);
    EXPECT_EQ(f.glyphs[3].x, 12);
    EXPECT_EQ(f.glyphs[3].width, 8);
    EXPECT_EQ(f.charToGlyph[uint8_t(' ')], 2);
    for (int c : {0, 5, 9, 12}) EXPECT_EQ(f.sprite->pixels[size_t(c)], 0xFFFF);
  }
  // Fewer markers than characters: the glyphs past the last marker are empty.
  files::PutMemoryFile("few.cnt", fixtures::Bytes("ABCDEFG"));
  Font g;
  ASSERT_EQ(g.Load("m.spr", "few.cnt", ColourLayout()), 1);
  EXPECT_EQ(g.glyphs[6].width, 0);
}

TEST_F(FontTest, LoadFailsWithoutPictureOrCharacters) {
  fixtures::PutFont("f.spr", "f.cnt", "AB", 4, 3, 1);
  files::PutMemoryFile("empty.cnt", fixtures::Bytes("\n"));
  Font f;
  EXPECT_EQ(f.Load("nothing.spr", "f.cnt", ColourLayout()), 0);
  EXPECT_EQ(f.Load("f.spr", "nothing.cnt", ColourLayout()), 0);
  EXPECT_EQ(f.Load("f.spr", "empty.cnt", ColourLayout()), 0);
  auto dst = Surface();
  int32_t x = 0, y = 0;
  f.DrawChar(dst.data(), 'A', x, y, 640);
  f.DrawText(dst.data(), "AB", 0, 0, 100, 100, 640, 480);
  EXPECT_EQ(dst, Surface());
}

TEST_F(FontTest, DrawTextWrapsWordsAndStopsAtTheBottom) {
  Font f = LoadFont("AB ");
  auto dst = Surface();
  // "AB AB": each word 8 wide, the space 4; a box 14 wide takes one word per line.
  f.DrawText(dst.data(), "AB AB", 0, 0, 14, 100, 640, 480);
  EXPECT_EQ(Row(dst, 1, 16), "###.###.........");
  EXPECT_EQ(Row(dst, 4, 16), "###.###.........");
  auto lf = Surface();
  f.DrawText(lf.data(), "A\nB", 2, 0, 100, 100, 640, 480);
  EXPECT_EQ(Row(lf, 1, 8), "..###...");
  EXPECT_EQ(Row(lf, 4, 8), "..###...");
  auto cut = Surface();
  f.DrawText(cut.data(), "A\nB\nA", 0, 0, 100, 7, 640, 480);  // room for two lines only
  EXPECT_EQ(Row(cut, 4, 4), "###.");
  EXPECT_EQ(Row(cut, 7, 4), "....");
  // A line that ends exactly on the bottom is drawn; one pixel less and it is not.
  auto exact = Surface();
  f.DrawText(exact.data(), "A\nB", 0, 0, 100, 6, 640, 480);
  EXPECT_EQ(Row(exact, 4, 4), "###.");
  auto short1 = Surface();
  f.DrawText(short1.data(), "A\nB", 0, 0, 100, 5, 640, 480);
  EXPECT_EQ(Row(short1, 1, 4), "###.");
  EXPECT_EQ(Row(short1, 4, 4), "....");
  // A word exactly as wide as the room left stays on its line; one pixel wider moves down.
  auto fits = Surface();
  f.DrawText(fits.data(), "AB", 2, 0, 10, 100, 640, 480);
  EXPECT_EQ(Row(fits, 1, 12), "..###.###...");
  auto wraps = Surface();
  f.DrawText(wraps.data(), "AB", 2, 0, 9, 100, 640, 480);
  EXPECT_EQ(Row(wraps, 1, 12), "............");
  EXPECT_EQ(Row(wraps, 4, 12), "..###.###...");
}

TEST_F(FontTest, UnknownCharactersTakeNoRoomAndNoSpaceGlyphMeansNoGaps) {
  Font f = LoadFont("AB");
  auto dst = Surface();
  f.DrawText(dst.data(), "A?B A", 0, 0, 100, 100, 640, 480);
  EXPECT_EQ(Row(dst, 1, 14), "###.###.###...");
  EXPECT_EQ(f.TextWidth("A?B"), 8);
}

TEST_F(FontTest, CharactersOutsideTheScreenAreNotDrawn) {
  Font f = LoadFont("AB");
  auto dst = Surface();
  int32_t x = 638, y = 478;
  f.DrawChar(dst.data(), 'A', x, y, 640);  // would run past the last row and column
  EXPECT_EQ(x, 642);
  EXPECT_NE(dst[479 * 640 + 638], 0);
  x = -2;
  y = -1;
  f.DrawChar(dst.data(), 'B', x, y, 640);
  EXPECT_NE(dst[0], 0);
}

TEST_F(FontTest, AGlyphLandsOnTheTargetPixelForPixelAtEveryEdge) {
  // Glyph 'A' of a font whose glyphs have transparent holes: what lands is the glyph's overlap with the
  // pitch x 480 target, holes showing the ground, and nothing outside it.
  std::vector<uint16_t> px;
  const int w = 18, h = 4;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) px.push_back((c + r) % 3 == 0 ? 0xFFFF : uint16_t(100 + c + r * w));
  px[0] = px[9] = 0x7FFF;  // the markers: glyphs 'A' at 0..8 and 'B' from 9
  files::PutMemoryFile("e.spr", fixtures::Spr(w, h, 1, px));
  files::PutMemoryFile("e.cnt", fixtures::Bytes("AB\n"));
  Font f;
  ASSERT_EQ(f.Load("e.spr", "e.cnt", ColourLayout()), 1);
  const int gw = f.glyphs[0].width;
  ASSERT_EQ(gw, 9);
  const uint16_t ground = 7;
  for (int pitch : {640, 700}) {
    for (int x0 :
         {-gw - 1, -gw, -gw + 1, -3, 0, 1, pitch - gw - 1, pitch - gw, pitch - gw + 1, pitch - 1, pitch}) {
      for (int y0 : {-h, -h + 1, -1, 0, 200, 480 - h, 480 - h + 1, 479, 480}) {
        std::vector<uint16_t> want(size_t(pitch) * 480, ground), got = want;
        for (int r = 0; r < h; ++r)
          for (int c = 0; c < gw; ++c) {
            const uint16_t p = f.sprite->pixels[size_t(r) * w + c];
            if (x0 + c >= 0 && x0 + c < pitch && y0 + r >= 0 && y0 + r < 480 && p != 0xFFFF)
              want[size_t(y0 + r) * pitch + size_t(x0 + c)] = p;
          }
        int32_t x = x0, y = y0;
        f.DrawChar(got.data(), 'A', x, y, pitch);
        EXPECT_EQ(x, x0 + gw);
        EXPECT_TRUE(got == want) << "at (" << x0 << ", " << y0 << ") pitch " << pitch;
      }
    }
  }
}

// What Measure reports is what DrawText draws: the lines it starts, whether the text was drawn whole,
// and a word wider than the box.
TEST_F(FontTest, MeasureCountsTheLinesDrawTextDraws) {
  Font f = LoadFont("AB ");
  struct Case {
    const char* text;
    int32_t width, height;
    int32_t lines;
    bool complete, overhang;
  } cases[] = {
      {"AB AB", 14, 100, 2, true, false},   // one word a line
      {"AB AB", 20, 100, 1, true, false},   // both on one
      {"AB AB", 19, 100, 2, true, false},   // a pixel short of both
      {"AB AB", 11, 100, 2, true, false},   // the blank would reach the edge
      {"A\nB\nA", 100, 9, 3, true, false},  // a line ending on the bottom is drawn
      {"A\nB\nA", 100, 8, 2, false, false},
      {"ABABAB", 10, 100, 1, true, true},  // too wide for any line: drawn past the edge, one line down
      {"", 10, 3, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TextFit fit = f.Measure(c.text, c.width, c.height);
    EXPECT_EQ(fit.lines, c.lines);
    EXPECT_EQ(fit.complete, c.complete);
    EXPECT_EQ(fit.overhang, c.overhang);
    EXPECT_EQ(fit.Fits(), c.complete && !c.overhang);
    // Drawn in the same box, the text lights as many lines as Measure counted.
    auto dst = Surface();
    f.DrawText(dst.data(), c.text, 0, 0, c.width, c.height, 640, 480);
    int32_t lit = 0;
    for (int32_t line = 0; line < 6; ++line) lit += Row(dst, 1 + 3 * line, 40).find('#') != std::string::npos;
    EXPECT_EQ(lit, c.lines);
  }
}

}  // namespace
