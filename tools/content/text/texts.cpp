/*
 * Reads the English text source line by line into a key-to-text map and a key-to-line map, and
 * keeps going past bad lines so that every fault comes out as one "file:line: reason" string.
 * BuildTextCatalogues then pairs that source with the German table kGameTexts and the campaign's
 * missions, checks that each English text fits where the game draws it using widths measured from
 * the pack's own font strips, and reports keys that nothing uses. WriteTextCatalogues runs the
 * steps in order (read, build, write) and stops only when nothing was parsed or the build found a
 * fault. All of these functions share one errors vector, and each one judges success only by what
 * it adds itself.
 */
#include "content/text/texts.h"

#include <filesystem>
#include <set>
#include <string_view>

#include "content/art/fonts.h"
#include "content/campaign/map_source.h"
#include "content/campaign/text_1252.h"

namespace content {

namespace {

// Only spaces and tabs are stripped, so "  a b \t" gives "a b". A string made only of blanks gives
// "".
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Builds the "file:line: " prefix that starts every error message, for example "texts.txt:12: ".
std::string At(const std::string& file, int line) {
  return file + ":" + std::to_string(line) + ": ";
}

// `\n` and `\\`; false for any other backslash.
bool Unescape(const std::string& in, std::string& out) {
  // The output is cleared first. A trailing lone backslash fails here, and so does any other
  // escape, which can leave out half-filled. For example, a, backslash, n, b becomes "a", a line
  // feed, "b".
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out.push_back(in[i]);
      continue;
    }
    if (i + 1 >= in.size()) return false;
    const char next = in[++i];
    if (next == 'n')
      out.push_back('\n');
    else if (next == '\\')
      out.push_back('\\');
    else
      return false;
  }
  return true;
}

// compare() clamps the count to what s holds, so a string shorter than the prefix compares unequal
// instead of reading past its end.
bool StartsWith(const std::string& s, std::string_view prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::string TextSource::Where(const std::string& key) const {
  auto it = lines.find(key);
  return At(file, it == lines.end() ? 1 : it->second);
}

bool ParseTextSource(const std::string& file, const std::string& text, TextSource& out,
                     std::vector<std::string>& errors) {
  // Success is counted from here, so errors that the caller already collected do not make this
  // call fail.
  const size_t before = errors.size();
  // Resetting drops keys from an earlier parse into the same object.
  out = TextSource();
  out.file = file;
  std::string_view rest(text);
  if (StartsWith(text, "\xEF\xBB\xBF")) rest.remove_prefix(3);  // a byte-order mark is not part of the text
  int lineNo = 0;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string line(rest.substr(0, end));
    // The last line may have no line feed; npos then consumes the rest.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    // Blank lines and comment lines are counted too, so the numbers match the lines of the file.
    ++lineNo;
    // Files saved with CRLF endings lose the carriage return here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string trimmed = Trim(line);
    // The comment check is made after trimming, so an indented ';' line is also a comment.
    if (trimmed.empty() || trimmed[0] == ';') continue;
    // Only the first '=' splits the line, so a text may itself contain '='.
    const size_t eq = trimmed.find('=');
    if (eq == std::string::npos) {
      errors.push_back(At(file, lineNo) + "expected: KEY = TEXT");
      continue;
    }
    const std::string key = Trim(trimmed.substr(0, eq));
    std::string value = Trim(trimmed.substr(eq + 1));
    if (!IsTextKey(key)) {
      errors.push_back(At(file, lineNo) + "a key is written with a..z, 0..9, '.' and '_' (at most " +
                       std::to_string(kMaxTextKey) + ")");
      continue;
    }
    // The first occurrence wins. Each later one is reported with the line of the first and is
    // otherwise ignored.
    if (out.texts.count(key)) {
      errors.push_back(At(file, lineNo) + key + " is given twice (first on line " +
                       std::to_string(out.lines[key]) + ")");
      continue;
    }
    // Quotes are removed after trimming, so blanks inside them survive. A lone '"' is shorter than
    // 2 and stays as it is.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    std::string unescaped, converted, why;
    if (!Unescape(value, unescaped)) {
      errors.push_back(At(file, lineNo) + "a backslash stands only in \\n (a line feed) and \\\\");
      continue;
    }
    if (!Utf8To1252(unescaped, converted, &why)) {
      errors.push_back(At(file, lineNo) + why);
      continue;
    }
    if (!IsCatalogueText(converted)) {
      errors.push_back(At(file, lineNo) + "a text holds at most " + std::to_string(kMaxText) +
                       " bytes and no control characters");
      continue;
    }
    out.texts[key] = converted;
    out.lines[key] = lineNo;
  }
  return errors.size() == before;
}

