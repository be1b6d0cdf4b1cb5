#include "platform/mixer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform {

namespace {

constexpr uint16_t kFormatPcm = 1;
// Format tag, channels, samples per second, bytes per second, block align, bits per sample. The size
// field that may follow only matters for formats we refuse anyway.
constexpr size_t kPcmRecordSize = 16;

uint16_t ReadU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::optional<WaveFormat> ParseWaveFormat(const uint8_t* record, size_t size) {
  if (record == nullptr || size < kPcmRecordSize) return std::nullopt;
  if (ReadU16(record) != kFormatPcm) return std::nullopt;
  WaveFormat format;
  format.channels = ReadU16(record + 2);
  format.samplesPerSecond = ReadU32(record + 4);
  format.blockAlign = ReadU16(record + 12);
  format.bitsPerSample = ReadU16(record + 14);
  if (format.channels != 1 && format.channels != 2) return std::nullopt;
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return std::nullopt;
  if (format.samplesPerSecond == 0) return std::nullopt;
  // The frame layout follows from channels and bits; a record that claims otherwise is broken.
  if (format.blockAlign != format.channels * format.bitsPerSample / 8) return std::nullopt;
  return format;
}

MixVoice::MixVoice(const WaveFormat& format, std::unique_ptr<uint8_t[]> data, uint32_t size)
    : format_(format), data_(std::move(data)), size_(size), frames_(size / format.blockAlign) {}

std::unique_ptr<MixVoice> MixVoice::Create(const WaveFormat& format, uint32_t bytes) {
  if (format.blockAlign == 0) return nullptr;
  std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[bytes == 0 ? 1 : bytes]);
  if (!data) return nullptr;
  // Unsigned 8-bit samples are silent at 128, signed 16-bit ones at 0.
  std::memset(data.get(), format.bitsPerSample == 8 ? 0x80 : 0, bytes);
  return std::unique_ptr<MixVoice>(new (std::nothrow) MixVoice(format, std::move(data), bytes));
}

void MixVoice::Play(bool loop) {
  if (frames_ == 0) return;
  playing_ = true;
  looping_ = loop;
}

bool MixVoice::SetPosition(uint32_t byteOffset) {
  if (byteOffset >= size_ || byteOffset / format_.blockAlign >= frames_) return false;
  frame_ = byteOffset / format_.blockAlign;
  phase_ = 0;
  return true;
}

int32_t MixVoice::Sample(uint32_t frame, int channel) const {
  const uint8_t* p = data_.get() + static_cast<size_t>(frame) * format_.blockAlign;
  if (format_.channels == 2) p += channel * (format_.bitsPerSample / 8);
  if (format_.bitsPerSample == 8) return (static_cast<int32_t>(p[0]) - 128) * 256;
  return static_cast<int16_t>(ReadU16(p));
}

void MixVoice::MixInto(int32_t* stereo, size_t frames, uint32_t deviceRate) {
  if (!playing_ || deviceRate == 0) return;
  if (frames_ == 0) {
    playing_ = false;
    return;
  }
  if (phase_ >= deviceRate) phase_ = 0;  // the device rate changed under us
  for (size_t i = 0; i < frames; ++i) {
    // The last frame leans towards the first one when the sound loops, and holds otherwise.
    const uint32_t next = frame_ + 1 < frames_ ? frame_ + 1 : (looping_ ? 0 : frame_);
    for (int channel = 0; channel < 2; ++channel) {
      const int64_t a = Sample(frame_, channel);
      const int64_t b = Sample(next, channel);
      stereo[2 * i + channel] +=
          static_cast<int32_t>(a + (b - a) * static_cast<int64_t>(phase_) / deviceRate);
    }
    phase_ += format_.samplesPerSecond;
    const uint64_t frame = frame_ + phase_ / deviceRate;
    phase_ %= deviceRate;
    if (frame < frames_) {
      frame_ = static_cast<uint32_t>(frame);
    } else if (looping_) {
      frame_ = static_cast<uint32_t>(frame % frames_);
    } else {
      playing_ = false;
      frame_ = 0;
      phase_ = 0;
      return;
    }
  }
}

void MixVoices(std::span<MixVoice* const> voices, int16_t* out, size_t frames, uint32_t deviceRate,
               std::vector<int32_t>& scratch) {
  const size_t samples = frames * 2;
  if (scratch.size() < samples) scratch.resize(samples);
  std::fill_n(scratch.begin(), samples, 0);
  for (MixVoice* voice : voices) {
    if (voice != nullptr) voice->MixInto(scratch.data(), frames, deviceRate);
  }
  for (size_t i = 0; i < samples; ++i) {
    out[i] = static_cast<int16_t>(std::clamp<int32_t>(scratch[i], INT16_MIN, INT16_MAX));
  }
}

}  // namespace platform
