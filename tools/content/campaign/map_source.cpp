// Parsing of the campaign's text maps.
#include "content/campaign/map_source.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>
#include <string_view>

#include "content/campaign/text_1252.h"

namespace content {

// A creature's kind is its index in this table: the `creature` keyword compares its word with each
// entry and stores the matching index, so the order here fixes each kind's number.
const char* const kCreatureKindNames[kCreatureKindCount] = {
    "terrorist1", "boss_mg", "boss_pistol", "boss_knife", "hostage", "guard1", "terrorist2", "guard2",
};

// A goal is stored as its index here; Run uses the same table to name the goal when it reports a
// missing `zone`.
const char* const kGoalNames[4] = {"eliminate_all", "kill_target", "rescue_hostage", "air_strike"};

// The three looks that the `look` keyword accepts; any other word is reported as an unknown look.
bool IsKnownLook(const std::string& look) {
  return look == "city" || look == "harbour" || look == "desert";
}

// Backslash path of a look's tile set, for example "harbour" gives gfx\tiles\harbour.til; the look
// is not checked here.
std::string TileSetFileOf(const std::string& look) {
  return "gfx\\tiles\\" + look + ".til";
}

// Maps each grid character to an index into maprules::kTileTypes. Types 1 to 15 each have a
// character but type 0 ("void") has none, so a map that uses void needs a `legend` line. Run
// copies this map into each MapSource, and `legend` lines add to it or override it.
const std::map<char, int>& DefaultLegend() {
  static const std::map<char, int> legend = {
      {'.', 1}, {',', 2},  {':', 3},  {'#', 4},  {'%', 5},  {'W', 6},  {'~', 7},  {'X', 8},
      {'D', 9}, {'r', 10}, {'R', 11}, {'=', 12}, {'F', 13}, {'+', 14}, {'O', 15},
  };
  return legend;
}

namespace {

// Splits on any whitespace through stream extraction, so runs of blanks collapse and an all-blank
// string yields no words.
std::vector<std::string> SplitWords(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Strips only blanks and tabs; a string of nothing else becomes empty.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// The whole string must be one decimal number: "-3" passes, while "12x", "+3", " 3" and values
// outside int fail.
bool ParseInt(const std::string& s, int& v) {
  if (s.empty()) return false;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  auto [p, ec] = std::from_chars(first, last, v);
  return ec == std::errc() && p == last;
}

// Rejects bytes of 0x80 and above and control bytes below 0x20 other than tab. Because of this, a
// keyword line that reaches SplitWords holds at least one word.
bool IsAsciiText(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80 || (c < 0x20 && c != '\t')) return false;
  return true;
}

// Parses one file into the caller's MapSource and appends to the caller's error list. count_
// counts only the errors added by this parser, so entries already in the list do not affect the
// result.
class Parser {
 public:
  Parser(const std::string& file, MapSource& out, std::vector<std::string>& errors)
      : file_(file), out_(out), errors_(errors) {}

  void Error(int line, const std::string& why) {
    errors_.push_back(file_ + ":" + std::to_string(line) + ": " + why);
    ++count_;
  }
  int Count() const { return count_; }

