/*
 * Mixes two congruential streams through a shuffle table. RandomUnit advances the caller's seed
 * word and the shared global state. RandomRange uses the word set by SetRandomSeedWord, or else a
 * fallback that starts at -1, so its first call initialises the generator.
 */
#include "math/random.h"

namespace {

constexpr int32_t IM1 = 2147483563;
constexpr int32_t IM2 = 2147483399;
constexpr int32_t IA1 = 40014;
constexpr int32_t IA2 = 40692;
constexpr int32_t IQ1 = 53668;
constexpr int32_t IQ2 = 52774;
constexpr int32_t IR1 = 12211;
constexpr int32_t IR2 = 3791;
constexpr int32_t NTAB = 32;
constexpr int32_t IMM1 = IM1 - 1;
constexpr int32_t NDIV = 1 + IMM1 / NTAB;
// The scale is the single-precision float nearest to 1/IM1 (a hair above it), and the upper clamp is 1.
constexpr float AM = 4.656613428188905e-10f;
constexpr float RNMX = 1.0f;

RandomState state = {123456789, 0, {0}};
int32_t fallbackSeed = -1;
int32_t* seedWord = nullptr;

}  // namespace

RandomState& RandomGlobals() {
  return state;
}

double RandomUnit(int32_t& seed) {
  // A seed of zero or below restarts the generator: 0 becomes 1 and -5 becomes 5. Forty steps then
  // run; the first eight are discarded and the last 32 fill the table.
  if (seed <= 0) {
    seed = (-seed < 1) ? 1 : -seed;
    state.idum2 = seed;
    for (int32_t j = NTAB + 7; j >= 0; --j) {
      int32_t k = seed / IQ1;
      seed = IA1 * (seed - k * IQ1) - k * IR1;
      if (seed < 0) seed += IM1;
      if (j < NTAB) state.iv[j] = seed;
    }
    state.iy = state.iv[0];
  }
  // Schrage's method: since IM1 = IA1 * IQ1 + IR1, this gives IA1 * seed mod IM1 without 32-bit
  // overflow.
  int32_t k = seed / IQ1;
  seed = IA1 * (seed - k * IQ1) - k * IR1;
  if (seed < 0) seed += IM1;
  k = state.idum2 / IQ2;
  state.idum2 = IA2 * (state.idum2 - k * IQ2) - k * IR2;
  if (state.idum2 < 0) state.idum2 += IM2;
  // iy never exceeds IMM1, so j stays within 0..31.
  int32_t j = state.iy / NDIV;
  state.iy = state.iv[j] - state.idum2;
  state.iv[j] = seed;
  if (state.iy < 1) state.iy += IMM1;
  float t = AM * float(state.iy);
  return t > RNMX ? double(RNMX) : double(t);
}

double RandomRange(float a, float b) {
  int32_t& seed = seedWord ? *seedWord : fallbackSeed;
  return double(a) + RandomUnit(seed) * double(b - a);
}

void SetRandomSeedWord(int32_t* seed) {
  seedWord = seed;
}
int32_t* RandomSeedWord() {
  return seedWord;
}
