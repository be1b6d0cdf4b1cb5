// One field list for both directions of a record in a file. A record's layout is written once, as a
// template `Fields(io, record)` that hands every field in file order to the io: numbers (io.U8, io.U16,
// io.I16, io.I32, io.U32, io.F32), texts (io.Text, io.TerminatedText), a file's magic (io.Magic), unused
// bytes (io.Pad), runs of bytes or pixels whose count an earlier field gave (io.Bytes, io.U16s), a sized
// block (io.Blob) and counted lists of records (io.List, io.LenientList). FieldReader runs the list to
// read and FieldWriter to write, so the two can never drift apart; FieldSizer runs it to count the bytes
// of a fixed-size record.
//
// Reading fills the record as it goes and never allocates for a count the remaining bytes cannot hold;
// the first read that does not fit (or a wrong magic) fails the ByteReader, and every read after it
// fails too. Loaders read into a staging record, test the reader once, check the record whole and only
// then take it over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "util/byte_reader.h"

// Counts the bytes a field list takes: the size of a fixed-size record, or the least a record can take
// (a list, a block or a run whose count is read takes only its count here).
class FieldSizer {
 public:
  void U8(const uint8_t&) { bytes += 1; }
  void U16(const uint16_t&) { bytes += 2; }
  void I16(const int16_t&) { bytes += 2; }
  void I32(const int32_t&) { bytes += 4; }
  void U32(const uint32_t&) { bytes += 4; }
  void F32(const float&) { bytes += 4; }
  template <size_t N>
  void Magic(const char (&)[N]) {
    bytes += N - 1;
  }
  void Text(const char*, size_t width) { bytes += width; }
  void TerminatedText(const char*, size_t width) { bytes += width; }
  void Pad(size_t n) { bytes += n; }
  void Bytes(const std::vector<uint8_t>&, uint64_t) {}
  void U16s(const std::vector<uint16_t>&, uint64_t) {}
  void Blob(const std::vector<uint8_t>&, uint32_t) { bytes += 4; }
  template <class T, class Each>
  void List(const std::vector<T>&, Each) {
    bytes += 4;
  }
  template <class T, class Each>
  void LenientList(const std::vector<T>&, Each) {
    bytes += 4;
  }

  size_t bytes = 0;
};

// The bytes of one record of type T as `each(io, record)` lists them.
template <class T, class Each>
size_t RecordBytes(Each each) {
  FieldSizer sizer;
  const T record{};
  each(sizer, record);
  return sizer.bytes;
}

