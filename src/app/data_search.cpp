#include "app/data_search.h"

#include <algorithm>
#include <string_view>

#include "platform/files.h"

namespace app {

bool HoldsContentPack(const std::string& dir) {
  if (dir.empty()) return false;
  return files::IsFile(dir + "/menu/mainmenu.mnu");
}

std::vector<std::string> DataDirCandidates(const std::string& programDir, const std::string& builtForDir,
                                           const char* xdgDataDirs) {
  std::vector<std::string> dirs;
  auto add = [&dirs](std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (!dir.empty() && std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(dir);
  };
  if (!programDir.empty()) {
    add(programDir + "/data");
    // The prefix the program is installed in: <prefix>/bin/quarzel reads <prefix>/share/quarzel.
    const size_t slash = programDir.rfind('/');
    if (slash != std::string::npos) add(programDir.substr(0, slash) + "/share/quarzel");
  }
  add(builtForDir);
  std::string_view list =
      xdgDataDirs != nullptr && xdgDataDirs[0] != 0 ? xdgDataDirs : "/usr/local/share:/usr/share";
  while (!list.empty()) {
    const size_t colon = list.find(':');
    const std::string_view entry = list.substr(0, colon);
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    // Only absolute folders count (as the desktop's own tools treat this list); a relative one would
    // depend on wherever the game happens to be started.
    if (!entry.empty() && entry.front() == '/')
      add(std::string(entry) + (entry.back() == '/' ? "" : "/") + "quarzel");
  }
  return dirs;
}

std::string FindDataDir(const std::string& programDir, const std::string& builtForDir,
                        const char* xdgDataDirs) {
  for (const std::string& dir : DataDirCandidates(programDir, builtForDir, xdgDataDirs)) {
    if (HoldsContentPack(dir)) return dir;
  }
  return std::string();
}

}  // namespace app
