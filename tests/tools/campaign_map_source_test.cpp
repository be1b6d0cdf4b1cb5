// The campaign's map compiler: the binary layout it writes and the faults it reports in a source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "content/campaign/map_source.h"

namespace {

using content::CompiledMap;
using content::CompileMapSource;

// A small valid mission: a 30x20 walled yard with a terrorist walking between two waypoints and a guard
// standing on the target tile.
struct Source {
  std::vector<std::string> head = {"look city", ""};
  std::vector<std::string> grid;
  std::vector<std::string> body = {
      "start 2 2",
      "creature terrorist1 20 10 90 east walks",
      "creature guard1 25 15 0 - stands",
      "waypoint east 26 10 west",
      "waypoint west 20 10 east",
      "goal kill_target",
      "reward 900",
      "zone 25 15 25 15",
      "briefing",
      "ein kurzer auftrag f\xC3\xBCr die pr\xC3\xBC"
      "fung.",
      "end",
  };

  // Builds a 30x20 yard: solid wall rows at the top and bottom, and 18 rows with a wall at each
  // end and 28 floor tiles between. Grid rows are stored in map order, so Wall(col, row) uses the
  // same coordinates as the body's lines.
  Source() {
    grid.push_back(std::string(30, '#'));
    for (int r = 1; r < 19; ++r) grid.push_back("#" + std::string(28, '.') + "#");
    grid.push_back(std::string(30, '#'));
  }

  std::string Text() const {
    std::string t;
    for (const std::string& l : head) t += l + "\n";
    t += "grid\n";
    for (const std::string& l : grid) t += l + "\n";
    t += "end\n";
    for (const std::string& l : body) t += l + "\n";
    return t;
  }

  // 1-based line of the first line that starts with `prefix`.
  int LineOf(const std::string& prefix) const {
    // Scans the text line by line, comparing the prefix at the start of each line, and returns -1
    // when no line matches. The fault cases rely on that -1 to flag a prefix that does not appear
    // in the source.
    std::string t = Text();
    int line = 1;
    size_t at = 0;
    while (at < t.size()) {
      if (t.compare(at, prefix.size(), prefix) == 0) return line;
      at = t.find('\n', at);
      if (at == std::string::npos) break;
      ++at;
      ++line;
    }
    return -1;
  }

  // Replaces the first body line starting with `prefix` (appends `with` when there is none).
  void Set(const std::string& prefix, const std::string& with) {
    for (std::string& l : body)
      if (l.compare(0, prefix.size(), prefix) == 0) {
        l = with;
        return;
      }
    // In the default body, body.end() - 5 is the "reward" line. New lines therefore go ahead of
    // reward, zone and the briefing block, never inside the briefing text.
    body.insert(body.end() - 5, with);
  }
  void Drop(const std::string& prefix) {
    for (size_t i = 0; i < body.size(); ++i)
      if (body[i].compare(0, prefix.size(), prefix) == 0) {
        // The index is cast to a signed type because iterator arithmetic takes a signed
        // difference.
        body.erase(body.begin() + long(i));
        return;
      }
  }
  void Wall(int col, int row, char c = '#') { grid[size_t(row)][size_t(col)] = c; }
};

// Reads a little-endian 32-bit integer from four bytes. Bytes 1E 00 00 00 give 30.
int32_t I32At(const std::vector<uint8_t>& b, size_t at) {
  return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                 uint32_t(b[at + 3]) << 24);
}
std::string StrAt(const std::vector<uint8_t>& b, size_t at, size_t width) {
  std::string s;
  // Stops at the first zero byte or after `width` bytes. A field filled to its full width with no
  // terminator comes back whole.
  for (size_t i = 0; i < width && b[at + i] != 0; ++i) s.push_back(char(b[at + i]));
  return s;
}

