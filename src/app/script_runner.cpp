/*
 * Drives the game without a window, on the headless backend, through the real start-up and main
 * loop, for scripts, whole demo replays and timedemos. Each entry point calls app::Startup first
 * and then sets the standard controls, so every later step works on the global `game`. RunScript
 * turns each line into host events and drains them, runs frames through RunHeadlessFrame, or
 * inspects the game with a PNG, a mode check or a DumpState JSON file. RunWholeReplay and Timedemo
 * just run frames until the replay runs out. Timedemo times each frame two ways and, in Finish,
 * reduces the times to a median and a 99th percentile.
 */
#include "app/script_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/app.h"
#include "app/controls.h"
#include "app/demo_session.h"
#include "app/game_globals.h"
#include "app/key_names.h"
#include "app/png_writer.h"
#include "frontend/controls_screen.h"
#include "frontend/load_save_screen.h"
#include "frontend/shop_screen.h"
#include "frontend/world_map_screen.h"
#include "level/level.h"
#include "platform/system.h"
#include "platform/virtual_keys.h"
#include "sound/music.h"
#include "util/ascii.h"
#include "util/json_writer.h"

namespace {

// Splits on any whitespace, so no word is empty and a blank line gives an empty vector.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> parts;
  std::istringstream in(line);
  std::string w;
  while (in >> w) parts.push_back(w);
  return parts;
}

}  // namespace

// Any screen that may be absent (level, world map, shop, save/load, controls screen) is written as
// null. The campaign is written as its kWords packed words.
std::string DumpState() {
  JsonWriter w;
  w.BeginObject();
  w.Key("gameMode");
  w.Int(game->gameMode);
  w.Key("gameTicks");
  w.UInt(game->gameTicks);
  w.Key("options");
  w.UInt(game->options);
  // the piece of music the screen asks for, and the sound settings
  w.Key("music");
  w.Str(game->music ? game->music->Current().c_str() : "");
  w.Key("effectsVolume");
  w.Int(game->soundOptions.effects);
  w.Key("musicVolume");
  w.Int(game->soundOptions.music);
  w.Key("musicOn");
  w.Bool(game->soundOptions.musicOn);
  w.Key("cheatFlags");
  w.UInt(game->cheatFlags);
  w.Key("currentMission");
  w.Int(game->currentMission);
  w.Key("campaignFinished");
  w.Int(game->campaignFinished);
  w.Key("quitRequested");
  w.Int(game->quitRequested);
  w.Key("campaign");
  w.BeginArray();
  uint32_t words[CampaignRecord::kWords];
  game->campaign.ToWords(words);
  for (uint32_t word : words) w.UInt(word);
  w.EndArray();
  w.Key("level");
  if (game->level)
    game->level->DumpJson(w);
  else
    w.Null();
  w.Key("worldMap");
  if (game->worldMap)
    game->worldMap->DumpJson(w);
  else
    w.Null();
  w.Key("shop");
  if (game->shopScreen)
    game->shopScreen->DumpJson(w);
  else
    w.Null();
  w.Key("saveLoad");
  if (game->saveLoadScreen)
    game->saveLoadScreen->DumpJson(w);
  else
    w.Null();
  w.Key("controls");
  w.BeginObject();
  for (int a = 0; a < ACTION_COUNT; ++a) {
    w.Key(ActionOf(a).name);
    // A key code of 0 means no key is bound and is written as "NONE"; the pad buttons follow under
    // the same action names with a "pad_" prefix.
    w.Str(game->controls.keys[a] ? VirtualKeyName(game->controls.keys[a]).c_str() : "NONE");
  }
  for (int a = 0; a < ACTION_COUNT; ++a) {
    w.Key((std::string("pad_") + ActionOf(a).name).c_str());
    w.Str(PadButtonName(game->controls.buttons[a]));
  }
  w.EndObject();
  w.Key("controlsScreen");
  if (game->controlsScreen)
    game->controlsScreen->DumpJson(w);
  else
    w.Null();
  w.EndObject();
  return w.Text() + "\n";
}

