// The campaign's text conversions: UTF-8 to Windows-1252, the world map's mission list and the credits.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/campaign/mission_list.h"
#include "content/campaign/text_1252.h"

namespace {

using namespace content;

// Each refused case gives the byte offset where conversion must stop. The accepted pairs such as
// C3 A4 each collapse to one byte (E4), the same number as the letter's code point.
TEST(CampaignText, ConvertsTheGermanLettersAndRefusesOthers) {
  struct Case {
    const char* utf8;
    const char* want;  // nullptr when refused
    // The index of the first byte that could not be converted; it is checked only when the case is
    // refused.
    size_t offset;
  };
  const Case cases[] = {
      {"plain ascii", "plain ascii", 0},
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", "\xE4\xF6\xFC\xDF", 0},
      {"\xC3\x84\xC3\x96\xC3\x9C", "\xC4\xD6\xDC", 0},
      {"caf\xC3\xA9", nullptr, 3},     // é
      {"ab\xE2\x82\xAC", nullptr, 2},  // the euro sign
      {"x\xFC", nullptr, 1},           // already 1252: not UTF-8
      {"x\xC3", nullptr, 1},           // cut in the middle of a character
  };
  for (const Case& c : cases) {
    std::string out, why;
    // 99 matches no case's offset, so a refusal that never sets the offset fails the check.
    size_t at = 99;
    bool ok = Utf8To1252(c.utf8, out, &why, &at);
    if (c.want) {
      EXPECT_TRUE(ok) << c.utf8;
      EXPECT_EQ(out, c.want);
    } else {
      EXPECT_FALSE(ok) << c.utf8;
      EXPECT_EQ(at, c.offset) << c.utf8;
      // A refusal must also say why.
      EXPECT_FALSE(why.empty());
    }
  }
}

TEST(CampaignMissionList, ParsesEntriesAndWritesThemBack) {
  std::vector<MissionEntry> entries;
  std::vector<std::string> errors;
  const char* text =
      "\xEF\xBB\xBF; a comment after the byte-order mark some editors write\n"
      "\n"
      "maps\\a.map  HAFEN_TOR 20 360   ; trailing comment\r\n"
      "maps\\b.map W\xC3\x9CSTE 520 20\n";
  ASSERT_TRUE(ParseMissionList("list.txt", text, entries, errors)) << errors[0];
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].mapFile, "maps\\a.map");
  EXPECT_EQ(entries[0].displayName, "HAFEN_TOR");
  EXPECT_EQ(entries[0].x, 20);
  EXPECT_EQ(entries[0].y, 360);
  EXPECT_EQ(entries[0].line, 3);
  // The UTF-8 pair C3 9C is stored as the single byte DC.
  EXPECT_EQ(entries[1].displayName, "W\xDCSTE");
  EXPECT_EQ(FormatMissionList(entries), "maps\\a.map HAFEN_TOR 20 360\r\nmaps\\b.map W\xDCSTE 520 20\r\n");
}