TEST(CampaignMapSource, WritesTheBinaryLayout) {
  Source s;
  // 'X' and 'W' need no legend line; 'X' is checked below as byte 8 and 'W' as byte 6. The "?"
  // legend added to the head maps the corner to byte 0.
  s.Wall(5, 4, 'X');
  s.Wall(6, 4, 'W');
  s.head.push_back("legend ? void");
  s.Wall(0, 0, '?');
  CompiledMap map;
  std::vector<std::string> errors;
  // with the byte-order mark some editors write
  ASSERT_TRUE(CompileMapSource("maps/yard.txt", "\xEF\xBB\xBF" + s.Text(), map, errors))
      << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(map.name, "yard");
  const std::vector<uint8_t>& b = map.bytes;
  // With a 30x20 grid: the header takes 124 bytes, so placements begin at 724. Two 32-byte
  // placements after a count give 792 for the mission. The mission is 24 bytes of integers plus a
  // 2000-byte briefing, so waypoints begin at 2816. Two 40-byte waypoints after a count bring the
  // file to 2900 bytes.
  const size_t grid = 124, placements = grid + 30 * 20, mission = placements + 4 + 2 * 32,
               waypoints = mission + 2024;
  ASSERT_EQ(b.size(), waypoints + 4 + 2 * 40);

  EXPECT_EQ(std::memcmp(b.data(), "GRID", 4), 0);
  EXPECT_EQ(I32At(b, 4), 30);
  EXPECT_EQ(I32At(b, 8), 20);
  // "look city" becomes this 18-character path, so the 64-byte field is zero from offset 30 up to
  // 76.
  EXPECT_EQ(StrAt(b, 12, 64), "gfx\\tiles\\city.til");
  for (size_t i = 12 + 18; i < 76; ++i) EXPECT_EQ(b[i], 0) << "tile-set field padding at " << i;
  // Offsets 76 and 80 carry the values of the source's "start 2 2".
  EXPECT_EQ(I32At(b, 76), 2);
  EXPECT_EQ(I32At(b, 80), 2);
  EXPECT_EQ(I32At(b, 84), 2);  // version
  for (size_t i = 88; i < 124; ++i) EXPECT_EQ(b[i], 0) << "reserved byte " << i;

  EXPECT_EQ(b[grid + 0], 0);             // '?' = void
  EXPECT_EQ(b[grid + 1], 4);             // wall
  EXPECT_EQ(b[grid + 30 + 1], 1);        // floor
  EXPECT_EQ(b[grid + 4 * 30 + 5], 8);    // crate
  EXPECT_EQ(b[grid + 4 * 30 + 6], 6);    // window
  EXPECT_EQ(b[grid + 19 * 30 + 29], 4);  // last tile

  EXPECT_EQ(I32At(b, placements), 2);
  size_t p = placements + 4;
  // Each placement is kind, column, row and facing, followed by a 16-byte name for the first
  // waypoint. The guard's "-" is written as an empty name.
  EXPECT_EQ(I32At(b, p), 0);  // terrorist1
  EXPECT_EQ(I32At(b, p + 4), 20);
  EXPECT_EQ(I32At(b, p + 8), 10);
  EXPECT_EQ(I32At(b, p + 12), 90);
  EXPECT_EQ(StrAt(b, p + 16, 16), "east");
  p += 32;
  EXPECT_EQ(I32At(b, p), 5);  // guard1
  EXPECT_EQ(I32At(b, p + 12), 0);
  EXPECT_EQ(StrAt(b, p + 16, 16), "");

  EXPECT_EQ(I32At(b, mission), 1);  // kill_target
  EXPECT_EQ(I32At(b, mission + 4), 900);
  EXPECT_EQ(I32At(b, mission + 8), 25);
  EXPECT_EQ(I32At(b, mission + 12), 15);
  EXPECT_EQ(I32At(b, mission + 16), 25);
  EXPECT_EQ(I32At(b, mission + 20), 15);
  // The source is UTF-8, but the expected bytes hold each umlaut as the single byte FC, so the
  // compiler converts the text rather than copying it.
  EXPECT_EQ(StrAt(b, mission + 24, 2000),
            "ein kurzer auftrag f\xFCr die pr\xFC"
            "fung.");
  // The last byte of the 2000-byte briefing field is always its terminator.
  EXPECT_EQ(b[mission + 2023], 0);

  // Each waypoint record is a 16-byte name, a column, a row and the 16-byte name of the next
  // waypoint. The second record therefore starts at waypoints + 44.
  EXPECT_EQ(I32At(b, waypoints), 2);
  EXPECT_EQ(StrAt(b, waypoints + 4, 16), "east");
  EXPECT_EQ(I32At(b, waypoints + 4 + 16), 26);
  EXPECT_EQ(I32At(b, waypoints + 4 + 20), 10);
  EXPECT_EQ(StrAt(b, waypoints + 4 + 24, 16), "west");
  EXPECT_EQ(StrAt(b, waypoints + 44 + 24, 16), "east");
}

