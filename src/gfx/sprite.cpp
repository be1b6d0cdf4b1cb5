/*
 * Holds multi-frame 16-bit pictures and draws them with clipping, a colour-key test and per-frame
 * tables of opaque runs. Load reads a file, LoadFromMemory converts its pixels to the screen
 * layout and gives the picture a fresh content id. Draw and DrawShadow both clip through ClipTo,
 * then use the run tables from RunsOf when the width allows, or test each pixel otherwise.
 * Rotated, TurnedFrame, RangeCopy and FirstFrameCopy build new sprites from an existing one.
 * Copies that keep the source's pixels also keep its content id, with a frame offset, and turned
 * copies get a new id.
 */
#include "gfx/sprite.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "gfx/colour.h"
#include "math/geometry.h"
#include "math/rotation_maps.h"
#include "platform/files.h"

int Sprite::Load(const char* fileName, const ColourLayout& colours) {
  std::vector<uint8_t> bytes;
  if (!fileName || !files::ReadAll(fileName, bytes)) return 0;
  return LoadFromMemory(bytes.data(), bytes.size(), colours);
}

// When ReadSpr fails, 0 is returned and the sprite's fields are left unchanged.
int Sprite::LoadFromMemory(const uint8_t* data, size_t size, const ColourLayout& colours) {
  SprFile file;
  if (!ReadSpr(data, size, file)) return 0;
  width = int32_t(file.width);
  height = int32_t(file.height);
  frameCount = int32_t(file.frames);
  transparent = (file.flags & SPR_TRANSPARENT) ? 1 : 0;
  // The file's 5-5-5 pixels turned into the screen's layout where they stand.
  const uint32_t rs = colours.redShift, gs = colours.greenShift, bs = colours.blueShift;
  // Each 5-bit field moves to its new shift, so file white 0x7FFF becomes 0xFFDF under the default
  // 11/6/0 layout. Only 0xFFFF stays the key.
  for (uint16_t& p : file.pixels)
    if (p != 0xFFFF) p = uint16_t((((p >> 10) & 31) << rs) | (((p >> 5) & 31) << gs) | ((p & 31) << bs));
  pixels = std::move(file.pixels);
  ranges = std::move(file.ranges);
  rangeCount = int32_t(ranges.size());
  currentFrame = 0;
  BuildRuns();
  // A new id comes from every load, so anything keyed by the id sees the new content as different.
  contentId_ = NewContentId();
  contentFirstFrame_ = 0;
  return 1;
}

// The counter is shared by all sprites and threads, and its first id is 1.
uint64_t Sprite::NewContentId() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

// Counts reserved capacity as well as the used size, so the result is what the sprite holds in
// memory.
size_t Sprite::Bytes() const {
  size_t n = sizeof(Sprite) + pixels.capacity() * sizeof(uint16_t) + ranges.capacity() * sizeof(FrameRange);
  for (const FrameRuns& t : runTables_)
    n += sizeof(FrameRuns) + (t.rowStart.capacity() + t.runs.capacity()) * sizeof(uint32_t);
  return n;
}

void Sprite::PrepareRuns() const {
  for (int32_t f = 0; f < frameCount; ++f) RunsOf(f);
}

// Builds a frame's table on first use. A change in frame count throws away all tables. The frame
// must lie in [0, frameCount), which ClipTo ensures for the draw calls.
const Sprite::FrameRuns& Sprite::RunsOf(int32_t frame) const {
  if (runTables_.size() != size_t(frameCount)) runTables_.assign(size_t(frameCount), FrameRuns());
  FrameRuns& t = runTables_[size_t(frame)];
  if (t.built) return t;
  t.built = true;
  // A run packs its start into the high 16 bits and its length into the low 16 bits, so wider
  // pictures cannot be described and are drawn pixel by pixel.
  t.usable = width <= 0xFFFF;
  if (!t.usable) return t;
  t.rowStart.reserve(size_t(height) + 1);
  const uint16_t* px = FramePixels(frame);
  // Example row "key A B key key C" gives runs 0x10002 and 0x50001. rowStart gets height+1
  // entries, so row r's runs are [rowStart[r], rowStart[r+1]).
  for (int32_t r = 0; r < height; ++r) {
    t.rowStart.push_back(uint32_t(t.runs.size()));
    const uint16_t* row = px + size_t(r) * width;
    int32_t c = 0;
    while (c < width) {
      while (c < width && row[c] == kTransparentKey) ++c;
      int32_t start = c;
      while (c < width && row[c] != kTransparentKey) ++c;
      if (c > start) t.runs.push_back(uint32_t(start) << 16 | uint32_t(c - start));
    }
  }
  t.rowStart.push_back(uint32_t(t.runs.size()));
  return t;
}

