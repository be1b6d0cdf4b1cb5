// The game's file rules, the same on every system: names, the data and user folders, files held in
// memory, crash-safe writes by name. The calls into the system are in files_posix.cpp and
// files_windows.cpp.
#include "platform/files.h"

#include <map>

#include "platform/os_files.h"
#include "util/ascii.h"

namespace files {
namespace {

std::string dataDir;
std::string userDir;
std::map<std::string, std::vector<uint8_t>> memoryFiles;
WriteWatch writeWatch;

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// The components of a game name, without empty and "." parts. Empty when the name is refused.
std::vector<std::string> Components(std::string_view name) {
  std::vector<std::string> parts;
  if (!IsSafeName(name)) return parts;
  std::string cur;
  for (char c : name) {
    if (c == '\\' || c == '/') {
      if (!cur.empty() && cur != ".") parts.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty() && cur != ".") parts.push_back(cur);
  return parts;
}

std::string MemoryKey(std::string_view name) {
  std::string key;
  for (const std::string& part : Components(name)) {
    if (!key.empty()) key.push_back('/');
    for (char c : part) key.push_back(AsciiLower(c));
  }
  return key;
}

// The folder a name lives in; nothing for what the player writes while there is no user folder (the
// data folder is never written, nor read for saves).
std::optional<std::string> RootFor(std::string_view name) {
  if (IsUserFile(name)) {
    if (userDir.empty()) return std::nullopt;
    return userDir;
  }
  return dataDir.empty() ? std::string(".") : dataDir;
}

// The entry of `dir` named `part`: the exact name when it exists, else the first entry (in sorted order,
// so the choice does not depend on the file system) that matches without regard to case.
std::optional<std::string> MatchComponent(const std::string& dir, const std::string& part) {
  std::string exact = dir + "/" + part;
  if (os::Exists(exact)) return exact;
  std::optional<std::string> best;
  const bool listed = os::ListFolder(dir, [&](std::string_view entry) {
    if (EqualNoCase(entry, part) && (!best || entry < *best)) best = std::string(entry);
  });
  if (!listed || !best) return std::nullopt;
  return dir + "/" + *best;
}

}  // namespace

bool MakeFolders(const std::string& path) {
  if (os::IsFolder(path)) return true;
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || os::IsSeparator(path[i])) {
      std::string partial = path.substr(0, i);
      if (!os::IsFolder(partial) && !os::MakeFolder(partial)) return false;
    }
  }
  return os::IsFolder(path);
}

void SetDataDir(const std::string& dir) {
  dataDir = dir;
}
const std::string& DataDir() {
  return dataDir;
}
void SetUserDir(const std::string& dir) {
  userDir = dir;
}
const std::string& UserDir() {
  return userDir;
}

bool PrepareUserDir(std::string& why) {
  why.clear();
  os::ClearError();
  if (userDir.empty() || MakeFolders(userDir)) return true;
  const std::string error = os::LastError();
  why = "cannot create the folder for saved games and options, " + userDir + ": " +
        (!error.empty() ? error : std::string("a file stands in its way")) +
        ". The game runs without saving.";
  return false;
}

namespace {

// The names Windows keeps for its devices, in any folder and with any extension ("nul.map" is the null
// device too): a game name must never open one.
bool IsDeviceName(std::string_view part) {
  std::string_view base = part.substr(0, part.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
    if (EqualNoCase(base, device)) return true;
  if (base.size() < 4 || !(EqualNoCase(base.substr(0, 3), "COM") || EqualNoCase(base.substr(0, 3), "LPT")))
    return false;
  const std::string_view number = base.substr(3);
  // COM0 to COM9, and the superscript digits 1, 2 and 3 (in UTF-8) that Windows reads as digits here.
  return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
         number == "\xC2\xB2" || number == "\xC2\xB3";
}

}  // namespace

bool IsSafeName(std::string_view name) {
  if (name.empty()) return false;
  if (name[0] == '\\' || name[0] == '/') return false;         // the root, \\server and \\?\ paths
  if (name.find(':') != std::string_view::npos) return false;  // drive letters and streams
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    if (part == ".." || IsDeviceName(part)) return false;
    // Windows drops dots and blanks at the end of a name, so "..." or ".. " would climb like "..", and
    // "x.map." would open "x.map": such names are refused everywhere.
    if (part != "." && !part.empty() && (part.back() == '.' || part.back() == ' ')) return false;
    start = end + 1;
  }
  return true;
}

bool IsUserFile(std::string_view name) {
  std::vector<std::string> parts = Components(name);
  if (parts.empty()) return false;
  if (parts.size() >= 2 && EqualNoCase(parts[0], "save")) return true;
  if (parts.size() == 1 && EqualNoCase(parts[0], "controls.cfg")) return true;
  // the player's sound settings
  if (parts.size() == 1 && EqualNoCase(parts[0], "sound.cfg")) return true;
  return parts.size() == 2 && EqualNoCase(parts[0], "menu") && EqualNoCase(parts[1], "options.dat");
}

std::optional<std::string> FindExisting(std::string_view name) {
  std::vector<std::string> parts = Components(name);
  std::optional<std::string> root = RootFor(name);
  if (parts.empty() || !root) return std::nullopt;
  std::string path = *root;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::optional<std::string> next = MatchComponent(path, parts[i]);
    if (!next) return std::nullopt;
    path = *next;
    if (i + 1 < parts.size() && !os::IsFolder(path)) return std::nullopt;
  }
  if (os::IsFolder(path)) return std::nullopt;
  return path;
}

bool Exists(std::string_view name) {
  if (!memoryFiles.empty() && memoryFiles.count(MemoryKey(name))) return true;
  return FindExisting(name).has_value();
}

bool ReadAll(std::string_view name, std::vector<uint8_t>& out, size_t maxBytes) {
  out.clear();
  if (!memoryFiles.empty()) {
    auto it = memoryFiles.find(MemoryKey(name));
    if (it != memoryFiles.end()) {
      if (it->second.size() > maxBytes) return false;
      out = it->second;
      return true;
    }
  }
  std::optional<std::string> path = FindExisting(name);
  return path && ReadFileAt(*path, out, maxBytes);
}

bool WriteAtomic(std::string_view name, const uint8_t* data, size_t size) {
  std::vector<std::string> parts = Components(name);
  std::optional<std::string> root = RootFor(name);
  if (parts.empty() || !root) return false;
  // Folders: reuse an existing component of another letter case, create missing ones in the case given.
  std::string path = *root;
  if (!MakeFolders(path)) return false;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    std::optional<std::string> next = MatchComponent(path, parts[i]);
    std::string dir = next ? *next : path + "/" + parts[i];
    if (!os::IsFolder(dir) && !os::MakeFolder(dir)) return false;
    path = dir;
  }
  std::optional<std::string> existing = MatchComponent(path, parts.back());
  std::string target = existing ? *existing : path + "/" + parts.back();
  if (os::IsFolder(target)) return false;
  if (!WriteFileAt(target, data, size)) return false;
  memoryFiles.erase(MemoryKey(name));
  return true;
}

void SetWriteWatch(const WriteWatch& watch) {
  writeWatch = watch;
}

const WriteWatch& CurrentWriteWatch() {
  return writeWatch;
}

void PutMemoryFile(std::string_view name, std::vector<uint8_t> bytes) {
  std::string key = MemoryKey(name);
  if (!key.empty()) memoryFiles[key] = std::move(bytes);
}

void ClearMemoryFiles() {
  memoryFiles.clear();
}

}  // namespace files
