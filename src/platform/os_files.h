// The few file-system calls that differ between the systems, under the game's own file rules in
// platform/files.cpp. Paths are UTF-8; files_posix.cpp and files_windows.cpp each define these for their
// system (the Windows side turns them into UTF-16 at the call).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace files::os {

// True for the characters that part folders in a real path ('/', and '\' on Windows too).
bool IsSeparator(char c);
bool IsFolder(const std::string& path);
// A plain file (not a folder, not a device).
bool IsFile(const std::string& path);
bool Exists(const std::string& path);
// Calls `entry` with the name of every entry of `folder` but "." and ".."; false when it cannot be read.
bool ListFolder(const std::string& folder, const std::function<void(std::string_view)>& entry);
// Creates one folder; true when it was made or a folder of that name is there already.
bool MakeFolder(const std::string& path);
// Forgets the last error, and the last error of a call above as a sentence ("" when there was none).
void ClearError();
std::string LastError();

}  // namespace files::os
