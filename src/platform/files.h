// Game file names to real files. The game names its files as relative paths with backslashes
// ("gfx\anim\exp4.spr"); menu scripts hand them over upper-cased. Here a name becomes a path under the
// data directory (or, for what the game writes, under the user directory), each component matched
// without regard to case when the exact name is missing. Absolute names and names with ".." are refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// The folder with the content pack; "" means the working directory.
void SetDataDir(const std::string& dir);
const std::string& DataDir();
// The folder for what the game writes: the saved games ("save\...") and the options word
// ("menu\options.dat"). Kept apart from the pack so that remaking the pack never touches a save. With
// no user folder ("") those files are neither read nor written: the game runs without them.
void SetUserDir(const std::string& dir);
const std::string& UserDir();
// $XDG_DATA_HOME/quarzel, else $HOME/.local/share/quarzel, else "".
std::string DefaultUserDir();
// Creates the user folder (and the folders above it) when it is missing. False, with a sentence for the
// player in `why`, when it cannot be made; true when there is no user folder at all.
bool PrepareUserDir(std::string& why);

// A name is refused when it is empty, absolute (leading slash or backslash, a drive letter) or has a
// ".." component.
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

// Files held in memory, found before anything on disk (tests build their fixtures this way).
void PutMemoryFile(std::string_view gameName, std::vector<uint8_t> bytes);
void ClearMemoryFiles();

}  // namespace files
