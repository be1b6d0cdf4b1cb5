// The system's helpers on Windows.
#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>

#include "platform/system.h"
#include "platform/windows_text.h"

namespace platform {

std::vector<std::string> CommandLine(int argc, char** argv) {
  // The C library's argv is in the system's legacy code page, which cannot spell every file name.
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> out;
  bool ok = wide != nullptr;
  for (int i = 0; ok && i < count; ++i) {
    std::string arg;
    ok = windows::ToUtf8(wide[i], arg);
    out.push_back(std::move(arg));
  }
  if (wide) LocalFree(wide);
  if (!ok) out.assign(argv, argv + argc);
  return out;
}

void AttachToConsole() {
  // The game is a windowed program: started from a console, it writes into that one; started with its
  // output sent elsewhere, it keeps that.
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out != nullptr && out != INVALID_HANDLE_VALUE) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  std::FILE* ignored = nullptr;
  ignored = std::freopen("CONOUT$", "w", stdout);
  ignored = std::freopen("CONOUT$", "w", stderr);
  (void)ignored;
}

std::string ExecutableDir() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (n == 0) return std::string();
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    if (path.size() > 32768) return std::string();
    path.resize(path.size() * 2);
  }
  const std::string utf8 = windows::Utf8Path(path);
  const size_t slash = utf8.rfind('/');
  return slash == std::string::npos ? std::string() : utf8.substr(0, slash);
}

bool LocalTime(int64_t seconds, std::tm& out) {
  const std::time_t when = std::time_t(seconds);
  return localtime_s(&out, &when) == 0;
}

double ThreadCpuMicros() {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return -1.0;
  auto ticks = [](const FILETIME& f) { return (uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
  return double(ticks(kernel) + ticks(user)) / 10.0;  // in steps of 100 ns
}

}  // namespace platform

#endif  // _WIN32
