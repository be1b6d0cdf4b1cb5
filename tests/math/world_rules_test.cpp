// The world's rules are written once for any number type: the game takes them in float, the content
// tool in double, and on the positions both can hold exactly they must decide alike.
#include "math/world_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

template <typename T>
class WorldRulesTest : public ::testing::Test {};
using NumberTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(WorldRulesTest, NumberTypes);

TYPED_TEST(WorldRulesTest, RoundToIntRoundsAndSaturatesInEveryType) {
  using T = TypeParam;
  struct Case {
    double v;
    int32_t want;
  } cases[] = {{0.5, 1},
               {2.5, 3},
               {2.25, 2},
               {-0.5, -1},
               {-0.125, -1},
               {-2.25, -3},
               {0.0, 0},
               {359.75, 360},
               {-3.0, -3},
               {1e30, INT32_MAX},
               {-1e30, INT32_MIN},
               {2147483648.0, INT32_MAX},
               {-2147483648.0, INT32_MIN}};
  for (const Case& c : cases) EXPECT_EQ(world::RoundToInt(T(c.v)), c.want) << c.v;
  EXPECT_EQ(world::RoundToInt(std::numeric_limits<T>::quiet_NaN()), 0);
  EXPECT_EQ(world::RoundToInt(std::numeric_limits<T>::infinity()), INT32_MAX);
}

TEST(WorldRules, DoublesNextToTheIntegerLimitsSaturate) {
  // Only a double can hold these: rounding up past the largest int32 must not overflow.
  EXPECT_EQ(world::RoundToInt(2147483647.5), INT32_MAX);
  EXPECT_EQ(world::RoundToInt(2147483646.5), 2147483647);
  EXPECT_EQ(world::RoundToInt(-2147483647.75), INT32_MIN);
  EXPECT_EQ(world::RoundToInt(-2147483647.0), -2147483647);
}

// The rule as first written, with fmod: the quick paths must give the same for every value.
template <typename T>
int32_t RoundByFmod(T v) {
  if (!(v == v)) return 0;
  const T f = std::fmod(v, T(1));
  const T r = f >= T(0.5) ? std::ceil(v) : std::floor(v);
  if (r >= T(2147483647.0)) return INT32_MAX;
  if (r <= T(-2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(r);
}

template <typename T>
T NormalizeByFmod(T a) {
  if (!std::isfinite(a)) return T(0);
  a = std::fmod(a, T(360));
  if (a < T(0)) a += T(360);
  if (a >= T(360)) a -= T(360);
  return a;
}

TYPED_TEST(WorldRulesTest, QuickRoundingAndNormalizingMatchTheFmodRuleEverywhere) {
  using T = TypeParam;
  std::vector<T> values;
  // Every magnitude: floats by a stride through all bit patterns, doubles through their exponents.
  if constexpr (sizeof(T) == 4) {
    for (uint64_t bits = 0; bits < (uint64_t(1) << 32); bits += 4093) {
      float f;
      const uint32_t b = uint32_t(bits);
      std::memcpy(&f, &b, 4);
      values.push_back(f);
    }
  } else {
    for (int e = -60; e <= 40; ++e)
      for (double m : {1.0, 1.25, 1.5, 1.75, 1.9999999999})
        for (double sign : {1.0, -1.0}) values.push_back(sign * std::ldexp(m, e));
  }
  // Halves, their neighbours, and the edges of the quick path and of the 32-bit range.
  for (double edge : {0.5, 1.5, 2.5, 359.5, 1073741824.0, 2147483647.5, 2147483648.0}) {
    for (double sign : {1.0, -1.0}) {
      T v = T(sign * edge);
      values.push_back(v);
      values.push_back(std::nextafter(v, std::numeric_limits<T>::infinity()));
      values.push_back(std::nextafter(v, -std::numeric_limits<T>::infinity()));
    }
  }
  for (T v : {T(0), -T(0), std::numeric_limits<T>::infinity(), -std::numeric_limits<T>::infinity(),
              std::numeric_limits<T>::quiet_NaN(), std::numeric_limits<T>::denorm_min()})
    values.push_back(v);
  for (int k = -1000; k <= 1000; ++k) values.push_back(T(k) * T(0.25));
  for (T v : values) {
    ASSERT_EQ(world::RoundToInt(v), RoundByFmod(v)) << v;
    const T a = world::NormalizeAngle(v), b = NormalizeByFmod(v);
    ASSERT_TRUE(a == b && std::signbit(a) == std::signbit(b)) << v;
  }
}

TEST(WorldRules, SightLinesDecideAlikeInFloatAndDouble) {
  // A 6 x 5 room of open tiles with a pillar and a wall stub; outside the grid nothing is open.
  const std::vector<std::string> rows = {
      "......", ".#....", "......", "...##.", "......",
  };
  auto flags = [&](int32_t col, int32_t row) -> uint32_t {
    if (col < 0 || row < 0 || row >= int32_t(rows.size()) || col >= int32_t(rows[0].size())) return 0;
    return rows[size_t(row)][size_t(col)] == '.' ? 1u : 0u;
  };
  // Every pair of half-pixel points from a lattice over the room and a little outside it.
  std::vector<double> xs, ys;
  for (double v = -8.5; v < 200; v += 23.5) xs.push_back(v);
  for (double v = -4.5; v < 170; v += 17.5) ys.push_back(v);
  int differ = 0, blocked = 0;
  for (double x0 : xs)
    for (double y0 : ys)
      for (double x1 : xs)
        for (double y1 : ys) {
          world::PixelPoint hf, hd;
          const bool f = world::SightLine(float(x0), float(y0), float(x1), float(y1), 1u, flags, &hf);
          const bool d = world::SightLine(x0, y0, x1, y1, 1u, flags, &hd);
          if (f != d || (!f && (hf.x != hd.x || hf.y != hd.y))) ++differ;
          blocked += !d;
        }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(blocked, 0);  // the lattice does cross the pillar and the wall
}

TYPED_TEST(WorldRulesTest, AnglesAndTurnsKeepTheirConventionInEveryType) {
  using T = TypeParam;
  EXPECT_EQ(world::AngleTo(T(0), T(0), T(0), T(-10)), 0.0);
  EXPECT_EQ(world::AngleTo(T(0), T(0), T(10), T(0)), 90.0);
  EXPECT_EQ(world::AngleTo(T(0), T(0), T(0), T(10)), 180.0);
  EXPECT_EQ(world::AngleTo(T(0), T(0), T(-10), T(0)), 270.0);
  EXPECT_EQ(world::AngleTo(T(5), T(5), T(5), T(5)), -1.0);
  EXPECT_NEAR(world::AngleTo(T(0), T(0), T(-10), T(-10)), 315.0, 1e-5);
  EXPECT_DOUBLE_EQ(world::AngleDiff(T(350), T(10)), 20.0);
  EXPECT_DOUBLE_EQ(world::AngleDiff(T(10), T(-350)), 0.0);
  EXPECT_DOUBLE_EQ(world::AngleDiff(T(-720), T(900)), 180.0);
  EXPECT_EQ(world::NormalizeAngle(std::numeric_limits<T>::infinity()), T(0));
  EXPECT_EQ(world::Distance8(T(0), T(0), T(3), T(-4)), T(5.5));
}

}  // namespace
