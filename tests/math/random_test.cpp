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
  // The edges of the range. With the second generator at 1 its next value is 40692; a table entry
  // equal to it makes the shuffled output 0, which wraps to IMM1: scaled by the single-precision 1 / IM1 that
  // is just above 1.
  RandomState& g = RandomGlobals();
  int32_t seed = 5;
  g.idum2 = 1;
  g.iy = 0;
  for (int32_t& e : g.iv) e = 40692;
  EXPECT_EQ(RandomUnit(seed), 1.0);
  EXPECT_EQ(g.iy, 2147483562);
  g.idum2 = 1;
  g.iy = 0;
  g.iv[0] = 40693;
  const double smallest = RandomUnit(seed);
  EXPECT_EQ(g.iy, 1);
  EXPECT_GT(smallest, 0.0);
  EXPECT_NEAR(smallest, 1.0 / 2147483563.0, 1e-15);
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

  // Both generators and the shuffle table step exactly as the book's ran2: the seed word, the shuffled
  // output and the second generator after 1, 2, 3 and 1000 draws from the seed -12345.
  struct Step {
    int draws;
    int32_t idum, iy, idum2;
  } steps[] = {{1, 1172353977, 58410101, 502342740},
               {2, 941085506, 126600118, 1583784398},
               {3, 471159879, 513609066, 1377919426},
               {1000, 1546596613, 1235542587, 771910079}};
  int32_t seed = -12345;
  int drawn = 0;
  for (const Step& st : steps) {
    double v = 0.0;
    while (drawn < st.draws) {
      v = RandomUnit(seed);
      ++drawn;
    }
    EXPECT_EQ(seed, st.idum) << st.draws;
    EXPECT_EQ(RandomGlobals().iy, st.iy) << st.draws;
    EXPECT_EQ(RandomGlobals().idum2, st.idum2) << st.draws;
    EXPECT_NEAR(v, double(st.iy) / 2147483563.0, 1e-7) << st.draws;  // scaled by about 1 / IM1
  }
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