  // Resets the output first, so nothing from an earlier parse stays in it.
  void Run(const std::string& text) {
    out_ = MapSource();
    out_.file = file_;
    out_.legend = DefaultLegend();
    const std::vector<std::string> lines = SourceLines(text);
    out_.lastLine = int(lines.size());

    for (size_t i = 0; i < lines.size(); ++i) {
      int lineNo = int(i) + 1;
      const std::string& raw = lines[i];
      // Grid rows are kept raw, with no `;` stripping or trimming, so trailing blanks count toward
      // the row's width. A `;` inside a row stays a grid character, and because no legend entry
      // can name `;`, BuildGrid reports it.
      if (block_ == Block::Grid) {
        if (Trim(raw) == "end") {
          block_ = Block::None;
        } else if (!raw.empty() && raw[0] == ';') {
          // a comment between grid rows (for example a column ruler)
        } else {
          if (out_.rows.empty()) out_.gridLine = lineNo;
          out_.rows.push_back(raw);
          rowLines_.push_back(lineNo);
        }
        continue;
      }
      // Briefing lines are kept with their line numbers and converted only at `end`, so each
      // conversion error can name its own line.
      if (block_ == Block::Briefing) {
        if (Trim(raw) == "end") {
          block_ = Block::None;
          FinishBriefing();
        } else {
          briefingLines_.push_back({lineNo, raw});
        }
        continue;
      }
      std::string line = raw;
      // Everything from the first `;` on is a comment, so a comment may follow a keyword on the
      // same line.
      size_t semi = line.find(';');
      if (semi != std::string::npos) line.erase(semi);
      line = Trim(line);
      if (line.empty()) continue;
      if (!IsAsciiText(line)) {
        Error(lineNo, "only printable ASCII is allowed outside the briefing");
        continue;
      }
      Keyword(lineNo, SplitWords(line));
    }
    // BuildGrid still runs on the rows collected from an unclosed grid. FinishBriefing is not
    // called for an unclosed briefing, so the briefing text stays empty.
    if (block_ == Block::Grid) Error(out_.lastLine, "the grid has no closing `end`");
    if (block_ == Block::Briefing) Error(out_.lastLine, "the briefing has no closing `end`");
    BuildGrid();
    int last = std::max(1, out_.lastLine);
    if (out_.look.empty()) Error(last, "missing `look` (city, harbour or desert)");
    if (out_.rows.empty()) Error(last, "missing `grid`");
    // These checks use the line that Once records before the values are parsed. For example,
    // `start a b` sets startLine and then fails in Ints, so only the number error is reported, not
    // also a missing `start`.
    if (out_.startLine == 0) Error(last, "missing `start`");
    if (out_.goalLine == 0) Error(last, "missing `goal`");
    if (out_.rewardLine == 0) Error(last, "missing `reward`");
    if (out_.briefingLine == 0) Error(last, "missing `briefing`");
    if (out_.goal > GOAL_ELIMINATE_ALL && !out_.hasZone)
      Error(out_.goalLine, std::string("goal ") + kGoalNames[out_.goal] + " needs a `zone`");
  }

 private:
  enum class Block { None, Grid, Briefing };

  // Records the first line on which a keyword appears. A second use is reported with that first
  // line and returns false, so the first value is kept.
  bool Once(int line, int& seen, const char* what) {
    if (seen != 0) {
      Error(line, std::string("`") + what + "` given twice (first on line " + std::to_string(seen) + ")");
      return false;
    }
    seen = line;
    return true;
  }

  // Parses n words starting at `from` into v and stops at the first bad word. The caller must
  // already have checked the word count, because w is indexed without a bounds check.
  bool Ints(int line, const std::vector<std::string>& w, size_t from, size_t n, int* v) {
    for (size_t k = 0; k < n; ++k)
      if (!ParseInt(w[from + k], v[k])) {
        Error(line, "`" + w[from + k] + "` is not a whole number");
        return false;
      }
    return true;
  }

  // Names may contain only letters, digits and underscores; the line has already passed the ASCII
  // check, so isalnum sees only ASCII here.
  bool Name(int line, const std::string& s, const char* what) {
    bool ok = !s.empty() && s.size() < kNameField;
    for (char c : s) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (!ok)
      Error(line, std::string(what) + " `" + s +
                      "` must be 1 to 15 letters, digits or underscores (\"-\" stands for none)");
    return ok;
  }

