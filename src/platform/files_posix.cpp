// Files on Linux and the other POSIX systems.
#ifndef _WIN32

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/files.h"
#include "platform/os_files.h"

namespace files {
namespace {

// Makes a finished rename lasting by syncing the folder that holds the name. The folder is opened
// read-only with O_DIRECTORY, so a path that is not a folder fails the open. Every failure is
// silent because callers treat this step as best effort.
void SyncFolder(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

namespace os {

// Only '/' separates folders here; a backslash is an ordinary character in a POSIX name.
bool IsSeparator(char c) {
  return c == '/';
}

// stat follows symbolic links, so a link to a folder counts as a folder.
bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Only a regular file counts: a folder, a FIFO or a device gives false.
bool IsFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Calls `entry` for each name except "." and "..", in whatever order readdir gives. False only
// when the folder cannot be opened.
bool ListFolder(const std::string& folder, const std::function<void(std::string_view)>& entry) {
  DIR* d = opendir(folder.c_str());
  if (!d) return false;
  while (dirent* e = readdir(d)) {
    const std::string_view name(e->d_name);
    if (name != "." && name != "..") entry(name);
  }
  closedir(d);
  return true;
}

// Makes one level only, so the parent must already exist. An existing name counts as success; any
// other failure leaves errno for LastError.
bool MakeFolder(const std::string& path) {
  return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

void ClearError() {
  errno = 0;
}

// Reads errno, so it is meaningful only when ClearError ran before the failing call. An empty
// string means no error was recorded.
std::string LastError() {
  const int error = errno;
  return error ? std::string(std::strerror(error)) : std::string();
}

}  // namespace os

// Each variable is used only when it is an absolute path. For example, XDG_DATA_HOME="data" is
// passed over and HOME is tried next.
std::string DefaultUserDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/quarzel";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share/quarzel";
  return std::string();
}

bool ReadFileAt(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
  out.clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // The size comes from fstat on the open descriptor, so the check and the read concern the same
  // file.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > maxBytes) {
    close(fd);
    return false;
  }
  out.resize(size_t(st.st_size));
  size_t got = 0;
  // read may return fewer bytes than asked for, so the loop continues until the size is reached.
  // EINTR is retried, and 0 (an early end) stops the loop.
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
  const WriteWatch& watch = CurrentWriteWatch();
  if (watch.mayWrite && !watch.mayWrite(target, size)) return false;
  const std::string temp = target + ".tmp";
  // The temporary file sits beside the target, so the rename stays on one filesystem. O_TRUNC
  // empties a ".tmp" left by an earlier crash.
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
  // close can report a write error the kernel had deferred, so its result counts too.
  if (close(fd) != 0) ok = false;
  // Any failure removes the temporary file and leaves the target as it was.
  if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  // And the rename itself is only lasting once the folder that holds the name is synced too. The new
  // file is complete either way, so a folder that cannot be synced does not undo the save.
  const size_t slash = target.rfind('/');
  // The folder of the target: "opts.dat" gives ".", "/x" gives "/", and "a/b/c" gives "a/b".
  SyncFolder(slash == std::string::npos ? std::string(".")
             : slash == 0               ? std::string("/")
                                        : target.substr(0, slash));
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
  std::error_code error;
  std::filesystem::path where = std::filesystem::absolute(path, error);
  if (error) where = path;
  // lexically_normal resolves "." and ".." as text, without following links. For example,
  // "a/../b/./c" with /home as the working directory gives "/home/b/c".
  return where.lexically_normal().string();
}

std::string MakeTempFolder(const std::string& prefix) {
  std::string name = "/tmp/" + prefix + "-XXXXXX";
  // mkdtemp fills in the six X's and creates the folder, always under /tmp.
  return mkdtemp(name.data()) ? name : std::string();
}

void RemoveTree(const std::string& path) {
  std::error_code ec;
  // The error_code overload never throws, so failures are ignored.
  if (!path.empty()) std::filesystem::remove_all(path, ec);
}

std::FILE* OpenStream(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

bool OutputFile::Create(const std::string& path) {
  // Any file already open is closed first. O_TRUNC empties an existing file.
  Close();
  handle_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return handle_ >= 0;
}

// If a write fails, the file is closed, although the bytes already written stay in it. A Write on
// a closed file returns false.
bool OutputFile::Write(const uint8_t* data, size_t size) {
  size_t done = 0;
  while (IsOpen() && done < size) {
    const ssize_t n = write(int(handle_), data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Close();
      return false;
    }
    done += size_t(n);
  }
  return IsOpen();
}

void OutputFile::SyncAndClose() {
  if (!IsOpen()) return;
  // The result of fsync is not checked.
  fsync(int(handle_));
  Close();
}

void OutputFile::Close() {
  if (!IsOpen()) return;
  close(int(handle_));
  // handle_ is reset so that a second Close, or the destructor, does nothing.
  handle_ = kNoFile;
}

}  // namespace files

#endif  // !_WIN32
