#include "math/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "math/geometry.h"

namespace {

// The exactly rounded results (worked out to 400 bits elsewhere) at the edges of each routine: the
// reductions' seams (1/128 and 3/128 between table entries, pi/4 between sine and cosine, 1 and 2^54 in
// the arc tangent), the tiny arguments handed back as they are, and squares that would overflow.
TEST(PortableMath, GivesTheExactlyRoundedResultAtTheEdges) {
  const struct {
    double x, atan;
  } atans[] = {
      {0x1.0000000000000p+0, 0x1.921fb54442d18p-1},   {-0x1.0000000000000p+0, -0x1.921fb54442d18p-1},
      {0x1.0000000000000p-27, 0x1.0000000000000p-27}, {0x1.8000000000000p-27, 0x1.8000000000000p-27},
      {0x1.0000000000000p-7, 0x1.fffd555bbba97p-8},   {0x1.8000000000000p-6, 0x1.7fee0184a5c36p-6},
      {0x1.0000000000000p-1, 0x1.dac670561bb4fp-2},   {0x1.fffffff768fa1p-1, 0x1.921fb53ff74e9p-1},
      {0x1.000001ad7f29bp+0, 0x1.921fb6f1c1f9dp-1},   {0x1.0000000000000p+1, 0x1.1b6e192ebbe44p+0},
      {0x1.0000000000000p+54, 0x1.921fb54442d18p+0},  {0x1.0000000000000p+53, 0x1.921fb54442d18p+0},
      {0x1.7e43c8800759cp+996, 0x1.921fb54442d18p+0}, {0x1.999999999999ap-4, 0x1.983e282e2cc4dp-4},
      {-0x1.e000000000000p+2, -0x1.7030cf9403197p+0}, {0x1.e240c9fbe76c9p+16, 0x1.921f2d5f068d7p+0},
  };
  for (const auto& c : atans) EXPECT_EQ(portable::Atan(c.x), c.atan) << std::hexfloat << c.x;
  const struct {
    double x, sin;
  } sines[] = {
      {0x1.0000000000000p-1, 0x1.eaee8744b05f0p-2},    {-0x1.0000000000000p-1, -0x1.eaee8744b05f0p-2},
      {0x1.921fb54442d18p-1, 0x1.6a09e667f3bccp-1},    {0x1.921fb54442d19p-1, 0x1.6a09e667f3bcdp-1},
      {0x1.921fb54442d18p+0, 0x1.0000000000000p+0},    {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53},
      {-0x1.921fb54442d18p+1, -0x1.1a62633145c07p-53}, {0x1.0000000000000p+1, 0x1.d18f6ead1b446p-1},
      {0x1.4000000000000p+3, -0x1.1689ef5f34f52p-1},   {0x1.0000000000000p-27, 0x1.0000000000000p-27},
      {0x1.ffffffffffff0p+18, 0x1.57481ea983c4bp-3},   {0x1.b7cdfd9d7bdbbp-34, 0x1.b7cdfd9d7bdbbp-34},
  };
  for (const auto& c : sines) EXPECT_EQ(portable::Sin(c.x), c.sin) << std::hexfloat << c.x;
  const struct {
    double a, b, length;
  } lengths[] = {
      {0x1.8000000000000p+1, 0x1.0000000000000p+2, 0x1.4000000000000p+2},
      {0x1.0000000000000p+0, 0x1.0000000000000p+0, 0x1.6a09e667f3bcdp+0},
      {0x1.999999999999ap-4, 0x1.999999999999ap-3, 0x1.c9f25c5bfeddap-3},
      {0x1.7e43c8800759cp+996, 0x1.7e43c8800759cp+996, 0x1.0e4d50f99b211p+997},
      {0x0.0000000000010p-1022, 0x0.0000000000010p-1022, 0x0.0000000000017p-1022},
      {-0x1.6000000000000p+2, 0x1.8800000000000p+3, 0x1.adb293d21508ep+3},
      {0x1.56e1fc2f8f359p-997, 0x1.0000000000000p+0, 0x1.0000000000000p+0},
      {0x1.34a0000000000p+10, 0x1.0624dd2f1a9fcp-10, 0x1.34a00000006f5p+10},
  };
  for (const auto& c : lengths) {
    EXPECT_EQ(portable::Hypot(c.a, c.b), c.length) << std::hexfloat << c.a << " " << c.b;
    EXPECT_EQ(portable::Hypot(c.b, c.a), c.length) << std::hexfloat << c.a << " " << c.b;
  }
}

TEST(PortableMath, KeepsSignsZerosInfinitiesAndNaN) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::signbit(portable::Atan(-0.0)));
  EXPECT_TRUE(std::signbit(portable::Sin(-0.0)));
  EXPECT_EQ(portable::Atan(inf), 0x1.921fb54442d18p+0);
  EXPECT_EQ(portable::Atan(-inf), -0x1.921fb54442d18p+0);
  EXPECT_TRUE(std::isnan(portable::Atan(nan)));
  EXPECT_TRUE(std::isnan(portable::Sin(inf)));
  EXPECT_TRUE(std::isnan(portable::Sin(nan)));
  EXPECT_EQ(portable::Hypot(inf, nan), inf);
  EXPECT_EQ(portable::Hypot(nan, -inf), inf);
  EXPECT_TRUE(std::isnan(portable::Hypot(nan, 1.0)));
  EXPECT_EQ(portable::Hypot(0.0, -0.0), 0.0);
  // Odd functions: the negative argument gives exactly the negated result.
  for (double x = 0.001; x < 100.0; x *= 1.37) {
    EXPECT_EQ(portable::Atan(-x), -portable::Atan(x)) << x;
    EXPECT_EQ(portable::Sin(-x), -portable::Sin(x)) << x;
  }
}

uint64_t Mix(uint64_t hash, double v) {
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return (hash ^ bits) * 0x100000001B3ull;
}

// The same bits on every system the game runs on: a fingerprint of the routines over 30 000 arguments
// of the sizes the game hands them, and of the whole-degree tables built from them. A demo replays to the
// same end only while these hold; a change here is a change to how every game plays.
TEST(PortableMath, TheResultsAreTheSameBitsOnEverySystem) {
  uint64_t hash = 0xCBF29CE484222325ull, seed = 1;
  auto next = [&seed]() {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return double(seed >> 11) * 0x1p-53;  // [0, 1)
  };
  for (int i = 0; i < 10000; ++i) {
    hash = Mix(hash, portable::Atan((next() - 0.5) * std::ldexp(1.0, int(next() * 40) - 20)));
    hash = Mix(hash, portable::Sin((next() - 0.5) * 8.0));
    hash = Mix(hash, portable::Hypot((next() - 0.5) * 8192.0, (next() - 0.5) * 8192.0));
  }
  EXPECT_EQ(hash, 0x62bac6c538e20865ull);
  BuildTrigTables();
  uint64_t tables = 0xCBF29CE484222325ull;
  for (int d = 0; d < 360; ++d) tables = Mix(Mix(tables, sinTable[d]), cosTable[d]);
  EXPECT_EQ(tables, 0x46b71ae1ce48f0adull);
}

}  // namespace