namespace {
// Copies a short run of pixels with 128-bit moves; the last move may overlap the one before it, which
// writes the same pixels twice instead of finishing pixel by pixel.
inline void CopyRun(uint16_t* dst, const uint16_t* src, int32_t n) {
  // Example: 11 pixels take moves over 0..7 and 3..10, and 5 pixels take 0..3 and 1..4. Fewer than
  // 4 pixels are copied one by one.
  if (n >= 8) {
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) std::memcpy(dst + i, src + i, 16);
    if (i < n) std::memcpy(dst + n - 8, src + n - 8, 16);
  } else if (n >= 4) {
    std::memcpy(dst, src, 8);
    std::memcpy(dst + n - 4, src + n - 4, 8);
  } else {
    for (int32_t i = 0; i < n; ++i) dst[i] = src[i];
  }
}
}  // namespace

// Frame -1 means the current frame. Sums use 64 bits so extreme positions cannot wrap. Example: x
// = -5 with width 20 gives col0 5, cols 15, dstX 0. x = 630 with pitch 640 gives cols 10.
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
  // Opaque pictures copy whole rows, key pixels included.
  if (!transparent) {
    for (int32_t r = 0; r < c.rows; ++r)
      std::memcpy(out + size_t(r) * pitch, src + size_t(r) * width, size_t(c.cols) * 2);
    return;
  }
  const FrameRuns& runs = RunsOf(frame);
  if (runs.usable) {
    const uint16_t* frameStart = FramePixels(frame);
    const uint32_t* table = runs.runs.data();
    const uint32_t* rowStart = runs.rowStart.data() + c.row0;
    if (c.col0 == 0 && c.cols == width) {
      // Not cut at the sides: every run is copied whole.
      for (int32_t r = 0; r < c.rows; ++r) {
        const uint16_t* srcRow = frameStart + size_t(c.row0 + r) * width;
        uint16_t* dstRow = out + size_t(r) * pitch;
        for (uint32_t k = rowStart[r], end = rowStart[r + 1]; k < end; ++k) {
          const uint32_t v = table[k], start = v >> 16;
          CopyRun(dstRow + start, srcRow + start, int32_t(v & 0xFFFF));
        }
      }
      return;
    }
    // Each run is trimmed to the visible columns [col0, colEnd). Because out already points at the
    // screen spot of column col0, a source column s0 lands at s0 - col0.
    const int32_t colEnd = c.col0 + c.cols;
    for (int32_t r = 0; r < c.rows; ++r) {
      const uint16_t* srcRow = frameStart + size_t(c.row0 + r) * width;
      uint16_t* dstRow = out + size_t(r) * pitch;
      for (uint32_t k = rowStart[r], end = rowStart[r + 1]; k < end; ++k) {
        int32_t s0 = int32_t(table[k] >> 16), e = s0 + int32_t(table[k] & 0xFFFF);
        if (s0 < c.col0) s0 = c.col0;
        if (e > colEnd) e = colEnd;
        if (s0 < e) CopyRun(dstRow + (s0 - c.col0), srcRow + s0, e - s0);
      }
    }
    return;
  }
  // Only for pictures too wide for run tables.
  for (int32_t r = 0; r < c.rows; ++r) {
    const uint16_t* s = src + size_t(r) * width;
    uint16_t* d = out + size_t(r) * pitch;
    for (int32_t i = 0; i < c.cols; ++i)
      if (s[i] != kTransparentKey) d[i] = s[i];
  }
}