  // args demands exactly n words after the keyword. Unlike the keywords that go through Once,
  // `legend`, `creature` and `waypoint` may repeat, and a later `legend` for the same character
  // wins.
  void Keyword(int line, const std::vector<std::string>& w) {
    const std::string& k = w[0];
    auto args = [&](size_t n, const char* usage) {
      if (w.size() == n + 1) return true;
      Error(line, std::string("expected: ") + usage);
      return false;
    };
    if (k == "look") {
      if (!args(1, "look city|harbour|desert") || !Once(line, out_.lookLine, "look")) return;
      if (!IsKnownLook(w[1])) {
        Error(line, "unknown look `" + w[1] + "` (city, harbour or desert)");
        return;
      }
      out_.look = w[1];
    } else if (k == "legend") {
      if (!args(2, "legend CHARACTER TILE_TYPE")) return;
      if (w[1].size() != 1 || w[1][0] == ';') {
        Error(line, "a legend entry names one character (not `;`), got `" + w[1] + "`");
        return;
      }
      // A tile name is tried first, then a number from 0 to 15, so `legend V void` and `legend V
      // 0` both map V to type 0.
      int type = maprules::TileTypeByName(w[2]);
      if (type < 0 && ParseInt(w[2], type)) {
        if (type < 0 || type >= maprules::kTileTypeCount) {
          Error(line, "tile type " + w[2] + " is beyond the 16 types of the tile sets");
          return;
        }
      } else if (type < 0) {
        Error(line, "unknown tile type `" + w[2] + "`");
        return;
      }
      out_.legend[w[1][0]] = type;
    } else if (k == "grid") {
      if (!args(0, "grid (then the rows, then end)")) return;
      // gridSeen_ also catches a second `grid` after a first grid that had no rows.
      if (!out_.rows.empty() || gridSeen_) {
        Error(line, "`grid` given twice");
        return;
      }
      gridSeen_ = true;
      block_ = Block::Grid;
    } else if (k == "start") {
      int v[2];
      if (!args(2, "start COLUMN ROW") || !Once(line, out_.startLine, "start") || !Ints(line, w, 1, 2, v))
        return;
      out_.start = {v[0], v[1]};
    } else if (k == "creature") {
      if (!args(6, "creature KIND COLUMN ROW FACING FIRST_WAYPOINT|- stands|walks")) return;
      MapCreature c;
      c.line = line;
      c.kind = -1;
      for (int i = 0; i < kCreatureKindCount; ++i)
        if (w[1] == kCreatureKindNames[i]) c.kind = i;
      if (c.kind < 0) {
        Error(line,
              "unknown creature kind `" + w[1] +
                  "` (terrorist1, boss_mg, boss_pistol, boss_knife, hostage, guard1, terrorist2, guard2)");
        return;
      }
      int v[3];
      if (!Ints(line, w, 2, 3, v)) return;
      c.cell = {v[0], v[1]};
      c.facing = v[2];
      if (c.facing < 0 || c.facing > 359) {
        Error(line, "facing must be 0..359 degrees");
        return;
      }
      // "-" means the creature has no first waypoint, and the waypoint field is left as it was.
      if (w[5] != "-") {
        if (!Name(line, w[5], "waypoint name")) return;
        c.waypoint = w[5];
      }
      if (w[6] != "stands" && w[6] != "walks") {
        Error(line, "the last word is `stands` or `walks`, got `" + w[6] + "`");
        return;
      }
      c.stands = w[6] == "stands";
      out_.creatures.push_back(c);
    } else if (k == "waypoint") {
      if (!args(4, "waypoint NAME COLUMN ROW NEXT|-")) return;
      MapWaypoint p;
      p.line = line;
      if (!Name(line, w[1], "waypoint name")) return;
      p.name = w[1];
      int v[2];
      if (!Ints(line, w, 2, 2, v)) return;
      p.cell = {v[0], v[1]};
      // "-" here means the waypoint has no next waypoint.
      if (w[4] != "-") {
        if (!Name(line, w[4], "waypoint name")) return;
        p.next = w[4];
      }
      out_.waypoints.push_back(p);
    } else if (k == "goal") {
      if (!args(1, "goal eliminate_all|kill_target|rescue_hostage|air_strike") ||
          !Once(line, out_.goalLine, "goal"))
        return;
      for (int i = 0; i < 4; ++i)
        if (w[1] == kGoalNames[i]) out_.goal = i;
      if (out_.goal < 0) {
        // goalLine stays set, so the fault is reported here only and not again as a missing goal
        Error(line, "unknown goal `" + w[1] + "` (eliminate_all, kill_target, rescue_hostage, air_strike)");
      }
    } else if (k == "reward") {
      int v;
      if (!args(1, "reward DOLLARS") || !Once(line, out_.rewardLine, "reward") || !Ints(line, w, 1, 1, &v))
        return;
      if (v < 1) {
        Error(line, "the reward must be at least 1 dollar");
        return;
      }
      out_.reward = v;
    } else if (k == "zone") {
      int v[4];
      if (!args(4, "zone LEFT TOP RIGHT BOTTOM") || !Once(line, out_.zoneLine, "zone") ||
          !Ints(line, w, 1, 4, v))
        return;
      // Only the corner order is checked here, not whether the zone lies inside the grid.
      if (v[0] > v[2] || v[1] > v[3]) {
        Error(line, "the zone's left must not exceed its right, nor its top its bottom");
        return;
      }
      out_.zone = {v[0], v[1], v[2], v[3]};
      out_.hasZone = true;
    } else if (k == "briefing") {
      if (!args(0, "briefing (then the text, then end)") || !Once(line, out_.briefingLine, "briefing"))
        return;
      block_ = Block::Briefing;
    } else if (k == "end") {
      Error(line, "`end` without an open grid or briefing");
    } else {
      Error(line, "unknown keyword `" + k + "`");
    }
  }

