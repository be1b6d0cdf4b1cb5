// Entry point of the browser build: the page has loaded the content pack into /data and read the user
// folder back from the browser's storage into /user (pre.js) before this runs. The game starts on the web
// backend and the browser calls it once per animation frame from then on; index.html?timedemo=NAME plays
// the pack's demos\NAME.dem as fast as it can instead.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/content_check.h"
#include "app/game_globals.h"
#include "app/script_runner.h"
#include "platform/files.h"
#include "platform/web/frame_pacer.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_storage.h"

namespace {

constexpr const char* kDataDir = "/data";
constexpr const char* kUserDir = "/user";
// A slice of a timedemo between two animation frames: long enough to keep the overhead of the slices
// small, short enough to keep the page responsive.
constexpr double kTimedemoSliceMs = 100;

std::unique_ptr<platform::BackendFactory> backend;
platform::web::FramePacer pacer;
bool announcedReady = false;
std::unique_ptr<Timedemo> timedemo;
std::string dumpText;

void GameFrame() {
  platform::web::BeginAnimationFrame(pacer.Due(emscripten_get_now()));
  int code = 0;
  // Every pass takes one event or runs the frame that is due; the loop says when it would wait.
  for (int pass = 0; pass < 100000 && !platform::web::LoopWaiting(); ++pass) {
    if (!app::RunPass(code)) {
      emscripten_cancel_main_loop();
      platform::web::AnnounceEnd(code);
      return;
    }
  }
  if (!announcedReady && game->gameMode == MODE_TITLE && app::FramesRun() > 0) {
    announcedReady = true;
    platform::web::AnnounceReady();
  }
}

void TimedemoFrame() {
  const double until = emscripten_get_now() + kTimedemoSliceMs;
  while (emscripten_get_now() < until) {
    if (timedemo->Step()) continue;
    emscripten_cancel_main_loop();
    const std::string line = timedemo->Finish();
    EM_ASM({ window.quarzel.timedemo = UTF8ToString($0); }, line.c_str());
    std::printf("%s\n", line.c_str());
    platform::web::ShowStatus("timedemo: " + line);
    return;
  }
}

// Only a plain name of the pack's demos folder.
bool IsDemoName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

int StartTimedemo(const std::string& name) {
  std::optional<std::string> path;
  if (IsDemoName(name)) path = files::FindExisting("demos\\" + name + ".dem");
  std::string error = "the pack has no demo demos\\" + name + ".dem";
  timedemo = std::make_unique<Timedemo>();
  if (!path || !timedemo->Start(*path, {}, error)) {
    std::fprintf(stderr, "quarzel: %s\n", error.c_str());
    platform::web::ShowStatus("timedemo: " + error);
    EM_ASM({ window.quarzel.timedemo = JSON.stringify({error : UTF8ToString($0)}); }, error.c_str());
    return 1;
  }
  platform::web::ShowStatus("timedemo: " + name + " runs");
  emscripten_set_main_loop(TimedemoFrame, 0, 1);
  return 0;
}

}  // namespace

// window.quarzel.dump(): the state of the running game as the headless runner's dump writes it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quarzel_web_dump() {
  dumpText = game ? DumpState() : std::string("null\n");
  return dumpText.c_str();
}

int main() {
  files::SetDataDir(kDataDir);
  files::SetUserDir(kUserDir);
  platform::web::KeepUserFolder(kUserDir);
  const std::string demo = platform::web::PageParameter("timedemo");
  if (!demo.empty()) return StartTimedemo(demo);

  backend = platform::web::MakeWebBackend();
  int code = 0;
  if (!app::Startup(*backend, code)) return code;
  std::string missing = app::MissingContentReport();
  if (missing.empty()) missing = app::DamagedContentReport();
  if (!missing.empty()) {
    game->host->MessageBox(missing.c_str(), "Quarzel");
    return 1;
  }
  emscripten_set_main_loop(GameFrame, 0, 1);
  return 0;
}
