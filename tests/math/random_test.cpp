#include "math/random.h"

#include <gtest/gtest.h>

TEST(Random, SeedingTakesTheAbsoluteValueAndNeverReturnsZero) {
  int32_t a = -1, b = 0;
  double first = RandomUnit(a);
  double second = RandomUnit(b);  // 0 seeds like -1
  EXPECT_EQ(first, second);
  EXPECT_EQ(a, b);
  int32_t s = -12345;
  for (int i = 0; i < 100000; ++i) {
    double v = RandomUnit(s);
    ASSERT_GT(v, 0.0);
    ASSERT_LE(v, 1.0);
  }
}

TEST(Random, InitialisationStoresThePositiveSeed) {
  // The seed state after the warm-up loop, before the first draw advances it.
  int32_t s = -7;
  RandomUnit(s);
  int32_t expected = 7;
  // One draw advances idum2 once from the seed.
  int32_t k = expected / 52774;
  expected = 40692 * (expected - k * 52774) - k * 3791;
  if (expected < 0) expected += 2147483399;
  EXPECT_EQ(RandomGlobals().idum2, expected);
}

TEST(Random, RangeMapsTheUnitValue) {
  int32_t seed = -99;
  SetRandomSeedWord(&seed);
  EXPECT_EQ(RandomRange(3.0f, 3.0f), 3.0);
  for (int i = 0; i < 1000; ++i) {
    double v = RandomRange(5.0f, -5.0f);
    ASSERT_GE(v, -5.0);
    ASSERT_LT(v, 5.0);
  }
  SetRandomSeedWord(nullptr);
}
