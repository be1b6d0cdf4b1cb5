#include "gfx/sprite.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures/fixtures.h"
#include "gfx/colour.h"
#include "gfx/sprite_cache.h"
#include "platform/files.h"

namespace {

using fixtures::FilePixel;

class SpriteTest : public GameTest {
 protected:
  Sprite Load(const std::vector<uint8_t>& bytes) {
    Sprite s;
    EXPECT_EQ(s.LoadFromMemory(bytes.data(), bytes.size(), colours), 1);
    return s;
  }
  uint16_t Colour(int r, int g, int b) const { return PackColour(colours, r, g, b); }
  ColourLayout colours;  // the screen's layout, 5-6-5 unless a test changes it
  // A sprite whose pixel (c, r) of frame 0 has file value 1 + c + r * width (never transparent).
  Sprite Numbered(int w, int h, bool transparent = true) {
    std::vector<uint16_t> px;
    for (int i = 0; i < w * h; ++i) px.push_back(uint16_t(1 + i));
    return Load(fixtures::Spr(w, h, 1, px, transparent));
  }
};

TEST_F(SpriteTest, LoadChecksTheSizeBeforeItAllocates) {
  std::vector<uint8_t> ok = fixtures::SolidSpr(10, 10, 2, 0);
  ASSERT_EQ(ok.size(), 420u);
  Sprite s;
  EXPECT_EQ(s.LoadFromMemory(ok.data(), 420, colours), 1);
  Sprite t;
  EXPECT_EQ(t.LoadFromMemory(ok.data(), 419, colours), 0);
  EXPECT_FALSE(t.HasPixels());

  std::vector<uint8_t> huge = fixtures::Spr(65535, 65535, 65535, {});
  Sprite u;
  EXPECT_EQ(u.LoadFromMemory(huge.data(), huge.size(), colours), 0);
  // Sizes whose product wraps around 64 bits: 2^31 x 2^31 x 4 = 2^64.
  std::vector<uint8_t> wrap = fixtures::Spr(int(0x80000000u), int(0x80000000u), 4, {0, 0, 0, 0});
  EXPECT_EQ(u.LoadFromMemory(wrap.data(), wrap.size(), colours), 0);
  std::vector<uint8_t> zero = fixtures::Spr(0, 10, 1, {});
  EXPECT_EQ(u.LoadFromMemory(zero.data(), zero.size(), colours), 0);
  std::vector<uint8_t> magic = ok;
  magic[0] = 'X';
  EXPECT_EQ(u.LoadFromMemory(magic.data(), magic.size(), colours), 0);
  // A range table that claims more records than the file holds fails the load.
  std::vector<uint8_t> ranged = fixtures::SolidSpr(2, 2, 2, 0, true, {{1, 0, 2}, {2, 1, 1}});
  EXPECT_EQ(u.LoadFromMemory(ranged.data(), ranged.size() - 1, colours), 0);
  EXPECT_EQ(u.LoadFromMemory(ranged.data(), ranged.size(), colours), 1);
  EXPECT_EQ(u.rangeCount, 2);
  for (size_t cut = 0; cut < ranged.size(); ++cut) {  // no prefix of a file reads out of bounds
    Sprite v;
    EXPECT_EQ(v.LoadFromMemory(ranged.data(), cut, colours), 0) << cut;
  }
}

TEST_F(SpriteTest, FilePixelsBecomeScreenColours) {
  Sprite s = Load(fixtures::Spr(3, 1, 1, {0x7C00, 0x8000, 0xFFFF}));
  EXPECT_EQ(s.pixels[0], Colour(248, 0, 0));
  EXPECT_EQ(s.pixels[1], 0);  // bit 15 is ignored: black
  EXPECT_EQ(s.pixels[2], 0xFFFF);
  colours = ColourLayout{10, 5, 0};
  Sprite t = Load(fixtures::Spr(1, 1, 1, {0x03E0}));
  EXPECT_EQ(t.pixels[0], 0x03E0);
}

TEST_F(SpriteTest, ClippingCutsAtEveryEdge) {
  Sprite s = Numbered(32, 32, false);
  auto dst = Surface();
  s.Draw(dst.data(), -5, 0, 640, 480, 0);
  EXPECT_EQ(dst[0], s.pixels[5]);
  EXPECT_EQ(dst[26], s.pixels[31]);
  EXPECT_EQ(dst[27], 0);
  auto right = Surface();
  s.Draw(right.data(), 630, 0, 640, 480, 0);
  EXPECT_EQ(right[639], s.pixels[9]);
  auto wide = Surface(1024);
  s.Draw(wide.data(), 630, 0, 1024, 480, 0);
  EXPECT_EQ(wide[661], s.pixels[31]);  // drawn on past column 639 up to the pitch
  auto none = Surface();
  s.Draw(none.data(), 0, 480, 640, 480, 0);
  s.Draw(none.data(), 0, -32, 640, 480, 0);
  s.Draw(none.data(), -32, 0, 640, 480, 0);
  s.Draw(none.data(), 5, 5, 640, 480, 1);  // a frame it does not have
  EXPECT_EQ(none, Surface());
  auto bottom = Surface();
  s.Draw(bottom.data(), 0, 470, 640, 480, 0);
  EXPECT_EQ(bottom[479 * 640], s.pixels[9 * 32]);
  // The last column is drawn and the one after it is not: that pixel would be the next row's first.
  EXPECT_EQ(right[638], s.pixels[8]);
  EXPECT_EQ(right[640], 0);

  // Every way of drawing, at positions just inside, on and just past each edge of a surface that is
  // exactly pitch x 480 pixels: what lands on the surface is the sprite's overlap with it, pixel for
  // pixel, and nothing is written outside it (the sanitizer sees a write past the end of the buffer).
  const int w = 32, h = 20;
  std::vector<uint16_t> px;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) px.push_back((c + r) % 5 == 0 ? 0xFFFF : uint16_t(1 + c + r * w));
  Sprite see = Load(fixtures::Spr(w, h, 1, px, true));
  Sprite opaque = Load(fixtures::Spr(w, h, 1, px, false));
  const uint16_t background = Colour(200, 100, 40), darkened = Colour(100, 48, 16);
  enum Mode { kOpaque, kTransparent, kBlackShadow, kDarkShadow };
  for (int pitch : {640, 700}) {
    const int xs[] = {-w,        -w + 1,        -1,         0,         pitch - w - 1,
                      pitch - w, pitch - w + 1, pitch - 10, pitch - 1, pitch};
    const int ys[] = {-h, -h + 1, -1, 0, 480 - h - 1, 480 - h, 480 - h + 1, 470, 479, 480};
    for (int mode : {kOpaque, kTransparent, kBlackShadow, kDarkShadow}) {
      const Sprite& sprite = mode == kOpaque ? opaque : see;
      for (int x : xs) {
        for (int y : ys) {
          std::vector<uint16_t> want(size_t(pitch) * 480, background);
          for (int r = std::max(0, -y); r < h && y + r < 480; ++r) {
            for (int c = std::max(0, -x); c < w && x + c < pitch; ++c) {
              const uint16_t p = sprite.pixels[size_t(r) * w + c];
              uint16_t& t = want[size_t(y + r) * pitch + size_t(x + c)];
              if (mode == kOpaque)
                t = p;
              else if (p == 0xFFFF)
                continue;
              else
                t = mode == kTransparent ? p : mode == kBlackShadow ? 0 : darkened;
            }
          }
          // Exactly the surface's own pixels, so one pixel too many is a write out of bounds.
          std::vector<uint16_t> got(size_t(pitch) * 480, background);
          if (mode == kOpaque || mode == kTransparent)
            sprite.Draw(got.data(), x, y, pitch, 480, 0);
          else
            sprite.DrawShadow(got.data(), x, y, pitch, 480, 0, mode == kDarkShadow ? 1 : 0, colours, true);
          if (got == want) continue;
          size_t i = 0;
          while (got[i] == want[i]) ++i;
          ADD_FAILURE() << "mode " << mode << " at (" << x << "," << y << ") pitch " << pitch
                        << ": first wrong pixel (" << i % size_t(pitch) << "," << i / size_t(pitch) << ")";
        }
      }
    }
  }
}

