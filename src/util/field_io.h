// One field list for both directions of a saved record. A record's layout is written once, as a
// template `Fields(io, record)` that hands every field in file order to io.I32, io.U32, io.F32,
// io.Text and io.Pad; FieldReader runs the list to read and FieldWriter to write, so the two can never
// drift apart. Reading fills the record as it goes: loaders read into a staging record and take it over
// once it is checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "util/byte_reader.h"

class FieldReader {
 public:
  explicit FieldReader(ByteReader& in) : in_(in) {}
  void I32(int32_t& v) { in_.I32(v); }
  void U32(uint32_t& v) { in_.U32(v); }
  void F32(float& v) { in_.F32(v); }
  // A character field of `width` bytes; `text` holds width + 1 bytes and ends up terminated.
  void Text(char* text, size_t width) { in_.FixedString(text, width); }
  // Bytes the record keeps but nothing reads.
  void Pad(size_t n) { in_.Skip(n); }

 private:
  ByteReader& in_;
};

class FieldWriter {
 public:
  explicit FieldWriter(ByteWriter& out) : out_(out) {}
  void I32(int32_t v) { out_.I32(v); }
  void U32(uint32_t v) { out_.U32(v); }
  void F32(float v) { out_.F32(v); }
  // The text fills all `width` bytes when it has to (no terminator then) and is zero-padded otherwise.
  void Text(const char* text, size_t width) {
    const size_t n = strnlen(text, width);
    out_.Bytes(text, n);
    out_.data.insert(out_.data.end(), width - n, 0);
  }
  void Pad(size_t n) { out_.data.insert(out_.data.end(), n, 0); }

 private:
  ByteWriter& out_;
};
