/*
 * Checks that one field list, written once as a template over the io type, drives both FieldWriter
 * and FieldReader so that writing and reading agree byte for byte. The writer appends each field
 * to a ByteWriter. The reader takes fields from a ByteReader and leaves that reader failed on
 * short or invalid input, with WrongMagic telling a wrong magic apart. Counts and sizes taken from
 * bad input are expected to fail before anything is allocated for them.
 */
#include "util/field_io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

struct Record {
  int32_t a = 0;
  uint32_t b = 0;
  float c = 0.0f;
  char name[5] = {};
};

// Layout: a at 0 to 3, two zero pad bytes at 4 and 5, b at 6 to 9, the name's 4-byte field at 10
// to 13 and c at 14 to 17, 18 bytes in all.
template <class Io, class R>
void Fields(Io& io, R& r) {
  io.I32(r.a);
  io.Pad(2);
  io.U32(r.b);
  io.Text(r.name, 4);
  io.F32(r.c);
}

TEST(FieldIo, OneListWritesAndReadsTheSameBytes) {
  // A name that fills its field goes without a terminator; a shorter one is zero-padded.
  for (const char* name : {"abcd", "ab", ""}) {
    SCOPED_TRACE(name);
    Record r{-5, 0xA1B2C3D4u, 2.5f, {}};
    std::snprintf(r.name, sizeof r.name, "%s", name);
    ByteWriter out;
    FieldWriter w(out);
    // std::as_const hands the writer a const record, so the writer's instantiation must work with
    // read-only fields.
    Fields(w, std::as_const(r));
    ASSERT_EQ(out.data.size(), 18u);
    EXPECT_EQ(out.data[4], 0);
    EXPECT_EQ(out.data[5], 0);
    for (size_t i = std::strlen(name); i < 4; ++i) EXPECT_EQ(out.data[10 + i], 0) << i;

    Record back;
    ByteReader in(out.data);
    FieldReader rd(in);
    Fields(rd, back);
    // Ok and AtEnd together show that the reader took exactly the 18 bytes written.
    EXPECT_TRUE(in.Ok());
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(back.a, r.a);
    EXPECT_EQ(back.b, r.b);
    EXPECT_EQ(back.c, r.c);
    EXPECT_STREQ(back.name, name);
  }
}

TEST(FieldIo, AShortRecordFailsTheReader) {
  // One byte short of 18, so the final F32 cannot be read.
  const std::vector<uint8_t> bytes(17, 1);
  ByteReader in(bytes);
  FieldReader rd(in);
  Record back;
  Fields(rd, back);
  EXPECT_FALSE(in.Ok());
}

}  // namespace

