/*
 * Turns an SDL key event into the Windows virtual-key code the game reads, or 0 when the key has
 * none. VirtualKeyFromSdl tries four lookups in a fixed order, and the first non-zero answer wins.
 * Keypad keys and the number row go by scancode, so they keep their codes whatever the layout
 * types there. Other keys go by keycode, and keys whose meaning has no code fall back to the US
 * key at the same place. Moving a lookup changes which of these rules decides for keys that more
 * than one table knows.
 */
#include "platform/sdl/keymap.h"

#include "platform/virtual_keys.h"

namespace platform::sdl {

namespace {

int KeypadKey(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
    // SDL numbers KP_1..KP_9 in a row, and VK_NUMPAD1..9 follow VK_NUMPAD0, so KP_5 (offset 4)
    // gives VK_NUMPAD0 + 5. KP_0 lies outside that range and gets its own case below.
    return VK_NUMPAD0 + 1 + (scancode - SDL_SCANCODE_KP_1);
  }
  switch (scancode) {
    case SDL_SCANCODE_KP_0:
      return VK_NUMPAD0;
    case SDL_SCANCODE_KP_MULTIPLY:
      return VK_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS:
      return VK_ADD;
    case SDL_SCANCODE_KP_COMMA:
      return VK_SEPARATOR;
    case SDL_SCANCODE_KP_MINUS:
      return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PERIOD:
    // Both the keypad period and the keypad decimal key give the same VK_DECIMAL.
    case SDL_SCANCODE_KP_DECIMAL:
      return VK_DECIMAL;
    case SDL_SCANCODE_KP_DIVIDE:
      return VK_DIVIDE;
    // Windows reports keypad Enter as the main Enter key.
    case SDL_SCANCODE_KP_ENTER:
      return VK_RETURN;
    default:
      // 0 sends VirtualKeyFromSdl on to the next lookup.
      return 0;
  }
}

int KeyByMeaning(SDL_Keycode key) {
  // Lower-case keycodes become the upper-case ASCII that letter virtual-keys use: SDLK_q (offset
  // 16) gives 'Q'.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  // Digit keycodes are already the ASCII digits that digit virtual-keys use, so they pass through
  // unchanged.
  if (key >= SDLK_0 && key <= SDLK_9) return key;
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  // A second range, because SDL numbers F13..F24 apart from F1..F12 while the virtual-keys run on
  // from VK_F1.
  if (key >= SDLK_F13 && key <= SDLK_F24) return VK_F13 + (key - SDLK_F13);
  switch (key) {
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_CLEAR:
      return VK_CLEAR;
    case SDLK_RETURN:
    case SDLK_RETURN2:
      return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_MODE:
      return VK_MENU;  // AltGr on some layouts
    case SDLK_PAUSE:
      return VK_PAUSE;
    case SDLK_CAPSLOCK:
      return VK_CAPITAL;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_PAGEUP:
      return VK_PRIOR;
    case SDLK_PAGEDOWN:
      return VK_NEXT;
    case SDLK_END:
      return VK_END;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_SELECT:
      return VK_SELECT;
    case SDLK_EXECUTE:
      return VK_EXECUTE;
    case SDLK_PRINTSCREEN:
      return VK_SNAPSHOT;
    case SDLK_INSERT:
      return VK_INSERT;
    case SDLK_DELETE:
      return VK_DELETE;
    case SDLK_HELP:
      return VK_HELP;
    case SDLK_LGUI:
      return VK_LWIN;
    case SDLK_RGUI:
      return VK_RWIN;
    case SDLK_APPLICATION:
      return VK_APPS;
    case SDLK_SLEEP:
      return VK_SLEEP;
    case SDLK_NUMLOCKCLEAR:
      return VK_NUMLOCK;
    case SDLK_SCROLLLOCK:
      return VK_SCROLL;
    case SDLK_MUTE:
      return VK_VOLUME_MUTE;
    case SDLK_VOLUMEDOWN:
      return VK_VOLUME_DOWN;
    case SDLK_VOLUMEUP:
      return VK_VOLUME_UP;
    case SDLK_AUDIONEXT:
      return VK_MEDIA_NEXT_TRACK;
    case SDLK_AUDIOPREV:
      return VK_MEDIA_PREV_TRACK;
    case SDLK_AUDIOSTOP:
      return VK_MEDIA_STOP;
    case SDLK_AUDIOPLAY:
      return VK_MEDIA_PLAY_PAUSE;
    // These four name the same sign on every layout.
    case SDLK_PLUS:
      return VK_OEM_PLUS;
    case SDLK_COMMA:
      return VK_OEM_COMMA;
    case SDLK_MINUS:
      return VK_OEM_MINUS;
    case SDLK_PERIOD:
      return VK_OEM_PERIOD;
    // The US signs of the other keys.
    case SDLK_EQUALS:
      return VK_OEM_PLUS;
    case SDLK_SEMICOLON:
      return VK_OEM_1;
    case SDLK_SLASH:
      return VK_OEM_2;
    case SDLK_BACKQUOTE:
      return VK_OEM_3;
    case SDLK_LEFTBRACKET:
      return VK_OEM_4;
    case SDLK_BACKSLASH:
      return VK_OEM_5;
    case SDLK_RIGHTBRACKET:
      return VK_OEM_6;
    case SDLK_QUOTE:
      return VK_OEM_7;
    case SDLK_LESS:
      return VK_OEM_102;
    default:
      // 0 here lets a letter of another alphabet fall back to KeyByPlace, which uses the scancode.
      return 0;
  }
}

// Gives the code of the US key at this physical place, for keys whose meaning KeyByMeaning cannot
// map.
int KeyByPlace(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
  // SDL puts SDL_SCANCODE_0 after 9, matching the keyboard row, so '0' has its own case below.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
  switch (scancode) {
    case SDL_SCANCODE_0:
      return '0';
    case SDL_SCANCODE_MINUS:
      return VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS:
      return VK_OEM_PLUS;
    case SDL_SCANCODE_LEFTBRACKET:
      return VK_OEM_4;
    case SDL_SCANCODE_RIGHTBRACKET:
      return VK_OEM_6;
    case SDL_SCANCODE_BACKSLASH:
    // The ISO key beside Enter shares VK_OEM_5 with the US backslash key.
    case SDL_SCANCODE_NONUSHASH:
      return VK_OEM_5;
    case SDL_SCANCODE_SEMICOLON:
      return VK_OEM_1;
    case SDL_SCANCODE_APOSTROPHE:
      return VK_OEM_7;
    case SDL_SCANCODE_GRAVE:
      return VK_OEM_3;
    case SDL_SCANCODE_COMMA:
      return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD:
      return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH:
      return VK_OEM_2;
    case SDL_SCANCODE_NONUSBACKSLASH:
      return VK_OEM_102;
    case SDL_SCANCODE_MODE:
      return VK_MENU;
    default:
      return 0;
  }
}

// This is the digit part of KeyByPlace on its own, so it can run before KeyByMeaning. On a top row
// that types '&' for its first key, that key still gives '1'.
int NumberRowKey(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
  // Any other scancode gives 0 and passes the key on.
  return scancode == SDL_SCANCODE_0 ? '0' : 0;
}

}  // namespace

// For keypad keys the keycode never counts, because KeypadKey answers first. KeyByPlace runs last,
// and only for keys with neither a keypad place, a number-row place nor a mapped meaning.
int VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode) {
  if (int vk = KeypadKey(scancode)) return vk;
  if (int vk = NumberRowKey(scancode)) return vk;
  if (int vk = KeyByMeaning(key)) return vk;
  return KeyByPlace(scancode);
}

}  // namespace platform::sdl
