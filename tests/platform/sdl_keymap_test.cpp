// SDL keys to the virtual-key codes the game's key table and key handlers use.
#include <gtest/gtest.h>

#include "platform/sdl/keymap.h"

namespace platform::sdl {
namespace {

struct KeyCase {
  SDL_Keycode key;
  SDL_Scancode scancode;
  int vk;
};

void ExpectKeys(const std::vector<KeyCase>& cases) {
  for (const KeyCase& c : cases) {
    EXPECT_EQ(VirtualKeyFromSdl(c.key, c.scancode), c.vk)
        << "keycode 0x" << std::hex << c.key << " scancode " << std::dec << c.scancode;
  }
}

TEST(SdlKeymap, LettersDigitsAndFunctionKeys) {
  std::vector<KeyCase> cases;
  for (int i = 0; i < 26; ++i) {
    cases.push_back({SDLK_a + i, static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), 'A' + i});
  }
  cases.push_back({SDLK_0, SDL_SCANCODE_0, '0'});
  for (int i = 1; i <= 9; ++i) {
    cases.push_back({SDLK_0 + i, static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i - 1), '0' + i});
  }
  for (int i = 0; i < 12; ++i) {
    cases.push_back({SDLK_F1 + i, static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i), 112 + i});
  }
  cases.push_back({SDLK_F13, SDL_SCANCODE_F13, 124});
  cases.push_back({SDLK_F24, SDL_SCANCODE_F24, 135});
  ExpectKeys(cases);
}

TEST(SdlKeymap, KeypadGoesByPlaceWhateverNumLockSays) {
  const SDL_Scancode pad[10] = {SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3,
                                SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7,
                                SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9};
  const SDL_Keycode padKeys[10] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                   SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
  std::vector<KeyCase> cases;
  for (int i = 0; i < 10; ++i) cases.push_back({padKeys[i], pad[i], 96 + i});
  const std::vector<KeyCase> more = {
      {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 106},
      {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 107},
      {SDLK_KP_COMMA, SDL_SCANCODE_KP_COMMA, 108},
      {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 109},
      {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 110},
      {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 111},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
      {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, 144},
      // With NumLock off some systems report the keypad's second meaning; the game reads 2/4/6/8 as such.
      {SDLK_UP, SDL_SCANCODE_KP_8, 104},
      {SDLK_LEFT, SDL_SCANCODE_KP_4, 100},
      {SDLK_HOME, SDL_SCANCODE_KP_7, 103},
      {SDLK_DELETE, SDL_SCANCODE_KP_PERIOD, 110},
  };
  cases.insert(cases.end(), more.begin(), more.end());
  ExpectKeys(cases);
}

TEST(SdlKeymap, NamedKeysAndModifiersOnEitherSide) {
  ExpectKeys({
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
      {SDLK_UP, SDL_SCANCODE_UP, 38},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
      {SDLK_TAB, SDL_SCANCODE_TAB, 9},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
      {SDLK_LALT, SDL_SCANCODE_LALT, 18},
      {SDLK_RALT, SDL_SCANCODE_RALT, 18},
      {SDLK_MODE, SDL_SCANCODE_RALT, 18},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
      {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
      {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
      {SDLK_END, SDL_SCANCODE_END, 35},
      {SDLK_HOME, SDL_SCANCODE_HOME, 36},
      {SDLK_INSERT, SDL_SCANCODE_INSERT, 45},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
      {SDLK_PAUSE, SDL_SCANCODE_PAUSE, 19},
      {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 20},
      {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 44},
      {SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, 145},
      {SDLK_LGUI, SDL_SCANCODE_LGUI, 91},
      {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, 93},
  });
}

TEST(SdlKeymap, SignKeysOnUsAndOtherLayouts) {
  ExpectKeys({
      // US layout.
      {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186},
      {SDLK_EQUALS, SDL_SCANCODE_EQUALS, 187},
      {SDLK_COMMA, SDL_SCANCODE_COMMA, 188},
      {SDLK_MINUS, SDL_SCANCODE_MINUS, 189},
      {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 190},
      {SDLK_SLASH, SDL_SCANCODE_SLASH, 191},
      {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 192},
      {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 219},
      {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 220},
      {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 221},
      {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 222},
      // German layout: Y and Z swap by meaning, + , - . keep their codes wherever they sit, umlauts and
      // the sharp s take the code of the US key at their place, and <> is the extra European key.
      {SDLK_z, SDL_SCANCODE_Y, 'Z'},
      {SDLK_y, SDL_SCANCODE_Z, 'Y'},
      {SDLK_PLUS, SDL_SCANCODE_RIGHTBRACKET, 187},
      {SDLK_MINUS, SDL_SCANCODE_SLASH, 189},
      {0xE4, SDL_SCANCODE_APOSTROPHE, 222},  // a umlaut
      {0xDF, SDL_SCANCODE_MINUS, 189},       // sharp s
      {SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, 226},
      // French layout: the top row gives signs unshifted, but the keys are still the digits, even where
      // a sign has a code of its own elsewhere (the weapon keys must not move).
      {SDLK_AMPERSAND, SDL_SCANCODE_1, '1'},
      {0xE9, SDL_SCANCODE_2, '2'},
      {SDLK_QUOTE, SDL_SCANCODE_4, '4'},
      {SDLK_MINUS, SDL_SCANCODE_6, '6'},
      {SDLK_a, SDL_SCANCODE_Q, 'A'},
      {SDLK_q, SDL_SCANCODE_A, 'Q'},
      // Czech layout: accented letters on the top row.
      {0x11B, SDL_SCANCODE_2, '2'},
      // Cyrillic letters are the Latin letters at the same place.
      {0x444, SDL_SCANCODE_A, 'A'},
  });
}

TEST(SdlKeymap, UnknownKeysGiveNoCode) {
  ExpectKeys({
      {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
      {SDLK_BRIGHTNESSUP, SDL_SCANCODE_BRIGHTNESSUP, 0},
      {0x20AC, SDL_SCANCODE_UNKNOWN, 0},
  });
}

}  // namespace
}  // namespace platform::sdl