bool ReadEnglishTexts(const std::string& sources, TextSource& out, std::vector<std::string>& errors) {
  // The path is built as sources/english/texts.txt.
  const std::string path = (std::filesystem::path(sources) / "english" / "texts.txt").string();
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes)) {
    // Even on failure, out names the path, so later Where() calls produce "path:1: " messages.
    out = TextSource();
    out.file = path;
    errors.push_back(path + ":1: cannot read the English texts");
    return false;
  }
  return ParseTextSource(path, std::string(bytes.begin(), bytes.end()), out, errors);
}

FontMetrics PackFontMetrics(TextFont font) {
  // Maps each character code in the strip's cnt to its width. If the strip cannot be made, the
  // metrics stay at their defaults.
  static const auto make = [](const art::FontStyle& style) {
    FontMetrics m;
    art::FontStrip strip;
    if (!art::MakeFontStrip(style, strip, nullptr)) return m;
    for (size_t i = 0; i < strip.widths.size() && i < strip.cnt.size(); ++i)
      m.widths[uint8_t(strip.cnt[i])] = strip.widths[i];
    m.lineHeight = style.height;
    return m;
  };
  // Function-local statics: both strips are built once, on the first call. Since C++11 that first
  // initialisation is thread-safe.
  static const FontMetrics small = make(art::SmallFontStyle()), tiny = make(art::TinyFontStyle());
  // Any font other than FONT_SMALL gets the tiny metrics.
  return font == FONT_SMALL ? small : tiny;
}