namespace {

// A record with every other kind of field: a magic, 8- and 16-bit numbers, a terminated text, a sized
// block, and a list of records after its count.
struct Part {
  int16_t a = 0;
  uint8_t b = 0;
};

struct File {
  uint8_t small = 0;
  uint16_t word = 0;
  char name[7] = {};
  std::vector<uint8_t> blob;
  std::vector<Part> parts;
};

template <class Io, class P>
void PartFields(Io& io, P& p) {
  io.I16(p.a);
  io.U8(p.b);
}

template <class Io, class F>
void FileFields(Io& io, F& f) {
  io.Magic("TEST");
  io.U8(f.small);
  io.U16(f.word);
  io.TerminatedText(f.name, 6);
  io.Blob(f.blob, 8);
  io.List(f.parts, [](auto& io2, auto& p) { PartFields(io2, p); });
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t n) {
  bytes.resize(n);
  return bytes;
}

std::vector<uint8_t> Write(const File& f) {
  ByteWriter out;
  FieldWriter w(out);
  FileFields(w, f);
  return out.data;
}

TEST(FieldIo, EveryKindOfFieldComesBackAndTerminatedTextsKeepTheirTerminator) {
  File f;
  f.small = 0xAB;
  f.word = 0xBEEF;
  std::snprintf(f.name, sizeof f.name, "%s", "abcdef");  // six characters: the file keeps five
  f.blob = {1, 2, 3};
  f.parts = {{-2, 7}, {32767, 255}};
  const std::vector<uint8_t> bytes = Write(f);
  // The total is 4 bytes of magic, 1 and 2 for the numbers, and a 6-byte name field. Then come the
  // blob as a 4-byte length and its 3 bytes, and the list as a 4-byte count and two 3-byte
  // records.
  ASSERT_EQ(bytes.size(), 4u + 1 + 2 + 6 + (4 + 3) + (4 + 2 * 3));
  // Offset 12 is the 7 bytes of magic and numbers plus 5. A 6-byte terminated text keeps at most 5
  // characters and puts a zero in its last byte.
  EXPECT_EQ(bytes[4 + 3 + 5], 0);  // the name field's last byte
  EXPECT_EQ(RecordBytes<Part>([](auto& io, auto& p) { PartFields(io, p); }), 3u);

  File back;
  ByteReader in(bytes);
  FieldReader r(in);
  FileFields(r, back);
  ASSERT_TRUE(in.Ok());
  EXPECT_TRUE(in.AtEnd());
  EXPECT_FALSE(r.WrongMagic());
  EXPECT_EQ(back.small, 0xAB);
  EXPECT_EQ(back.word, 0xBEEF);
  EXPECT_STREQ(back.name, "abcde");
  EXPECT_EQ(back.blob, f.blob);
  ASSERT_EQ(back.parts.size(), 2u);
  EXPECT_EQ(back.parts[0].a, -2);
  EXPECT_EQ(back.parts[1].a, 32767);
  EXPECT_EQ(back.parts[1].b, 255);
}

TEST(FieldIo, WrongMagicsCountsAndSizesFailTheReaderBeforeAnythingIsAllocated) {
  File f;
  f.parts = {{1, 1}, {2, 2}};
  const std::vector<uint8_t> good = Write(f);
  // f has no blob, so the blob's length sits at offset 13 and the list count follows its 4 bytes,
  // at 17.
  const size_t blobSize = 4 + 1 + 2 + 6, listCount = blobSize + 4;
  auto with = [&](size_t at, uint32_t v) {
    std::vector<uint8_t> b = good;
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool wrongMagic;
  };
  std::vector<uint8_t> otherMagic = good;
  otherMagic[0] = 'B';
  const Case cases[] = {
      {"another magic", otherMagic, true},
      {"shorter than the magic", {'T', 'E', 'S'}, true},
      {"a block above its largest size", with(blobSize, 9), false},
      {"a block longer than the file", Cut(with(blobSize, 8), blobSize + 4 + 7), false},
      {"one record more than the file holds", with(listCount, 3), false},
      {"a count of four thousand million", with(listCount, 0xFFFFFFFFu), false},
      {"the last record cut short", Cut(good, good.size() - 1), false},
  };
  for (const Case& c : cases) {
    File back;
    ByteReader in(c.bytes);
    FieldReader r(in);
    FileFields(r, back);
    EXPECT_FALSE(in.Ok()) << c.what;
    EXPECT_EQ(r.WrongMagic(), c.wrongMagic) << c.what;
    // The list never grows past the two records actually present, and the blob stays empty even
    // when its length claims more bytes than remain.
    EXPECT_LE(back.parts.size(), 2u) << c.what;
    EXPECT_TRUE(back.blob.empty()) << c.what;
  }
}

TEST(FieldIo, ALenientListTakesTheWholeRecordsThereAre) {
  // Writes a 32-bit count, then 3-byte records with a = 100 + i, then stray bytes. For example, 2
  // records plus 2 stray bytes leave no whole third record, so 2 are kept.
  auto list = [](int32_t count, size_t records, size_t extra) {
    ByteWriter out;
    out.I32(count);
    for (size_t i = 0; i < records; ++i) {
      out.U16(uint16_t(100 + i));
      out.U8(uint8_t(i));
    }
    for (size_t i = 0; i < extra; ++i) out.U8(0xEE);
    return out.data;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t kept;
  };
  const Case cases[] = {
      {"as many as counted", list(3, 3, 0), 3},
      {"fewer counted than there are", list(2, 3, 0), 2},
      {"a file cut inside the third", list(3, 2, 2), 2},
      {"a count of 0", list(0, 2, 0), 0},
      {"a count below 0", list(-1, 2, 0), 0},
  };
  for (const Case& c : cases) {
    // Starting with five entries shows that the lenient list replaces them. It keeps the smaller
    // of the count, clamped at zero, and the number of whole records present, and it never fails
    // the reader.
    std::vector<Part> parts(5);
    ByteReader in(c.bytes);
    FieldReader r(in);
    r.LenientList(parts, [](auto& io, auto& p) { PartFields(io, p); });
    EXPECT_TRUE(in.Ok()) << c.what;
    ASSERT_EQ(parts.size(), c.kept) << c.what;
    for (size_t i = 0; i < c.kept; ++i) EXPECT_EQ(parts[i].a, int16_t(100 + i)) << c.what;
  }
}

}  // namespace
