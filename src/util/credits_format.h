// "menu\credits.dat": the credits' text, every byte scrambled with one key (XOR), pages ended by '@'.
#pragma once

#include <cstdint>

inline constexpr uint8_t kCreditsKey = 0x6B;
