// The .spr picture file as a field list (util/field_io.h): a header, the file pixels of every frame, and
// an optional table of named frame ranges. The game's sprite loader, the content tool's writer and
// reader (and sprtool through them), the test fixtures and the fuzzers all go through this one
// description.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "util/field_io.h"

// A named run of frames; the animation system looks ranges up by their id.
struct FrameRange {
  uint32_t id = 0;
  uint32_t first = 0;
  uint32_t count = 0;
};

// Bits of the header's flags; other bits mean nothing.
enum SprFlags : uint32_t {
  SPR_TRANSPARENT = 1,  // file pixels of 0xFFFF are the transparent key
  SPR_RANGE_TABLE = 2,  // the frame-range table follows the pixels
};

struct SprFile {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t frames = 0;
  uint32_t flags = 0;
  // File pixels, frame after frame, each row by row from the top: 5 bits each of red (bits 10..14),
  // green (5..9) and blue (0..4), bit 15 unused; 0xFFFF is the transparent key.
  std::vector<uint16_t> pixels;
  std::vector<FrameRange> ranges;
};

// Pixels of all frames; more than any file holds when the product does not fit 64 bits.
inline uint64_t SprPixelCount(const SprFile& s) {
  const uint64_t frame = uint64_t(s.width) * s.height;
  if (s.frames && frame > UINT64_MAX / s.frames) return UINT64_MAX;
  return frame * s.frames;
}

template <class Io, class S>
void SprHeaderFields(Io& io, S& s) {
  io.Magic("SPR ");
  io.U32(s.width);
  io.U32(s.height);
  io.U32(s.frames);
  io.U32(s.flags);
}

template <class Io, class R>
void FrameRangeFields(Io& io, R& r) {
  io.U32(r.id);
  io.U32(r.first);
  io.U32(r.count);
}

// What follows the header. Bytes after it are not part of the picture.
template <class Io, class S>
void SprBodyFields(Io& io, S& s) {
  io.U16s(s.pixels, SprPixelCount(s));
  if (s.flags & SPR_RANGE_TABLE) io.List(s.ranges, [](auto& io2, auto& r) { FrameRangeFields(io2, r); });
}

template <class Io, class S>
void SprFields(Io& io, S& s) {
  SprHeaderFields(io, s);
  SprBodyFields(io, s);
}

// Reads a whole picture. False, with the reason in `why` when given, for a file of another kind or one
// shorter than its header, a size of 0, or a file that ends inside its pixels or its range table.
inline bool ReadSpr(const uint8_t* data, size_t size, SprFile& s, const char** why = nullptr) {
  auto fail = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  ByteReader in(data, size);
  FieldReader io(in);
  SprHeaderFields(io, s);
  if (!in.Ok()) return fail("not a .spr file (another magic, or shorter than the 20-byte header)");
  if (s.width == 0 || s.height == 0 || s.frames == 0) return fail("a size is zero");
  SprBodyFields(io, s);
  if (!in.Ok()) return fail("the file ends inside its pixels or its frame-range table");
  return true;
}

inline std::vector<uint8_t> SprBytes(const SprFile& s) {
  ByteWriter out;
  FieldWriter io(out);
  SprFields(io, s);
  return out.data;
}