void RunHeadlessFrame(platform::headless::HeadlessHost& host, bool& running, int& exitCode) {
  // The first pass may already run a frame that was due; in that case the clock is left alone.
  uint64_t before = app::FramesRun();
  if (running) running = app::RunPass(exitCode);
  if (app::FramesRun() != before) return;
  host.clock += platform::kFrameMilliseconds;
  // The guard bounds the passes at 100000 so that a loop that never runs a frame cannot hang the
  // runner.
  for (int guard = 0; running && app::FramesRun() == before && guard < 100000; ++guard)
    running = app::RunPass(exitCode);
}

void DrainHeadlessEvents(platform::headless::HeadlessHost& host, bool& running, int& exitCode) {
  while (running && !host.queue.empty()) running = app::RunPass(exitCode);
}

int RunScript(const std::vector<std::string>& lines, const ScriptOptions& options) {
  platform::headless::HeadlessBackend backend(options.config);
  int code = 0;
  // A failed start-up that reports code 0 still ends with 1, so it never reads as success.
  if (!app::Startup(backend, code)) return code ? code : 1;
  game->controls = StandardControls();  // never the player's own: a script means the standard keys
  if (options.afterStartup && !options.afterStartup()) return 1;
  platform::headless::HeadlessHost* host = backend.host;
  bool running = true;
  int gameCode = 0;
  auto drainEvents = [&]() { DrainHeadlessEvents(*host, running, gameCode); };
  auto runFrame = [&]() { RunHeadlessFrame(*host, running, gameCode); };
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t lineNo = i + 1;
    std::vector<std::string> words = Split(lines[i]);
    // Split never yields an empty word, so words[0][0] exists. Any first word that begins with '#'
    // makes a comment, even without a following space.
    if (words.empty() || words[0][0] == '#') continue;
    auto malformed = [&](const char* why) {
      std::fprintf(stderr, "script line %zu: %s: %s\n", lineNo, why, lines[i].c_str());
      return 2;
    };
    const std::string& cmd = words[0];
    // This is checked only before a real command. If the game ends during the script's last
    // command, the loop finishes and the run returns 0.
    if (!running) {
      std::fprintf(stderr, "script line %zu: the game has already ended (exit code %d)\n", lineNo, gameCode);
      return gameCode;
    }
    long n = 0;
    if (cmd == "wait") {
      if (words.size() != 2 || !ParseWholeNumber(words[1], n) || n < 0)
        return malformed("expected: wait FRAMES");
      // "wait 0" runs nothing, and a wait stops early once the game ends.
      for (long f = 0; f < n && running; ++f) runFrame();
    } else if (options.replaying && (cmd == "press" || cmd == "down" || cmd == "up" || cmd == "mouse" ||
                                     cmd == "click" || cmd == "wheel")) {
      return malformed("a demo plays: the keys and the mouse are its own");
    } else if (cmd == "press" || cmd == "down" || cmd == "up") {
      int vk = words.size() == 2 ? ParseVirtualKey(words[1]) : -1;
      if (vk < 0) return malformed("expected a virtual-key code or key name");
      // "press" pushes both events, "down" only the key-down and "up" only the key-up.
      if (cmd != "up") host->PushKeyDown(vk);
      if (cmd != "down") host->PushKeyUp(vk);
      // The events are handled at once, without a frame, so the next line sees their effect.
      drainEvents();
    } else if (cmd == "controls") {
      if (words.size() != 2) return malformed("expected: controls FILE");
      std::ifstream in(words[1], std::ios::binary);
      std::stringstream text;
      if (in.is_open()) text << in.rdbuf();
      // Only a file that cannot be read fails the run. Problems inside the file are reported, and
      // the controls ParseControls returned are still taken over.
      if (!in.is_open() || in.bad()) {
        std::fprintf(stderr, "script line %zu: cannot read %s\n", lineNo, words[1].c_str());
        return 3;
      }
      std::vector<std::string> problems;
      game->controls = ParseControls(text.str(), problems);
      for (const std::string& p : problems) std::fprintf(stderr, "%s: %s\n", words[1].c_str(), p.c_str());
    } else if (cmd == "mouse") {
      long x = 0, y = 0;
      // The range keeps both values well inside int before the casts below.
      if (words.size() != 3 || !ParseWholeNumber(words[1], x) || !ParseWholeNumber(words[2], y) ||
          x < -10000 || x > 10000 || y < -10000 || y > 10000)
        return malformed("expected: mouse X Y");
      host->PushMouseMove(int(x), int(y));
      drainEvents();
    } else if (cmd == "click") {
      // Case-insensitive, so "Left" works; a missing or extra word gives "", which maps to button
      // 0.
      const std::string which = words.size() == 2 ? AsciiUpperCopy(words[1]) : "";
      const int button = which == "LEFT"    ? platform::MOUSE_LEFT
                         : which == "RIGHT" ? platform::MOUSE_RIGHT
                                            : 0;
      if (!button) return malformed("expected: click left|right");
      // The click lands where the game last saw the mouse, so a script moves it first with
      // "mouse".
      host->PushMouseButton(button, true, game->mouseX, game->mouseY);
      host->PushMouseButton(button, false, game->mouseX, game->mouseY);
      drainEvents();
    } else if (cmd == "wheel") {
      if (words.size() != 2 || !ParseWholeNumber(words[1], n) || n < -100 || n > 100)
        return malformed("expected: wheel N");
      host->PushMouseWheel(int(n));
      drainEvents();
    } else if (cmd == "shot") {
      if (words.size() != 2) return malformed("expected: shot FILE.png");
      auto* d = backend.display;
      // Writes the display's current pixels with the game's colours; no frame is run first.
      if (!WriteScreenPng(words[1], d->Pixels(), d->Pitch(), game->colours)) {
        std::fprintf(stderr, "script line %zu: cannot write %s\n", lineNo, words[1].c_str());
        return 3;
      }
    } else if (cmd == "expect-mode") {
      if (words.size() != 2 || !ParseWholeNumber(words[1], n)) return malformed("expected: expect-mode N");
      if (game->gameMode != n) {
        std::fprintf(stderr, "script line %zu: expected game mode %ld, the game is in mode %d\n", lineNo, n,
                     int(game->gameMode));
        return 3;
      }
    } else if (cmd == "dump") {
      if (words.size() != 2) return malformed("expected: dump FILE.json");
      // The stream is checked after the write, so a file that cannot be opened and a failed write
      // both end with 3.
      std::ofstream out(words[1], std::ios::binary | std::ios::trunc);
      out << DumpState();
      if (!out) {
        std::fprintf(stderr, "script line %zu: cannot write %s\n", lineNo, words[1].c_str());
        return 3;
      }
    } else {
      return malformed("unknown command");
    }
  }
  // Reached only when every line has run; the early returns above skip it.
  app::StopRecording();
  return 0;
}

