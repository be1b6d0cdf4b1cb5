#include "gfx/sprite.h"

#include <cstring>

#include "app/game_globals.h"
#include "gfx/colour.h"
#include "math/geometry.h"
#include "platform/files.h"
#include "util/byte_reader.h"

int Sprite::Load(const char* fileName) {
  std::vector<uint8_t> bytes;
  if (!fileName || !files::ReadAll(fileName, bytes)) return 0;
  return LoadFromMemory(bytes.data(), bytes.size());
}

int Sprite::LoadFromMemory(const uint8_t* data, size_t size) {
  ByteReader in(data, size);
  char magic[4];
  uint32_t w = 0, h = 0, f = 0, flags = 0;
  if (!in.Bytes(magic, 4) || std::memcmp(magic, "SPR ", 4) != 0) return 0;
  if (!in.U32(w) || !in.U32(h) || !in.U32(f) || !in.U32(flags)) return 0;
  if (w == 0 || h == 0 || f == 0) return 0;
  uint64_t n = uint64_t(w) * h * f;  // at most 2^96 in theory: compare against the bytes first
  if (w > 0x7FFFFFFF || h > 0x7FFFFFFF || f > 0x7FFFFFFF || n > in.Remaining() / 2) return 0;
  const uint8_t* src = in.Take(size_t(n) * 2);
  // The frame-range table must be whole; a table that would reach past the end fails the load.
  std::vector<FrameRange> table;
  if (flags & 2) {
    uint32_t r = 0;
    if (!in.U32(r) || r > in.Remaining() / 12) return 0;
    table.resize(r);
    for (FrameRange& fr : table) {
      in.U32(fr.id);
      in.U32(fr.first);
      in.U32(fr.count);
    }
  }
  width = int32_t(w);
  height = int32_t(h);
  frameCount = int32_t(f);
  transparent = (flags & 1) ? 1 : 0;
  pixels.resize(size_t(n));
  const uint32_t rs = game->redShift, gs = game->greenShift, bs = game->blueShift;
  for (size_t i = 0; i < size_t(n); ++i) {
    uint16_t p = uint16_t(src[2 * i] | (src[2 * i + 1] << 8));
    pixels[i] = p == 0xFFFF ? uint16_t(0xFFFF)
                            : uint16_t((((p >> 10) & 31) << rs) | (((p >> 5) & 31) << gs) | ((p & 31) << bs));
  }
  ranges = std::move(table);
  rangeCount = int32_t(ranges.size());
  currentFrame = 0;
  BuildRuns();
  return 1;
}

void Sprite::BuildRuns() {
  rowRuns_.clear();
  runs_.clear();
  if (!transparent || pixels.empty()) return;
  size_t rows = size_t(height) * frameCount;
  rowRuns_.reserve(rows + 1);
  for (size_t r = 0; r < rows; ++r) {
    rowRuns_.push_back(uint32_t(runs_.size() / 2));
    const uint16_t* row = pixels.data() + r * width;
    int32_t c = 0;
    while (c < width) {
      while (c < width && row[c] == kTransparentKey) ++c;
      int32_t start = c;
      while (c < width && row[c] != kTransparentKey && c - start < 0xFFFF) ++c;
      if (c > start) {
        // Runs longer than 16 bits are split; columns beyond 16 bits fall back to the pixel loop.
        if (start > 0xFFFF) {
          rowRuns_.clear();
          runs_.clear();
          return;
        }
        runs_.push_back(uint16_t(start));
        runs_.push_back(uint16_t(c - start));
      }
    }
  }
  rowRuns_.push_back(uint32_t(runs_.size() / 2));
}

bool Sprite::ClipTo(int32_t x, int32_t y, int pitch, int clipHeight, int32_t& frame, Clip& c) const {
  if (pixels.empty()) return false;
  if (x >= pitch || y >= clipHeight) return false;
  if (int64_t(x) + width < 1 || int64_t(y) + height < 1) return false;
  if (frame < 0) frame = currentFrame;
  // A frame the picture does not have draws nothing (it would read past the pixels).
  if (frame < 0 || frame >= frameCount) return false;
  c.col0 = x < 0 ? -x : 0;
  c.cols = width - c.col0;
  if (int64_t(x) + width > pitch) c.cols -= int32_t(int64_t(x) + width - pitch);
  c.row0 = y < 0 ? -y : 0;
  c.rows = height - c.row0;
  if (int64_t(y) + height > clipHeight) c.rows -= int32_t(int64_t(y) + height - clipHeight);
  c.dstX = x < 0 ? 0 : x;
  c.dstY = y < 0 ? 0 : y;
  return c.cols > 0 && c.rows > 0;
}