// Mode 0 paints the opaque shape black and only when shadows are on. Any other mode halves each
// colour field under the shape. Pictures without transparency cast nothing.
void Sprite::DrawShadow(uint16_t* dst, int32_t x, int32_t y, int pitch, int clipHeight, int32_t frame,
                        int mode, const ColourLayout& colours, bool shadowsOn) const {
  if (!transparent) return;
  if (mode == 0 && !shadowsOn) return;
  Clip c;
  if (!ClipTo(x, y, pitch, clipHeight, frame, c)) return;
  const uint16_t* src = FramePixels(frame) + size_t(c.row0) * width + c.col0;
  uint16_t* out = dst + size_t(c.dstY) * pitch + c.dstX;
  const uint32_t rs = colours.redShift, gs = colours.greenShift, bs = colours.blueShift;
  const FrameRuns& runs = RunsOf(frame);
  if (runs.usable) {
    // Packing each 5-bit field times 4 keeps its top four bits, one place lower: half the field. The
    // whole pixel shifted down by one, with only those four bits of each field kept, is the same.
    const uint16_t half = uint16_t((15u << rs) | (15u << gs) | (15u << bs));
    const uint32_t* table = runs.runs.data();
    const uint32_t* rowStart = runs.rowStart.data() + c.row0;
    const int32_t colEnd = c.col0 + c.cols;
    for (int32_t r = 0; r < c.rows; ++r) {
      // Shifted back by col0 so that indexing by the source column lands on the right screen
      // pixel.
      uint16_t* dstRow = out + size_t(r) * pitch - c.col0;
      for (uint32_t k = rowStart[r], end = rowStart[r + 1]; k < end; ++k) {
        int32_t s0 = int32_t(table[k] >> 16), e = s0 + int32_t(table[k] & 0xFFFF);
        if (s0 < c.col0) s0 = c.col0;
        if (e > colEnd) e = colEnd;
        if (s0 >= e) continue;
        uint16_t* d = dstRow + s0;
        const int32_t n = e - s0;
        if (mode == 0) {
          std::memset(d, 0, size_t(n) * 2);
        } else {
          for (int32_t i = 0; i < n; ++i) d[i] = uint16_t((d[i] >> 1) & half);
        }
      }
    }
    return;
  }
  // PackColour of field times 4 keeps the field's top bits one place lower, e.g. 31 becomes 124 >>
  // 3 = 15, matching the masked shift above.
  for (int32_t r = 0; r < c.rows; ++r) {
    const uint16_t* s = src + size_t(r) * width;
    uint16_t* d = out + size_t(r) * pitch;
    for (int32_t i = 0; i < c.cols; ++i) {
      if (s[i] == kTransparentKey) continue;
      if (mode == 0) {
        d[i] = 0;
      } else {
        uint16_t p = d[i];
        d[i] = PackColour(colours, int(((p >> rs) & 31) * 4), int(((p >> gs) & 31) * 4),
                          int(((p >> bs) & 31) * 4));
      }
    }
  }
}

// A picture without frames stays at frame 0.
void Sprite::NextFrame() {
  ++currentFrame;
  if (currentFrame >= frameCount) currentFrame = 0;
}

// The first range with the id wins when ids repeat.
std::optional<FrameRange> Sprite::FindRange(uint32_t id) const {
  for (const FrameRange& r : ranges)
    if (r.id == id) return r;
  return std::nullopt;
}

namespace {

// The map that turns a width x height picture by `degrees`: the shared one of 32 x 32 pictures, else
// one made into `temp`.
const uint16_t* RotationMapFor(int32_t width, int32_t height, int degrees, std::vector<uint16_t>& temp) {
  // 32 x 32 pictures share precomputed maps, and other sizes build a map into the caller's buffer
  // each call.
  if (width == 32 && height == 32) return RotationMap(degrees);
  temp.resize(size_t(width) * size_t(height));
  BuildRotationMap(temp.data(), width, height, degrees);
  return temp.data();
}

// One frame of `frameSize` pixels through a map. The frame is first copied into a table of all 65536
// possible indexes whose last entry is the transparent key, so the map's "no source pixel" entry needs
// no test of its own.
void TurnPixels(const uint16_t* from, uint16_t* to, size_t frameSize, const uint16_t* map) {
  // The table is built once per thread with every entry set to the key. Callers only pass frames
  // under 0xFFFF pixels, so the copy never reaches the last entry, which stays the key.
  static thread_local std::vector<uint16_t> lookup;
  if (lookup.empty()) lookup.assign(0x10000, 0xFFFF);
  std::memcpy(lookup.data(), from, frameSize * 2);
  for (size_t i = 0; i < frameSize; ++i) to[i] = lookup[map[i]];
}

}  // namespace

