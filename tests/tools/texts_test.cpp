// The content tool's texts: the English source read line by line, and the two catalogues built from it
// only when every text of the game has its English twin that fits where the German one is drawn, every
// mission has its English name and briefing, and nothing is there that the game does not show.
#include "content/text/texts.h"

#include <gtest/gtest.h>

namespace {

using content::MissionText;
using content::TextSource;

// A font whose every character is `width` pixels wide, `height` high.
FontMetrics EvenFont(int width, int height) {
  FontMetrics m;
  for (int c = 32; c < 256; ++c) m.widths[c] = width;
  m.lineHeight = height;
  return m;
}

// A source with an English text for every text of the game (the German one, shortened where it may) and
// the two missions below.
std::string CompleteSource() {
  std::string s = "; a comment\n\n";
  for (const GameText& g : kGameTexts) {
    std::string text = g.german;
    if (text.find(kTextSlot) == std::string::npos && text.size() > 8) text = text.substr(0, 8);
    for (char& c : text)
      if (uint8_t(c) >= 0x80) c = 'u';
    s += std::string(g.key) + " = \"" + text + "\"\n";
  }
  s += "mission.alpha = alpha\nbriefing.alpha = first\n";
  s += "mission.beta = beta\nbriefing.beta = second\n";
  return s;
}

const std::vector<MissionText> kMissions = {{"maps\\alpha.map", "ALPHA", "erste", 100},
                                            {"maps\\beta.map", "BETA", "zweite", 2000}};

TEST(ContentTexts, TheSourceIsKeyEqualsTextWithEscapesQuotesAndGermanLetters) {
  TextSource s;
  std::vector<std::string> errors;
  ASSERT_TRUE(content::ParseTextSource("t.txt",
                                       "\xEF\xBB\xBF; comment\n"
                                       "  a.b = one two  \r\n"
                                       "quoted = \" -- edges -- \"\n"
                                       "lines = first\\nsecond \\\\ back\n"
                                       "umlaut = gr\xC3\xBC\xC3\x9F\n"
                                       "empty =\n",
                                       s, errors))
      << errors[0];
  EXPECT_EQ(*s.Find("a.b"), "one two");
  EXPECT_EQ(*s.Find("quoted"), " -- edges -- ");
  EXPECT_EQ(*s.Find("lines"), "first\nsecond \\ back");
  EXPECT_EQ(*s.Find("umlaut"), "gr\xFC\xDF");
  EXPECT_EQ(*s.Find("empty"), "");
  EXPECT_EQ(s.Where("quoted"), "t.txt:3: ");

  struct Case {
    const char* line;
    const char* why;
  } cases[] = {
      {"no equals sign", "expected: KEY = TEXT"},
      {"Upper = x", "a key is written with"},
      {"a b = x", "a key is written with"},
      {"k = a\\tb", "a backslash stands only"},
      {"k = trailing \\", "a backslash stands only"},
      {"k = caf\xC3\xA9", "U+00E9"},
      {"k = \xFF", "not valid UTF-8"},
      {"k = x\nk = y", "k is given twice (first on line 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    errors.clear();
    EXPECT_FALSE(content::ParseTextSource("t.txt", c.line, s, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].rfind("t.txt:", 0), 0u) << errors[0];
  }
}

class ContentCatalogues : public ::testing::Test {
 protected:
  // Builds from `text`; the errors, each checked to name the file.
  std::vector<std::string> Build(const std::string& text, const FontMetrics& small = EvenFont(8, 25),
                                 const FontMetrics& tiny = EvenFont(5, 12)) {
    TextSource s;
    std::vector<std::string> errors;
    EXPECT_TRUE(content::ParseTextSource("en.txt", text, s, errors)) << errors[0];
    ok = content::BuildTextCatalogues(s, kMissions, small, tiny, deutsch, english, errors);
    EXPECT_EQ(ok, errors.empty());
    return errors;
  }
  static bool Says(const std::vector<std::string>& errors, const std::string& what) {
    for (const std::string& e : errors)
      if (e.find(what) != std::string::npos) return true;
    return false;
  }
  TextCatalogue deutsch, english;
  bool ok = false;
};

TEST_F(ContentCatalogues, ACompleteSourceGivesBothCatalogues) {
  EXPECT_EQ(Build(CompleteSource()), std::vector<std::string>());
  ASSERT_TRUE(ok);
  EXPECT_EQ(deutsch.texts.size(), size_t(TEXT_COUNT));
  for (const GameText& g : kGameTexts) EXPECT_EQ(*deutsch.Find(g.key), g.german);
  EXPECT_EQ(english.texts.size(), size_t(TEXT_COUNT) + 4);
  EXPECT_EQ(*english.Find("briefing.beta"), "second");
  EXPECT_EQ(*english.Find("saves.empty"), " -- leer");
  // Pictures' words are the art's: the catalogues take no notice of them.
  EXPECT_EQ(Build(CompleteSource() + "picture.i_x = X | Y\ncaption.i_x = Z\n"), std::vector<std::string>());
  EXPECT_EQ(english.Find("picture.i_x"), nullptr);
}

TEST_F(ContentCatalogues, WhatOneLanguageHasAndTheOtherLacksIsRefused) {
  std::string source = CompleteSource();
  auto without = [&](const std::string& key) {
    std::string s = source;
    const size_t at = s.find(key + " = ");
    s.erase(at, s.find('\n', at) - at + 1);
    return s;
  };
  struct Case {
    std::string text, error;
  } cases[] = {
      {without("message.game_saved"),
       "no English text for message.game_saved (German: \"spiel gespeichert\")"},
      {without("mission.beta"), "no English name for maps\\beta.map"},
      {without("briefing.alpha"), "no English briefing for maps\\alpha.map"},
      {source + "message.unknown = x\n", "message.unknown is not a text of the game"},
      {source + "mission.gamma = x\n", "no mission of the list is maps\\gamma.map"},
      {source + "briefing.gamma = x\n", "no mission of the list is maps\\gamma.map"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const std::vector<std::string> errors = Build(c.text);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Says(errors, c.error)) << (errors.empty() ? "" : errors[0]);
  }
}

TEST_F(ContentCatalogues, AnEnglishTextMustFitWhereTheGermanOneIsDrawnAndKeepItsNumber) {
  const std::string source = CompleteSource();
  auto with = [&](const std::string& key, const std::string& text) {
    std::string s = source;
    const size_t at = s.find(key + " = ");
    s.replace(at, s.find('\n', at) - at, key + " = " + text);
    return s;
  };
  // The shop's goods have 295 pixels: with 8 a character, 36 fit and 37 do not.
  EXPECT_EQ(Build(with("shop.pistol", std::string(36, 'p'))), std::vector<std::string>());
  std::vector<std::string> errors = Build(with("shop.pistol", std::string(37, 'p')));
  EXPECT_TRUE(Says(errors, "en.txt:")) << errors[0];
  EXPECT_TRUE(Says(errors, "shop.pistol does not fit a good's name in the shop")) << errors[0];
  // The PDA wraps: ten lines of short words are one too many for its nine.
  EXPECT_TRUE(Says(Build(with("pda.all_dead", "a\\nb\\nc\\nd\\ne\\nf\\ng\\nh\\ni\\nj")),
                   "pda.all_dead does not fit"));
  // The death message with its key lines is measured whole.
  EXPECT_TRUE(
      Says(Build(with("pda.player_dead", "a\\nb\\nc\\nd\\ne\\nf")), "pda.player_dead with the pda.key_"));
  // A mission's name: the world map's list has 92 pixels (18 characters of 5, not 19).
  EXPECT_EQ(Build(with("mission.alpha", std::string(18, 'a'))), std::vector<std::string>());
  EXPECT_TRUE(Says(Build(with("mission.alpha", std::string(19, 'a'))),
                   "mission.alpha: does not fit the world map's list"));
  // A briefing: six lines of the world map under the payment line.
  EXPECT_TRUE(Says(Build(with("briefing.beta", "a\\nb\\nc\\nd\\ne\\nf\\ng")), "briefing.beta: does not fit"));
  EXPECT_TRUE(Says(Build(with("shop.money", "money$")), "shop.money needs 1 {} where the number goes"));
  EXPECT_TRUE(
      Says(Build(with("map.thousands", "1")), "map.thousands at most three characters, and no digit"));
  EXPECT_TRUE(
      Says(Build(with("saves.empty", std::string(32, 'e'))), "saves.empty a slot's name holds at most 31"));
  // The payment line and the money share the world map's first line.
  EXPECT_TRUE(Says(Build(with("map.payment", std::string(100, 'p') + " {}$")),
                   "map.payment does not fit beside map.money"));
}

}  // namespace