  // Source lines are joined with single blanks; an empty line starts a new line on the world map.
  void FinishBriefing() {
    // For example, the lines "Go north.", "" and "Find him." give "Go north.\nFind him.". Empty
    // lines before any text add no break, and several empty lines in a row make only one. A line
    // that fails conversion is reported and left out of the text.
    std::string text;
    bool pendingBreak = false;
    for (const auto& [line, raw] : briefingLines_) {
      std::string t = Trim(raw);
      if (t.empty()) {
        pendingBreak = !text.empty();
        continue;
      }
      std::string converted, why;
      size_t at = 0;
      if (!Utf8To1252(t, converted, &why, &at)) {
        Error(line, why);
        continue;
      }
      for (unsigned char c : converted)
        if (c < 0x20) {
          Error(line, "control characters are not allowed in the briefing");
          break;
        }
      if (!text.empty()) text += pendingBreak ? "\n" : " ";
      pendingBreak = false;
      text += converted;
    }
    out_.briefing = text;
  }

  // The first row sets the width. Each row that is too short or too long, or that has a character
  // with no legend entry, gets one error. The grid is filled only when every row passes, so after
  // any fault it keeps width 0 and no tiles.
  void BuildGrid() {
    if (out_.rows.empty()) return;
    size_t width = out_.rows[0].size();
    bool ok = true;
    for (size_t r = 0; r < out_.rows.size(); ++r) {
      const std::string& row = out_.rows[r];
      if (row.size() != width) {
        Error(rowLines_[r], "grid row " + std::to_string(r) + " is " + std::to_string(row.size()) +
                                " characters wide, the first row " + std::to_string(width));
        ok = false;
        continue;
      }
      for (size_t c = 0; c < row.size(); ++c)
        if (out_.legend.find(row[c]) == out_.legend.end()) {
          // Unprintable bytes are reported by value, so a tab in a row shows as "byte 9".
          std::string shown = (unsigned char)row[c] < 0x20 || (unsigned char)row[c] >= 0x7F
                                  ? "byte " + std::to_string((unsigned char)row[c])
                                  : std::string("`") + row[c] + "`";
          Error(rowLines_[r],
                "grid character " + shown + " in column " + std::to_string(c) + " has no legend entry");
          ok = false;
          break;
        }
    }
    if (!ok) return;
    maprules::TileGrid& g = out_.grid;
    g.width = int(width);
    g.height = int(out_.rows.size());
    g.tiles.clear();
    // Fills the tiles row by row, matching TileGrid::IndexOf (row * width + col).
    for (const std::string& row : out_.rows)
      for (char ch : row) g.tiles.push_back(uint8_t(out_.legend.at(ch)));
  }

  std::string file_;
  MapSource& out_;
  std::vector<std::string>& errors_;
  int count_ = 0;
  Block block_ = Block::None;
  bool gridSeen_ = false;
  // Source line of each entry in out_.rows, at the same index, so grid errors can name the right
  // line.
  std::vector<int> rowLines_;
  std::vector<std::pair<int, std::string>> briefingLines_;
};

}  // namespace

// Returns true only when this parse added no errors; `out` is overwritten even when it fails.
bool ParseMapSource(const std::string& file, const std::string& text, MapSource& out,
                    std::vector<std::string>& errors) {
  Parser p(file, out, errors);
  p.Run(text);
  return p.Count() == 0;
}

// For example, "ab cd ef" with lineChars 5: "ab" gives x=2, the blank gives x=3, "cd" fits exactly
// (2 is not more than 2) and gives x=5, and the next blank leaves no room, so it breaks. The
// result is {"ab cd", "ef"}.
std::vector<std::string> WrapBriefing(const std::string& text, int lineChars) {
  // The world map's word wrap, counted in characters: a word that does not fit the rest of the line
  // starts a new one, a line feed starts a new one, and a blank that would reach the edge breaks too.
  std::vector<std::string> lines(1);
  int x = 0;
  size_t i = 0;
  auto isSpace = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && !isSpace(text[j])) ++j;
    int len = int(j - i);
    // Words are never split, so a word longer than lineChars starts a line of its own that runs
    // past the edge.
    if (len > lineChars - x) {
      lines.emplace_back();
      x = 0;
    }
    lines.back() += text.substr(i, j - i);
    x += len;
    i = j;
    if (i < text.size()) {
      // Each separator character is handled on its own, so a line feed always breaks the line, and
      // a blank that would leave one column or less breaks it instead of being written.
      if (text[i] == '\n' || 1 >= lineChars - x) {
        lines.emplace_back();
        x = 0;
      } else {
        lines.back() += ' ';
        x += 1;
      }
      ++i;
    }
  }
  // The result always holds at least one line, even when the text is empty.
  return lines;
}

}  // namespace content