// Turns an angle into whole degrees 0..359, counted the other way round. Example: 90 gives -90,
// then 270, and -90 gives fmod(90, 360) = 90. NaN or infinity give 0. The final % 360 folds a
// rounding up to 360 back to 0.
int Sprite::TurnDegrees(float angle) {
  if (RoundToInt(angle) == 0) return 0;
  // The same as adding 360 to the negated angle until it is not negative, bounded for any value. A
  // facing in (0, 360), as creatures keep theirs, negates into (-360, 0), where fmod gives it back.
  float a;
  if (angle > 0.0f && angle < 360.0f)
    a = -angle;
  else
    a = std::isfinite(angle) ? std::fmod(-angle, 360.0f) : 0.0f;
  if (a < 0.0f) a += 360.0f;
  return RoundToInt(a) % 360;
}

// Frame list, ranges and current frame are copied from the source. Every frame is turned through
// the same map.
std::unique_ptr<Sprite> Sprite::Rotated(const Sprite& source, float angle) {
  auto s = std::make_unique<Sprite>();
  s->width = source.width;
  s->height = source.height;
  s->frameCount = source.frameCount;
  s->currentFrame = source.currentFrame;
  s->transparent = source.transparent;
  s->ranges = source.ranges;
  s->rangeCount = source.rangeCount;
  s->contentId_ = NewContentId();
  const size_t frameSize = size_t(source.width) * source.height;
  // Example: 90 gives 270, and 360 gives 0, so the pixels are copied unturned.
  const int degrees = TurnDegrees(angle);
  // Pictures of 65535 pixels or more cannot be described by 16-bit maps: they stay unturned. Map 0 is
  // the identity.
  if (degrees == 0 || frameSize >= 0xFFFF || source.pixels.empty()) {
    s->pixels = source.pixels;
    s->BuildRuns();
    return s;
  }
  std::vector<uint16_t> temp;
  const uint16_t* map = RotationMapFor(source.width, source.height, degrees, temp);
  s->pixels.resize(source.pixels.size());
  for (int32_t f = 0; f < source.frameCount; ++f)
    TurnPixels(source.pixels.data() + f * frameSize, s->pixels.data() + f * frameSize, frameSize, map);
  s->BuildRuns();
  return s;
}

// Returns null for an empty source or a frame outside it. The result has one frame, no ranges and
// a new content id. degrees is passed to the map as given, without the folding done by
// TurnDegrees.
std::unique_ptr<Sprite> Sprite::TurnedFrame(const Sprite& source, int32_t frame, int degrees) {
  if (source.pixels.empty() || frame < 0 || frame >= source.frameCount) return nullptr;
  auto s = std::make_unique<Sprite>();
  s->width = source.width;
  s->height = source.height;
  s->frameCount = 1;
  s->transparent = source.transparent;
  s->contentId_ = NewContentId();
  const size_t frameSize = size_t(source.width) * source.height;
  const uint16_t* from = source.FramePixels(frame);
  if (degrees == 0 || frameSize >= 0xFFFF) {
    s->pixels.assign(from, from + frameSize);
  } else {
    std::vector<uint16_t> temp;
    s->pixels.resize(frameSize);
    TurnPixels(from, s->pixels.data(), frameSize, RotationMapFor(source.width, source.height, degrees, temp));
  }
  s->BuildRuns();
  return s;
}

// An unknown id gives an empty sprite with no size and no frames. 64-bit sums keep first + count
// from wrapping. Example: 10 frames with first 8 and count 5 keep 2, and first 12 keeps none.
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
  if (count > 0) {
    s->pixels.assign(source.pixels.begin() + first * frameSize,
                     source.pixels.begin() + (first + count) * frameSize);
    // Frame k of the copy reports the same content id and frame number as frame first + k of the
    // source.
    s->contentId_ = source.contentId_;
    s->contentFirstFrame_ = source.contentFirstFrame_ + int32_t(first);
  }
  s->BuildRuns();
  return s;
}

// An empty source gives a sprite of the same size with no frames. Otherwise frame 0 is copied with
// the source's content id, whatever the source's current frame.
std::unique_ptr<Sprite> Sprite::FirstFrameCopy(const Sprite& source) {
  auto s = std::make_unique<Sprite>();
  s->width = source.width;
  s->height = source.height;
  s->transparent = source.transparent;
  if (source.pixels.empty()) return s;
  s->frameCount = 1;
  size_t frameSize = size_t(source.width) * source.height;
  s->pixels.assign(source.pixels.begin(), source.pixels.begin() + frameSize);
  s->contentId_ = source.contentId_;
  s->contentFirstFrame_ = source.contentFirstFrame_;
  s->BuildRuns();
  return s;
}
