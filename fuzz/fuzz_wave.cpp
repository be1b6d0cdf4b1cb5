// A WAVE file from the fuzzer, through the reader and into a recording sound buffer.
#include "app/game_globals.h"
#include "fuzz_common.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "sound/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  platform::headless::HeadlessSoundDevice device;
  game->soundDevice = &device;
  files::PutMemoryFile("sound\\f.wav", FuzzBytes(data, size));
  Sound s;
  if (s.Load("sound\\f.wav", 0)) s.Play(1);
  game->soundDevice = nullptr;
  return 0;
}
