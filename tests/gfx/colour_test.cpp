/*
 * Tests the 16-bit colour packing and the primitive drawing routines. PackColour is checked
 * against a 5-6-5 and a 5-5-5 layout. PutPixel, DrawLine, StippleRect and FillRect draw on fixture
 * surfaces. Lit reads the result back as the set of nonzero pixels in a w by h window.
 */
#include "gfx/colour.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "fixtures/fixtures.h"

namespace {

class ColourTest : public GameTest {};

// Row y starts at y * pitch, so a window narrower than the pitch ignores the columns past w.
std::set<std::pair<int, int>> Lit(const std::vector<uint16_t>& s, int pitch, int w, int h) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (s[size_t(y) * pitch + x]) out.insert({x, y});
  return out;
}

TEST_F(ColourTest, PackColourKeepsTheTopFiveBitsAtTheShifts) {
  const ColourLayout rgb565;                             // 11/6/0
  EXPECT_EQ(PackColour(rgb565, 255, 255, 255), 0xFFDF);  // 5-6-5: green's lowest bit stays clear
  EXPECT_EQ(PackColour(rgb565, 7, 7, 7), 0);
  EXPECT_EQ(PackColour(rgb565, 255, 0, 0), 0xF800);
  // 264 keeps only its low byte, 8, whose top five bits are 00001, landing at bit 11.
  EXPECT_EQ(PackColour(rgb565, 256 + 8, 0, 0), 1 << 11);  // only the low 8 bits count
  const ColourLayout rgb555{10, 5, 0};
  EXPECT_EQ(PackColour(rgb555, 255, 255, 255), 0x7FFF);
}

TEST_F(ColourTest, PutPixelClipsToTheScreenNotThePitch) {
  // The pitch of 1024 makes column 640 still lie inside the buffer, so only clipping to the
  // 640-wide screen keeps that write out; Lit scans all 1024 columns to catch it.
  auto s = Surface(1024);
  PutPixel(s.data(), 640, 0, 1, 1024);
  PutPixel(s.data(), 0, 480, 1, 1024);
  PutPixel(s.data(), -1, 5, 1, 1024);
  PutPixel(s.data(), 5, -1, 1, 1024);
  EXPECT_TRUE(Lit(s, 1024, 1024, 480).empty());
  PutPixel(s.data(), 639, 479, 1, 1024);
  // (639, 479) is the last on-screen pixel, stored at 479 * 1024 + 639.
  EXPECT_EQ(s[479 * 1024 + 639], 1);
}

TEST_F(ColourTest, DrawLinePlotsTheSamePointsInBothDirections) {
  std::set<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {2, 1}, {3, 1}};
  auto a = Surface();
  DrawLine(a.data(), 0, 0, 3, 1, 1, 640);
  EXPECT_EQ(Lit(a, 640, 8, 8), expected);
  auto b = Surface();
  DrawLine(b.data(), 3, 1, 0, 0, 1, 640);
  EXPECT_EQ(Lit(b, 640, 8, 8), expected);
  auto c = Surface();
  DrawLine(c.data(), 2, 2, 2, 2, 1, 640);
  EXPECT_EQ(Lit(c, 640, 8, 8), (std::set<std::pair<int, int>>{{2, 2}}));
  auto d = Surface();
  DrawLine(d.data(), -100000, 5, 100000, 5, 1, 640);  // clipped per pixel, no crash
  // Exactly one pixel per on-screen column of row 5 is lit, despite endpoints far off both sides.
  EXPECT_EQ(Lit(d, 640, 640, 8).size(), 640u);
  // A decision value of exactly zero takes the diagonal step, in flat and in steep lines.
  auto flat = Surface();
  DrawLine(flat.data(), 0, 0, 2, 1, 1, 640);
  EXPECT_EQ(Lit(flat, 640, 8, 8), (std::set<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 1}}));
  auto steep = Surface();
  DrawLine(steep.data(), 0, 0, 1, 2, 1, 640);
  EXPECT_EQ(Lit(steep, 640, 8, 8), (std::set<std::pair<int, int>>{{0, 0}, {1, 1}, {1, 2}}));
  auto back = Surface();
  DrawLine(back.data(), 2, 1, 0, 0, 1, 640);
  EXPECT_EQ(Lit(back, 640, 8, 8), (std::set<std::pair<int, int>>{{2, 1}, {1, 0}, {0, 0}}));
}

TEST_F(ColourTest, StippleRectShiftsItsPatternEveryOtherRow) {
  auto s = Surface();
  StippleRect(s.data(), 0, 0, 5, 1, 1, 640);
  // Row 0 lights pairs starting at columns 0 and 3; row 1 shifts them one right, to 1 and 4.
  std::set<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {3, 0}, {4, 0}, {1, 1}, {2, 1}, {4, 1}, {5, 1}};
  EXPECT_EQ(Lit(s, 640, 10, 4), expected);
  auto e = Surface();
  StippleRect(e.data(), 0, 3, 5, 2, 1, 640);
  // With the second y (2) above the first (3), no row is drawn.
  EXPECT_TRUE(Lit(e, 640, 10, 10).empty());
  // A pair that starts on the last column still plots its second pixel one column further.
  auto pair = Surface();
  StippleRect(pair.data(), 0, 0, 3, 0, 1, 640);
  EXPECT_EQ(Lit(pair, 640, 10, 4), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {3, 0}, {4, 0}}));
}

TEST_F(ColourTest, FillRectCoversExactlyItsCorners) {
  auto s = Surface();
  FillRect(s.data(), 3, 4, 3, 4, 7, 640);
  EXPECT_EQ(Lit(s, 640, 10, 10), (std::set<std::pair<int, int>>{{3, 4}}));
  auto t = Surface();
  FillRect(t.data(), 1, 1, 5, 2, 7, 640);  // odd width: the last pixel alone
  // Columns 1 to 5 across rows 1 and 2 give 5 x 2 = 10 pixels.
  EXPECT_EQ(Lit(t, 640, 10, 10).size(), 10u);
  // Index 640 + 5 is (5, 1), the right corner, and 640 + 6 is the first pixel past it.
  EXPECT_EQ(t[640 + 5], 7);
  EXPECT_EQ(t[640 + 6], 0);
}

}  // namespace
