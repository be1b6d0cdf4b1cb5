// SDL keys to the Windows virtual-key codes the game reads.
#pragma once

#include <SDL_keycode.h>

namespace platform::sdl {

// The virtual-key code of a key, or 0 for a key the game never hears about.
//
// Keypad keys go by their position (`scancode`), so keypad 8 is 104 whatever NumLock says, and so do the
// keys of the number row: the weapon keys stay at their place on layouts whose top row types signs or
// accented letters (French, Czech). Every other key goes by what it means on the user's layout (`key`):
// letters as printed on the keycaps, the named keys and + , - . as Windows reports them on any layout. A
// key whose meaning has no code of its own (a letter or sign of another alphabet) falls back to the code
// of the US key at the same place.
int VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode);

}  // namespace platform::sdl
