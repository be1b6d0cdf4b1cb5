/*
 * Converts UTF-8 text to Windows-1252, keeping ASCII and seven German letters and stopping at the
 * first other character with a reason and byte offset. It also splits source text into lines,
 * dropping a leading byte-order mark and trailing carriage returns.
 */
#include "content/campaign/text_1252.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace content {

bool Utf8To1252(const std::string& utf8, std::string& out, std::string* reason, size_t* offset) {
  out.clear();
  // Fills `reason` and `offset` only when they are given. On failure, `out` keeps the bytes
  // converted before the offending character.
  auto fail = [&](size_t at, const std::string& why) {
    if (reason) *reason = why;
    if (offset) *offset = at;
    return false;
  };
  for (size_t i = 0; i < utf8.size();) {
    uint8_t b = uint8_t(utf8[i]);
    if (b < 0x80) {
      out.push_back(char(b));
      ++i;
      continue;
    }
    // The German letters are all two-byte sequences C3 xx.
    if (b == 0xC3 && i + 1 < utf8.size()) {
      uint8_t c = uint8_t(utf8[i + 1]);
      switch (c) {
        case 0xA4:  // ä
        case 0xB6:  // ö
        case 0xBC:  // ü
        case 0x9F:  // ß
        case 0x84:  // Ä
        case 0x96:  // Ö
        case 0x9C:  // Ü
          // In these letters the second UTF-8 byte plus 0x40 is the 1252 byte: ä is C3 A4, which
          // becomes E4.
          out.push_back(char(c + 0x40));
          i += 2;
          continue;
        default:
          break;
      }
    }
    // Name the character when it is well-formed UTF-8, so the author sees what to replace.
    int len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    // A lead byte of the wrong form or a sequence cut short by the end of the text fails at the
    // lead byte.
    if (len == 0 || i + size_t(len) > utf8.size()) return fail(i, "text is not valid UTF-8");
    // Keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three and 0x07 for four.
    uint32_t cp = b & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
      uint8_t c = uint8_t(utf8[i + size_t(k)]);
      if ((c & 0xC0) != 0x80) return fail(i, "text is not valid UTF-8");
      cp = (cp << 6) | (c & 0x3F);
    }
    char buf[96];
    std::snprintf(buf, sizeof buf,
                  "character U+%04X is not allowed (only ASCII and \xC3\xA4 \xC3\xB6 \xC3\xBC \xC3\x9F "
                  "\xC3\x84 \xC3\x96 \xC3\x9C)",
                  unsigned(cp));
    return fail(i, buf);
  }
  return true;
}

std::vector<std::string> SourceLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  const size_t from = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  for (char c : std::string_view(text).substr(from)) {
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  // Text ending in '\n' gives no empty last line, while a final line without a newline is kept.
  if (!cur.empty()) lines.push_back(cur);
  for (std::string& l : lines)
    if (!l.empty() && l.back() == '\r') l.pop_back();
  return lines;
}

}  // namespace content
