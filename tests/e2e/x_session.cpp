/*
 * Helpers for end-to-end tests: starting child processes with a chosen environment and
 * descriptors, collecting their output under a deadline, starting Xvfb on a free display, decoding
 * PNG screenshots into RGB images and comparing regions of them, and driving a game window through
 * xdotool and import. Child::Spawn underlies Run, XServer::Start, GameWindow::LaunchCommand and
 * RunHeadless; each hands the child its stdout and stderr through the list of dup2 pairs. Each
 * GameWindow method that uses the game needs Launch or LaunchCommand to have succeeded first. Shot
 * and WindowName read window_, which FindAndFocus sets. Private descriptors live at 10 and above
 * with close-on-exec set, so only the numbers a child is explicitly given survive its exec.
 */
#include "e2e/x_session.h"

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// EnvironmentWith copies the test process's own environment from here.
extern char** environ;

namespace e2e {
namespace {

// Descriptors that our children must only get through an explicit dup2 are close-on-exec and kept
// above the standard three and the X server's fd 3: a dup2 onto the same number would keep the flag.
constexpr int kLowestPrivateFd = 10;

// Moves the descriptor to the lowest free number of at least 10, marked close-on-exec, and closes
// the original. A negative input passes through, so a failed open can be handed straight in; if
// the move fails, -1 comes back and the original is closed anyway.
int PrivateFd(int fd) {
  if (fd < 0) return fd;
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, kLowestPrivateFd);
  close(fd);
  return moved;
}

// If only one end could be moved, that end is closed, so a failed call leaves no descriptor open.
bool MakePipe(int fds[2]) {
  int raw[2];
  if (pipe2(raw, O_CLOEXEC) != 0) return false;
  fds[0] = PrivateFd(raw[0]);
  fds[1] = PrivateFd(raw[1]);
  if (fds[0] >= 0 && fds[1] >= 0) return true;
  if (fds[0] >= 0) close(fds[0]);
  if (fds[1] >= 0) close(fds[1]);
  return false;
}

// Append mode lets the stdout and stderr of one child share this descriptor without overwriting
// each other; the result is -1 when the file cannot be opened.
int OpenLog(const std::string& path) {
  return PrivateFd(open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
}

// code holds the exit code when the child exited and the signal number otherwise; Describe relies
// on the same split.
ExitStatus FromWaitStatus(int status) {
  ExitStatus s;
  s.exited = WIFEXITED(status);
  s.code = s.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return s;
}

// Keeps the last `lines` lines, each ended by a newline; shorter text is kept whole. With 50 lines
// and lines = 40, output starts at line index 10.
std::string Tail(const std::string& text, size_t lines) {
  std::vector<std::string> all;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) all.push_back(line);
  std::string out;
  for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) out += all[i] + "\n";
  return out;
}

// A file name for a kept screenshot: the test's name with everything but letters and digits replaced.
std::string KeptShotName(const std::string& what) {
  // This is null outside a running test, and the name then has no suite or test part.
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = "e2e-failed-";
  if (info) name += std::string(info->test_suite_name()) + "-" + info->name() + "-";
  name += what;
  // For "main menu" in test E2eGame.X this gives e2e-failed-E2eGame-X-main_menu.png; dashes stay.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
  return name + ".png";
}

}  // namespace

std::string ExitStatus::Describe() const {
  return exited ? "exit code " + std::to_string(code) : "killed by signal " + std::to_string(code);
}

