/*
 * Keeps the table of actions with their standard keys and controller buttons, and turns the
 * player's choices into and out of the text of controls.cfg. ParseControls reads the file's lines
 * into choices and starts from the standard controls. It then clears every action a line names and
 * applies the choices through ChooseKey and ChooseButton, so no key or button serves two actions.
 * In a mission, MissionKey and MissionControllerKeys map the player's keys and buttons back to the
 * standard keys. KeyTranslator applies MissionKey to each key event and remembers, per key code,
 * what the key went down as.
 */
#include "app/controls.h"

#include <cstdio>

#include "app/key_names.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"
#include "util/ascii.h"

namespace {

// In the order of the ControlAction numbers: the order of the file and of the controls screen.
constexpr ActionInfo kActions[ACTION_COUNT] = {
    {"forward", VK_UP, platform::PAD_DPAD_UP},
    {"back", VK_DOWN, platform::PAD_DPAD_DOWN},
    {"turn_left", VK_LEFT, platform::PAD_DPAD_LEFT},
    {"turn_right", VK_RIGHT, platform::PAD_DPAD_RIGHT},
    {"slow_turn", VK_SHIFT, platform::PAD_NONE},
    {"strafe", VK_MENU, platform::PAD_NONE},
    {"run", VK_TAB, platform::PAD_LEFT_TRIGGER_PUSHED},
    {"fire", VK_CONTROL, platform::PAD_RIGHT_TRIGGER_PUSHED},
    {"weapon1", '1', platform::PAD_NONE},
    {"weapon2", '2', platform::PAD_NONE},
    {"weapon3", '3', platform::PAD_NONE},
    {"weapon4", '4', platform::PAD_NONE},
    {"weapon5", '5', platform::PAD_NONE},
    {"weapon6", '6', platform::PAD_NONE},
    {"weapon7", '7', platform::PAD_NONE},
    {"weapon8", '8', platform::PAD_NONE},
    {"next_weapon", VK_NEXT, platform::PAD_RIGHT_SHOULDER},
    {"previous_weapon", VK_PRIOR, platform::PAD_LEFT_SHOULDER},
    {"reload", 'R', platform::PAD_X},
    {"silencer", 'X', platform::PAD_Y},
    {"quick_save", VK_F6, platform::PAD_NONE},
    {"quick_load", VK_F7, platform::PAD_NONE},
    {"console", VK_BACK, platform::PAD_NONE},
    {"free_camera", VK_MULTIPLY, platform::PAD_NONE},
};

// By PadButton number.
constexpr const char* kButtonNames[platform::PAD_BUTTON_COUNT] = {
    "A",
    "B",
    "X",
    "Y",
    "BACK",
    "GUIDE",
    "START",
    "LEFTSTICK",
    "RIGHTSTICK",
    "LEFTSHOULDER",
    "RIGHTSHOULDER",
    "DPUP",
    "DPDOWN",
    "DPLEFT",
    "DPRIGHT",
    "MISC",
    "PADDLE1",
    "PADDLE2",
    "PADDLE3",
    "PADDLE4",
    "TOUCHPAD",
    "LEFTTRIGGER",
    "RIGHTTRIGGER",
};

// Marks the controller lines of the file: "pad_fire" sets the button of fire, while "fire" sets
// its key.
constexpr const char* kPadPrefix = "pad_";
// Written for a key of 0 or a button of PAD_NONE, and read back in any letter case as no key or
// button.
constexpr const char* kNone = "NONE";
// The most bytes ReadAll may take from controls.cfg; a larger file gives the standard controls.
constexpr size_t kMaxFileBytes = 64 * 1024;

// Strips spaces, tabs and carriage returns from both ends, so a file saved with CRLF line ends
// reads the same as one with LF.
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

// Key code 0 stands for no key, so it is written as NONE instead of being passed to
// VirtualKeyName.
std::string KeyText(int key) {
  return key ? VirtualKeyName(key) : kNone;
}

std::string ButtonText(int button) {
  return button == platform::PAD_NONE ? kNone : PadButtonName(button);
}

}  // namespace

