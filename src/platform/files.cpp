#include "platform/files.h"
#include "util/ascii.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace files {
namespace {

std::string dataDir;
std::string userDir;
std::map<std::string, std::vector<uint8_t>> memoryFiles;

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

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The entry of `dir` named `part`: the exact name when it exists, else the first entry (in sorted order,
// so the choice does not depend on the file system) that matches without regard to case.
std::optional<std::string> MatchComponent(const std::string& dir, const std::string& part) {
  std::string exact = dir + "/" + part;
  if (PathExists(exact)) return exact;
  DIR* d = opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> best;
  while (dirent* e = readdir(d)) {
    std::string_view entry(e->d_name);
    if (EqualNoCase(entry, part) && (!best || entry < *best)) best = std::string(entry);
  }
  closedir(d);
  if (!best) return std::nullopt;
  return dir + "/" + *best;
}

}  // namespace

bool MakeFolders(const std::string& path) {
  if (IsDirectory(path)) return true;
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      std::string partial = path.substr(0, i);
      if (!IsDirectory(partial) && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  return IsDirectory(path);
}

namespace {

void SyncFolder(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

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

std::string DefaultUserDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/quarzel";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share/quarzel";
  return std::string();
}

bool PrepareUserDir(std::string& why) {
  why.clear();
  errno = 0;
  if (userDir.empty() || MakeFolders(userDir)) return true;
  const int error = errno;
  why = "cannot create the folder for saved games and options, " + userDir + ": " +
        (error ? std::string(std::strerror(error)) : std::string("a file stands in its way")) +
        ". The game runs without saving.";
  return false;
}

bool IsSafeName(std::string_view name) {
  if (name.empty()) return false;
  if (name[0] == '\\' || name[0] == '/') return false;
  if (name.find(':') != std::string_view::npos) return false;  // drive letters and streams
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

bool IsUserFile(std::string_view name) {
  std::vector<std::string> parts = Components(name);
  if (parts.empty()) return false;
  if (parts.size() >= 2 && EqualNoCase(parts[0], "save")) return true;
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
    if (i + 1 < parts.size() && !IsDirectory(path)) return std::nullopt;
  }
  if (IsDirectory(path)) return std::nullopt;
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

bool ReadFileAt(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
  out.clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > maxBytes) {
    close(fd);
    return false;
  }
  out.resize(size_t(st.st_size));
  size_t got = 0;
  while (got < out.size()) {
    ssize_t n = read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  close(fd);
  if (got != out.size()) {  // the file shrank or the read failed: never hand out a half-read file
    out.clear();
    return false;
  }
  return true;
}

bool WriteFileAt(const std::string& target, const uint8_t* data, size_t size) {
  const std::string temp = target + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  bool ok = true;
  while (done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += size_t(n);
  }
  // The data must be on the disk before the rename makes it the file: otherwise a power cut right
  // after the rename can leave a file of the right name and no content.
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  // And the rename itself is only lasting once the folder that holds the name is synced too. The new
  // file is complete either way, so a folder that cannot be synced does not undo the save.
  const size_t slash = target.rfind('/');
  SyncFolder(slash == std::string::npos ? std::string(".")
             : slash == 0               ? std::string("/")
                                        : target.substr(0, slash));
  return true;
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
    if (!IsDirectory(dir) && mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return false;
    path = dir;
  }
  std::optional<std::string> existing = MatchComponent(path, parts.back());
  std::string target = existing ? *existing : path + "/" + parts.back();
  if (IsDirectory(target)) return false;
  if (!WriteFileAt(target, data, size)) return false;
  memoryFiles.erase(MemoryKey(name));
  return true;
}

void PutMemoryFile(std::string_view name, std::vector<uint8_t> bytes) {
  std::string key = MemoryKey(name);
  if (!key.empty()) memoryFiles[key] = std::move(bytes);
}

void ClearMemoryFiles() {
  memoryFiles.clear();
}

}  // namespace files
