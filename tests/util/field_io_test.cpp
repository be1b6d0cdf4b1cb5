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
    Fields(w, std::as_const(r));
    ASSERT_EQ(out.data.size(), 18u);
    EXPECT_EQ(out.data[4], 0);
    EXPECT_EQ(out.data[5], 0);
    for (size_t i = std::strlen(name); i < 4; ++i) EXPECT_EQ(out.data[10 + i], 0) << i;

    Record back;
    ByteReader in(out.data);
    FieldReader rd(in);
    Fields(rd, back);
    EXPECT_TRUE(in.Ok());
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(back.a, r.a);
    EXPECT_EQ(back.b, r.b);
    EXPECT_EQ(back.c, r.c);
    EXPECT_STREQ(back.name, name);
  }
}

TEST(FieldIo, AShortRecordFailsTheReader) {
  const std::vector<uint8_t> bytes(17, 1);
  ByteReader in(bytes);
  FieldReader rd(in);
  Record back;
  Fields(rd, back);
  EXPECT_FALSE(in.Ok());
}

}  // namespace