std::unique_ptr<Child> Child::Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                    const std::vector<std::pair<int, int>>& dups, std::string* error) {
  // A bare name is looked up on the test process's PATH, not on the PATH in `env`.
  const std::string path = argv[0].find('/') == std::string::npos ? FindOnPath(argv[0]) : argv[0];
  if (path.empty()) {
    if (error) *error = "cannot start " + argv[0] + ": not on PATH";
    return nullptr;
  }
  // Everything the child needs is made before the fork: between fork and exec only plain system
  // calls are safe.
  std::vector<char*> args, vars;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& v : env) vars.push_back(const_cast<char*>(v.c_str()));
  vars.push_back(nullptr);
  // Becomes the child's stdin (see the first dup2 below), so no child reads from the test's
  // terminal.
  int devNull = PrivateFd(open("/dev/null", O_RDONLY | O_CLOEXEC));
  int execError[2];
  if (devNull < 0 || !MakePipe(execError)) {
    if (devNull >= 0) close(devNull);
    if (error) *error = "cannot start " + argv[0] + ": no descriptors left";
    return nullptr;
  }
  // Recorded before the fork so the child can tell that its parent already died before the death
  // signal was armed.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // Should the test binary itself be killed (a time-out of the test runner), no game and no X server
    // may outlive it. SIGTERM lets Xvfb remove its lock file; a game loses its X server with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // A parent that died between fork and prctl would never send the death signal; the child is
    // then re-parented, and getppid shows it.
    if (getppid() != parent) _exit(127);
    dup2(devNull, 0);
    // Sources are close-on-exec descriptors at 10 or above; a dup2 onto another number gives a
    // copy without the flag, so only the targets survive exec.
    for (const auto& [from, to] : dups) dup2(from, to);
    sigset_t none;
    sigemptyset(&none);
    // The signal mask and ignored dispositions survive exec; they are reset so that SIGTERM from
    // Stop or AskToQuit reaches the child.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGCHLD}) signal(sig, SIG_DFL);
    execve(path.c_str(), args.data(), vars.data());
    int code = errno;
    // The raw errno is written, and the parent takes exactly sizeof(int) bytes as the sign of a
    // failed exec.
    ssize_t ignored = write(execError[1], &code, sizeof(code));
    (void)ignored;
    // _exit, not exit, so the copy of the parent neither runs atexit handlers nor flushes stdio
    // buffers it inherited.
    _exit(127);
  }
  close(devNull);
  // Without closing the parent's write end, the read below would never see end-of-file after a
  // successful exec.
  close(execError[1]);
  if (pid < 0) {
    close(execError[0]);
    if (error) *error = "cannot start " + argv[0] + ": " + std::strerror(errno);
    return nullptr;
  }
  // Made before the check so that on exec failure the returned null destroys it, and ~Child then
  // reaps the process that ended with 127.
  std::unique_ptr<Child> child(new Child(pid));
  // The pipe closes at a successful exec; a failed one sends its errno first.
  int code = 0;
  ssize_t got;
  // Retries reads interrupted by a signal; end-of-file (0) means exec succeeded.
  while ((got = read(execError[0], &code, sizeof(code))) < 0 && errno == EINTR) {
  }
  close(execError[0]);
  // Only a full int counts as a failed exec.
  if (got == ssize_t(sizeof(code))) {
    if (error) *error = "cannot start " + argv[0] + ": " + std::strerror(code);
    return nullptr;
  }
  return child;
}

Child::~Child() {
  Stop();
}

// The status is cached because waitpid can reap a child only once; later calls return the same
// value. waitpid returns 0 while the child still runs.
std::optional<ExitStatus> Child::Poll() {
  if (status_) return status_;
  int status = 0;
  pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == pid_) status_ = FromWaitStatus(status);
  return status_;
}

// Polls every 10 ms and gives up at the deadline without stopping the child; a zero timeout makes
// a single check.
std::optional<ExitStatus> Child::Wait(Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!Poll()) {
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(Millis(10));
  }
  return status_;
}

