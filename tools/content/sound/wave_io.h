// The .wav files of the pack: RIFF WAVE, PCM, 16-bit, mono, at the pack's rate, with a plain 16-byte
// "fmt " chunk followed by the "data" chunk. The reader takes what a speech synthesiser hands us.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/sound/dsp.h"

namespace content::sound {

// Rounds to 16 bits (clamped to +-32767, so nothing wraps) and wraps it in the RIFF header.
std::vector<uint8_t> EncodeWave(const Signal& s);

struct WaveData {
  int rate = 0;
  int channels = 0;
  Signal samples;  // channels mixed down to mono, full scale 1.0
};
// Reads 16-bit PCM RIFF WAVE from memory; false with a reason when the bytes are anything else. A
// "data" size that runs past the end (as streaming writers leave it) is cut to what is there.
bool DecodeWave(const std::vector<uint8_t>& bytes, WaveData& out, std::string* error = nullptr);

}  // namespace content::sound
