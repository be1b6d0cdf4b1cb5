// The system's helpers on Linux and the other POSIX systems.
#ifndef _WIN32

#include <time.h>
#include <unistd.h>

#include "platform/system.h"

namespace platform {

std::vector<std::string> CommandLine(int argc, char** argv) {
  // Every argument is copied unchanged, the program's name first.
  return std::vector<std::string>(argv, argv + argc);
}

void AttachToConsole() {}

std::string ExecutableDir() {
  char buf[4096];
  // readlink does not end the text with a zero, so one byte is kept free for it. A result of -1
  // (failure) or 0 gives "".
  ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return std::string();
  buf[n] = 0;
  std::string path(buf);
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool LocalTime(int64_t seconds, std::tm& out) {
  const std::time_t when = std::time_t(seconds);
  return localtime_r(&when, &out) != nullptr;
}

double ThreadCpuMicros() {
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return -1.0;
  // For 2 s and 500000 ns, this gives 2000500 microseconds.
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

}  // namespace platform

#endif  // !_WIN32
