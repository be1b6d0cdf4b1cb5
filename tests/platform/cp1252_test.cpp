// The game's Windows-1252 texts to and from the UTF-8 of the systems: typed characters in, message boxes
// out.
#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(Cp1252Text, TypedUtf8BecomesWindows1252) {
  struct Case {
    const char* utf8;
    const char* cp1252;
  };
  const Case cases[] = {
      {"abc XYZ 09", "abc XYZ 09"},
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\x84", "\xE4\xF6\xFC\xDF\xC4"},  // umlauts, sharp s
      {"\xE2\x82\xAC\xE2\x80\x9E\xC5\x93", "\x80\x84\x9C"},                  // euro, low quote, oe
      {"\xC2\xA0\xC3\xBF", "\xA0\xFF"},
      {"\xE2\x98\x83x\xF0\x9F\x98\x80y", "xy"},  // a snowman and an emoji: not in the code page
      {"\x01\t\x7F\xC2\x85z", "z"},              // control characters
      {"\xC3", ""},                              // cut short
      {"\xC3(\x80"
       "a",
       "(a"},                                // a broken sequence and a stray byte
      {"\xC0\xAF\xE0\x80\xAF\xC1\xBF", ""},  // overlong forms of / and ~
      {"\xF8\x88\x80\x80\x80", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
  // Every character of the code page makes the round trip.
  for (int b = 0x20; b < 0x100; ++b) {
    if (b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) continue;
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << b;
  }
}

TEST(Cp1252Text, GameTextsReachTheSystemAsUtf8) {
  struct Case {
    const char* cp1252;
    const char* utf8;
  };
  const Case cases[] = {
      {"error creating main window!", "error creating main window!"},
      {"SCHALLD\xC4MPFER", "SCHALLD\xC3\x84MPFER"},
      {"Gr\xFC\xDF"
       "e \xA7",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xC2\xA7"},
      {"\x80 \x85 \x99 \x9F", "\xE2\x82\xAC \xE2\x80\xA6 \xE2\x84\xA2 \xC5\xB8"},
      {"\x81\x8D\x8F\x90\x9D", "?????"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.cp1252;
}

}  // namespace
}  // namespace platform