int RunWholeReplay(const ScriptOptions& options) {
  platform::headless::HeadlessBackend backend(options.config);
  int code = 0;
  if (!app::Startup(backend, code)) return code ? code : 1;
  game->controls = StandardControls();  // never the player's own: a script means the standard keys
  if (options.afterStartup && !options.afterStartup()) return 1;
  bool running = true;
  int gameCode = 0;
  while (running && app::Replaying()) RunHeadlessFrame(*backend.host, running, gameCode);
  return gameCode;
}

Timedemo::Timedemo() = default;
Timedemo::~Timedemo() = default;

bool Timedemo::Start(const std::string& path, const platform::headless::HeadlessConfig& config,
                     std::string& error) {
  // Kept in the object because each Step runs frames on this backend's host.
  backend_ = std::make_unique<platform::headless::HeadlessBackend>(config);
  int code = 0;
  if (!app::Startup(*backend_, code)) {
    error = "the game cannot start";
    return false;
  }
  game->controls = StandardControls();  // never the player's own: a script means the standard keys
  std::optional<demo::Demo> d = app::ReadDemo(path, error);
  // On failure, `error` holds whatever ReadDemo or StartReplay put there.
  if (!d || !app::StartReplay(std::move(*d), app::ReplayMode::TIMEDEMO, error)) return false;
  running_ = true;
  gameCode_ = 0;
  micros_.clear();
  cpuMicros_.clear();
  // Room for one entry per remaining frame in each list.
  micros_.reserve(app::ReplayFramesLeft());
  cpuMicros_.reserve(app::ReplayFramesLeft());
  // A negative reading means the system does not report this thread's processor time.
  cpuKnown_ = platform::ThreadCpuMicros() >= 0.0;
  return true;
}

