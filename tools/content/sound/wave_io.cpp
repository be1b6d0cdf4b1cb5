/*
 * Converts between Signal samples and 16-bit PCM .wav bytes. EncodeWave writes mono at the pack's
 * rate through the shared format helpers. DecodeWave walks the RIFF chunks of a file, accepts only
 * 16-bit PCM, averages channels to mono and keeps the file's rate for the caller to resample, as
 * Speak does.
 */
#include "content/sound/wave_io.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "util/wave_format.h"

namespace content::sound {

std::vector<uint8_t> EncodeWave(const Signal& s) {
  ByteWriter samples;
  for (float v : s) {
    // Clamped to ±32767 so full scale maps symmetrically and -32768 is never written; 0.5 gives
    // 16383.5, which rounds to 16384.
    double x = std::clamp(double(v) * 32767.0, -32767.0, 32767.0);
    samples.U16(uint16_t(int16_t(std::lround(x))));
  }
  return WaveFileBytes({{kWaveFormatChunk, WaveFormatRecord(1, kRate, 16)}, {kWaveDataChunk, samples.data}});
}

// Little-endian reads; callers keep the four bytes in range.
static uint32_t U32At(const std::vector<uint8_t>& v, size_t at) {
  return uint32_t(v[at]) | (uint32_t(v[at + 1]) << 8) | (uint32_t(v[at + 2]) << 16) |
         (uint32_t(v[at + 3]) << 24);
}

static uint16_t U16At(const std::vector<uint8_t>& v, size_t at) {
  return uint16_t(v[at] | (v[at + 1] << 8));
}

bool DecodeWave(const std::vector<uint8_t>& bytes, WaveData& out, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), kRiffTag, 4) != 0 ||
      std::memcmp(bytes.data() + 8, kWaveTag, 4) != 0)
    return fail("not a RIFF WAVE file");
  size_t at = 12;
  bool haveFormat = false;
  int format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  // Each chunk is an 8-byte header, a four-character tag and a little-endian size, then its body;
  // unknown chunks are skipped.
  while (at + 8 <= bytes.size()) {
    uint32_t size = U32At(bytes, at + 4);
    size_t body = at + 8;
    size_t avail = bytes.size() - body;
    if (std::memcmp(bytes.data() + at, kWaveFormatChunk, 4) == 0) {
      // The fields read below lie in the first 16 bytes of the body, which this check guarantees
      // exist.
      if (size < 16 || size > avail) return fail("short \"fmt \" chunk");
      format = U16At(bytes, body);
      channels = U16At(bytes, body + 2);
      rate = U32At(bytes, body + 4);
      bits = U16At(bytes, body + 14);
      haveFormat = true;
    } else if (std::memcmp(bytes.data() + at, kWaveDataChunk, 4) == 0) {
      data = bytes.data() + body;
      // A data chunk claiming more than the file holds is cut to what is there, and the walk ends,
      // since nothing after it can be located.
      dataSize = std::min<size_t>(size, avail);
      if (size > avail) break;
    }
    if (size > avail) break;
    at = body + size + (size & 1);  // RIFF pads odd chunks
  }
  if (!haveFormat) return fail("no \"fmt \" chunk");
  if (!data) return fail("no \"data\" chunk");
  if (format != 1 || bits != 16) return fail("not 16-bit PCM");
  if (channels < 1 || channels > 8) return fail("bad channel count");
  if (rate < 1000 || rate > 384000) return fail("bad sample rate");
  // Trailing bytes that do not fill a whole frame are dropped; 10 bytes of stereo give 2 frames.
  size_t frames = dataSize / (2 * size_t(channels));
  out.rate = int(rate);
  out.channels = channels;
  out.samples.assign(frames, 0.0f);
  for (size_t f = 0; f < frames; ++f) {
    double sum = 0;
    for (int c = 0; c < channels; ++c) {
      size_t p = (f * size_t(channels) + size_t(c)) * 2;
      // Divided by 32768, so -32768 maps to exactly -1.0 and channels are averaged after scaling.
      sum += int16_t(uint16_t(data[p] | (data[p + 1] << 8))) / 32768.0;
    }
    out.samples[f] = float(sum / channels);
  }
  return true;
}

}  // namespace content::sound
