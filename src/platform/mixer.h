// The software mixer behind the sound devices: the wave format record of a sound buffer, one voice per
// buffer (its samples and its play state), the streamed voice of the music, and the sum of all of them,
// scaled by the two volumes and limited softly, into the device's stereo 16-bit stream. Nothing here
// knows about a system or threads; a sound device that mixes on a thread of its own calls it under its
// audio lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/platform.h"

namespace platform {

// The parts of a wave format record that decide how the bytes of a buffer are read.
struct WaveFormat {
  uint16_t channels = 0;          // 1 or 2
  uint32_t samplesPerSecond = 0;  // the rate the sound was recorded at
  uint16_t bitsPerSample = 0;     // 8 (unsigned) or 16 (signed, little-endian)
  uint16_t blockAlign = 0;        // bytes per frame: channels * bitsPerSample / 8
};

// Reads a wave format record (format tag, channels, samples per second, bytes per second, block align,
// bits per sample, all little-endian). Only plain PCM with 8 or 16 bits, one or two channels, a non-zero
// rate and a block align that matches is playable; anything else gives nothing.
std::optional<WaveFormat> ParseWaveFormat(const uint8_t* record, size_t size);

// One sound buffer as the mixer sees it: the bytes in the buffer's own format and where it plays.
// The position is a whole source frame plus a phase counted in 1/deviceRate of a frame, so every rate
// maps onto every device rate exactly and a sound never drifts, however long it loops.
class MixVoice {
 public:
  // Null when the memory for `bytes` bytes cannot be had. The bytes start out as silence.
  static std::unique_ptr<MixVoice> Create(const WaveFormat& format, uint32_t bytes);

  uint8_t* Data() { return data_.get(); }
  uint32_t Size() const { return size_; }
  const WaveFormat& Format() const { return format_; }
  // Whole frames in the buffer; a trailing partial frame is never played.
  uint32_t FrameCount() const { return frames_; }

  bool Playing() const { return playing_; }
  bool Looping() const { return looping_; }
  // The whole frame the next output sample is taken from.
  uint32_t CurrentFrame() const { return frame_; }

  // Plays on from the current position. A buffer without a whole frame stays silent.
  void Play(bool loop);
  // Stops; the position stays where it stopped.
  void Stop() { playing_ = false; }
  // Moves to the frame holding `byteOffset`; false (and no move) when the offset lies past the end.
  bool SetPosition(uint32_t byteOffset);

  // Adds the next `frames` output frames at `deviceRate` to `stereo` (interleaved left/right, 16-bit
  // scale, unclamped), reading the source with linear interpolation. A sound that runs out stops, and its
  // position goes back to the start; a looping one wraps to its first frame.
  void MixInto(int32_t* stereo, size_t frames, uint32_t deviceRate);

 private:
  MixVoice(const WaveFormat& format, std::unique_ptr<uint8_t[]> data, uint32_t size);
  int32_t Sample(uint32_t frame, int channel) const;

  WaveFormat format_;
  std::unique_ptr<uint8_t[]> data_;
  uint32_t size_ = 0;
  uint32_t frames_ = 0;
  uint32_t frame_ = 0;
  uint64_t phase_ = 0;  // below the device rate
  bool playing_ = false;
  bool looping_ = false;
};

// The music as the mixer sees it: frames pulled from a SoundStream at the stream's rate, turned into the
// device's rate by linear interpolation with the same exact phase arithmetic as a MixVoice. Frames the
// stream does not deliver are silence.
class MixStream {
 public:
  MixStream(std::shared_ptr<SoundStream> stream, uint32_t rate);

  const std::shared_ptr<SoundStream>& Stream() const { return stream_; }
  // Adds the next `frames` output frames at `deviceRate` to `stereo` (16-bit scale, unclamped).
  void MixInto(int32_t* stereo, size_t frames, uint32_t deviceRate);

 private:
  // The next source frame, read in chunks from the stream.
  void Advance();

  std::shared_ptr<SoundStream> stream_;
  uint32_t rate_ = 0;
  std::vector<int16_t> chunk_;
  size_t chunkFrames_ = 0;
  size_t chunkAt_ = 0;
  int32_t current_[2] = {0, 0};
  int32_t next_[2] = {0, 0};
  uint64_t phase_ = 0;  // below the device rate
  bool primed_ = false;
};

// The two volumes: linear gains on the sum of the buffers and on the music.
struct MixLevels {
  float effects = 1.0f;
  float music = 1.0f;
};
// The volumes a sound device was asked for, each held to 0..1.
MixLevels ClampedLevels(float effects, float music);

// The voice of a sound device's new buffer of `bytes` bytes, its format given by a wave format record:
// null for an empty buffer, a format the mixer cannot play, or memory that cannot be had.
std::unique_ptr<MixVoice> VoiceForBuffer(const uint8_t* format, size_t formatSize, uint32_t bytes);

// Where the soft limit starts to bend the sum, at 16-bit scale: just above the -3 dBFS peaks of the
// loudest single sounds, so one sound alone passes untouched and only sums that would clip are bent.
constexpr float kLimitKnee = 0.7f * 32767.0f;
// The soft limit of one summed sample (16-bit scale): unchanged up to the knee, then bent smoothly (the
// slope runs on from 1 down towards 0) so that no sum, however loud, reaches the rails; the curve is
// odd, continuous and rises monotonically.
int16_t SoftLimit(float sample);

// Fills `out` (interleaved stereo, `frames` frames) with the sum of every playing voice scaled by the
// effects volume and the stream (may be null) scaled by the music volume, through the soft limit;
// silence when nothing plays. `scratch` is the caller's accumulator, grown when too small.
void MixVoices(std::span<MixVoice* const> voices, MixStream* stream, MixLevels levels, int16_t* out,
               size_t frames, uint32_t deviceRate, std::vector<int32_t>& scratch);

}  // namespace platform
