// The user folder in the browser's storage. The page mounts it from IndexedDB (Emscripten's IDBFS) and
// reads it back before the game starts (pre.js); from then on every file the game writes there is copied
// into IndexedDB at once, so saves and options survive a reload and a restart of the browser.
//
// A browser that refuses the storage (private windows of some browsers, storage switched off, a full
// disk) refuses the game's writes too: they fail as on a full disk, and the game says "konnte nicht
// speichern" as on the desktop. Known before the write: storage that could not be opened at the start,
// a write larger than the room the browser still grants, and storage whose last copy failed (each refused
// write tries that copy again, so the game saves again once the browser takes it). Only a copy that fails
// after the game was told its write went through is not the game's to say: the page shows it instead.
//
// F12's screenshots are kept in the folder too (as far as the browser lets them) and offered as a
// download besides.
#pragma once

#include <string>

namespace platform::web {

// Watches the game's writes into `userDir` (the folder the page mounted).
void KeepUserFolder(const std::string& userDir);

}  // namespace platform::web
