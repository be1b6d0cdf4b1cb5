// A credits file from the fuzzer, revealed to its end.
#include "app/game_globals.h"
#include "frontend/credits_screen.h"
#include "fuzz_common.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  files::PutMemoryFile("menu\\credits.dat", FuzzBytes(data, size));
  CreditsScreen c;
  for (size_t i = 0; i < size + 2; ++i) c.RevealStep();
  return 0;
}