// Each faulty line follows one valid line, so every error must begin with "list.txt:2: ".
TEST(CampaignMissionList, ReportsFaultsWithTheirLine) {
  struct Case {
    const char* line;
    const char* reason;
  };
  // The earlier test accepts 20 and 360, so these show the edges: x 19 and y 361 lie outside, and
  // a 14-character name is one too long.
  const Case cases[] = {
      {"maps\\a.map NAME 20", "expected"},
      {"maps\\a.map NAME 20 y", "whole numbers"},
      {"maps/a.map NAME 20 20", "maps\\NAME.map"},
      {"maps\\a.txt NAME 20 20", "maps\\NAME.map"},
      {"maps\\a.map FOURTEEN_CHARS 20 20", "14 characters"},
      {"maps\\a.map NAME 19 20", "outside"},
      {"maps\\a.map NAME 20 361", "outside"},
      {"maps\\a.map CAF\xC3\x89 20 20", "U+00C9"},
  };
  for (const Case& c : cases) {
    std::vector<MissionEntry> entries;
    std::vector<std::string> errors;
    std::string text = std::string("maps\\ok.map OK 100 100\n") + c.line + "\n";
    EXPECT_FALSE(ParseMissionList("list.txt", text, entries, errors)) << c.line;
    ASSERT_EQ(errors.size(), 1u) << c.line;
    EXPECT_EQ(errors[0].rfind("list.txt:2: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
  }
}

TEST(CampaignMissionList, HoldsAtMostThirtyMissions) {
  std::string text;
  for (int i = 0; i < 31; ++i) text += "maps\\m" + std::to_string(i) + ".map M 100 100\n";
  std::vector<MissionEntry> entries;
  std::vector<std::string> errors;
  EXPECT_FALSE(ParseMissionList("list.txt", text, entries, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("list.txt:31: ", 0), 0u) << errors[0];
}

TEST(CampaignMissionList, MustListEveryMapOnceInRewardOrder) {
  const std::map<std::string, int> rewards = {
      {"maps\\a.map", 500}, {"maps\\b.map", 900}, {"maps\\c.map", 900}};
  // The list must parse; CheckMissionList then adds its own errors to the same vector, which the
  // lambda returns.
  auto check = [&](const std::string& text) {
    std::vector<MissionEntry> entries;
    std::vector<std::string> errors;
    EXPECT_TRUE(ParseMissionList("l.txt", text, entries, errors));
    CheckMissionList("l.txt", entries, rewards, errors);
    return errors;
  };
  // b and c both pay 900, so either order between them passes.
  EXPECT_TRUE(check("maps\\a.map A 50 50\nmaps\\c.map C 50 50\nmaps\\b.map B 50 50\n").empty())
      << "equal rewards keep the list's order";
  std::vector<std::string> e = check("maps\\b.map B 50 50\nmaps\\a.map A 50 50\nmaps\\c.map C 50 50\n");
  ASSERT_EQ(e.size(), 1u);
  // b (900) first and then a (500): the fault is put on a's line, since its reward falls below the
  // one before it.
  EXPECT_EQ(e[0].rfind("l.txt:2: reward 500 is below the 900", 0), 0u) << e[0];
  e = check("maps\\a.map A 50 50\nmaps\\b.map B 50 50\nmaps\\x.map X 50 50\nmaps\\b.map B 50 50\n");
  // An unknown map, a repeat and a map never listed: three errors in that order, and the last has
  // no line of its own.
  ASSERT_EQ(e.size(), 3u);
  EXPECT_NE(e[0].find("l.txt:3: maps\\x.map is not one of the compiled maps"), std::string::npos) << e[0];
  EXPECT_NE(e[1].find("l.txt:4: maps\\b.map is listed twice"), std::string::npos) << e[1];
  EXPECT_NE(e[2].find("maps\\c.map is compiled but not listed"), std::string::npos) << e[2];
}

// The comment and the blank line vanish, "@ 3" puts three blanks before the page's '@', leading
// spaces stay and trailing ones go.
TEST(CampaignCredits, BuildsPagesThatTheCreditsScreenReadsBack) {
  std::string plain;
  std::vector<std::string> errors;
  const char* source =
      "; a comment\n"
      "tarnwick pr\xC3\xA4sentiert\n"
      "@ 3\n"
      "  danke\n"
      "@\n"
      "ende   \n"
      "\n";
  ASSERT_TRUE(BuildCreditsText("c.txt", source, plain, errors)) << errors[0];
  // 'k' is written as 'K' so that no stored byte becomes zero; the pages end with '@'; a hold adds
  // blanks before it; the last page has no '@' of its own.
  EXPECT_EQ(plain, "tarnwicK pr\xE4sentiert   @  danKe@ende");
  // Each byte is XORed with 0x6B, and 'k' is 0x6B, so a plain 'k' would be stored as zero; 'K'
  // (0x4B) becomes 0x20.
  std::vector<uint8_t> stored = ScrambleCredits(plain);
  ASSERT_EQ(stored.size(), plain.size());
  for (size_t i = 0; i < stored.size(); ++i) {
    EXPECT_NE(stored[i], 0) << "byte " << i << " would end the text early";
    EXPECT_EQ(stored[i] ^ 0x6B, uint8_t(plain[i]));
  }
  // The read-back shows 'k' where the built text has 'K'.
  EXPECT_EQ(UnscrambleCredits(stored), "tarnwick pr\xE4sentiert   @  danke@ende");
}

TEST(CampaignCredits, ReadingStopsAtAStoredZero) {
  // What the credits screen does with a plain 'k' stored as zero: the text ends there.
  EXPECT_EQ(UnscrambleCredits({uint8_t('a' ^ 0x6B), uint8_t('k' ^ 0x6B), uint8_t('b' ^ 0x6B)}), "a");
}

TEST(CampaignCredits, ReportsPageFaults) {
  struct Case {
    std::string source;
    int line;
    const char* reason;
  };
  std::string eleven;
  for (int i = 0; i < 11; ++i) eleven += "zeile\n";
  const Case cases[] = {
      {"eins\n@\n" + eleven, 3, "11 lines"}, {"eins\nzwei @ drei\n", 2, "cannot stand inside a line"},
      {"eins\n@ lang\nzwei\n", 2, "FRAMES"}, {"eins\n" + std::string(41, 'x') + "\n", 2, "41 characters"},
      {"eins\ncaf\xC3\xA9\n", 2, "U+00E9"},  {"; nur ein kommentar\n", 1, "empty"},
  };
  for (const Case& c : cases) {
    std::string plain;
    std::vector<std::string> errors;
    EXPECT_FALSE(BuildCreditsText("c.txt", c.source, plain, errors)) << c.source;
    ASSERT_FALSE(errors.empty()) << c.source;
    std::string want = "c.txt:" + std::to_string(c.line) + ": ";
    // The first error must start with the file name and the faulty line.
    EXPECT_EQ(errors[0].rfind(want, 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
  }
}

}  // namespace