TEST(CampaignMapSource, BriefingLinesJoinAndBlankLinesBreak) {
  Source s;
  s.Set("ein kurzer", "erste zeile");
  // Inserting before body.end() - 1 places these lines just before the briefing's closing "end".
  s.body.insert(s.body.end() - 1, "geht weiter");
  s.body.insert(s.body.end() - 1, "");
  s.body.insert(s.body.end() - 1, "   neuer absatz   ");
  CompiledMap map;
  std::vector<std::string> errors;
  ASSERT_TRUE(CompileMapSource("b.txt", s.Text(), map, errors));
  // Adjacent lines are joined with one space, a blank line becomes a newline, and surrounding
  // spaces are trimmed.
  EXPECT_EQ(map.source.briefing, "erste zeile geht weiter\nneuer absatz");
}

struct FaultCase {
  const char* name;
  std::function<void(Source&)> change;
  const char* linePrefix;  // the line the fault must be reported on; "" for the last line of the file
  const char* reason;      // a piece of the reason
};

// Shows the case by its name wherever gtest prints it, instead of a dump of the struct's bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class CampaignMapFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(CampaignMapFaults, ReportsTheLineAndReason) {
  const FaultCase& c = GetParam();
  Source s;
  c.change(s);
  std::string text = s.Text();
  // An empty prefix means the last line of the file. Every line ends in a newline, so the newline
  // count is the number of that last line.
  int line = std::string(c.linePrefix).empty() ? int(std::count(text.begin(), text.end(), '\n'))
                                               : s.LineOf(c.linePrefix);
  ASSERT_GT(line, 0) << "the case's line is missing from the source";
  CompiledMap map;
  std::vector<std::string> errors;
  EXPECT_FALSE(CompileMapSource("m.txt", text, map, errors));
  // A failed compile must leave no partial output behind.
  EXPECT_TRUE(map.bytes.empty());
  std::string want = "m.txt:" + std::to_string(line) + ": ";
  bool found = false;
  for (const std::string& e : errors)
    found = found || (e.rfind(want, 0) == 0 && e.find(c.reason) != std::string::npos);
  std::string all;
  for (const std::string& e : errors) all += "\n  " + e;
  EXPECT_TRUE(found) << "wanted " << want << "... " << c.reason << "; got:" << all;
}

