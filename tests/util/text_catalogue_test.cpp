#include "util/text_catalogue.h"

#include <gtest/gtest.h>

namespace {

TextCatalogue Sample() {
  TextCatalogue c;
  c.texts["briefing.hafentor"] = "three armed men\nat the gate \xE4";
  c.texts["map.thousands"] = ",";
  c.texts["saves.empty"] = " -- empty --";
  c.texts["title.presents"] = "";
  return c;
}

TEST(TextCatalogue, ReadsBackWhatItWrites) {
  const std::vector<uint8_t> bytes = TextCatalogueBytes(Sample());
  std::optional<TextCatalogue> back = ParseTextCatalogue(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->texts, Sample().texts);
  ASSERT_NE(back->Find("saves.empty"), nullptr);
  EXPECT_EQ(*back->Find("saves.empty"), " -- empty --");
  EXPECT_EQ(back->Find("saves"), nullptr);
  // Every cut of the file is refused, and so is a byte too many.
  for (size_t n = 0; n < bytes.size(); ++n)
    EXPECT_FALSE(ParseTextCatalogue(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)))) << n;
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(ParseTextCatalogue(longer));
  EXPECT_TRUE(ParseTextCatalogue(TextCatalogueBytes(TextCatalogue())).has_value());
}

// A one-text catalogue written by hand, so that the writer's own checks do not stand in the way.
std::vector<uint8_t> OneText(const std::string& key, const std::string& text, uint32_t count = 1,
                             uint32_t version = 1, const char* magic = "QTXT") {
  ByteWriter w;
  w.Bytes(magic, 4);
  w.U32(version);
  w.U32(count);
  w.U8(uint8_t(key.size()));
  w.Bytes(key.data(), key.size());
  w.U16(uint16_t(text.size()));
  w.Bytes(text.data(), text.size());
  return w.data;
}

TEST(TextCatalogue, RefusesWhatTheGameCouldNotShowOrFind) {
  EXPECT_TRUE(ParseTextCatalogue(OneText("a.b_9", "fine\n")).has_value());
  EXPECT_TRUE(ParseTextCatalogue(OneText("k", std::string(kMaxText, 'x'))).has_value());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"another magic", OneText("k", "t", 1, 1, "QTXS")},
      {"another version", OneText("k", "t", 1, 2)},
      {"more texts than the file holds", OneText("k", "t", 2)},
      {"a count far beyond the file", OneText("k", "t", 0x7FFFFFFF)},
      {"an empty key", OneText("", "t")},
      {"an upper-case key", OneText("Key", "t")},
      {"a blank in the key", OneText("a b", "t")},
      {"a key longer than 63", OneText(std::string(64, 'k'), "t")},
      {"a zero in the text", OneText("k", std::string("a\0b", 3))},
      {"a tab in the text", OneText("k", "a\tb")},
      {"a text longer than a briefing's field", OneText("k", std::string(kMaxText + 1, 'x'))},
  };
  for (const Case& c : cases) EXPECT_FALSE(ParseTextCatalogue(c.bytes).has_value()) << c.what;
  // Keys in rising order only: twice the same, or out of order, is refused.
  TextCatalogue two;
  two.texts["a"] = "1";
  two.texts["b"] = "2";
  std::vector<uint8_t> bytes = TextCatalogueBytes(two);
  ASSERT_TRUE(ParseTextCatalogue(bytes).has_value());
  bytes[12 + 1] = 'b';  // the first key now equals the second
  EXPECT_FALSE(ParseTextCatalogue(bytes).has_value());
  bytes[12 + 1] = 'c';  // and now follows it
  EXPECT_FALSE(ParseTextCatalogue(bytes).has_value());
}

}  // namespace
