#include "platform/mixer.h"

#include <algorithm>
#include <cmath>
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

MixLevels ClampedLevels(float effects, float music) {
  return MixLevels{std::clamp(effects, 0.0f, 1.0f), std::clamp(music, 0.0f, 1.0f)};
}

std::unique_ptr<MixVoice> VoiceForBuffer(const uint8_t* format, size_t formatSize, uint32_t bytes) {
  if (bytes == 0) return nullptr;
  const std::optional<WaveFormat> wave = ParseWaveFormat(format, formatSize);
  if (!wave) return nullptr;
  return MixVoice::Create(*wave, bytes);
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

MixStream::MixStream(std::shared_ptr<SoundStream> stream, uint32_t rate)
    : stream_(std::move(stream)), rate_(rate) {}

void MixStream::Advance() {
  current_[0] = next_[0];
  current_[1] = next_[1];
  if (chunkAt_ >= chunkFrames_) {
    constexpr size_t kChunkFrames = 512;
    chunk_.resize(kChunkFrames * 2);
    chunkFrames_ = stream_ ? std::min(stream_->Read(chunk_.data(), kChunkFrames), kChunkFrames) : 0;
    chunkAt_ = 0;
    if (chunkFrames_ == 0) {
      // Nothing came: silence, asked again at the next frame.
      next_[0] = next_[1] = 0;
      return;
    }
  }
  next_[0] = chunk_[2 * chunkAt_];
  next_[1] = chunk_[2 * chunkAt_ + 1];
  ++chunkAt_;
}

void MixStream::MixInto(int32_t* stereo, size_t frames, uint32_t deviceRate) {
  if (!stream_ || rate_ == 0 || deviceRate == 0) return;
  if (!primed_) {
    // The first frame is the current one; interpolation needs the one after it as well.
    Advance();
    Advance();
    primed_ = true;
  }
  if (phase_ >= deviceRate) phase_ = 0;  // the device rate changed under us
  for (size_t i = 0; i < frames; ++i) {
    for (int channel = 0; channel < 2; ++channel) {
      const int64_t a = current_[channel];
      const int64_t b = next_[channel];
      stereo[2 * i + channel] +=
          static_cast<int32_t>(a + (b - a) * static_cast<int64_t>(phase_) / deviceRate);
    }
    phase_ += rate_;
    while (phase_ >= deviceRate) {
      phase_ -= deviceRate;
      Advance();
    }
  }
}

int16_t SoftLimit(float sample) {
  const float magnitude = std::fabs(sample);
  if (magnitude <= kLimitKnee) return static_cast<int16_t>(std::lrint(sample));
  // Above the knee the rest of the range is approached like tanh approaches 1: slope 1 at the knee (no
  // kink), and the rails only at infinity; the last step below the rail is as far as it goes.
  constexpr float kRoom = 32767.0f - kLimitKnee;
  const float bent = kLimitKnee + kRoom * std::tanh((magnitude - kLimitKnee) / kRoom);
  const int32_t v = std::min(static_cast<int32_t>(std::lrint(bent)), 32766);
  return static_cast<int16_t>(sample < 0 ? -v : v);
}

void MixVoices(std::span<MixVoice* const> voices, MixStream* stream, MixLevels levels, int16_t* out,
               size_t frames, uint32_t deviceRate, std::vector<int32_t>& scratch) {
  const size_t samples = frames * 2;
  if (scratch.size() < 2 * samples) scratch.resize(2 * samples);
  int32_t* effects = scratch.data();
  int32_t* music = scratch.data() + samples;
  std::fill_n(scratch.begin(), 2 * samples, 0);
  for (MixVoice* voice : voices) {
    if (voice != nullptr) voice->MixInto(effects, frames, deviceRate);
  }
  if (stream != nullptr) stream->MixInto(music, frames, deviceRate);
  for (size_t i = 0; i < samples; ++i) {
    out[i] = SoftLimit(static_cast<float>(effects[i]) * levels.effects +
                       static_cast<float>(music[i]) * levels.music);
  }
}

}  // namespace platform
