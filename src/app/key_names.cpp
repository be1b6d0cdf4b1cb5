/*
 * Converts between key names and virtual-key codes. ParseVirtualKey reads a number, a single
 * letter, a table name, F1 to F12, NUMn or DIGITn in any letter case. VirtualKeyName writes the
 * form that ParseVirtualKey reads back.
 */
#include "app/key_names.h"

#include <cstdlib>

#include "platform/virtual_keys.h"
#include "util/ascii.h"

namespace {

struct NamedKey {
  const char* name;
  int vk;
};
// The first name of a key is the one VirtualKeyName gives it.
constexpr NamedKey kKeys[] = {
    {"ENTER", VK_RETURN},      {"RETURN", VK_RETURN},
    {"ESC", VK_ESCAPE},        {"ESCAPE", VK_ESCAPE},
    {"SPACE", VK_SPACE},       {"TAB", VK_TAB},
    {"BACKSPACE", VK_BACK},    {"SHIFT", VK_SHIFT},
    {"CTRL", VK_CONTROL},      {"ALT", VK_MENU},
    {"LEFT", VK_LEFT},         {"UP", VK_UP},
    {"RIGHT", VK_RIGHT},       {"DOWN", VK_DOWN},
    {"MULTIPLY", VK_MULTIPLY}, {"PAGEUP", VK_PRIOR},
    {"PAGEDOWN", VK_NEXT},     {"HOME", VK_HOME},
    {"END", VK_END},           {"INSERT", VK_INSERT},
    {"DELETE", VK_DELETE},     {"CAPSLOCK", VK_CAPITAL},
    {"PAUSE", VK_PAUSE},       {"ADD", VK_ADD},
    {"SUBTRACT", VK_SUBTRACT}, {"DIVIDE", VK_DIVIDE},
    {"DECIMAL", VK_DECIMAL},   {"SEPARATOR", VK_SEPARATOR},
    {"PLUS", VK_OEM_PLUS},     {"COMMA", VK_OEM_COMMA},
    {"MINUS", VK_OEM_MINUS},   {"PERIOD", VK_OEM_PERIOD},
    {"SEMICOLON", VK_OEM_1},   {"SLASH", VK_OEM_2},
    {"BACKQUOTE", VK_OEM_3},   {"LEFTBRACKET", VK_OEM_4},
    {"BACKSLASH", VK_OEM_5},   {"RIGHTBRACKET", VK_OEM_6},
    {"QUOTE", VK_OEM_7},       {"LESS", VK_OEM_102},
};

}  // namespace

bool ParseWholeNumber(const std::string& text, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtol(text.c_str(), &end, 10);
  // strtol also skips leading blanks and takes a sign, so " 12" and "+12" pass, but "12a" fails
  // because `end` stops at the 'a'.
  return end && *end == 0;
}

int ParseVirtualKey(const std::string& text) {
  long n;
  // A number is tried before any name, so "1" gives code 1, not the digit key; the digit keys are
  // therefore written DIGIT1, which gives '1' (49).
  if (ParseWholeNumber(text, n)) return (n >= 0 && n <= 0xFFFF) ? int(n) : -1;
  const std::string up = AsciiUpperCopy(text);
  // Single letters become their upper-case ASCII code, which is the letter key's virtual-key code:
  // "a" gives 65.
  if (up.size() == 1 && up[0] >= 'A' && up[0] <= 'Z') return up[0];
  for (const NamedKey& k : kKeys)
    if (up == k.name) return k.vk;
  // "F6" gives n = 6 and so VK_F1 + 5; "F0" and "F13" fail the range check and fall through to -1.
  if (up.size() >= 2 && up[0] == 'F' && ParseWholeNumber(up.substr(1), n) && n >= 1 && n <= 12)
    return VK_F1 - 1 + int(n);
  if (up.size() == 4 && up.compare(0, 3, "NUM") == 0 && up[3] >= '0' && up[3] <= '9')
    return VK_NUMPAD0 + (up[3] - '0');
  if (up.size() == 6 && up.compare(0, 5, "DIGIT") == 0 && up[5] >= '0' && up[5] <= '9')
    return '0' + (up[5] - '0');
  return -1;
}

std::string VirtualKeyName(int vk) {
  if (vk >= 'A' && vk <= 'Z') return std::string(1, char(vk));
  if (vk >= '0' && vk <= '9') return "DIGIT" + std::string(1, char(vk));
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return "NUM" + std::string(1, char('0' + vk - VK_NUMPAD0));
  if (vk >= VK_F1 && vk <= VK_F12) return "F" + std::to_string(vk - VK_F1 + 1);
  // Keys with two table names get the first one: VK_RETURN comes out as "ENTER", which
  // ParseVirtualKey reads back to the same code.
  for (const NamedKey& k : kKeys)
    if (k.vk == vk) return k.name;
  // An unnamed code comes out as decimal, which ParseVirtualKey reads back as the same code while
  // it lies within 0 to 0xFFFF.
  return std::to_string(vk);
}