// An action number outside 0..ACTION_COUNT-1 gives the entry of action 0 (forward) instead of
// reading past the table.
const ActionInfo& ActionOf(int action) {
  return kActions[action >= 0 && action < ACTION_COUNT ? action : 0];
}

// Lowers the name first because every name in kActions is lower case, so "Fire" and "FIRE" both
// give ACTION_FIRE.
int ActionByName(const std::string& name) {
  const std::string lower = AsciiLowerCopy(name);
  for (int a = 0; a < ACTION_COUNT; ++a)
    if (lower == kActions[a].name) return a;
  return -1;
}

// ParseControls builds on these defaults, and ReadControlsFile returns them when the file cannot
// be read.
PlayerControls StandardControls() {
  PlayerControls c;
  for (int a = 0; a < ACTION_COUNT; ++a) {
    c.keys[a] = kActions[a].standardKey;
    c.buttons[a] = kActions[a].standardButton;
  }
  return c;
}

// The lower bound excludes code 0, which means no key in PlayerControls and so can never be
// chosen.
bool KeyCanBeChosen(int vk) {
  return vk >= 1 && vk <= 255 && vk != VK_ESCAPE && vk != VK_RETURN && vk != VK_F12;
}

// Refusing A, B, Start and Guide here lets MissionControllerKeys copy their fixed keys unchanged.
bool ButtonCanBeChosen(int button) {
  return button >= 0 && button < platform::PAD_BUTTON_COUNT && button != platform::PAD_A &&
         button != platform::PAD_B && button != platform::PAD_START && button != platform::PAD_GUIDE;
}

int ChooseKey(PlayerControls& c, int action, int key) {
  if (action < 0 || action >= ACTION_COUNT || !KeyCanBeChosen(key)) return -1;
  // Every other action holding the key is cleared; if several held it, all lose it and the last
  // one found is returned. Example: with forward on Up, giving turn_left Up sets forward's key to
  // 0 and returns ACTION_FORWARD.
  int lost = -1;
  for (int a = 0; a < ACTION_COUNT; ++a)
    if (a != action && c.keys[a] == key) {
      c.keys[a] = 0;
      lost = a;
    }
  c.keys[action] = key;
  return lost;
}

// Works as ChooseKey does, but for controller buttons, with PAD_NONE instead of 0 as the cleared
// value.
int ChooseButton(PlayerControls& c, int action, int button) {
  if (action < 0 || action >= ACTION_COUNT || !ButtonCanBeChosen(button)) return -1;
  int lost = -1;
  for (int a = 0; a < ACTION_COUNT; ++a)
    if (a != action && c.buttons[a] == button) {
      c.buttons[a] = platform::PAD_NONE;
      lost = a;
    }
  c.buttons[action] = button;
  return lost;
}

// The index into kButtonNames is the PadButton number; an unknown name gives PAD_NONE, which
// ParseControls tells apart from a written NONE by checking for NONE first.
int PadButtonByName(const std::string& name) {
  const std::string upper = AsciiUpperCopy(name);
  for (int b = 0; b < platform::PAD_BUTTON_COUNT; ++b)
    if (upper == kButtonNames[b]) return b;
  return platform::PAD_NONE;
}

// Any number outside the table reads as NONE.
const char* PadButtonName(int button) {
  return button >= 0 && button < platform::PAD_BUTTON_COUNT ? kButtonNames[button] : kNone;
}

// All key lines come first, then all pad lines, each group in ControlAction order.
std::string ControlsText(const PlayerControls& c) {
  std::string text =
      "# Quarzel's controls: \"action = KEY\" for the keyboard, \"pad_action = BUTTON\" for a controller,\n"
      "# NONE for nothing. Keys by the names of the headless scripts (README), buttons by their place on\n"
      "# the controller. The game writes this file whenever the controls screen changes them.\n";
  for (int a = 0; a < ACTION_COUNT; ++a)
    text += std::string(kActions[a].name) + " = " + KeyText(c.keys[a]) + "\n";
  for (int a = 0; a < ACTION_COUNT; ++a)
    text += kPadPrefix + std::string(kActions[a].name) + " = " + ButtonText(c.buttons[a]) + "\n";
  return text;
}