bool BuildTextCatalogues(const TextSource& english, const std::vector<MissionText>& missions,
                         const FontMetrics& small, const FontMetrics& tiny, TextCatalogue& deutsch,
                         TextCatalogue& englishOut, std::vector<std::string>& errors) {
  // Counting from here means parse errors already in the vector do not fail the build.
  const size_t before = errors.size();
  deutsch = TextCatalogue();
  englishOut = TextCatalogue();
  std::set<std::string> known;
  for (const GameText& g : kGameTexts) {
    known.insert(g.key);
    deutsch.texts[g.key] = g.german;
    if (const std::string* t = english.Find(g.key))
      englishOut.texts[g.key] = *t;
    else
      errors.push_back(english.Where("") + "no English text for " + g.key + " (German: \"" + g.german +
                       "\"): add the line  " + g.key + " = ...");
  }
  // The returned function falls back to the German text when a key is missing, so it never yields
  // null to TextFitProblems.
  auto lookup = [](const TextCatalogue& c) {
    return [&c](TextId id) -> const char* {
      const std::string* t = c.Find(kGameTexts[id].key);
      return t ? t->c_str() : kGameTexts[id].german;
    };
  };
  for (const TextProblem& p : TextFitProblems(lookup(deutsch), small, tiny))
    errors.push_back(english.Where("") + "the German " + p.key + " " + p.why);
  for (const TextProblem& p : TextFitProblems(lookup(englishOut), small, tiny))
    errors.push_back(english.Where(p.key) + p.key + " " + p.why);

  // Holds the map stems of the missions, so the last loop can tell a mission's key from one that
  // matches no mission.
  std::set<std::string> stems;
  for (const MissionText& m : missions) {
    const std::string nameKey = MissionNameKey(m.mapFile), briefingKey = BriefingKey(m.mapFile);
    stems.insert(MapStem(m.mapFile));
    const std::string* name = english.Find(nameKey);
    const std::string* briefing = english.Find(briefingKey);
    if (!name)
      errors.push_back(english.Where("") + "no English name for " + m.mapFile + " (German: " + m.name +
                       "): add the line  " + nameKey + " = ...");
    if (!briefing)
      errors.push_back(english.Where("") + "no English briefing for " + m.mapFile + ": add the line  " +
                       briefingKey + " = ...");
    if (name) {
      const std::string why = MissionNameProblem(*name, tiny);
      if (!why.empty()) errors.push_back(english.Where(nameKey) + nameKey + ": " + why);
      // A name is stored even when it does not fit. The reported problem already makes the call
      // return false.
      englishOut.texts[nameKey] = *name;
    }
    if (briefing) {
      // Measured as the German briefings are (in characters of the world map's wrap), and in pixels.
      std::string why = BriefingProblem(*briefing, m.reward, lookup(englishOut), tiny);
      // The wrapped line count is used only when BriefingProblem found nothing, so each briefing
      // reports at most one reason.
      const size_t lines = WrapBriefing(*briefing).size();
      if (why.empty() && lines > size_t(kMaxBriefingLines))
        why = "wraps into " + std::to_string(lines) + " lines of " + std::to_string(kBriefingLineChars) +
              " characters; the world map shows " + std::to_string(kMaxBriefingLines);
      if (!why.empty()) errors.push_back(english.Where(briefingKey) + briefingKey + ": " + why);
      englishOut.texts[briefingKey] = *briefing;
    }
  }
  // These are leftover keys: game texts and picture/caption keys are skipped, and so are mission
  // and briefing keys whose part after the first '.' is a listed stem. Everything else is reported
  // as unused.
  for (const auto& [key, text] : english.texts) {
    if (known.count(key) || StartsWith(key, "picture.") || StartsWith(key, "caption.")) continue;
    const bool mission = StartsWith(key, "mission."), brief = StartsWith(key, "briefing.");
    if ((mission || brief) && stems.count(key.substr(key.find('.') + 1))) continue;
    if (mission || brief)
      errors.push_back(english.Where(key) + key + ": no mission of the list is maps\\" +
                       key.substr(key.find('.') + 1) + ".map");
    else
      errors.push_back(english.Where(key) + key + " is not a text of the game (German has none)");
  }
  return errors.size() == before;
}

bool WriteTextCatalogues(Pack& pack, const std::string& sources, const std::vector<MissionText>& missions,
                         std::vector<std::string>& errors) {
  TextSource english;
  // A faulty line does not stop the run. As long as some texts parsed, the catalogues are still
  // built, so one run reports every kind of fault.
  if (!ReadEnglishTexts(sources, english, errors) && english.texts.empty()) return false;
  TextCatalogue deutsch, englishOut;
  if (!BuildTextCatalogues(english, missions, PackFontMetrics(FONT_SMALL), PackFontMetrics(FONT_TINY),
                           deutsch, englishOut, errors))
    return false;
  bool ok = pack.Write("text\\deutsch.cat", TextCatalogueBytes(deutsch));
  // The second write is made even when the first failed, because ok is evaluated after the call.
  ok = pack.Write("text\\english.cat", TextCatalogueBytes(englishOut)) && ok;
  if (!ok) errors.push_back(english.file + ":1: cannot write the text catalogues");
  return ok;
}

std::string PictureKey(const std::string& gameName) {
  return "picture." + MapStem(gameName);
}

std::string CaptionKey(const std::string& gameName) {
  return "caption." + MapStem(gameName);
}

// Splits at " | " with its spaces, so "a | b | c" gives {"a","b","c"}. "a|b" stays one frame, and
// an empty text gives one empty frame.
std::vector<std::string> SplitFrames(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t at = text.find(" | "); at != std::string::npos; at = text.find(" | ", from)) {
    out.push_back(text.substr(from, at - from));
    from = at + 3;
  }
  out.push_back(text.substr(from));
  return out;
}

}  // namespace content
