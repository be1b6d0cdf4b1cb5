// The browser's keyboard events as the game's keys and typed characters. Plain C++ over the strings a
// KeyboardEvent carries, so tests run it without a browser.
#pragma once

#include <string>
#include <string_view>

namespace platform::web {

// The virtual-key code of a key, from the event's `code` (the key's place on the keyboard, named as on a
// US keyboard: "KeyZ", "Digit1", "Numpad8", "ArrowUp") and its `key` (what the key means on the user's
// layout: "y", "!", "Enter"). 0 for a key the game never hears about.
//
// As on the desktop: the number row and the keypad go by their place, so the weapon keys and the free
// camera stay where they are on every layout (keypad 8 is 104 whatever NumLock says); letters go by their
// meaning (on a German keyboard the key labelled Z gives 'Z'), and so do + , - . on any layout; every
// other key by its place, a letter of another alphabet falling back to the US letter of its place.
int VirtualKeyFromBrowser(std::string_view code, std::string_view key);

// The character a key-down typed, as one Windows-1252 byte in a string ("" when it typed nothing): `key`
// when it is a single printable character the code page has. With Ctrl or the system key held nothing is
// typed; Ctrl with Alt together is AltGr on Windows, which types.
std::string TypedCharacter(std::string_view key, bool ctrl, bool alt, bool meta);

// Whether the browser may still act on a key the game has handled. The game takes every key it knows, so
// that Tab never leaves the page, Backspace never goes back, F6 and F7 never reach the address bar or the
// caret, the arrows and Space never scroll and F12 saves a screenshot instead of opening the developer
// tools. Left to the browser: F5 (reload), F11 (its own full screen) and keys the game does not know.
bool LeaveToBrowser(std::string_view code, int virtualKey);

}  // namespace platform::web
