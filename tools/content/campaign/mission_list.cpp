/*
 * Turns the campaign's two text sources into what the game reads. ParseMissionList reads the list
 * into entries, CheckMissionList compares them with the compiled maps' rewards, and
 * FormatMissionList writes them out as menu\maplist.dat text. BuildCreditsText turns the credits
 * source into plain Windows-1252 pages, which ScrambleCredits stores and UnscrambleCredits reads
 * back. Each parser and checker appends to a shared error list and succeeds only if that list did
 * not grow, so earlier messages in it never make a later step fail.
 */
#include "content/campaign/mission_list.h"

#include <charconv>
#include <set>
#include <sstream>
#include <string_view>

#include "content/campaign/text_1252.h"

namespace content {

namespace {

// Accepts only a string that is wholly a decimal int: "12" passes, while "", "12x", "+5" and
// values out of int range fail.
bool ParseInt(const std::string& s, int& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

std::string Where(const std::string& file, int line) {
  return file + ":" + std::to_string(line) + ": ";
}

}  // namespace

bool ParseMissionList(const std::string& file, const std::string& text, std::vector<MissionEntry>& out,
                      std::vector<std::string>& errors) {
  size_t before = errors.size();
  out.clear();
  std::vector<std::string> lines = SourceLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    int lineNo = int(i) + 1;
    std::string line = lines[i];
    // Everything from the first ';' is a comment, and words are split on whitespace, so no field
    // can hold a ';' or a blank.
    size_t semi = line.find(';');
    if (semi != std::string::npos) line.erase(semi);
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    if (w.empty()) continue;
    if (w.size() != 4) {
      errors.push_back(Where(file, lineNo) + "expected: maps\\FILE.map DISPLAY_NAME X Y");
      continue;
    }
    MissionEntry e;
    e.line = lineNo;
    e.mapFile = w[0];
    std::string why;
    // The name is converted before its length is measured, so the kMaxDisplayName limit counts
    // Windows-1252 bytes, not UTF-8 bytes.
    if (!Utf8To1252(w[1], e.displayName, &why)) {
      errors.push_back(Where(file, lineNo) + why);
      continue;
    }
    if (!ParseInt(w[2], e.x) || !ParseInt(w[3], e.y)) {
      errors.push_back(Where(file, lineNo) + "the place needs two whole numbers X Y");
      continue;
    }
    // The shortest accepted name is 10 characters: "maps\" (5), one stem character and ".map" (4).
    // An entry that fails this check or the two below is still added to out, but the call returns
    // false.
    if (e.mapFile.size() > 63 || e.mapFile.rfind("maps\\", 0) != 0 || e.mapFile.size() < 10 ||
        e.mapFile.substr(e.mapFile.size() - 4) != ".map")
      errors.push_back(Where(file, lineNo) +
                       "the map file is written maps\\NAME.map (at most 63 characters)");
    if (e.displayName.size() > kMaxDisplayName)
      errors.push_back(Where(file, lineNo) + "the display name has " + std::to_string(e.displayName.size()) +
                       " characters; the world map's list fits " + std::to_string(kMaxDisplayName));
    if (e.x < kPlaceMinX || e.x > kPlaceMaxX || e.y < kPlaceMinY || e.y > kPlaceMaxY)
      errors.push_back(Where(file, lineNo) + "the place (" + std::to_string(e.x) + ", " +
                       std::to_string(e.y) + ") lies outside x " + std::to_string(kPlaceMinX) + ".." +
                       std::to_string(kPlaceMaxX) + ", y " + std::to_string(kPlaceMinY) + ".." +
                       std::to_string(kPlaceMaxY));
    out.push_back(e);
  }
  // Unparsed lines are not in out, so out[kMaxMissions] is the first parsed entry past the limit,
  // and its line is the one blamed.
  if (out.size() > kMaxMissions)
    errors.push_back(Where(file, out[kMaxMissions].line) + "the world map holds at most " +
                     std::to_string(kMaxMissions) + " missions");
  return errors.size() == before;
}

bool CheckMissionList(const std::string& file, const std::vector<MissionEntry>& entries,
                      const std::map<std::string, int>& rewards, std::vector<std::string>& errors) {
  size_t before = errors.size();
  std::set<std::string> listed;
  const MissionEntry* previous = nullptr;
  for (const MissionEntry& e : entries) {
    // An unknown map is left out of both the duplicate check and the order check, so the next
    // entry is compared with the last known one.
    auto it = rewards.find(e.mapFile);
    if (it == rewards.end()) {
      errors.push_back(Where(file, e.line) + e.mapFile + " is not one of the compiled maps");
      continue;
    }
    if (!listed.insert(e.mapFile).second)
      errors.push_back(Where(file, e.line) + e.mapFile + " is listed twice");
    // Equal rewards pass and only a fall is reported: 300 followed by 200 fails. A duplicate entry
    // still takes part in this check.
    if (previous && rewards.at(previous->mapFile) > it->second)
      errors.push_back(Where(file, e.line) + "reward " + std::to_string(it->second) + " is below the " +
                       std::to_string(rewards.at(previous->mapFile)) + " of the line before; the world map " +
                       "opens missions by reward, so list them in that order");
    previous = &e;
  }
  for (const auto& [map, reward] : rewards)
    if (!listed.count(map)) errors.push_back(Where(file, 1) + map + " is compiled but not listed");
  return errors.size() == before;
}

std::string FormatMissionList(const std::vector<MissionEntry>& entries) {
  std::string out;
  // Writes single blanks and CRLF line ends, so the source's comments and spacing are dropped.
  for (const MissionEntry& e : entries)
    out += e.mapFile + " " + e.displayName + " " + std::to_string(e.x) + " " + std::to_string(e.y) + "\r\n";
  return out;
}

bool BuildCreditsText(const std::string& file, const std::string& text, std::string& plain,
                      std::vector<std::string>& errors) {
  size_t before = errors.size();
  plain.clear();
  std::vector<std::string> lines = SourceLines(text);
  std::vector<std::string> page;
  int pageLine = 1;
  // Closes a page: its lines are joined by "\n" with none after the last, then, unless it is the
  // final page, `hold` blanks and an "@" follow. A page "A", "B" with hold 3 adds "A\nB   @".
  auto flush = [&](int hold, bool last) {
    if (int(page.size()) > kCreditsPageLines)
      errors.push_back(Where(file, pageLine) + "this page has " + std::to_string(page.size()) +
                       " lines; the credits box shows " + std::to_string(kCreditsPageLines));
    for (size_t i = 0; i < page.size(); ++i) plain += page[i] + (i + 1 < page.size() ? "\n" : "");
    if (!last) plain += std::string(size_t(hold), ' ') + "@";
    page.clear();
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    int lineNo = int(i) + 1;
    const std::string& l = lines[i];
    if (!l.empty() && l[0] == ';') continue;
    // A bare "@" holds 0 frames; otherwise the trimmed rest must be a whole number from 0 to 1000.
    // A bad value is reported and taken as 0, so the page still ends.
    if (!l.empty() && l[0] == '@') {
      int hold = 0;
      std::string rest = l.substr(1);
      size_t b = rest.find_first_not_of(" \t");
      if (b != std::string::npos) {
        rest = rest.substr(b, rest.find_last_not_of(" \t") - b + 1);
        if (!ParseInt(rest, hold) || hold < 0 || hold > 1000) {
          errors.push_back(Where(file, lineNo) + "a page end is `@` or `@ FRAMES` (0..1000 frames to hold)");
          hold = 0;
        }
      }
      flush(hold, false);
      pageLine = lineNo + 1;
      continue;
    }
    if (page.empty()) pageLine = lineNo;
    std::string converted, why;
    // A line that fails conversion or holds '@' is reported and dropped, so it never counts toward
    // the page's line limit.
    if (!Utf8To1252(l, converted, &why)) {
      errors.push_back(Where(file, lineNo) + why);
      continue;
    }
    while (!converted.empty() && (converted.back() == ' ' || converted.back() == '\t')) converted.pop_back();
    if (converted.find('@') != std::string::npos) {
      errors.push_back(Where(file, lineNo) + "`@` ends a page; it cannot stand inside a line");
      continue;
    }
    bool control = false;
    for (unsigned char c : converted) control = control || c < 0x20;
    if (control) errors.push_back(Where(file, lineNo) + "control characters are not allowed");
    if (int(converted.size()) > kCreditsLineChars)
      errors.push_back(Where(file, lineNo) + "the line has " + std::to_string(converted.size()) +
                       " characters; the credits box fits about " + std::to_string(kCreditsLineChars));
    for (char& c : converted)
      if (c == 'k') c = 'K';
    page.push_back(converted);
  }
  // Blank lines after the last page end would only show an empty page.
  while (!page.empty() && page.back().empty()) page.pop_back();
  if (!page.empty()) {
    flush(0, true);
  } else if (!plain.empty() && plain.back() == '@') {
    // a final page end would open an empty last page: keep the finished page on screen instead
    plain.pop_back();
    while (!plain.empty() && plain.back() == ' ') plain.pop_back();
  }
  // A source with no text lines and at most one page end ends up empty here.
  if (plain.empty()) errors.push_back(Where(file, 1) + "the credits are empty");
  return errors.size() == before;
}

// One output byte per input byte, with no terminator added; XOR undoes itself, so
// UnscrambleCredits reverses this with the same key.
std::vector<uint8_t> ScrambleCredits(const std::string& plain) {
  std::vector<uint8_t> out;
  out.reserve(plain.size());
  for (char c : plain) out.push_back(uint8_t(uint8_t(c) ^ kCreditsKey));
  return out;
}

std::string UnscrambleCredits(const std::vector<uint8_t>& stored) {
  std::string out;
  for (uint8_t b : stored) {
    // A stored zero comes from a plain byte equal to kCreditsKey, so reading ends there; the 'k'
    // rewrite in BuildCreditsText keeps that byte out.
    if (b == 0) break;
    char c = char(b ^ kCreditsKey);
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    out.push_back(c);
  }
  return out;
}

}  // namespace content
