// The game's one random number generator: two multiplicative congruential generators combined, with a
// shuffle table of 32 entries. The seed word lives in the running Level; the rest of the state is global.
#pragma once

#include <cstdint>

// Advances the generator whose seed word is `seed` and returns a value in (0, 1]. A seed word of 0 or
// below (re)initialises the generator from its absolute value.
double RandomUnit(int32_t& seed);
// a + RandomUnit(seed of the running Level) * (b - a).
double RandomRange(float a, float b);

// The seed word that RandomRange advances; the Level points it at its own seed while it exists.
void SetRandomSeedWord(int32_t* seed);
int32_t* RandomSeedWord();

// The global part of the state, for tests.
struct RandomState {
  int32_t idum2;
  int32_t iy;
  int32_t iv[32];
};
RandomState& RandomGlobals();
