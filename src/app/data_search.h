// Where the game finds its content pack when no --data is given: beside the program (a build tree), in
// the share folder of the prefix it is installed in, in the share folder it was built for, then in every
// folder of $XDG_DATA_DIRS, as desktop programs do.
#pragma once

#include <string>
#include <vector>

namespace app {

// True when `dir` holds a content pack (its main menu script is there).
bool HoldsContentPack(const std::string& dir);

// The folders to look in, in order: `programDir`/data, share/quarzel beside `programDir` (the program's
// prefix when it lies in <prefix>/bin), `builtForDir` (when set), then quarzel/ in each absolute folder of
// `xdgDataDirs` (/usr/local/share and /usr/share when it is null or empty). Each folder is named once.
std::vector<std::string> DataDirCandidates(const std::string& programDir, const std::string& builtForDir,
                                           const char* xdgDataDirs);

// The first candidate that holds a pack; "" (the working folder) when none does.
std::string FindDataDir(const std::string& programDir, const std::string& builtForDir,
                        const char* xdgDataDirs);

}  // namespace app