TEST_F(SpriteTest, TransparentPixelsAreSkipped) {
  uint16_t k = 0xFFFF, a = FilePixel(255, 0, 0);
  Sprite s = Load(fixtures::Spr(4, 2, 1, {k, a, a, k, a, k, k, a}));
  auto dst = Surface();
  for (auto& p : dst) p = 5;
  s.Draw(dst.data(), -1, 0, 640, 480, 0);  // clipped on the left through the runs
  uint16_t red = Colour(255, 0, 0);
  EXPECT_EQ(dst[0], red);
  EXPECT_EQ(dst[1], red);
  EXPECT_EQ(dst[2], 5);
  EXPECT_EQ(dst[640], 5);
  EXPECT_EQ(dst[642], red);
}

TEST_F(SpriteTest, ShadowsBlackenOnlyWithTheOptionAndDarkeningAlways) {
  Sprite s = Load(fixtures::SolidSpr(2, 1, 1, FilePixel(8, 8, 8)));
  auto dst = Surface();
  uint16_t grey = Colour(200, 100, 40);
  for (auto& p : dst) p = grey;
  s.DrawShadow(dst.data(), 0, 0, 640, 480, 0, 0, colours, false);  // the shadows option off
  EXPECT_EQ(dst[0], grey);
  s.DrawShadow(dst.data(), 0, 0, 640, 480, 0, 1, colours, false);
  EXPECT_EQ(dst[0], Colour(100, 48, 16));  // each 5-bit field halved, rounding down
  s.DrawShadow(dst.data(), 0, 0, 640, 480, 0, 0, colours, true);
  EXPECT_EQ(dst[0], 0);
  EXPECT_EQ(dst[1], 0);
  Sprite opaque = Load(fixtures::SolidSpr(2, 1, 1, 0, false));
  dst[0] = grey;
  opaque.DrawShadow(dst.data(), 0, 0, 640, 480, 0, 1, colours, true);
  EXPECT_EQ(dst[0], grey);
  // Darkening reads and writes the target in the layout it is given: white on 5-5-5 halves to 15/15/15.
  dst[0] = 0x7FFF;
  s.DrawShadow(dst.data(), 0, 0, 640, 480, 0, 1, ColourLayout{10, 5, 0}, true);
  EXPECT_EQ(dst[0], 15 << 10 | 15 << 5 | 15);
}

