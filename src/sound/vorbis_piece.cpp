#include "sound/vorbis_piece.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "util/ascii.h"

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>

namespace {

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Whether the comment packet (the file's second) is whole: its vendor and each comment no longer than
// what is left of the packet, and the packet no larger than kMaxCommentPacket. The decoder trusts the
// lengths and counts it reads there, and a broken one makes it write before its buffers or walk a list
// it could not allocate; so a file fails here first. The packet is put together from the Ogg pages as
// the decoder reads it: the segments of each page in turn, a segment shorter than 255 ending a packet.
bool CommentsAreWhole(const std::vector<uint8_t>& file) {
  constexpr size_t kMaxCommentPacket = size_t(64) << 10;  // the game's pieces have a few short comments
  std::vector<uint8_t> packet;
  int index = 0;  // of the packet being read
  size_t page = 0;
  while (index < 2) {
    if (file.size() - page < 27 || std::memcmp(file.data() + page, "OggS", 4) != 0) return false;
    const size_t segments = file[page + 26];
    size_t body = page + 27 + segments;
    if (body > file.size()) return false;
    for (size_t s = 0; s < segments && index < 2; ++s) {
      const size_t length = file[page + 27 + s];
      if (file.size() - body < length) return false;
      if (index == 1) {
        packet.insert(packet.end(), file.begin() + std::ptrdiff_t(body),
                      file.begin() + std::ptrdiff_t(body + length));
        if (packet.size() > kMaxCommentPacket) return false;
      }
      body += length;
      if (length < 255) ++index;
    }
    page = body;
  }
  if (packet.size() < 11 || packet[0] != 3 || std::memcmp(packet.data() + 1, "vorbis", 6) != 0) return false;
  size_t at = 7;
  const uint32_t vendor = Le32(packet, at);
  at += 4;
  if (vendor > packet.size() - at) return false;
  at += vendor;
  if (packet.size() - at < 4) return false;
  const uint32_t count = Le32(packet, at);
  at += 4;
  for (uint32_t i = 0; i < count; ++i) {
    if (packet.size() - at < 4) return false;
    const uint32_t length = Le32(packet, at);
    at += 4;
    if (length > packet.size() - at) return false;
    at += length;
  }
  return true;
}

// The value of a comment "NAME=digits" (`name` in upper case, the file's in any case); false when it is
// missing or no number.
bool CommentNumber(stb_vorbis* v, const char* name, uint32_t& out) {
  const stb_vorbis_comment c = stb_vorbis_get_comment(v);
  const size_t length = std::strlen(name);
  for (int i = 0; i < c.comment_list_length; ++i) {
    const char* text = c.comment_list[i];
    if (!text || std::strlen(text) <= length || text[length] != '=' ||
        AsciiUpperCopy(std::string(text, length)) != name)
      continue;
    const char* digits = text + length + 1;
    if (*digits < '0' || *digits > '9') return false;
    char* end = nullptr;
    const unsigned long long v2 = std::strtoull(digits, &end, 10);
    if (*end != 0 || v2 > std::numeric_limits<uint32_t>::max()) return false;
    out = uint32_t(v2);
    return true;
  }
  return false;
}

}  // namespace

VorbisPiece::VorbisPiece(std::shared_ptr<const std::vector<uint8_t>> bytes, std::unique_ptr<char[]> memory,
                         stb_vorbis* decoder)
    : bytes_(std::move(bytes)), memory_(std::move(memory)), decoder_(decoder) {}

VorbisPiece::~VorbisPiece() {
  if (decoder_) stb_vorbis_close(decoder_);
}

std::unique_ptr<VorbisPiece> VorbisPiece::Open(std::shared_ptr<const std::vector<uint8_t>> bytes) {
  if (!bytes || bytes->empty() || bytes->size() > size_t(std::numeric_limits<int>::max())) return nullptr;
  if (!CommentsAreWhole(*bytes)) return nullptr;
  // The decoder works in memory handed to it: 256 KiB holds the set-up of the game's pieces; a file that
  // needs more gets four times as much, up to 16 MiB.
  std::unique_ptr<char[]> memory;
  stb_vorbis* v = nullptr;
  for (size_t size = size_t(256) << 10; !v && size <= (size_t(16) << 20); size *= 4) {
    memory = std::make_unique<char[]>(size);
    stb_vorbis_alloc alloc{memory.get(), int(size)};
    int error = 0;
    v = stb_vorbis_open_memory(bytes->data(), int(bytes->size()), &error, &alloc);
    if (!v && error != VORBIS_outofmem) return nullptr;
  }
  if (!v) return nullptr;
  std::unique_ptr<VorbisPiece> piece(new VorbisPiece(std::move(bytes), std::move(memory), v));
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  if (info.channels < 1 || info.channels > 2 || info.sample_rate == 0) return nullptr;
  piece->rate_ = info.sample_rate;
  uint32_t start = 0, length = 0;
  if (CommentNumber(v, "LOOPSTART", start) && CommentNumber(v, "LOOPLENGTH", length) && length > 0) {
    // The loop must lie inside the piece, or the seam would be a jump into nothing.
    const uint64_t total = stb_vorbis_stream_length_in_samples(v);
    if (uint64_t(start) + length > total) return nullptr;
    piece->loopStart_ = start;
    piece->loopLength_ = length;
  }
  if (!piece->Rewind()) return nullptr;
  return piece;
}

bool VorbisPiece::Rewind() {
  if (!stb_vorbis_seek_start(decoder_)) return false;
  position_ = 0;
  // Decoding the few frames before the loop and dropping them lands on the exact frame, whatever the
  // decoder's seeking would round to.
  int16_t scratch[2 * 1024];
  while (position_ < loopStart_) {
    const int want = int(std::min<uint64_t>(1024, loopStart_ - position_));
    const int got = stb_vorbis_get_samples_short_interleaved(decoder_, 2, scratch, 2 * want);
    if (got <= 0) return false;
    position_ += uint64_t(got);
  }
  return true;
}

size_t VorbisPiece::Read(int16_t* stereo, size_t frames) {
  size_t done = 0;
  while (done < frames && !ended_) {
    size_t want = frames - done;
    if (Loops()) {
      const uint64_t loopEnd = uint64_t(loopStart_) + loopLength_;
      if (position_ >= loopEnd) {
        // The seam: decode on a little past the end (the file holds the loop's start there), then back.
        const int got =
            stb_vorbis_get_samples_short_interleaved(decoder_, 2, seamTail_, int(2 * kSeamFrames));
        seamFrames_ = got > 0 ? size_t(got) : 0;
        seamAt_ = 0;
        if (!Rewind()) {
          ended_ = true;
          break;
        }
        continue;
      }
      want = size_t(std::min<uint64_t>(want, loopEnd - position_));
    }
    want = std::min<size_t>(want, 4096);
    int16_t* out = stereo + 2 * done;
    const int got = stb_vorbis_get_samples_short_interleaved(decoder_, 2, out, int(2 * want));
    if (got <= 0) {
      // The end of a piece that does not loop; in a loop, a file shorter than its comments said.
      ended_ = true;
      break;
    }
    for (size_t i = 0; i < size_t(got) && seamAt_ < seamFrames_; ++i, ++seamAt_) {
      // from the frames decoded on past the end (continuous with what came before) to the fresh ones
      const int32_t w = int32_t(seamAt_ + 1), n = int32_t(seamFrames_ + 1);
      for (int c = 0; c < 2; ++c)
        out[2 * i + c] = int16_t((seamTail_[2 * seamAt_ + c] * (n - w) + out[2 * i + c] * w) / n);
    }
    done += size_t(got);
    position_ += uint64_t(got);
  }
  return done;
}
