// A map file from the fuzzer: loaded into a Level, which then runs a few frames and takes a few keys.
#include "app/game_globals.h"
#include "fuzz_common.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/headless/headless.h"

namespace {
std::vector<uint8_t> FlatTileSet() {
  // One tile type of each kind of flags, all drawn from a missing sprite.
  std::vector<uint8_t> b = {4, 0, 0, 0};
  for (uint32_t flags : {4u, 3u, 6u, 11u}) {
    std::vector<uint8_t> rec(40, 0);
    rec[36] = uint8_t(flags);
    b.insert(b.end(), rec.begin(), rec.end());
  }
  return b;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  game->gameSprites = std::make_unique<SpriteCache>();
  files::PutMemoryFile("t.til", FlatTileSet());
  FuzzPutCreatureSprites();
  files::PutMemoryFile("maps\\f.map", FuzzBytes(data, size));
  game->level = std::make_unique<Level>();
  if (!game->level->Load("maps\\f.map")) {
    platform::headless::HeadlessDisplay display(640, false, true);
    game->level->Frame(&display);
    return 0;
  }
  platform::headless::HeadlessDisplay display(640, false, true);
  for (int i = 0; i < 3; ++i) game->level->Frame(&display);
  game->level.reset();
  return 0;
}