PlayerControls ParseControls(const std::string& text, std::vector<std::string>& problems) {
  // A NUL byte anywhere rejects the whole file, instead of reporting every line of a binary file.
  if (text.find('\0') != std::string::npos) {
    problems.push_back("not a text file: the standard controls");
    return StandardControls();
  }
  struct Choice {
    size_t line;
    bool pad;
    int action;
    int value;  // a key or a button
  };
  std::vector<Choice> choices;
  size_t lineNo = 0;
  // Splits on '\n'. A last line without a newline ends at text.size(), and a trailing newline adds
  // no empty line because the loop stops once start reaches the size.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(text.substr(start, end - start));
    start = end + 1;
    ++lineNo;
    if (line.empty() || line[0] == '#') continue;
    auto problem = [&](const std::string& why) {
      problems.push_back("line " + std::to_string(lineNo) + ": " + why + ", ignored");
    };
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      problem("not \"action = KEY\"");
      continue;
    }
    std::string name = AsciiLowerCopy(Trim(line.substr(0, eq)));
    const std::string value = Trim(line.substr(eq + 1));
    // The prefix is checked after lowering, so PAD_FIRE also counts; it is removed before the
    // action name is looked up.
    const bool pad = name.compare(0, 4, kPadPrefix) == 0;
    if (pad) name.erase(0, 4);
    const int action = ActionByName(name);
    if (action < 0) {
      // Quotes the name as written, not the lowered or prefix-stripped form, so the message
      // matches the file.
      problem("no action called \"" + Trim(line.substr(0, eq)) + "\"");
      continue;
    }
    // NONE is recognised before any lookup, for keys and buttons alike, and is stored as 0 or
    // PAD_NONE.
    const bool none = AsciiUpperCopy(value) == kNone;
    int v = 0;
    if (pad) {
      v = none ? platform::PAD_NONE : PadButtonByName(value);
      if (!none && v == platform::PAD_NONE) {
        problem("no controller button called \"" + value + "\"");
        continue;
      }
      if (!none && !ButtonCanBeChosen(v)) {
        problem(value + " keeps its own meaning");
        continue;
      }
    } else {
      v = none ? 0 : ParseVirtualKey(value);
      if (!none && v < 0) {
        problem("no key called \"" + value + "\"");
        continue;
      }
      if (!none && !KeyCanBeChosen(v)) {
        problem(value + " keeps its own meaning");
        continue;
      }
    }
    // Only lines that passed every check become choices, each keeping its line number for the
    // messages below.
    choices.push_back({lineNo, pad, action, v});
  }
  // The actions the file names start without a key, so that the file's own order of lines cannot take
  // a key from an action that the file moves elsewhere anyway.
  PlayerControls c = StandardControls();
  // Example: the standard forward key is Up. A file giving turn_left Up before giving forward W
  // clears both actions first, so taking Up for turn_left costs nothing and no message claims
  // forward lost its key. A NONE line needs nothing beyond this step.
  for (const Choice& ch : choices) {
    if (ch.pad)
      c.buttons[ch.action] = platform::PAD_NONE;
    else
      c.keys[ch.action] = 0;
  }
  for (const Choice& ch : choices) {
    // NONE choices were already applied by the clearing loop above.
    if (ch.pad ? ch.value == platform::PAD_NONE : ch.value == 0) continue;
    const int lost = ch.pad ? ChooseButton(c, ch.action, ch.value) : ChooseKey(c, ch.action, ch.value);
    // Choices apply in file order, so a later line wins: two lines giving one key to two actions
    // leave it with the second, and the first is reported as having none.
    if (lost >= 0)
      problems.push_back("line " + std::to_string(ch.line) + ": " +
                         (ch.pad ? ButtonText(ch.value) : KeyText(ch.value)) + " is " +
                         kActions[ch.action].name + "'s now, so " + (ch.pad ? kPadPrefix : "") +
                         kActions[lost].name + " has none");
  }
  return c;
}

