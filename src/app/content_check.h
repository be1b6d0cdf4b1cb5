// The check of the content pack before the game starts: the files it cannot start or be played without.
#pragma once

#include <string>

namespace app {

// The files of the content pack that the start-up opens. When one cannot be opened: a report that names
// it, says where it was looked for and how to make the pack; empty when all of them can.
std::string MissingContentReport();
// The files without which the game cannot be played (the fonts, the main menu, the title's pictures, the
// mission list, the bodies of the agent and the enemies), read as what they must be. When one is missing
// or damaged: a report that names it as above; empty when all of them are sound.
std::string DamagedContentReport();

}  // namespace app
