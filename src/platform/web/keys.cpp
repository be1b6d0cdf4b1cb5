#include "platform/web/keys.h"

#include "platform/cp1252.h"
#include "platform/virtual_keys.h"

namespace platform::web {

namespace {

struct Named {
  std::string_view code;
  int vk;
};

// Keys named by their place. Enter on the keypad is the main Enter, as Windows reports it.
constexpr Named kByPlace[] = {
    {"Backspace", VK_BACK},
    {"Tab", VK_TAB},
    {"Enter", VK_RETURN},
    {"NumpadEnter", VK_RETURN},
    {"ShiftLeft", VK_SHIFT},
    {"ShiftRight", VK_SHIFT},
    {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL},
    {"AltLeft", VK_MENU},
    {"AltRight", VK_MENU},  // AltGr on some layouts
    {"Pause", VK_PAUSE},
    {"CapsLock", VK_CAPITAL},
    {"Escape", VK_ESCAPE},
    {"Space", VK_SPACE},
    {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},
    {"End", VK_END},
    {"Home", VK_HOME},
    {"ArrowLeft", VK_LEFT},
    {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT},
    {"ArrowDown", VK_DOWN},
    {"PrintScreen", VK_SNAPSHOT},
    {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
    {"Help", VK_HELP},
    {"MetaLeft", VK_LWIN},
    {"MetaRight", VK_RWIN},
    {"OSLeft", VK_LWIN},
    {"OSRight", VK_RWIN},
    {"ContextMenu", VK_APPS},
    {"Sleep", VK_SLEEP},
    {"NumLock", VK_NUMLOCK},
    {"ScrollLock", VK_SCROLL},
    {"AudioVolumeMute", VK_VOLUME_MUTE},
    {"AudioVolumeDown", VK_VOLUME_DOWN},
    {"AudioVolumeUp", VK_VOLUME_UP},
    {"MediaTrackNext", VK_MEDIA_NEXT_TRACK},
    {"MediaTrackPrevious", VK_MEDIA_PREV_TRACK},
    {"MediaStop", VK_MEDIA_STOP},
    {"MediaPlayPause", VK_MEDIA_PLAY_PAUSE},
    {"NumpadMultiply", VK_MULTIPLY},
    {"NumpadAdd", VK_ADD},
    {"NumpadComma", VK_SEPARATOR},
    {"NumpadSubtract", VK_SUBTRACT},
    {"NumpadDecimal", VK_DECIMAL},
    {"NumpadDivide", VK_DIVIDE},
    // The signs of the US keyboard, for keys whose meaning has no code of its own.
    {"Minus", VK_OEM_MINUS},
    {"Equal", VK_OEM_PLUS},
    {"BracketLeft", VK_OEM_4},
    {"BracketRight", VK_OEM_6},
    {"Backslash", VK_OEM_5},
    {"IntlBackslash", VK_OEM_102},
    {"Semicolon", VK_OEM_1},
    {"Quote", VK_OEM_7},
    {"Backquote", VK_OEM_3},
    {"Comma", VK_OEM_COMMA},
    {"Period", VK_OEM_PERIOD},
    {"Slash", VK_OEM_2},
};

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// A digit 0..9 after `prefix` ("Digit7", "Numpad7"); -1 when the code is not that.
int DigitAfter(std::string_view code, std::string_view prefix) {
  if (code.size() != prefix.size() + 1 || !StartsWith(code, prefix)) return -1;
  const char c = code.back();
  return c >= '0' && c <= '9' ? c - '0' : -1;
}

// F1..F24.
int FunctionKey(std::string_view code) {
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
  int n = 0;
  for (char c : code.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 24 ? VK_F1 + n - 1 : 0;
}

}  // namespace

int VirtualKeyFromBrowser(std::string_view code, std::string_view key) {
  if (const int digit = DigitAfter(code, "Numpad"); digit >= 0) return VK_NUMPAD0 + digit;
  if (const int digit = DigitAfter(code, "Digit"); digit >= 0) return '0' + digit;
  // The rest of the keypad by its place too: its + is not the + of the main keys.
  if (StartsWith(code, "Numpad")) {
    for (const Named& n : kByPlace)
      if (n.code == code) return n.vk;
    return 0;
  }
  if (key.size() == 1) {
    const char c = key[0];
    if (c >= 'a' && c <= 'z') return 'A' + (c - 'a');
    if (c >= 'A' && c <= 'Z') return c;
    // These four name the same sign on every layout.
    if (c == '+') return VK_OEM_PLUS;
    if (c == ',') return VK_OEM_COMMA;
    if (c == '-') return VK_OEM_MINUS;
    if (c == '.') return VK_OEM_PERIOD;
  }
  if (code.size() == 4 && StartsWith(code, "Key") && code[3] >= 'A' && code[3] <= 'Z') return code[3];
  if (const int f = FunctionKey(code)) return f;
  for (const Named& n : kByPlace)
    if (n.code == code) return n.vk;
  return 0;
}

std::string TypedCharacter(std::string_view key, bool ctrl, bool alt, bool meta) {
  if (meta || ctrl != alt) return std::string();
  // One character: a single code point of at most four bytes ("Enter", "Dead" and the like are longer).
  if (key.empty() || key.size() > 4) return std::string();
  const auto lead = static_cast<unsigned char>(key[0]);
  const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (key.size() != length) return std::string();
  return Utf8ToCp1252(key);
}

bool LeaveToBrowser(std::string_view code, int virtualKey) {
  return virtualKey == 0 || code == "F5" || code == "F11";
}

}  // namespace platform::web