const FaultCase kFaults[] = {
    {"UnknownKeyword", [](Source& s) { s.Set("reward", "payment 900"); }, "payment", "unknown keyword"},
    {"UnknownLook", [](Source& s) { s.head[0] = "look jungle"; }, "look", "unknown look"},
    {"MissingStart", [](Source& s) { s.Drop("start"); }, "", "missing `start`"},
    {"GridCharacterWithoutLegend", [](Source& s) { s.Wall(7, 3, '$'); }, "#......$", "column 7"},
    {"RaggedRow", [](Source& s) { s.grid[5] += "."; }, "#............................#.", "characters wide"},
    {"LegendBeyondTheTileTypes", [](Source& s) { s.head.push_back("legend ? 16"); }, "legend ?",
     "beyond the 16 types"},
    {"MapTooNarrow",
     [](Source& s) {
       // Deleting column 1 makes every row 29 wide. The entries that sat at columns 25 and 26 move
       // one column west so that they stay on the narrower grid.
       for (std::string& r : s.grid) r.erase(1, 1);
       s.Set("zone", "zone 24 15 24 15");
       s.Set("creature guard1", "creature guard1 24 15 0 - stands");
       s.Set("waypoint east", "waypoint east 25 10 west");
     },
     "##########", "29x20"},
    {"StartOnWall", [](Source& s) { s.Wall(2, 2); }, "start", "not walkable"},
    {"CreatureOutsideTheMap", [](Source& s) { s.Set("creature guard1", "creature guard1 30 5 0 - stands"); },
     "creature guard1", "outside the map"},
    {"UnknownCreatureKind", [](Source& s) { s.Set("creature guard1", "creature guard3 25 15 0 - stands"); },
     "creature guard3", "unknown creature kind"},
    {"FacingOutOfRange", [](Source& s) { s.Set("creature guard1", "creature guard1 25 15 360 - stands"); },
     "creature guard1", "0..359"},
    {"WaypointNameTooLong", [](Source& s) { s.Set("waypoint west", "waypoint a_very_long_name 20 10 east"); },
     "waypoint a_very", "1 to 15"},
    {"NextWaypointMissing", [](Source& s) { s.Set("waypoint west", "waypoint west 20 10 north"); },
     "waypoint west", "`north`, which is not defined"},
    {"FirstWaypointMissing",
     [](Source& s) { s.Set("creature terrorist1", "creature terrorist1 20 10 90 up walks"); },
     "creature terrorist1", "`up` is not defined"},
    {"DuplicateWaypoint", [](Source& s) { s.body.insert(s.body.begin() + 5, "waypoint east 22 10 west"); },
     "waypoint east 22", "already defined"},
    {"PatrolRunsIntoAWall", [](Source& s) { s.Wall(23, 10, 'O'); }, "waypoint east", "straight walk"},
    {"TerroristMarkedStanding",
     [](Source& s) { s.Set("creature terrorist1", "creature terrorist1 20 10 90 east stands"); },
     "creature terrorist1", "never stands still"},
    {"GuardWithWaypoint", [](Source& s) { s.Set("creature guard1", "creature guard1 25 15 0 east stands"); },
     "creature guard1", "only terrorist1 and terrorist2 patrol"},
    {"WalkerCannotReachTheStart",
     [](Source& s) {
       // wall the patrol into the east half
       for (int r = 1; r < 19; ++r) s.Wall(15, r);
     },
     "creature terrorist1", "cannot walk to the player start"},
    {"CreatureSeesTheStart", [](Source& s) { s.Set("creature guard1", "creature guard1 2 8 0 - stands"); },
     "creature guard1", "sees the player start"},
    {"TwoCreaturesOnOneTile",
     [](Source& s) { s.body.insert(s.body.begin() + 3, "creature guard2 25 15 0 - stands"); },
     "creature guard2", "same tile"},
    {"TargetMissing", [](Source& s) { s.Set("zone", "zone 10 15 10 15"); }, "zone", "top-left tile"},
    {"ZoneOutsideTheMap", [](Source& s) { s.Set("zone", "zone 25 15 30 16"); }, "zone", "outside the map"},
    {"ZoneCornersSwapped", [](Source& s) { s.Set("zone", "zone 25 15 20 15"); }, "zone",
     "left must not exceed"},
    {"TargetOutOfReach",
     [](Source& s) {
       // a closed room of walls round the target, no windows
       for (int c = 23; c <= 27; ++c) s.Wall(c, 13), s.Wall(c, 17);
       // This closes a 5x5 ring of plain walls around guard1 at (25, 15), with no door and no
       // window.
       for (int r = 13; r <= 17; ++r) s.Wall(23, r), s.Wall(27, r);
     },
     "creature guard1", "neither be reached nor seen"},
    {"EliminateAllWithHostage",
     [](Source& s) {
       s.Set("goal", "goal eliminate_all");
       // The hostage takes guard1's place on the target tile (25, 15).
       s.Set("creature guard1", "creature hostage 25 15 0 - stands");
     },
     "creature hostage", "would have to be killed"},
    {"RescueWithoutHostage", [](Source& s) { s.Set("goal", "goal rescue_hostage"); }, "goal",
     "needs a hostage"},
    {"HostageWalledIn",
     [](Source& s) {
       s.Set("goal", "goal rescue_hostage");
       s.Set("zone", "zone 2 4 4 6");
       s.Set("creature guard1", "creature hostage 25 15 0 - stands");
       // a ring of walls with windows: the player can see the hostage but nobody can walk out
       for (int c = 23; c <= 27; ++c) s.Wall(c, 13, 'W'), s.Wall(c, 17, 'W');
       // The same ring as in TargetOutOfReach, but built of windows, so sight passes through it
       // and walking does not.
       for (int r = 13; r <= 17; ++r) s.Wall(23, r, 'W'), s.Wall(27, r, 'W');
     },
     "creature hostage", "no walking route leads from the hostage"},
    {"HostageAlreadyRescued",
     [](Source& s) {
       s.Set("goal", "goal rescue_hostage");
       // This 3x3 zone is centred on the hostage's tile (25, 15).
       s.Set("zone", "zone 24 14 26 16");
       s.Set("creature guard1", "creature hostage 25 15 0 - stands");
     },
     "creature hostage", "already stands in the rescue zone"},
    {"AirStrikeZoneCannotBeMarked",
     [](Source& s) {
       s.Set("goal", "goal air_strike");
       s.Set("zone", "zone 24 14 26 16");
       // a wall across the whole map keeps the player away from the zone's side
       for (int r = 1; r < 19; ++r) s.Wall(8, r);
       // The column-8 wall would also cut terrorist1 at (20, 10) off from the start, which the
       // WalkerCannotReachTheStart case shows is a fault of its own.
       s.Drop("creature terrorist1");
     },
     "zone", "cannot be marked"},
    {"BriefingTooManyLines",
     [](Source& s) {
       std::string words;
       // Sixty 12-character words make a 720-character briefing, which wraps into more lines than
       // the check allows.
       for (int i = 0; i < 60; ++i) words += "zehnzeichen ";
       s.Set("ein kurzer", words);
     },
     "briefing", "wraps into"},
    {"BriefingBeyondTheUmlauts", [](Source& s) { s.Set("ein kurzer", "caf\xC3\xA9 au lait"); }, "caf",
     "U+00E9"},
    {"NonAsciiOutsideTheBriefing", [](Source& s) { s.Set("reward", "reward 9\xC3\xB6"); }, "reward",
     "printable ASCII"},
    {"BriefingNotClosed", [](Source& s) { s.body.pop_back(); }, "", "no closing `end`"},
};

