#include "util/byte_reader.h"

#include <gtest/gtest.h>

TEST(ByteReader, ReadsLittleEndianAndFailsForGoodAfterAShortRead) {
  const uint8_t data[] = {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0xAA};
  ByteReader in(data, sizeof data);
  uint32_t u = 0;
  int32_t i = 0;
  float f = 0;
  ASSERT_TRUE(in.U32(u));
  EXPECT_EQ(u, 0x04030201u);
  ASSERT_TRUE(in.I32(i));
  EXPECT_EQ(i, -1);
  ASSERT_TRUE(in.F32(f));
  EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(in.Remaining(), 1u);
  EXPECT_FALSE(in.U32(u));  // only one byte left
  EXPECT_FALSE(in.Ok());
  uint8_t b = 0;
  EXPECT_FALSE(in.U8(b));  // a failed reader stays failed
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST(ByteReader, SkipAndTakeCheckTheRestAndFixedStringsStopAtZero) {
  // A full-width field without a zero is followed by a known non-zero byte: the text must stop at the
  // field's end, not run on into what comes after it.
  const uint8_t data[] = {'a', 'b', 0, 'z', 'c', 'd', 'e', 'f', 'X'};
  ByteReader in(data, sizeof data);
  char s[5];
  ASSERT_TRUE(in.FixedString(s, 4));
  EXPECT_STREQ(s, "ab");
  ASSERT_TRUE(in.FixedString(s, 4));
  EXPECT_STREQ(s, "cdef");
  EXPECT_EQ(in.Position(), 8u);
  uint8_t after = 0;
  ASSERT_TRUE(in.U8(after));
  EXPECT_EQ(after, 'X');
  EXPECT_FALSE(in.Skip(1));
  // A field one byte longer than what remains fails and leaves an empty text; one that fits exactly reads.
  ByteReader tight(data, sizeof data);
  char t[10] = "junk";
  EXPECT_FALSE(tight.FixedString(t, sizeof data + 1));
  EXPECT_STREQ(t, "");
  ByteReader exact(data + 3, 6);
  ASSERT_TRUE(exact.FixedString(t, 6));
  EXPECT_STREQ(t, "zcdefX");
  EXPECT_TRUE(exact.AtEnd());
  ByteReader huge(data, sizeof data);
  EXPECT_EQ(huge.Take(size_t(-1)), nullptr);
}

TEST(ByteWriter, WritesTheLayoutTheReaderReads) {
  ByteWriter w;
  w.U16(0xBEEF);
  w.I32(-2);
  w.F32(2.5f);
  w.FixedString("toolongname", 8);
  ByteReader in(w.data);
  uint16_t a;
  int32_t b;
  float c;
  char s[9];
  ASSERT_TRUE(in.U16(a) && in.I32(b) && in.F32(c) && in.FixedString(s, 8));
  EXPECT_EQ(a, 0xBEEF);
  EXPECT_EQ(b, -2);
  EXPECT_EQ(c, 2.5f);
  EXPECT_STREQ(s, "toolong");
  EXPECT_TRUE(in.AtEnd());
}
