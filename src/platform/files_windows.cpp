// Files on Windows: UTF-8 paths inside the game, UTF-16 at every call; saves replaced in one step by
// MoveFileExW once their data is flushed to the disk.
#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "platform/os_files.h"
#include "platform/windows_text.h"

namespace files {
namespace {

using platform::windows::ToWide;
using platform::windows::ToWidePath;
using platform::windows::Utf8Path;

// The code from the last failed MakeFolder or failed path conversion in it, kept here for
// LastError. GetLastError would be overwritten by any later system call. It is one value for the
// whole process.
DWORD lastError = 0;

// An empty path, or one that cannot be converted to UTF-16, gives INVALID_FILE_ATTRIBUTES. That
// makes IsFolder, IsFile and Exists all false for it.
DWORD Attributes(const std::string& path) {
  std::wstring wide;
  if (path.empty() || !ToWidePath(path, wide)) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(wide.c_str());
}

// WriteFile takes a DWORD count, so the data goes in pieces of at most 1 GiB; for example, 3 GiB
// takes three calls. A write of 0 bytes counts as failure, which keeps the loop from spinning.
bool WriteAll(HANDLE file, const uint8_t* data, size_t size) {
  while (size > 0) {
    const DWORD chunk = size > (DWORD(1) << 30) ? (DWORD(1) << 30) : DWORD(size);
    DWORD written = 0;
    if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

}  // namespace

namespace os {

// Windows accepts either slash between folders.
bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

bool IsFolder(const std::string& path) {
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::string& path) {
  const DWORD a = Attributes(path);
  // Folders and anything with the device attribute are not files.
  return a != INVALID_FILE_ATTRIBUTES && !(a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

bool Exists(const std::string& path) {
  return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool ListFolder(const std::string& folder, const std::function<void(std::string_view)>& entry) {
  std::wstring pattern;
  if (!ToWidePath(folder + "/*", pattern)) return false;
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(pattern.c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return false;
  do {
    std::string name;
    // A name that is not valid UTF-16 cannot be a game name: it is passed over.
    if (!platform::windows::ToUtf8(found.cFileName, name) || name == "." || name == "..") continue;
    entry(name);
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return true;
}

// On failure the code goes into lastError. A name that cannot be converted is recorded as
// ERROR_INVALID_NAME.
bool MakeFolder(const std::string& path) {
  std::wstring wide;
  if (!ToWidePath(path, wide)) {
    lastError = ERROR_INVALID_NAME;
    return false;
  }
  if (CreateDirectoryW(wide.c_str(), nullptr)) return true;
  const DWORD error = GetLastError();
  // An existing name is success only when it is a folder; a file of that name is a failure.
  if (error == ERROR_ALREADY_EXISTS && IsFolder(path)) return true;
  lastError = error;
  return false;
}

void ClearError() {
  lastError = 0;
}

std::string LastError() {
  return lastError ? platform::windows::ErrorText(lastError) : std::string();
}

}  // namespace os

std::string DefaultUserDir() {
  // APPDATA must be set, non-empty and convertible to UTF-8; otherwise there is no user folder.
  const wchar_t* appData = _wgetenv(L"APPDATA");
  if (!appData || !appData[0]) return std::string();
  const std::string dir = Utf8Path(appData);
  return dir.empty() ? std::string() : dir + "/Quarzel";
}

bool ReadFileAt(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
  out.clear();
  std::wstring wide;
  if (!ToWidePath(path, wide)) return false;
  // The share flags let other programs write, rename or delete the file while it is read, so the
  // length is rechecked after reading.
  HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  BY_HANDLE_FILE_INFORMATION info;
  // Only a file on a disk: never a console, a pipe or another device.
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !GetFileSizeEx(h, &size) || size.QuadPart < 0 ||
      uint64_t(size.QuadPart) > maxBytes) {
    CloseHandle(h);
    return false;
  }
  out.resize(size_t(size.QuadPart));
  size_t got = 0;
  // ReadFile also takes a DWORD, so reading goes in pieces of at most 1 GiB. A read of 0 bytes
  // ends the loop early.
  while (got < out.size()) {
    const size_t left = out.size() - got;
    const DWORD chunk = left > (DWORD(1) << 30) ? (DWORD(1) << 30) : DWORD(left);
    DWORD n = 0;
    if (!ReadFile(h, out.data() + got, chunk, &n, nullptr) || n == 0) break;
    got += n;
  }
  CloseHandle(h);
  if (got != out.size()) {  // the file shrank or the read failed: never hand out a half-read file
    out.clear();
    return false;
  }
  return true;
}

bool WriteFileAt(const std::string& target, const uint8_t* data, size_t size) {
  const WriteWatch& watch = CurrentWriteWatch();
  if (watch.mayWrite && !watch.mayWrite(target, size)) return false;
  std::wstring wideTarget, wideTemp;
  // Both names are converted before anything is created, so a bad name leaves no temporary file
  // behind.
  if (!ToWidePath(target, wideTarget) || !ToWidePath(target + ".tmp", wideTemp)) return false;
  HANDLE h =
      CreateFileW(wideTemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  // The data must be on the disk before the move makes it the file; the move itself is written through
  // before it returns, so a power cut leaves the old file or the new one.
  bool ok = WriteAll(h, data, size) && FlushFileBuffers(h);
  // The close result counts, as the write result does.
  if (!CloseHandle(h)) ok = false;
  // If the move fails, or anything before it did, the temporary file is deleted and the target is
  // left as it was.
  if (!ok || !MoveFileExW(wideTemp.c_str(), wideTarget.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(wideTemp.c_str());
    return false;
  }
  if (watch.written) watch.written(target);
  return true;
}

bool IsFolder(const std::string& path) {
  return os::IsFolder(path);
}

bool IsFile(const std::string& path) {
  return os::IsFile(path);
}

bool PathExists(const std::string& path) {
  return os::Exists(path);
}

std::string AbsolutePath(const std::string& path) {
  std::wstring wide;
  if (!ToWidePath(path, wide)) return path;
  // The first call, with no buffer, returns the size needed including the terminator. The second
  // returns the length without it. A result of n or more means the answer grew between the calls,
  // so the path is returned as given.
  const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  const DWORD got = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
  if (got == 0 || got >= n) return path;
  full.resize(got);
  const std::string out = Utf8Path(full);
  return out.empty() ? path : out;
}

std::string MakeTempFolder(const std::string& prefix) {
  wchar_t temp[MAX_PATH + 1];
  // A result larger than MAX_PATH is the size the buffer would have needed, so that path is given
  // up.
  const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  if (n == 0 || n > MAX_PATH) return std::string();
  const std::string base = Utf8Path(std::wstring_view(temp, n));
  if (base.empty()) return std::string();
  // A name no other folder has: the process and the clock, and a count for the rare clash.
  uint64_t seed = uint64_t(GetCurrentProcessId()) * 0x9E3779B97F4A7C15ull ^ GetTickCount64();
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // Each attempt steps the seed and builds six characters from shifted bits of it. Only a name
  // that already exists leads to another try, up to 100 in all; any other error returns "".
  for (int attempt = 0; attempt < 100; ++attempt) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    // A '/' is added only when the base does not already end in one.
    std::string name = base + (base.back() == '/' ? "" : "/") + prefix + "-";
    for (int i = 0; i < 6; ++i) name += kLetters[(seed >> (10 + 5 * i)) % 36];
    std::wstring wide;
    if (!ToWidePath(name, wide)) return std::string();
    if (CreateDirectoryW(wide.c_str(), nullptr)) return name;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return std::string();
  }
  return std::string();
}

void RemoveTree(const std::string& path) {
  std::wstring wide;
  if (path.empty() || !ToWidePath(path, wide)) return;
  std::error_code ec;
  // Passing the wide path keeps names outside ASCII intact. The error_code overload never throws,
  // so failures are ignored.
  std::filesystem::remove_all(std::filesystem::path(wide), ec);
}

std::FILE* OpenStream(const std::string& path, const char* mode) {
  std::wstring widePath, wideMode;
  if (!ToWidePath(path, widePath) || !ToWide(mode, wideMode)) return nullptr;
  // The mode is converted as well, because _wfopen takes both arguments as UTF-16.
  return _wfopen(widePath.c_str(), wideMode.c_str());
}

bool OutputFile::Create(const std::string& path) {
  Close();
  std::wstring wide;
  if (!ToWidePath(path, wide)) return false;
  // Other programs may read the file while it is recorded, but not write or delete it.
  // CREATE_ALWAYS empties an existing file.
  HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  // INVALID_HANDLE_VALUE has the same value as kNoFile, and it was rejected just above, so a
  // stored handle always counts as open.
  handle_ = reinterpret_cast<intptr_t>(h);
  return true;
}

bool OutputFile::Write(const uint8_t* data, size_t size) {
  if (!IsOpen()) return false;
  // If WriteAll fails, the file is closed, although part of the data may already be in it.
  if (WriteAll(reinterpret_cast<HANDLE>(handle_), data, size)) return true;
  Close();
  return false;
}

void OutputFile::SyncAndClose() {
  if (!IsOpen()) return;
  // The result of the flush is not checked.
  FlushFileBuffers(reinterpret_cast<HANDLE>(handle_));
  Close();
}

void OutputFile::Close() {
  if (!IsOpen()) return;
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
  // handle_ is reset so that a second Close, or the destructor, does nothing.
  handle_ = kNoFile;
}

}  // namespace files

#endif  // _WIN32
