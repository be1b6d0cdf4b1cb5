// The WAVE files of the game's sounds: "RIFF", the size of what follows, "WAVE", then chunks of a
// four-letter id, a 32-bit size and that many bytes. The sounds use two chunks: "fmt " (how the samples
// are laid out, handed to the sound device as it stands) and "data" (the samples). The content tool's
// writer and the files the tests and fuzzers make are built here; the game's reader (sound/sound.cpp)
// and the tool's reader of outside recordings walk the chunks each by its own rule (the game takes no
// pad byte after an odd chunk, the tool takes the standard's).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "util/byte_reader.h"

inline constexpr char kRiffTag[] = "RIFF";
inline constexpr char kWaveTag[] = "WAVE";
inline constexpr char kWaveFormatChunk[] = "fmt ";
inline constexpr char kWaveDataChunk[] = "data";
// The format tag of linear PCM, the only one the game's sounds use.
inline constexpr uint16_t kWavePcm = 1;

struct WaveChunk {
  std::string id;  // four letters
  std::vector<uint8_t> data;
};

// The 16-byte "fmt " record of samples of `bits` bits in `channels` channels at `rate` per second.
inline std::vector<uint8_t> WaveFormatRecord(int channels, uint32_t rate, int bits, uint16_t tag = kWavePcm) {
  ByteWriter w;
  w.U16(tag);
  w.U16(uint16_t(channels));
  w.U32(rate);
  w.U32(rate * uint32_t(channels * bits / 8));  // bytes a second
  w.U16(uint16_t(channels * bits / 8));         // bytes a sample frame
  w.U16(uint16_t(bits));
  return w.data;
}

// A WAVE file of these chunks in this order, each right after the one before (no pad bytes).
inline std::vector<uint8_t> WaveFileBytes(const std::vector<WaveChunk>& chunks) {
  ByteWriter body;
  for (const WaveChunk& c : chunks) {
    body.Bytes(c.id.data(), 4);
    body.U32(uint32_t(c.data.size()));
    body.Bytes(c.data.data(), c.data.size());
  }
  ByteWriter w;
  w.Bytes(kRiffTag, 4);
  w.U32(uint32_t(body.data.size() + 4));
  w.Bytes(kWaveTag, 4);
  w.Bytes(body.data.data(), body.data.size());
  return w.data;
}
