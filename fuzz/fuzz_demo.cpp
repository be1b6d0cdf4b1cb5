// A demo from the fuzzer: read, and when it is one this game can play, played for a few hundred frames
// from its start on the headless backend (title, menus and missions from memory files where the input
// leads).
#include "app/app.h"
#include "app/demo.h"
#include "app/demo_session.h"
#include "app/game_globals.h"
#include "app/script_runner.h"
#include "fuzz_common.h"
#include "platform/files.h"
#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  std::string error;
  std::optional<demo::Demo> d = demo::Parse(FuzzBytes(data, size), app::GameVersion(), error);
  if (!d) {
    if (error.empty()) __builtin_trap();  // every refusal says why
    return 0;
  }
  FuzzPutCreatureSprites();
  platform::headless::HeadlessBackend backend;
  int code = 0;
  if (!app::Startup(backend, code)) return 0;
  if (!app::StartReplay(std::move(*d), app::ReplayMode::TIMEDEMO, error)) return 0;
  bool running = true;
  for (int frame = 0; frame < 300 && running && app::ReplayFramesLeft() > 0; ++frame)
    RunHeadlessFrame(*backend.host, running, code);
  app::DemoShutdown();
  return 0;
}
