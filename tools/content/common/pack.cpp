/*
 * Builds little-endian byte buffers for the pack's binary formats, converts between SprImage and
 * the SprFile record handled by SprBytes and ReadSpr, and writes files under the pack's root.
 * Pack::Write maps a backslash game name to a path through PathOf, creates missing folders, and
 * lists each file it wrote completely; any failure sets failed_, which nothing here clears.
 */
#include "content/common/pack.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace content {

// Low byte first: 0x1234 appends 0x34, then 0x12.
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
  // Width 8 with "explosion" writes "explosi" and one zero byte; "fx" writes 2 bytes and 6 zeros.
  size_t n = std::min(s.size(), width - 1);
  Raw(s.data(), n);
  for (size_t i = n; i < width; ++i) data.push_back(0);
}

uint16_t Rgb(int r, int g, int b) {
  // Rgb(255, 128, 0) keeps 31, 16 and 0 and gives 0x7C00 | 0x200 = 0x7E00; bit 15 is never set.
  return uint16_t((((r & 255) >> 3) << 10) | (((g & 255) >> 3) << 5) | ((b & 255) >> 3));
}

std::vector<uint8_t> EncodeSpr(const SprImage& img) {
  SprFile f;
  f.width = uint32_t(img.width);
  f.height = uint32_t(img.height);
  f.frames = uint32_t(img.frames);
  // The table bit follows rangeTable even with no ranges, so a decoded file that had an empty
  // table encodes with one again.
  f.flags = (img.transparent ? uint32_t(SPR_TRANSPARENT) : 0u) |
            (img.ranges.empty() && !img.rangeTable ? 0u : uint32_t(SPR_RANGE_TABLE));
  f.pixels = img.pixels;
  f.ranges = img.ranges;
  return SprBytes(f);
}

bool DecodeSpr(const std::vector<uint8_t>& bytes, SprImage& out, std::string* error) {
  SprFile f;
  const char* why = nullptr;
  if (!ReadSpr(bytes.data(), bytes.size(), f, &why)) {
    if (error) *error = why;
    return false;
  }
  out = SprImage();
  out.width = int(f.width);
  out.height = int(f.height);
  out.frames = int(f.frames);
  out.transparent = (f.flags & SPR_TRANSPARENT) != 0;
  out.pixels = std::move(f.pixels);
  out.ranges = std::move(f.ranges);
  out.rangeTable = (f.flags & SPR_RANGE_TABLE) != 0;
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
  // The error code keeps this from throwing; a folder that could not be made shows up when opening
  // the file fails.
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