bool Timedemo::Step() {
  if (!running_ || app::ReplayFramesLeft() == 0) return false;
  // Each frame is timed twice: on the clock, and by the processor time this thread used, which a busy
  // machine's waits for a processor do not inflate.
  using Clock = std::chrono::steady_clock;
  const double c0 = platform::ThreadCpuMicros();
  const Clock::time_point t0 = Clock::now();
  RunHeadlessFrame(*backend_->host, running_, gameCode_);
  micros_.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  const double c1 = platform::ThreadCpuMicros();
  // One negative reading clears cpuKnown_ for good; the entries are still pushed, but Finish
  // ignores them.
  cpuKnown_ = cpuKnown_ && c0 >= 0.0 && c1 >= 0.0;
  cpuMicros_.push_back(c1 - c0);
  return true;
}

std::string Timedemo::Finish() {
  // The frames' own time: a caller that runs the demo in slices spends the time between them elsewhere.
  double seconds = 0;
  for (double us : micros_) seconds += us / 1e6;
  // Read before StopReplay ends the replay.
  const int32_t result = game->level ? game->level->result : 0;
  app::StopReplay();
  // The vector is taken by copy, so sorting leaves the recorded order alone. The index is
  // floor(q·n), capped at n−1. With 10 frames the median is v[5] and p99 is v[9]; with 200 frames
  // p99 is v[198]. An empty list gives 0 for both.
  auto quantiles = [](std::vector<double> v, double& median, double& p99) {
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
      return v.empty() ? 0.0 : v[std::min(v.size() - 1, size_t(q * double(v.size())))];
    };
    median = at(0.5);
    p99 = at(0.99);
  };
  // The processor-time figures stay −1 when the system does not report them.
  double median = 0, p99 = 0, cpuMedian = -1, cpuP99 = -1;
  quantiles(micros_, median, p99);
  if (cpuKnown_) quantiles(cpuMicros_, cpuMedian, cpuP99);
  char line[320];
  // Frames per second is the frame count over the summed frame time, or 0 when that time is 0.
  // snprintf cuts a longer line off at the buffer's 320 bytes.
  std::snprintf(line, sizeof(line),
                "{\"frames\": %zu, \"seconds\": %.3f, \"fps\": %.1f, \"medianUs\": %.1f, \"p99Us\": %.1f, "
                "\"medianCpuUs\": %.1f, \"p99CpuUs\": %.1f, \"result\": %d}",
                micros_.size(), seconds, seconds > 0 ? double(micros_.size()) / seconds : 0.0, median, p99,
                cpuMedian, cpuP99, result);
  return line;
}

int RunTimedemo(const std::string& path, const platform::headless::HeadlessConfig& config) {
  Timedemo timedemo;
  std::string error;
  if (!timedemo.Start(path, config, error)) {
    std::fprintf(stderr, "quarzel: %s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  while (timedemo.Step()) {
  }
  std::printf("%s\n", timedemo.Finish().c_str());
  return 0;
}

int RunScriptFile(const std::string& path, const ScriptOptions& options) {
  // A missing script gives exit code 2, the same code as a malformed line. Lines are handed over
  // whole, so error messages number them from 1 as in the file.
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "quarzel: cannot read the script %s\n", path.c_str());
    return 2;
  }
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return RunScript(lines, options);
}
