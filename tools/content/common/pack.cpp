#include "content/common/pack.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace content {

void Bytes::U16(uint16_t v) {
  data.push_back(uint8_t(v & 0xFF));
  data.push_back(uint8_t(v >> 8));
}

void Bytes::U32(uint32_t v) {
  for (int i = 0; i < 4; ++i) data.push_back(uint8_t((v >> (8 * i)) & 0xFF));
}

void Bytes::F32(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  U32(u);
}

void Bytes::Raw(const void* p, size_t n) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  data.insert(data.end(), b, b + n);
}

void Bytes::FixedString(const std::string& s, size_t width) {
  size_t n = std::min(s.size(), width - 1);
  Raw(s.data(), n);
  for (size_t i = n; i < width; ++i) data.push_back(0);
}

uint16_t Rgb(int r, int g, int b) {
  return uint16_t((((r & 255) >> 3) << 10) | (((g & 255) >> 3) << 5) | ((b & 255) >> 3));
}

std::vector<uint8_t> EncodeSpr(const SprImage& img) {
  Bytes b;
  b.Raw("SPR ", 4);
  b.U32(uint32_t(img.width));
  b.U32(uint32_t(img.height));
  b.U32(uint32_t(img.frames));
  uint32_t flags = (img.transparent ? 1u : 0u) | (img.ranges.empty() ? 0u : 2u);
  b.U32(flags);
  for (uint16_t p : img.pixels) b.U16(p);
  if (!img.ranges.empty()) {
    b.U32(uint32_t(img.ranges.size()));
    for (const FrameRangeRec& r : img.ranges) {
      b.U32(r.id);
      b.U32(r.first);
      b.U32(r.count);
    }
  }
  return std::move(b.data);
}

static uint32_t ReadU32(const std::vector<uint8_t>& v, size_t at) {
  return uint32_t(v[at]) | (uint32_t(v[at + 1]) << 8) | (uint32_t(v[at + 2]) << 16) |
         (uint32_t(v[at + 3]) << 24);
}

bool DecodeSpr(const std::vector<uint8_t>& bytes, SprImage& out, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (bytes.size() < 20) return fail("file shorter than the 20-byte header");
  if (std::memcmp(bytes.data(), "SPR ", 4) != 0) return fail("magic is not \"SPR \"");
  uint64_t w = ReadU32(bytes, 4), h = ReadU32(bytes, 8), f = ReadU32(bytes, 12);
  uint32_t flags = ReadU32(bytes, 16);
  if (w == 0 || h == 0 || f == 0) return fail("a size is zero");
  // One factor at a time, so that a forged header cannot wrap the product around.
  const uint64_t fit = (bytes.size() - 20) / 2;
  uint64_t n = w * h;
  if (w > fit || h > fit || n > fit) return fail("file too short for its pixels");
  n *= f;
  if (f > fit || n > fit) return fail("file too short for its pixels");
  out = SprImage();
  out.width = int(w);
  out.height = int(h);
  out.frames = int(f);
  out.transparent = (flags & 1) != 0;
  out.pixels.resize(n);
  for (uint64_t i = 0; i < n; ++i) out.pixels[i] = uint16_t(bytes[20 + 2 * i] | (bytes[21 + 2 * i] << 8));
  if (flags & 2) {
    size_t at = 20 + size_t(2 * n);
    if (bytes.size() < at + 4) return fail("frame-range count missing");
    uint64_t r = ReadU32(bytes, at);
    if (r > (bytes.size() - at - 4) / 12) return fail("frame-range table runs past the end of the file");
    for (uint64_t i = 0; i < r; ++i) {
      size_t p = at + 4 + size_t(12 * i);
      out.ranges.push_back({ReadU32(bytes, p), ReadU32(bytes, p + 4), ReadU32(bytes, p + 8)});
    }
  }
  return true;
}

std::string Pack::PathOf(const std::string& gameName) const {
  std::string rel = gameName;
  for (char& c : rel)
    if (c == '\\') c = '/';
  return root_ + "/" + rel;
}

bool Pack::Write(const std::string& gameName, const std::vector<uint8_t>& bytes) {
  std::filesystem::path path(PathOf(gameName));
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    std::fprintf(stderr, "quarzel-content: cannot write %s\n", path.c_str());
    failed_ = true;
    return false;
  }
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) {
    failed_ = true;
    return false;
  }
  written_.push_back(gameName);
  return true;
}

bool Pack::WriteText(const std::string& gameName, const std::string& text) {
  return Write(gameName, std::vector<uint8_t>(text.begin(), text.end()));
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace content
