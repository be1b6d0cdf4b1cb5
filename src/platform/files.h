// Game file names to real files. The game names its files as relative paths with backslashes
// ("gfx\anim\exp4.spr"); menu scripts hand them over upper-cased. Here a name becomes a path under the
// data directory (or, for what the game writes, under the user directory), each component matched
// without regard to case when the exact name is missing. Absolute names and names with ".." are refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// The folder with the content pack; "" means the working directory.
void SetDataDir(const std::string& dir);
const std::string& DataDir();
// The folder for what the game writes: the saved games ("save\..."), the options word
// ("menu\options.dat") and the player's controls ("controls.cfg"). Kept apart from the pack so that remaking
// the pack never touches a save. With no user folder ("") those files are neither read nor written: the game
// runs without them.
void SetUserDir(const std::string& dir);
const std::string& UserDir();
// $XDG_DATA_HOME/quarzel, else $HOME/.local/share/quarzel, else "" (on Windows %APPDATA%\Quarzel).
std::string DefaultUserDir();
// Creates the user folder (and the folders above it) when it is missing. False, with a sentence for the
// player in `why`, when it cannot be made; true when there is no user folder at all.
bool PrepareUserDir(std::string& why);

// A name is refused when it is empty, absolute (leading slash or backslash, a drive letter, \\?\), names a
// stream (a:b), or has a ".." component, a component that ends in a dot or a blank, or one that Windows
// keeps for a device (CON, NUL, COM1, LPT1, ... with any extension). The same names are refused on every
// system, so a pack made on one works on the others.
bool IsSafeName(std::string_view gameName);
// True for the names that live in the user directory.
bool IsUserFile(std::string_view gameName);

// The real path of an existing file, or nothing when the name is refused or no such file exists.
std::optional<std::string> FindExisting(std::string_view gameName);
bool Exists(std::string_view gameName);
// Reads a whole file. False when it is refused, missing, unreadable or larger than `maxBytes`.
bool ReadAll(std::string_view gameName, std::vector<uint8_t>& out, size_t maxBytes = size_t(256) << 20);
// Reads a whole file by its real path (not a game name). False when it is missing, not a plain file,
// unreadable or larger than `maxBytes`.
bool ReadFileAt(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes = size_t(256) << 20);
// Creates the folder `path` (a real path) and every missing folder above it; true when it is there.
bool MakeFolders(const std::string& path);

// Writes a whole file safely: into a temporary file beside it, synced to the disk, then renamed over the
// old one and the folder synced, so that a crash or a power cut leaves either the old or the new file,
// never half of one. Folders are created. False (the old file untouched) when anything fails: a full
// disk, a folder that cannot be written, a name that is refused.
bool WriteAtomic(std::string_view gameName, const uint8_t* data, size_t size);
// The same for a real path (not a game name) whose folder exists: the window settings use it.
bool WriteFileAt(const std::string& path, const uint8_t* data, size_t size);
inline bool WriteAtomic(std::string_view gameName, const std::vector<uint8_t>& bytes) {
  return WriteAtomic(gameName, bytes.data(), bytes.size());
}

// For a backend that keeps the files somewhere besides the disk as well (the browser copies the user
// folder into its own storage): `mayWrite` is asked before a file of `size` bytes is written at a real
// path, and a false refuses the write, which then fails as on a full disk with the old file untouched;
// `written` hears of every file written whole. Either may be null. WriteAtomic and WriteFileAt ask it on
// the POSIX side, where the browser's files are; a Windows game has no use for it.
struct WriteWatch {
  bool (*mayWrite)(const std::string& path, size_t size) = nullptr;
  void (*written)(const std::string& path) = nullptr;
};
void SetWriteWatch(const WriteWatch& watch);
const WriteWatch& CurrentWriteWatch();

// Files held in memory, found before anything on disk (tests build their fixtures this way).
void PutMemoryFile(std::string_view gameName, std::vector<uint8_t> bytes);
void ClearMemoryFiles();

// Real paths (UTF-8, '/' between folders) for what is not a game name: the folders the game searches,
// screenshots, demos, a replay's own folder.
bool IsFolder(const std::string& path);
bool IsFile(const std::string& path);  // a plain file
bool PathExists(const std::string& path);
// The path from the root, with "." and ".." worked out; `path` itself when that cannot be found.
std::string AbsolutePath(const std::string& path);
// A new empty folder among the system's temporary files, named `prefix`-XXXXXX; "" when none can be made.
std::string MakeTempFolder(const std::string& prefix);
// Removes a folder with everything in it (or a file); quiet when it is not there.
void RemoveTree(const std::string& path);
// The C library's stream on a real path (the mode as fopen takes it); null when it cannot be opened.
std::FILE* OpenStream(const std::string& path, const char* mode);

// A file written piece by piece (a demo while it is recorded): created empty, each Write all or nothing
// as far as the system allows; a failed write closes the file.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { Close(); }
  // False when the file cannot be created.
  bool Create(const std::string& path);
  // False (and the file closed) when the bytes cannot all be written.
  bool Write(const uint8_t* data, size_t size);
  // Onto the disk, then closed.
  void SyncAndClose();
  void Close();
  bool IsOpen() const { return handle_ != kNoFile; }

 private:
  static constexpr intptr_t kNoFile = -1;
  intptr_t handle_ = kNoFile;  // the descriptor, or the Windows handle
};

}  // namespace files
