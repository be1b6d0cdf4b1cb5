/*
 * Checks the geometry helpers: rounding, 32-unit tiles and their centres, screen angles and signed
 * turns, diagonal-weighted distances, the whole-degree trig tables and the pixel rotation maps.
 * The tables and maps are globals that the suite fills once before its tests read them.
 */
#include "math/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class GeometryTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so every test sees the same built tables.
  static void SetUpTestSuite() {
    BuildTrigTables();
    BuildRotationMaps();
  }
};

TEST_F(GeometryTest, RoundToIntRoundsHalvesUpAndNegativesDown) {
  struct Case {
    float v;
    int32_t want;
  } cases[] = {{0.5f, 1},   {1.4999f, 1}, {2.5f, 3}, {2.49f, 2},    {-0.5f, -1}, {-0.1f, -1},
               {-2.2f, -3}, {-2.5f, -3},  {0.0f, 0}, {359.6f, 360}, {-3.0f, -3}};
  // Positives round half up (2.49 to 2, 2.5 to 3); a negative with any fraction goes down a whole
  // step, so -0.1 gives -1 and -2.2 gives -3, while -3.0 stays -3.
  for (const Case& c : cases) EXPECT_EQ(RoundToInt(c.v), c.want) << c.v;
  EXPECT_EQ(RoundToInt(1e30f), INT32_MAX);  // saturates instead of overflowing
  EXPECT_EQ(RoundToInt(-1e30f), INT32_MIN);
}

TEST_F(GeometryTest, TilesOfPointsAndTheirCentres) {
  // A point is rounded to a whole unit before it is divided by 32, so 31.4 stays in column 0 and
  // 31.6 falls into column 1; negatives go down, -33 to tile -2.
  EXPECT_EQ(TileOf(Vec2(31.4f, 32.0f)), TilePos(0, 1));
  EXPECT_EQ(TileOf(Vec2(31.6f, 0.0f)), TilePos(1, 0));
  EXPECT_EQ(TileOf(Vec2(-1.0f, -33.0f)), TilePos(-1, -2));
  EXPECT_EQ(TileCentre(TilePos(3, 2)), Vec2(112.0f, 80.0f));
  EXPECT_EQ(TileCentre(0, 0), Vec2(16.0f, 16.0f));
}

// Degrees turn clockwise from straight up, where y shrinks; a zero-length step answers -1.
TEST_F(GeometryTest, AngleToFollowsTheScreenConvention) {
  EXPECT_EQ(AngleTo(0, 0, 0, -10), 0.0);
  EXPECT_EQ(AngleTo(0, 0, 10, 0), 90.0);
  EXPECT_EQ(AngleTo(0, 0, 0, 10), 180.0);
  EXPECT_EQ(AngleTo(0, 0, -10, 0), 270.0);
  EXPECT_EQ(AngleTo(0, 0, 0, 0), -1.0);
  EXPECT_DOUBLE_EQ(AngleTo(0, 0, 10, -10), 45.000000001286196);
  EXPECT_EQ(float(AngleTo(0, 0, 10, -10)), 45.0f);
  EXPECT_DOUBLE_EQ(AngleTo(0, 0, -10, -10), 360.0 - 45.000000001286196);
  EXPECT_EQ(float(AngleTo(0, 0, -10, -10)), 315.0f);
  EXPECT_NEAR(AngleTo(0, 0, 10, 10), 135.0, 1e-6);
}

TEST_F(GeometryTest, AngleDiffIsTheShortSignedTurn) {
  struct Case {
    float a, b;
    double want;
  } cases[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {180, 0, -180}, {-90, 270, 0}, {720, 5, 5}};
  // The turn is b minus a brought into the half turn: 350 to 10 is +20, and exactly 180 keeps the
  // sign of the difference.
  for (const Case& c : cases) EXPECT_EQ(AngleDiff(c.a, c.b), c.want) << c.a << " -> " << c.b;
}

TEST_F(GeometryTest, AngleDiffAnswersForAnyAngleFromOutside) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float big = std::numeric_limits<float>::max();
  // Whole turns of 360 are dropped exactly however many there are; what has no direction counts as 0.
  struct Case {
    float a, b;
    double want;
  } cases[] = {{-1080, 10, 10}, {3600.5f, 0, -0.5}, {-359.75f, 0, -0.25}, {1e-30f, 90, 90}, {-1e-30f, 90, 90},
               {inf, 90, 90},   {-inf, 90, 90},     {nan, 90, 90},        {90, inf, -90},   {90, nan, -90}};
  for (const Case& c : cases) EXPECT_EQ(AngleDiff(c.a, c.b), c.want) << c.a << " -> " << c.b;
  // For huge angles only the range and the sign swap are held.
  for (float a : {1e30f, -1e30f, big, -big, 16777217.0f, -3.0e9f}) {
    const double d = AngleDiff(a, 0.0f);
    EXPECT_TRUE(d >= -180.0 && d <= 180.0) << a << " gives " << d;
    EXPECT_EQ(d, -AngleDiff(0.0f, a)) << a;
  }
}

TEST_F(GeometryTest, DistancesCountDiagonalStepsAsOneAndAHalf) {
  // Straight steps count 1 and diagonal steps 1.5: (3, 1) is 2 straight plus one diagonal, 3.5.
  EXPECT_EQ(TileDistance(TilePos(0, 0), TilePos(3, 1)), 3.5f);
  EXPECT_EQ(TileDistance(TilePos(0, 0), TilePos(4, 0)), 4.0f);
  EXPECT_EQ(Distance(Vec2(0, 0), Vec2(60, 60)), 90.0f);
  EXPECT_EQ(Distance(Vec2(0, 0), Vec2(80, 30)), 95.0f);
}

TEST_F(GeometryTest, TrigTablesAreMirroredExactly) {
  EXPECT_EQ(cosTable[0], 1.0);
  EXPECT_EQ(cosTable[90], sinTable[180]);
  // The second half is the first negated, so entry 180 is minus zero.
  EXPECT_TRUE(std::signbit(sinTable[180]));
  for (int k = 0; k < 180; ++k) EXPECT_EQ(sinTable[180 + k], -sinTable[k]);
  EXPECT_NEAR(sinTable[30], 0.5, 1e-9);
}

TEST_F(GeometryTest, RotationMapZeroIsTheIdentityAndNinetyTurnsTheCorner) {
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(rotationMaps[0][i], i);
  // Through map 90 a picture turns counter-clockwise: the source's top-right lands top-left.
  EXPECT_EQ(rotationMaps[90][0], 31);
  uint16_t map[6 * 4];
  // Angle 0 copies each pixel in place on a non-square 6 by 4 picture too.
  BuildRotationMap(map, 6, 4, 0);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(map[i], i);
}

}  // namespace