void Sprite::Draw(uint16_t* dst, int32_t x, int32_t y, int pitch, int clipHeight, int32_t frame) const {
  Clip c;
  if (!ClipTo(x, y, pitch, clipHeight, frame, c)) return;
  const uint16_t* src = FramePixels(frame) + size_t(c.row0) * width + c.col0;
  uint16_t* out = dst + size_t(c.dstY) * pitch + c.dstX;
  if (!transparent) {
    for (int32_t r = 0; r < c.rows; ++r)
      std::memcpy(out + size_t(r) * pitch, src + size_t(r) * width, size_t(c.cols) * 2);
    return;
  }
  if (!rowRuns_.empty()) {
    const int32_t colEnd = c.col0 + c.cols;
    size_t rowIndex = size_t(frame) * height + c.row0;
    for (int32_t r = 0; r < c.rows; ++r, ++rowIndex) {
      const uint16_t* srcRow = FramePixels(frame) + (size_t(c.row0) + r) * width;
      uint16_t* dstRow = out + size_t(r) * pitch;
      for (uint32_t k = rowRuns_[rowIndex]; k < rowRuns_[rowIndex + 1]; ++k) {
        int32_t s = runs_[2 * k], e = s + runs_[2 * k + 1];
        if (s < c.col0) s = c.col0;
        if (e > colEnd) e = colEnd;
        if (s < e) std::memcpy(dstRow + (s - c.col0), srcRow + s, size_t(e - s) * 2);
      }
    }
    return;
  }
  for (int32_t r = 0; r < c.rows; ++r) {
    const uint16_t* s = src + size_t(r) * width;
    uint16_t* d = out + size_t(r) * pitch;
    for (int32_t i = 0; i < c.cols; ++i)
      if (s[i] != kTransparentKey) d[i] = s[i];
  }
}

void Sprite::DrawShadow(uint16_t* dst, int32_t x, int32_t y, int pitch, int clipHeight, int32_t frame,
                        int mode) const {
  if (!transparent) return;
  if (mode == 0 && !(game->options & OPTION_SHADOWS)) return;
  Clip c;
  if (!ClipTo(x, y, pitch, clipHeight, frame, c)) return;
  const uint16_t* src = FramePixels(frame) + size_t(c.row0) * width + c.col0;
  uint16_t* out = dst + size_t(c.dstY) * pitch + c.dstX;
  const uint32_t rs = game->redShift, gs = game->greenShift, bs = game->blueShift;
  for (int32_t r = 0; r < c.rows; ++r) {
    const uint16_t* s = src + size_t(r) * width;
    uint16_t* d = out + size_t(r) * pitch;
    for (int32_t i = 0; i < c.cols; ++i) {
      if (s[i] == kTransparentKey) continue;
      if (mode == 0) {
        d[i] = 0;
      } else {
        uint16_t p = d[i];
        d[i] = PackColour(int(((p >> rs) & 31) * 4), int(((p >> gs) & 31) * 4), int(((p >> bs) & 31) * 4));
      }
    }
  }
}

void Sprite::NextFrame() {
  ++currentFrame;
  if (currentFrame >= frameCount) currentFrame = 0;
}

std::optional<FrameRange> Sprite::FindRange(uint32_t id) const {
  for (const FrameRange& r : ranges)
    if (r.id == id) return r;
  return std::nullopt;
}

std::unique_ptr<Sprite> Sprite::Rotated(const Sprite& source, float angle) {
  auto s = std::make_unique<Sprite>();
  s->width = source.width;
  s->height = source.height;
  s->frameCount = source.frameCount;
  s->currentFrame = source.currentFrame;
  s->transparent = source.transparent;
  s->ranges = source.ranges;
  s->rangeCount = source.rangeCount;
  size_t frameSize = size_t(source.width) * source.height;
  // Pictures of 65535 pixels or more cannot be described by 16-bit maps: they stay unturned.
  if (RoundToInt(angle) == 0 || frameSize >= 0xFFFF || source.pixels.empty()) {
    s->pixels = source.pixels;
    s->BuildRuns();
    return s;
  }
  float a = -angle;
  while (a < 0.0f) a += 360.0f;
  int d = RoundToInt(a) % 360;
  std::vector<uint16_t> temp;
  const uint16_t* map;
  if (source.width == 32 && source.height == 32 && rotationMaps) {
    map = rotationMaps[d];
  } else {
    temp.resize(frameSize);
    BuildRotationMap(temp.data(), source.width, source.height, d);
    map = temp.data();
  }
  s->pixels.resize(source.pixels.size());
  for (int32_t f = 0; f < source.frameCount; ++f) {
    const uint16_t* from = source.pixels.data() + f * frameSize;
    uint16_t* to = s->pixels.data() + f * frameSize;
    for (size_t i = 0; i < frameSize; ++i) to[i] = map[i] == 0xFFFF ? uint16_t(0xFFFF) : from[map[i]];
  }
  s->BuildRuns();
  return s;
}

std::unique_ptr<Sprite> Sprite::RangeCopy(const Sprite& source, uint32_t id) {
  auto s = std::make_unique<Sprite>();
  std::optional<FrameRange> r = source.FindRange(id);
  if (!r) return s;
  // A range that reaches past the frames keeps only the frames that exist.
  uint64_t first = r->first, count = r->count;
  if (first >= uint64_t(source.frameCount))
    count = 0;
  else if (first + count > uint64_t(source.frameCount))
    count = uint64_t(source.frameCount) - first;
  s->width = source.width;
  s->height = source.height;
  s->transparent = source.transparent;
  s->frameCount = int32_t(count);
  size_t frameSize = size_t(source.width) * source.height;
  if (count > 0)
    s->pixels.assign(source.pixels.begin() + first * frameSize,
                     source.pixels.begin() + (first + count) * frameSize);
  s->BuildRuns();
  return s;
}

std::unique_ptr<Sprite> Sprite::FirstFrameCopy(const Sprite& source) {
  auto s = std::make_unique<Sprite>();
  s->width = source.width;
  s->height = source.height;
  s->transparent = source.transparent;
  if (source.pixels.empty()) return s;
  s->frameCount = 1;
  size_t frameSize = size_t(source.width) * source.height;
  s->pixels.assign(source.pixels.begin(), source.pixels.begin() + frameSize);
  s->BuildRuns();
  return s;
}