class FieldReader {
 public:
  explicit FieldReader(ByteReader& in) : in_(in) {}
  void U8(uint8_t& v) { in_.U8(v); }
  void U16(uint16_t& v) { in_.U16(v); }
  void I16(int16_t& v) {
    uint16_t u = 0;
    if (in_.U16(u)) v = int16_t(u);
  }
  void I32(int32_t& v) { in_.I32(v); }
  // A state or kind kept as an enum of four bytes: the number stored is taken as it is.
  template <class E>
  requires std::is_enum_v<E>
  void I32(E& v) {
    static_assert(sizeof(E) == 4, "an enum stored in four bytes");
    int32_t n = 0;
    if (in_.I32(n)) v = E(n);
  }
  void U32(uint32_t& v) { in_.U32(v); }
  void F32(float& v) { in_.F32(v); }
  // The bytes that tell a file of this kind (without the literal's terminator); any others fail the read.
  template <size_t N>
  void Magic(const char (&magic)[N]) {
    const uint8_t* p = in_.Take(N - 1);
    if (p && std::memcmp(p, magic, N - 1) == 0) return;
    wrongMagic_ = true;
    in_.Refuse();
  }
  // True when a magic was missing or other than the file's: the bytes are not a file of this kind.
  bool WrongMagic() const { return wrongMagic_; }
  // A character field of `width` bytes; `text` holds width + 1 bytes and ends up terminated.
  void Text(char* text, size_t width) { in_.FixedString(text, width); }
  // The same for a field whose writer always leaves a terminator in it.
  void TerminatedText(char* text, size_t width) { in_.FixedString(text, width); }
  // Bytes the record keeps but nothing reads.
  void Pad(size_t n) { in_.Skip(n); }
  // `n` bytes, n given by fields before.
  void Bytes(std::vector<uint8_t>& v, uint64_t n) {
    v.clear();
    if (n > in_.Remaining()) {
      in_.Refuse();
      return;
    }
    const uint8_t* p = in_.Take(size_t(n));
    if (p && n) v.assign(p, p + n);
  }
  // `n` 16-bit numbers, n given by fields before.
  void U16s(std::vector<uint16_t>& v, uint64_t n) {
    v.clear();
    if (n > in_.Remaining() / 2) {
      in_.Refuse();
      return;
    }
    const uint8_t* p = in_.Take(size_t(n) * 2);
    if (!p) return;
    v.resize(size_t(n));
    for (size_t i = 0; i < v.size(); ++i) v[i] = uint16_t(p[2 * i] | (p[2 * i + 1] << 8));
  }
  // A block of bytes after its size (u32); a size above `max` fails the read.
  void Blob(std::vector<uint8_t>& v, uint32_t max) {
    uint32_t size = 0;
    in_.U32(size);
    if (size > max) in_.Refuse();
    Bytes(v, size);
  }
  // A list of records after its count (u32); `each(io, record)` lists one record's fields. A count of
  // more records than the remaining bytes can hold fails the read.
  template <class T, class Each>
  void List(std::vector<T>& v, Each each) {
    v.clear();
    uint32_t n = 0;
    in_.U32(n);
    const size_t least = RecordBytes<T>(each);
    if (n > in_.Remaining() / (least ? least : 1)) in_.Refuse();
    if (!in_.Ok()) return;
    v.resize(n);
    for (T& record : v) each(*this, record);
  }
  // A list after a signed count (i32) that takes what there is: a count below 1 is an empty list, and a
  // file that ends early keeps the whole records before its end. For fixed-size records.
  template <class T, class Each>
  void LenientList(std::vector<T>& v, Each each) {
    v.clear();
    int32_t n = 0;
    if (!in_.I32(n)) return;
    const size_t bytes = RecordBytes<T>(each);
    for (int32_t i = 0; i < n && in_.Remaining() >= bytes; ++i) {
      v.emplace_back();
      each(*this, v.back());
    }
  }

 private:
  ByteReader& in_;
  bool wrongMagic_ = false;
};

class FieldWriter {
 public:
  explicit FieldWriter(ByteWriter& out) : out_(out) {}
  void U8(uint8_t v) { out_.U8(v); }
  void U16(uint16_t v) { out_.U16(v); }
  void I16(int16_t v) { out_.U16(uint16_t(v)); }
  void I32(int32_t v) { out_.I32(v); }
  void U32(uint32_t v) { out_.U32(v); }
  void F32(float v) { out_.F32(v); }
  template <size_t N>
  void Magic(const char (&magic)[N]) {
    out_.Bytes(magic, N - 1);
  }
  // The text fills all `width` bytes when it has to (no terminator then) and is zero-padded otherwise.
  void Text(const char* text, size_t width) {
    const size_t n = strnlen(text, width);
    out_.Bytes(text, n);
    out_.data.insert(out_.data.end(), width - n, 0);
  }
  // The text cut to width - 1 bytes and zero-padded, so a terminator always follows it.
  void TerminatedText(const char* text, size_t width) { out_.FixedString(text, width); }
  void Pad(size_t n) { out_.data.insert(out_.data.end(), n, 0); }
  // The record's bytes as they are: it holds as many as the fields before it give.
  void Bytes(const std::vector<uint8_t>& v, uint64_t) { out_.Bytes(v.data(), v.size()); }
  void U16s(const std::vector<uint16_t>& v, uint64_t) {
    for (uint16_t u : v) out_.U16(u);
  }
  void Blob(const std::vector<uint8_t>& v, uint32_t) {
    out_.U32(uint32_t(v.size()));
    out_.Bytes(v.data(), v.size());
  }
  template <class T, class Each>
  void List(const std::vector<T>& v, Each each) {
    out_.U32(uint32_t(v.size()));
    for (const T& record : v) each(*this, record);
  }
  template <class T, class Each>
  void LenientList(const std::vector<T>& v, Each each) {
    out_.I32(int32_t(v.size()));
    for (const T& record : v) each(*this, record);
  }

 private:
  ByteWriter& out_;
};

// Puts `text` into a character field of a record, cut to fit with its terminator.
template <size_t N>
void SetText(char (&field)[N], std::string_view text) {
  const size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, N - n);
}