// Each instance is named from the case's `name` field, so failures list as
// Table/CampaignMapFaults.ReportsTheLineAndReason/<name>.
INSTANTIATE_TEST_SUITE_P(Table, CampaignMapFaults, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<FaultCase>& i) {
                           return std::string(i.param.name);
                         });

TEST(CampaignMapSource, ValidMissionsOfEachGoalCompile) {
  // rescue: the hostage walks out through a doorway into the zone
  Source rescue;
  rescue.Set("goal", "goal rescue_hostage");
  rescue.Set("zone", "zone 2 4 4 6");
  rescue.Set("creature guard1", "creature hostage 25 15 0 - stands");
  for (int c = 23; c <= 27; ++c) rescue.Wall(c, 13), rescue.Wall(c, 17);
  for (int r = 13; r <= 17; ++r) rescue.Wall(23, r), rescue.Wall(27, r);
  // The 'D' at (23, 15) opens the room's west wall, so the hostage has a walking route out.
  rescue.Wall(23, 15, 'D');
  // air strike: a building in the zone stops the aim
  Source strike;
  strike.Set("goal", "goal air_strike");
  strike.Set("zone", "zone 24 14 26 16");
  for (int c = 24; c <= 26; ++c)
    for (int r = 14; r <= 16; ++r) strike.Wall(c, r);
  // The walled zone covers guard1's tile (25, 15), so the guard is replaced by guard2 on the floor
  // at (20, 16).
  strike.Set("creature guard1", "creature guard2 20 16 0 - stands");
  Source eliminate;
  eliminate.Set("goal", "goal eliminate_all");
  // An eliminate_all mission is compiled here with no zone line.
  eliminate.Drop("zone");
  for (Source* s : {&rescue, &strike, &eliminate}) {
    CompiledMap map;
    std::vector<std::string> errors;
    EXPECT_TRUE(CompileMapSource("ok.txt", s->Text(), map, errors)) << (errors.empty() ? "" : errors[0]);
    EXPECT_FALSE(map.bytes.empty());
  }
}

