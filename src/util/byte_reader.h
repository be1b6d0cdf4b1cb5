// The one reader of binary data: little-endian numbers from a block in memory, every read checked
// against what remains. A read that does not fit fails, and so does every read after it, so a loader
// can read a whole record and test once at the end. The writer twin builds the same layouts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit ByteReader(const std::vector<uint8_t>& bytes) : ByteReader(bytes.data(), bytes.size()) {}

  size_t Size() const { return size_; }
  size_t Position() const { return pos_; }
  size_t Remaining() const { return failed_ ? 0 : size_ - pos_; }
  // True while no read has failed.
  bool Ok() const { return !failed_; }
  bool AtEnd() const { return pos_ >= size_; }

  bool Bytes(void* out, size_t n) {
    if (!Fits(n)) return false;
    if (n) std::memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
  }
  // The next n bytes without copying them, or null when they do not fit.
  const uint8_t* Take(size_t n) {
    if (!Fits(n)) return nullptr;
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  bool Skip(size_t n) { return Take(n) != nullptr || n == 0; }
  bool Seek(size_t position) {
    if (failed_ || position > size_) return Fail();
    pos_ = position;
    return true;
  }
  // Fails the reader from outside: the bytes were there, but they hold what no file of this kind holds.
  void Refuse() { failed_ = true; }
  bool U8(uint8_t& v) { return Bytes(&v, 1); }
  bool U16(uint16_t& v) {
    const uint8_t* p = Take(2);
    if (!p) return false;
    v = uint16_t(p[0] | (p[1] << 8));
    return true;
  }
  bool U32(uint32_t& v) {
    const uint8_t* p = Take(4);
    if (!p) return false;
    v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    return true;
  }
  bool I32(int32_t& v) {
    uint32_t u;
    if (!U32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool F32(float& v) {
    uint32_t u;
    if (!U32(u)) return false;
    std::memcpy(&v, &u, 4);
    return true;
  }
  // A character field of `width` bytes; the text ends at the first zero or at the field's end and is
  // copied into `out` with a terminator (out must hold width + 1 bytes).
  bool FixedString(char* out, size_t width) {
    const uint8_t* p = Take(width);
    if (!p) {
      out[0] = 0;
      return false;
    }
    size_t n = 0;
    while (n < width && p[n]) ++n;
    std::memcpy(out, p, n);
    out[n] = 0;
    return true;
  }

 private:
  bool Fits(size_t n) {
    if (failed_ || n > size_ - pos_) return Fail();
    return true;
  }
  bool Fail() {
    failed_ = true;
    return false;
  }
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool failed_ = false;
};

class ByteWriter {
 public:
  void U8(uint8_t v) { data.push_back(v); }
  void U16(uint16_t v) {
    data.push_back(uint8_t(v));
    data.push_back(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) data.push_back(uint8_t(v >> (8 * i)));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    U32(u);
  }
  void Bytes(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    data.insert(data.end(), b, b + n);
  }
  // A zero-padded field of exactly `width` bytes holding `text` (cut to width - 1 bytes).
  void FixedString(const char* text, size_t width) {
    size_t n = text ? strnlen(text, width - 1) : 0;
    Bytes(text, n);
    data.insert(data.end(), width - n, 0);
  }
  std::vector<uint8_t> data;
};