// SIGTERM first, then after 5 s SIGKILL and a blocking wait, so status_ always holds a status
// afterwards.
void Child::Stop() {
  if (Poll()) return;
  kill(pid_, SIGTERM);
  // A sanitizer build checks for leaks on the way out, which takes a moment.
  if (Wait(Millis(5000))) return;
  kill(pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  status_ = FromWaitStatus(status);
}

// Reads stdout and stderr together through poll, so a child that fills one pipe while the other is
// being read cannot stall. A single deadline covers both reading and waiting; a child still
// running when it passes is stopped by ~Child on return.
RunResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& env, Millis timeout) {
  RunResult result;
  int out[2], err[2];
  if (!MakePipe(out)) {
    result.err = "no pipe";
    return result;
  }
  if (!MakePipe(err)) {
    close(out[0]);
    close(out[1]);
    result.err = "no pipe";
    return result;
  }
  std::string error;
  std::unique_ptr<Child> child = Child::Spawn(argv, env, {{out[1], 1}, {err[1], 2}}, &error);
  // Closing the parent's write ends lets end-of-file arrive once the child closes its own copies.
  close(out[1]);
  close(err[1]);
  if (!child) {
    close(out[0]);
    close(err[0]);
    result.err = error;
    return result;
  }
  const auto deadline = Clock::now() + timeout;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  // Counts the pipes that have not yet reached end-of-file.
  int open = 2;
  while (open > 0) {
    auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now()).count();
    if (left <= 0) break;
    // The wait is bounded by the remaining time; a zero return means the deadline passed.
    int n = poll(fds, 2, static_cast<int>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[65536];
      ssize_t got = read(fds[i].fd, buf, sizeof(buf));
      if (got > 0) {
        sinks[i]->append(buf, size_t(got));
      } else if (got == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (pollfd& p : fds)
    if (p.fd >= 0) close(p.fd);
  // Clamped at zero, so a deadline already spent leaves Wait one final check.
  auto left = std::max<Millis::rep>(0, std::chrono::duration_cast<Millis>(deadline - Clock::now()).count());
  result.status = child->Wait(Millis(left));
  // An empty status means the child still runs; its destructor stops it when Run returns.
  if (!result.status) result.err += "\n(" + argv[0] + " ran out of time and was stopped)";
  return result;
}

// Overridden names are dropped from the copy and appended at the end. With DISPLAY=:0 inherited
// and {"DISPLAY", ":5"} given, only DISPLAY=:5 remains; empty overrides give a plain copy.
std::vector<std::string> EnvironmentWith(const std::vector<std::pair<std::string, std::string>>& overrides) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool replaced =
        std::any_of(overrides.begin(), overrides.end(), [&](const auto& o) { return o.first == name; });
    if (!replaced) env.push_back(entry);
  }
  for (const auto& [name, value] : overrides) env.push_back(name + "=" + value);
  return env;
}

// An empty PATH entry means the current directory, and an unset PATH falls back to /usr/bin:/bin.
// The first regular executable file wins; callers treat the empty result as "not installed".
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return std::string();
}

// mkdtemp fills in the XXXXXX in place; an empty TMPDIR counts as unset, and path_ stays empty on
// failure.
TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/quarzel-e2e-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back(0);
  if (mkdtemp(buf.data())) path_ = buf.data();
}

// The error_code overload keeps the destructor from throwing.
TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// True only if the stream survived opening, writing and the flush.
bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out.flush());
}

// Xvfb writes its display number and a newline to fd 3, which receives the pipe's write end, once
// it accepts connections.
std::unique_ptr<XServer> XServer::Start(const std::string& logPath, std::string* error) {
  int fds[2];
  if (!MakePipe(fds)) {
    *error = "no pipe for Xvfb";
    return nullptr;
  }
  int log = OpenLog(logPath);
  // Without -noreset the server resets when its first client goes, and a window can silently fail to
  // appear; -displayfd makes it pick a free display and tell us which once it accepts connections.
  std::unique_ptr<Child> child = Child::Spawn(
      {"Xvfb", "-displayfd", "3", "-noreset", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
      EnvironmentWith({}), {{fds[1], 3}, {log, 1}, {log, 2}}, error);
  // With the parent's copy closed, an Xvfb that dies before writing gives end-of-file instead of a
  // hang.
  close(fds[1]);
  if (log >= 0) close(log);
  if (!child) {
    close(fds[0]);
    return nullptr;
  }
  std::string number;
  const auto deadline = Clock::now() + Millis(15000);
  // Reads until a newline arrives; an error, end-of-file or the 15 s deadline ends the loop
  // through got <= 0.
  while (number.find('\n') == std::string::npos) {
    auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now()).count();
    pollfd p{fds[0], POLLIN, 0};
    int n = left > 0 ? poll(&p, 1, static_cast<int>(left)) : 0;
    if (n < 0 && errno == EINTR) continue;
    char buf[64];
    ssize_t got = n > 0 ? read(fds[0], buf, sizeof(buf)) : 0;
    if (got <= 0) break;
    number.append(buf, size_t(got));
  }
  close(fds[0]);
  // For "7\n" the server is ":7"; empty or non-digit text is an error, and the Child destroyed on
  // return stops Xvfb.
  number = number.substr(0, number.find('\n'));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
    auto status = child->Poll();
    *error = "Xvfb gave no display number (" + (status ? status->Describe() : std::string("still running")) +
             "); its log:\n" + Tail(ReadFile(logPath), 20);
    return nullptr;
  }
  return std::unique_ptr<XServer>(new XServer(std::move(child), ":" + number));
}

