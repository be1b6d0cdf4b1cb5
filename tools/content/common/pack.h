// Shared plumbing of the content generator: little-endian byte building, the .spr encoder and decoder
// (over the game's own description of the file, util/sprite_format.h), and writing files into the pack
// under their game names (backslash paths such as "gfx\anim\exp4.spr").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "util/sprite_format.h"

namespace content {

// Little-endian byte builder for the binary formats of the pack.
class Bytes {
 public:
  void U8(uint8_t v) { data.push_back(v); }
  void U16(uint16_t v);
  void U32(uint32_t v);
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float v);
  void Raw(const void* p, size_t n);
  void Raw(const std::vector<uint8_t>& v) { Raw(v.data(), v.size()); }
  // A zero-padded character field of exactly `width` bytes; the text is cut to width - 1 bytes so a
  // terminator always follows.
  void FixedString(const std::string& s, size_t width);
  std::vector<uint8_t> data;
};

// A file pixel of the .spr format: 5 bits each of red (bits 10..14), green (5..9), blue (0..4), from
// 8-bit components (their top five bits). 0xFFFF is the transparent key and never results from this.
uint16_t Rgb(int r, int g, int b);
constexpr uint16_t kTransparent = 0xFFFF;

// One .spr picture: `frames` frames of width x height file pixels, frame after frame, row by row.
struct SprImage {
  int width = 0;
  int height = 0;
  int frames = 0;
  bool transparent = true;
  std::vector<uint16_t> pixels;
  std::vector<FrameRange> ranges;  // written (with flag bit 1) only when not empty or rangeTable is set
  bool rangeTable = false;         // a table even without ranges (what a decoded file had)

  SprImage() = default;
  SprImage(int w, int h, int f, uint16_t fill = kTransparent)
      : width(w), height(h), frames(f), pixels(size_t(w) * h * f, fill) {}
  uint16_t& At(int frame, int x, int y) { return pixels[(size_t(frame) * height + y) * width + x]; }
  uint16_t At(int frame, int x, int y) const { return pixels[(size_t(frame) * height + y) * width + x]; }
};

std::vector<uint8_t> EncodeSpr(const SprImage& img);
// Decodes a .spr file; false (with a reason) when it is malformed or truncated.
bool DecodeSpr(const std::vector<uint8_t>& bytes, SprImage& out, std::string* error = nullptr);

// The output folder of the pack. Game names use backslashes; folders are created as needed.
class Pack {
 public:
  explicit Pack(std::string root) : root_(std::move(root)) {}
  bool Write(const std::string& gameName, const std::vector<uint8_t>& bytes);
  bool WriteText(const std::string& gameName, const std::string& text);
  bool WriteSpr(const std::string& gameName, const SprImage& img) { return Write(gameName, EncodeSpr(img)); }
  const std::string& Root() const { return root_; }
  // Real path of a game name inside the pack.
  std::string PathOf(const std::string& gameName) const;
  const std::vector<std::string>& Written() const { return written_; }
  bool Failed() const { return failed_; }

 private:
  std::string root_;
  std::vector<std::string> written_;
  bool failed_ = false;
};

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);

}  // namespace content