TEST_F(SpriteTest, RotatedCopiesTurnClockwise) {
  Sprite s = Numbered(32, 32);
  auto r90 = Sprite::Rotated(s, 90.0f);
  EXPECT_EQ(r90->pixels[31], s.pixels[0]);  // top-left goes to top-right
  auto r0 = Sprite::Rotated(s, 0.3f);
  EXPECT_EQ(r0->pixels, s.pixels);
  auto odd = Sprite::Rotated(Numbered(5, 3), 180.0f);
  EXPECT_EQ(odd->pixels[0], Numbered(5, 3).pixels[14]);
  EXPECT_EQ(odd->width, 5);
}

TEST_F(SpriteTest, RangeAndFirstFrameCopies) {
  std::vector<uint16_t> px;
  for (int f = 0; f < 4; ++f) px.insert(px.end(), 4, uint16_t(f));
  Sprite s = Load(fixtures::Spr(2, 2, 4, px, true, {{7, 1, 2}, {9, 3, 5}}));
  s.currentFrame = 2;
  auto r = Sprite::RangeCopy(s, 7);
  EXPECT_EQ(r->frameCount, 2);
  EXPECT_EQ(r->pixels.front(), s.pixels[4]);
  EXPECT_EQ(r->rangeCount, 0);
  auto past = Sprite::RangeCopy(s, 9);  // reaches past the last frame: keeps what exists
  EXPECT_EQ(past->frameCount, 1);
  EXPECT_FALSE(Sprite::RangeCopy(s, 8)->HasPixels());
  auto first = Sprite::FirstFrameCopy(s);
  EXPECT_EQ(first->frameCount, 1);
  EXPECT_EQ(first->pixels[0], s.pixels[0]);
  Sprite one = Load(fixtures::SolidSpr(1, 1, 1, 0));
  one.NextFrame();
  EXPECT_EQ(one.currentFrame, 0);
}

TEST_F(SpriteTest, CacheFoldsNamesAndRetriesMissingFiles) {
  files::PutMemoryFile("menu\\menu_bg.spr", fixtures::SolidSpr(2, 2, 1, 0));
  SpriteCache cache(colours);
  char name[] = "Menu\\Menu_BG.spr";
  Sprite* a = cache.Get(name);
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(name, "menu\\menu_bg.spr");
  EXPECT_EQ(cache.Get(std::string("menu\\menu_bg.spr")), a);
  EXPECT_EQ(cache.Get(std::string("missing.spr")), nullptr);
  EXPECT_EQ(cache.Count(), 1u);
  files::PutMemoryFile("missing.spr", fixtures::SolidSpr(1, 1, 1, 0));
  EXPECT_NE(cache.Get(std::string("MISSING.spr")), nullptr);
  std::string longName(40, 'a');
  files::PutMemoryFile(longName, fixtures::SolidSpr(1, 1, 1, 0));
  EXPECT_EQ(cache.Get(longName), cache.Get(longName));
  EXPECT_EQ(cache.Count(), 3u);
}

TEST_F(SpriteTest, ReadWholeFileOfAnEmptyFileIsAnEmptyBuffer) {
  files::PutMemoryFile("empty.dat", {});
  auto bytes = ReadWholeFile("empty.dat");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_TRUE(bytes->empty());
  EXPECT_FALSE(ReadWholeFile("none.dat").has_value());
}

}  // namespace