// Uses libpng's simplified API. Setting the format to RGB after the header is read makes libpng
// convert every input to 8-bit RGB, 3 bytes a pixel; a row stride of 0 packs rows tightly, as At
// expects.
std::optional<Image> Image::FromPng(const std::string& bytes) {
  png_image png;
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return std::nullopt;
  png.format = PNG_FORMAT_RGB;
  Image image;
  image.width_ = int(png.width);
  image.height_ = int(png.height);
  image.rgb_.resize(PNG_IMAGE_SIZE(png));
  // A failed finish is freed here; a successful one has already released libpng's state.
  if (!png_image_finish_read(&png, nullptr, image.rgb_.data(), 0, nullptr)) {
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

// All zero bytes; FindAndFocus compares a screenshot against this to tell an unpainted window.
Image Image::Black(int width, int height) {
  Image image;
  image.width_ = width;
  image.height_ = height;
  image.rgb_.assign(size_t(width) * size_t(height) * 3, 0);
  return image;
}

// Row-major, 3 bytes a pixel, with no bounds check: at width 640, (2,1) starts at byte (640 + 2) *
// 3 = 1926.
Rgb Image::At(int x, int y) const {
  const uint8_t* p = rgb_.data() + (size_t(y) * size_t(width_) + size_t(x)) * 3;
  return Rgb{p[0], p[1], p[2]};
}

namespace {

// Any channel that moves by more than the tolerance counts; a tolerance of 0 catches every change.
bool Differs(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance ||
         std::abs(a.b - b.b) > tolerance;
}

// A pixel outside either image counts as different, so comparing images of different sizes reports
// the missing part instead of reading past an edge.
template <typename F>
void ForEachDifference(const Image& a, const Image& b, Rect area, int tolerance, F&& f) {
  for (int y = area.y0; y < area.y1; ++y) {
    for (int x = area.x0; x < area.x1; ++x) {
      bool inA = x >= 0 && y >= 0 && x < a.Width() && y < a.Height();
      bool inB = x >= 0 && y >= 0 && x < b.Width() && y < b.Height();
      if (!inA || !inB || Differs(a.At(x, y), b.At(x, y), tolerance)) f(x, y);
    }
  }
}

}  // namespace

// Differences inside any mask are not counted.
int CountDifferent(const Image& a, const Image& b, Rect area, int tolerance, const std::vector<Rect>& masks) {
  int count = 0;
  ForEachDifference(a, b, area, tolerance, [&](int x, int y) {
    if (std::none_of(masks.begin(), masks.end(), [&](const Rect& m) { return m.Contains(x, y); })) ++count;
  });
  return count;
}

// The bounds start inverted so the first difference sets all four sides; they are half-open.
// Differences at (5,7) and (9,8) give {5,7,10,9}; with no difference a default Rect comes back.
Rect DifferenceBounds(const Image& a, const Image& b, Rect area, int tolerance) {
  Rect bounds{area.x1, area.y1, area.x0, area.y0};
  ForEachDifference(a, b, area, tolerance, [&](int x, int y) {
    bounds.x0 = std::min(bounds.x0, x);
    bounds.y0 = std::min(bounds.y0, y);
    bounds.x1 = std::max(bounds.x1, x + 1);
    bounds.y1 = std::max(bounds.y1, y + 1);
  });
  return bounds.Empty() ? Rect{} : bounds;
}

// The area is clipped to the image, and a pixel counts only when all three channels reach `least`,
// so pure red fails at 200.
int CountBright(const Image& image, Rect area, int least) {
  int count = 0;
  for (int y = std::max(0, area.y0); y < std::min(image.Height(), area.y1); ++y) {
    for (int x = std::max(0, area.x0); x < std::min(image.Width(), area.x1); ++x) {
      Rgb p = image.At(x, y);
      if (p.r >= least && p.g >= least && p.b >= least) ++count;
    }
  }
  return count;
}

GameWindow::~GameWindow() = default;

// The test's environment with DISPLAY pointing at this server, for xdotool and import.
std::vector<std::string> GameWindow::XEnv() const {
  return EnvironmentWith({{"DISPLAY", server_.Display()}});
}

bool GameWindow::Launch(const std::vector<std::string>& extraArgs, std::string* error) {
  std::vector<std::pair<std::string, std::string>> vars = {
      // SDL must fail loudly rather than fall back to some invisible driver.
      {"SDL_VIDEODRIVER", "x11"},
      {"SDL_AUDIODRIVER", "dummy"},
      // With no session bus libdbus leaks while SDL starts, which the leak checker would report.
      {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
      // Mesa's software GL would keep a shader cache in the home folder of whoever runs the tests.
      {"MESA_SHADER_CACHE_DISABLE", "true"},
  };
  // Extra arguments are appended after these, so they come last on the command line.
  std::vector<std::string> argv = {
      QUARZEL_GAME_BINARY, "--data", QUARZEL_DATA_DIR, "--user-dir", dir_.File("user"), "--scale", "1"};
  argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
  return LaunchCommand(argv, vars, error);
}

bool GameWindow::LaunchCommand(const std::vector<std::string>& argv,
                               std::vector<std::pair<std::string, std::string>> vars, std::string* error) {
  // Appended last, so it overrides any DISPLAY given by the caller; both output streams go to
  // game.log, which Log reads.
  vars.emplace_back("DISPLAY", server_.Display());
  int log = OpenLog(dir_.File("game.log"));
  game_ = Child::Spawn(argv, EnvironmentWith(vars), {{log, 1}, {log, 2}}, error);
  if (log >= 0) close(log);
  return game_ != nullptr;
}

::testing::AssertionResult GameWindow::FindAndFocus(Millis timeout) {
  // Every 100 ms it checks that the game still runs and the deadline, then tries each matching
  // window id; `last` keeps the latest reason for the failure message.
  const auto deadline = Clock::now() + timeout;
  std::string last = "no visible window of that name";
  // SDL may replace the window it showed first when it sets up the renderer, so a window counts only
  // once it shows a picture; and with no window manager the focus is set and checked by hand
  // (windowactivate cannot work).
  for (;; std::this_thread::sleep_for(Millis(100))) {
    if (auto status = game_->Poll())
      return ::testing::AssertionFailure()
             << "the game ended (" << status->Describe() << ") before it showed a window; its log:\n"
             << Log();
    if (Clock::now() >= deadline)
      return ::testing::AssertionFailure()
             << "no window named Quarzel showed a picture and took the focus within " << timeout.count()
             << " ms (" << last << "); the game's log:\n"
             << Log();
    RunResult found =
        Run({"xdotool", "search", "--onlyvisible", "--name", "^Quarzel$"}, XEnv(), Millis(5000));
    std::stringstream ids(found.out);
    for (std::string id; ids >> id;) {
      // Set before Shot because Shot captures window_; after a failure it keeps the last id tried.
      window_ = id;
      std::string error;
      std::optional<Image> shot = Shot(&error);
      if (!shot) {
        last = error;
        continue;
      }
      // An entirely black picture, at tolerance 0, counts as not yet painted.
      if (CountDifferent(*shot, Image::Black(shot->Width(), shot->Height()),
                         Rect{0, 0, shot->Width(), shot->Height()}, 0) == 0) {
        last = "window " + id + " shows no picture yet";
        continue;
      }
      RunResult focus = Run({"xdotool", "windowfocus", "--sync", id}, XEnv(), Millis(3000));
      RunResult check = Run({"xdotool", "getwindowfocus"}, XEnv(), Millis(3000));
      std::stringstream focused(check.out);
      std::string focusedId;
      // Success only when getwindowfocus reports the very id just focused.
      if (focus.Ok() && check.Ok() && (focused >> focusedId) && focusedId == id)
        return ::testing::AssertionSuccess();
      last = "cannot focus window " + id + ": " + focus.err + check.err;
    }
  }
}

std::string GameWindow::WindowName() const {
  RunResult r = Run({"xdotool", "getwindowname", window_}, XEnv(), Millis(5000));
  // xdotool ends its output with a newline, removed below.
  std::string name = r.out;
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  return name;
}

::testing::AssertionResult GameWindow::HoldKey(const std::string& key, Millis hold) {
  char seconds[32];
  // 150 ms becomes "0.150", the seconds xdotool's sleep takes between keydown and keyup.
  std::snprintf(seconds, sizeof(seconds), "%.3f", double(hold.count()) / 1000.0);
  RunResult r = Run({"xdotool", "keydown", key, "sleep", seconds, "keyup", key}, XEnv(), Millis(10000));
  if (r.Ok()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "xdotool could not hold " << key << ": " << r.err;
}

std::optional<Image> GameWindow::Shot(std::string* error, std::string* png) const {
  // `error` must be non-null, since every failure writes to it.
  RunResult r = Run({"import", "-window", window_, "png:-"}, XEnv(), Millis(10000));
  if (!r.Ok()) {
    *error = "import failed: " + r.err;
    return std::nullopt;
  }
  std::optional<Image> image = Image::FromPng(r.out);
  if (!image) *error = "import gave no PNG: " + r.err;
  // Only a successful import reaches here; the bytes are kept even when decoding failed, so
  // WaitForPicture can save them.
  if (png) *png = std::move(r.out);
  return image;
}

::testing::AssertionResult GameWindow::WaitForPicture(const std::string& what, Millis timeout,
                                                      const std::function<std::string(const Image&)>& check,
                                                      Image* seen) {
  // Checks at least once even with a zero timeout, then every 50 ms; `why` holds the latest reason
  // and `png` the last captured bytes.
  const auto deadline = Clock::now() + timeout;
  std::string why, png;
  for (;;) {
    // A game that ended fails at once instead of waiting out the timeout.
    if (auto status = game_->Poll())
      return ::testing::AssertionFailure()
             << "the game ended (" << status->Describe() << ") while waiting for " << what << "; its log:\n"
             << Log();
    std::string error;
    std::optional<Image> image = Shot(&error, &png);
    if (image) {
      why = check(*image);
      if (why.empty()) {
        if (seen) *seen = std::move(*image);
        return ::testing::AssertionSuccess();
      }
    } else {
      why = error;
    }
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(Millis(50));
  }
  std::string kept = KeptShotName(what);
  // The screenshot is written relative to the working directory; with no capture or a failed
  // write, none is named.
  if (png.empty() || !WriteFile(kept, png)) kept = "(none kept)";
  return ::testing::AssertionFailure() << "no " << what << " within " << timeout.count() << " ms: " << why
                                       << "\nlast screenshot: " << std::filesystem::absolute(kept).string();
}

void GameWindow::AskToQuit() {
  // Only a running child is signalled, so a reaped pid that may have been reused is never hit.
  if (!game_->Poll()) kill(game_->Pid(), SIGTERM);
}

std::optional<ExitStatus> GameWindow::WaitExit(Millis timeout) {
  // A timeout returns nullopt and leaves the game running.
  return game_->Wait(timeout);
}

std::string GameWindow::Log() const {
  // Only the last 40 lines of game.log.
  return Tail(ReadFile(dir_.File("game.log")), 40);
}

::testing::AssertionResult RunHeadless(const TempDir& dir, const std::vector<std::string>& script,
                                       const std::vector<std::string>& extraArgs) {
  std::string text;
  // Every script line, the last included, ends with a newline.
  for (const std::string& line : script) text += line + "\n";
  const std::string scriptPath = dir.File("headless.txt"), logPath = dir.File("headless.log");
  if (!WriteFile(scriptPath, text)) return ::testing::AssertionFailure() << "cannot write " << scriptPath;
  std::vector<std::string> argv = {QUARZEL_GAME_BINARY,
                                   "--headless",
                                   "--script",
                                   scriptPath,
                                   "--data",
                                   QUARZEL_DATA_DIR,
                                   "--user-dir",
                                   dir.File("headless-user")};
  argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
  std::string error;
  int log = OpenLog(logPath);
  std::unique_ptr<Child> child = Child::Spawn(argv, EnvironmentWith({}), {{log, 1}, {log, 2}}, &error);
  if (log >= 0) close(log);
  if (!child) return ::testing::AssertionFailure() << error;
  // Allowed 60 s; on a timeout the Child is destroyed on return, which stops it.
  std::optional<ExitStatus> status = child->Wait(Millis(60000));
  // Only exit code 0 counts; a signal or another code fails with the log's tail.
  if (status && status->exited && status->code == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the headless run ended with " << (status ? status->Describe() : std::string("a timeout"))
         << "; its log:\n"
         << Tail(ReadFile(logPath), 40);
}

}  // namespace e2e