PlayerControls ReadControlsFile() {
  std::vector<uint8_t> bytes;
  // A missing file is silent; only a file that exists but cannot be read, or exceeds
  // kMaxFileBytes, is reported.
  if (!files::ReadAll("controls.cfg", bytes, kMaxFileBytes)) {
    if (files::Exists("controls.cfg"))
      std::fprintf(stderr, "quarzel: controls.cfg cannot be read (or is too large): the standard controls\n");
    return StandardControls();
  }
  std::vector<std::string> problems;
  PlayerControls c = ParseControls(std::string(bytes.begin(), bytes.end()), problems);
  for (const std::string& p : problems) std::fprintf(stderr, "quarzel: controls.cfg: %s\n", p.c_str());
  return c;
}

bool WriteControlsFile(const PlayerControls& controls) {
  const std::string text = ControlsText(controls);
  return files::WriteAtomic("controls.cfg", reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Example: with forward moved to W, W gives VK_UP. Up, now held by no action, matches forward's
// standard key and gives 0, so it is dropped. A key that is neither chosen nor standard passes
// unchanged, and the chosen-key loop runs first, so it wins over the standard-key loop.
int MissionKey(const PlayerControls& c, int vk) {
  if (vk < 1 || vk > 255) return vk;
  for (int a = 0; a < ACTION_COUNT; ++a)
    if (c.keys[a] == vk) return kActions[a].standardKey;
  for (int a = 0; a < ACTION_COUNT; ++a)
    if (kActions[a].standardKey == vk) return 0;
  return vk;
}

// Starts from a value-initialised table and copies the platform's standard entries only for
// buttons no action may take. It then sets each chosen button to its action's standard key, so a
// button no action uses keeps its initial entry.
platform::ControllerKeys MissionControllerKeys(const PlayerControls& c) {
  platform::ControllerKeys keys{};
  const platform::ControllerKeys standard = platform::StandardControllerKeys();
  for (int b = 0; b < platform::PAD_BUTTON_COUNT; ++b)
    if (!ButtonCanBeChosen(b)) keys[size_t(b)] = standard[size_t(b)];
  for (int a = 0; a < ACTION_COUNT; ++a)
    if (ButtonCanBeChosen(c.buttons[a])) keys[size_t(c.buttons[a])] = kActions[a].standardKey;
  return keys;
}

// Controller events, non-key events and codes outside 1..255 pass untouched, which keeps every
// index within heldAs_'s 256 entries.
bool KeyTranslator::Translate(platform::Event& e, bool inMission, const PlayerControls& controls) {
  if (e.controller || (e.type != platform::EventType::KeyDown && e.type != platform::EventType::KeyUp) ||
      e.key < 1 || e.key > 255)
    return true;
  int16_t& held = heldAs_[e.key];
  if (e.type == platform::EventType::KeyDown) {
    // A key repeating while held keeps the meaning of its first press.
    if (held == 0) {
      // Outside a mission the key is held as itself. A MissionKey result of 0 is stored as
      // kNothing, because 0 already means not held.
      const int as = inMission ? MissionKey(controls, e.key) : e.key;
      held = as ? int16_t(as) : kNothing;
    }
    if (held == kNothing) return false;
    e.key = held;
    return true;
  }
  // The key is forgotten before returning, so its next press is translated afresh under whatever
  // controls and screen apply then.
  const int16_t as = held;
  held = 0;
  if (as == kNothing) return false;
  if (as != 0) e.key = as;  // a key whose press never came by goes up as itself
  return true;
}

// After this, a key still down goes up untranslated, through the as == 0 case of Translate.
void KeyTranslator::Reset() {
  for (int16_t& h : heldAs_) h = 0;
}
