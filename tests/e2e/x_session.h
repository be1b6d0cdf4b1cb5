// Helpers for driving the real game binary in a real X window: child processes that are always ended
// and reaped, a private Xvfb server, the game's window (keys through xdotool, screenshots through
// ImageMagick's import) and RGB pictures to compare with a tolerance.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace e2e {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

// How a child process ended.
struct ExitStatus {
  bool exited = false;  // false: killed by a signal
  int code = 0;         // the exit code, or the signal number
  std::string Describe() const;
};

// A started process. Whatever happens to the test, the destructor ends it (SIGTERM, a short grace,
// then SIGKILL) and reaps it, so no test leaves a game or an X server behind.
class Child {
 public:
  // `dups` are (open descriptor, descriptor number in the child) pairs. Standard input is /dev/null.
  // The program is looked up on PATH when argv[0] has no slash. The child is sent SIGTERM should this
  // process die without ending it.
  static std::unique_ptr<Child> Spawn(const std::vector<std::string>& argv,
                                      const std::vector<std::string>& env,
                                      const std::vector<std::pair<int, int>>& dups, std::string* error);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return pid_; }
  // The status once the process has ended; never blocks.
  std::optional<ExitStatus> Poll();
  std::optional<ExitStatus> Wait(Millis timeout);
  void Stop();

 private:
  explicit Child(pid_t pid) : pid_(pid) {}
  pid_t pid_;
  std::optional<ExitStatus> status_;
};

// Output and status of a short helper program (xdotool, import).
struct RunResult {
  std::optional<ExitStatus> status;  // empty when the program could not start or ran out of time
  std::string out, err;
  bool Ok() const { return status && status->exited && status->code == 0; }
};
RunResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& env, Millis timeout);

// This process's environment with some variables set or replaced.
std::vector<std::string> EnvironmentWith(const std::vector<std::pair<std::string, std::string>>& overrides);

// The full path of an executable of this name on PATH, or "".
std::string FindOnPath(const std::string& name);

// A fresh directory under TMPDIR (or /tmp), removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  bool Ok() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
bool WriteFile(const std::string& path, const std::string& bytes);

// An Xvfb server of its own for one test, on the display number it picks itself.
class XServer {
 public:
  static std::unique_ptr<XServer> Start(const std::string& logPath, std::string* error);
  const std::string& Display() const { return display_; }

 private:
  XServer(std::unique_ptr<Child> child, std::string display) : child_(std::move(child)), display_(display) {}
  std::unique_ptr<Child> child_;
  std::string display_;
};

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

// A half-open rectangle of pixels.
struct Rect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  Rect Grown(int by) const { return Rect{x0 - by, y0 - by, x1 + by, y1 + by}; }
};

class Image {
 public:
  static std::optional<Image> FromPng(const std::string& bytes);
  static std::optional<Image> LoadPng(const std::string& path) { return FromPng(ReadFile(path)); }
  static Image Black(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb At(int x, int y) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> rgb_;
};

// Pixels inside `area` (and outside every mask) where some channel differs by more than `tolerance`.
// The pictures must have the same size; pixels outside either picture count as different.
int CountDifferent(const Image& a, const Image& b, Rect area, int tolerance,
                   const std::vector<Rect>& masks = {});
// The smallest rectangle holding every pixel of `area` that differs; empty when none does.
Rect DifferenceBounds(const Image& a, const Image& b, Rect area, int tolerance);
// Pixels inside `area` whose three channels are all at least `least`.
int CountBright(const Image& image, Rect area, int least);

// The game binary running in an X window, with its user folder and its log in a temporary folder.
class GameWindow {
 public:
  GameWindow(const XServer& server, const TempDir& dir) : server_(server), dir_(dir) {}
  ~GameWindow();

  // Starts the game windowed at scale 1 on the server.
  bool Launch(const std::vector<std::string>& extraArgs, std::string* error);
  // Starts a command line as it stands (an installed game as its launcher would start it) on the server,
  // with these environment variables set or replaced.
  bool LaunchCommand(const std::vector<std::string>& argv,
                     std::vector<std::pair<std::string, std::string>> vars, std::string* error);
  // Waits for the game's window to show a picture and gives it the keyboard focus.
  ::testing::AssertionResult FindAndFocus(Millis timeout);
  const std::string& WindowId() const { return window_; }
  std::string WindowName() const;
  // Holds a key (an X keysym name) for `hold`: a bare tap could fall between two 30 ms frames.
  ::testing::AssertionResult HoldKey(const std::string& key, Millis hold = Millis(50));
  std::optional<Image> Shot(std::string* error, std::string* png = nullptr) const;

  // Takes screenshots until `check` returns "" for one (it returns why a picture does not fit yet).
  // On a timeout the last screenshot is kept in the working folder and the failure says where.
  ::testing::AssertionResult WaitForPicture(const std::string& what, Millis timeout,
                                            const std::function<std::string(const Image&)>& check,
                                            Image* seen = nullptr);
  // Asks the game to end the way a desktop session does at log-out (SIGTERM).
  void AskToQuit();
  std::optional<ExitStatus> WaitExit(Millis timeout);
  std::string Log() const;

 private:
  std::vector<std::string> XEnv() const;

  const XServer& server_;
  const TempDir& dir_;
  std::unique_ptr<Child> game_;
  std::string window_;
};

// Runs the game without a window on a script (one line each) and fails when it does not end with 0.
::testing::AssertionResult RunHeadless(const TempDir& dir, const std::vector<std::string>& script,
                                       const std::vector<std::string>& extraArgs);

}  // namespace e2e