TEST(CampaignMapSource, WrapBriefingCountsLikeTheWorldMap) {
  using content::WrapBriefing;
  // Seven characters fit a width of 7. With eight, the break comes after the space, and the space
  // stays at the end of the first line.
  EXPECT_EQ(WrapBriefing("abc def", 7), (std::vector<std::string>{"abc def"}));
  EXPECT_EQ(WrapBriefing("abc defg", 7), (std::vector<std::string>{"abc ", "defg"}));
  EXPECT_EQ(WrapBriefing("a\nb", 88), (std::vector<std::string>{"a", "b"}));
  // a word longer than the line stands on a line of its own
  EXPECT_EQ(WrapBriefing("ab abcdefghij c", 5).size(), 3u);
}

TEST(CampaignMapSource, NamesAndTheBriefingFillTheirFieldsUpToTheTerminator) {
  // Waypoint names have 16 bytes and the briefing 2000, each with its terminator: the longest text that
  // fits is written whole, one byte more is refused with its line.
  const size_t grid = 124, placements = grid + 30 * 20, mission = placements + 4 + 2 * 32,
               waypoints = mission + 2024;
  struct Case {
    size_t nameLength, briefingBytes;
    const char* refusal;  // "" when the map compiles
  };
  const Case cases[] = {
      {15, 40, ""},
      {16, 40, "must be 1 to 15"},
      {4, 1999, ""},
      {4, 2000, "at most 1999 fit"},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.nameLength) + "-character name, " +
                             std::to_string(c.briefingBytes) + "-byte briefing";
    // Builds a name of exactly nameLength characters, for example "e11111111111111" when the
    // length is 15.
    const std::string name = "e" + std::string(c.nameLength - 1, '1');
    Source s;
    // All three references to the east waypoint are renamed together, so the patrol stays
    // connected and only the length of the name can fail.
    s.Set("creature terrorist1", "creature terrorist1 20 10 90 " + name + " walks");
    s.Set("waypoint east", "waypoint " + name + " 26 10 west");
    s.Set("waypoint west", "waypoint west 20 10 " + name);
    // One word: the world map gives a word longer than a line a line of its own.
    s.Set("ein kurzer", std::string(c.briefingBytes, 'q'));
    CompiledMap map;
    std::vector<std::string> errors;
    const bool compiled = CompileMapSource("m.txt", s.Text(), map, errors);
    std::string all;
    for (const std::string& e : errors) all += "\n  " + e;
    if (*c.refusal) {
      EXPECT_FALSE(compiled) << what;
      EXPECT_NE(all.find(c.refusal), std::string::npos) << what << ":" << all;
      continue;
    }
    ASSERT_TRUE(compiled) << what << ":" << all;
    const std::vector<uint8_t>& b = map.bytes;
    ASSERT_EQ(b.size(), waypoints + 4 + 2 * 40) << what;
    // This is terrorist1's first-waypoint field, after its four integers.
    EXPECT_EQ(StrAt(b, placements + 4 + 16, 16), name) << what;  // the patrol's first waypoint
    EXPECT_EQ(StrAt(b, waypoints + 4, 16), name) << what;
    EXPECT_EQ(StrAt(b, waypoints + 44 + 24, 16), name) << what;  // the next waypoint of "west"
    // Even a 15-character name leaves byte 15 of its 16-byte field as the terminator.
    EXPECT_EQ(b[waypoints + 4 + 15], 0) << what;
    EXPECT_EQ(StrAt(b, mission + 24, 2000), std::string(c.briefingBytes, 'q')) << what;
    // A 1999-byte briefing fills the field up to its last byte, which stays zero.
    EXPECT_EQ(b[mission + 24 + 1999], 0) << what;
  }
}

}  // namespace
