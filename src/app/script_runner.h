// The headless script runner: the real start-up and main loop on the headless backend, with a clock that
// advances 30 ms per frame, driven by a script of lines:
//   wait N          run N frames
//   press VK        key down, then key up
//   down VK / up VK
//   mouse X Y       move the mouse to pixel (X, Y) of the 640 x 480 picture
//   click left|right  press and release a mouse button where the mouse is
//   wheel N         turn the mouse wheel N steps (negative: toward the user)
//   shot FILE.png   the back buffer as a PNG
//   expect-mode N   fail (exit 3) unless the game mode is N
//   dump FILE.json  the game state as JSON
//   controls FILE   from here on the keys of a controls file (as controls.cfg); a script starts with the
//                   standard keys, whatever the user folder's controls.cfg says
//   # ...           a comment
// VK is a virtual-key code, or a name: a letter A..Z, ENTER, ESC, SPACE, TAB, BACKSPACE, SHIFT, CTRL, ALT,
// LEFT, UP, RIGHT, DOWN, F1..F12, NUM0..NUM9 (keypad), DIGIT0..DIGIT9 (the number row), PAGEUP, PAGEDOWN,
// and the others of app/key_names.cpp.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/key_names.h"
#include "platform/headless/headless.h"

struct ScriptOptions {
  platform::headless::HeadlessConfig config;
  // Runs right after the start-up, before the first line (for example to start a mission); false ends
  // the run with exit code 1.
  std::function<bool()> afterStartup;
  // A demo plays: the wait lines run its frames and lines that press keys or move the mouse are refused.
  bool replaying = false;
};

// Exit codes: 0 at the end of the script, 2 for a malformed line, 3 for a failed expectation; the
// game's own exit code when it ends before the script does; 1 when it cannot start.
int RunScriptFile(const std::string& path, const ScriptOptions& options);
int RunScript(const std::vector<std::string>& lines, const ScriptOptions& options);
// Runs the game headless until the demo started by `afterStartup` has played its last frame (or the game
// ended); the game's exit code, 0 when the demo played through.
int RunWholeReplay(const ScriptOptions& options);
// Plays a demo headless as fast as the machine allows and prints one line of JSON on standard output:
// {"frames": N, "seconds": S, "fps": F, "medianUs": M, "p99Us": P, "result": R}, S the time the frames took
// together, R the mission's result at the end (0 when there is no mission). 0, or 1 (with the reason on
// standard error) when the demo cannot be played.
int RunTimedemo(const std::string& path, const platform::headless::HeadlessConfig& config);

// The same timedemo a frame at a time, for a caller that must hand control back between frames (the
// browser page runs it in slices between its animation frames).
class Timedemo {
 public:
  Timedemo();
  ~Timedemo();
  // The game's start-up headless and the demo's start. False, with the reason, when the demo cannot be
  // played.
  bool Start(const std::string& path, const platform::headless::HeadlessConfig& config, std::string& error);
  // Runs and times the next frame; false (and nothing run) once the demo has played its last frame or the
  // game has ended.
  bool Step();
  // Ends the replay; the line of JSON that RunTimedemo prints (without its line break).
  std::string Finish();

 private:
  std::unique_ptr<platform::headless::HeadlessBackend> backend_;
  bool running_ = false;
  int gameCode_ = 0;
  std::vector<double> micros_;     // how long each frame took on the clock
  std::vector<double> cpuMicros_;  // and by the processor time this thread used
  bool cpuKnown_ = false;          // whether the system tells that time
};

// One frame of the main loop on the headless clock, as the real loop sees it: a pass that finds the frame
// not yet due (or due already, at the start), then the clock moves on 30 ms and passes run until the
// frame has run. `running` turns false, with the exit code, when the loop ends.
void RunHeadlessFrame(platform::headless::HeadlessHost& host, bool& running, int& exitCode);
// Hands every queued event to the main loop, one per pass, without running a frame.
void DrainHeadlessEvents(platform::headless::HeadlessHost& host, bool& running, int& exitCode);

// The JSON state dump of the running game.
std::string DumpState();
