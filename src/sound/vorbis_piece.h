// One piece of music from an Ogg Vorbis file, decoded a little at a time while it plays. A piece that
// loops carries its loop in two comments of the file, LOOPSTART and LOOPLENGTH (in frames): it starts at
// LOOPSTART and runs from the loop's end straight back to its start, sample for sample. The content tool
// writes a little of the loop's end before LOOPSTART and a little of its start after the loop, so that
// the encoder sees the music go on across both edges. The codec's small errors still differ on the two
// sides of the seam, so the first frames after it are blended from the frames decoded on past the
// loop's end into the same frames decoded from its start: the seam is as smooth as the music.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct stb_vorbis;

class VorbisPiece {
 public:
  // Opens the bytes of an .ogg file with one or two channels; null when they are not Ogg Vorbis or the
  // loop comments do not fit the file.
  static std::unique_ptr<VorbisPiece> Open(std::shared_ptr<const std::vector<uint8_t>> bytes);
  ~VorbisPiece();
  VorbisPiece(const VorbisPiece&) = delete;
  VorbisPiece& operator=(const VorbisPiece&) = delete;

  uint32_t Rate() const { return rate_; }
  bool Loops() const { return loopLength_ > 0; }
  uint32_t LoopStart() const { return loopStart_; }
  uint32_t LoopLength() const { return loopLength_; }

  // Writes up to `frames` interleaved stereo frames (a mono piece on both sides) and returns how many;
  // fewer than asked only once a piece that does not loop has ended (or its data is broken).
  size_t Read(int16_t* stereo, size_t frames);

 private:
  VorbisPiece(std::shared_ptr<const std::vector<uint8_t>> bytes, std::unique_ptr<char[]> memory,
              stb_vorbis* decoder);
  // Back to the first frame of the loop (or of a piece without one); false when the decoder cannot.
  bool Rewind();

  std::shared_ptr<const std::vector<uint8_t>> bytes_;  // the decoder reads from them
  // All the decoder's memory: it allocates nothing of its own, so a broken file that it gives up on
  // half-way through its set-up cannot leave anything behind.
  std::unique_ptr<char[]> memory_;
  stb_vorbis* decoder_ = nullptr;
  uint32_t rate_ = 0;
  uint32_t loopStart_ = 0;
  uint32_t loopLength_ = 0;
  uint64_t position_ = 0;  // frames from the file's start of the next frame Read hands out
  bool ended_ = false;
  // The frames after the loop's end, decoded on from it at the seam, blended into the restart.
  static constexpr size_t kSeamFrames = 256;
  int16_t seamTail_[2 * kSeamFrames] = {};
  size_t seamFrames_ = 0;  // how many it holds
  size_t seamAt_ = 0;      // how many are blended in already
};
