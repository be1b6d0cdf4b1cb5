// The console of a running mission from the fuzzer: lines typed key by key (first byte even) or put in
// the console line as they stand (first byte odd), each run with Enter. Besides the cheat codes, "MAP
// name" loads maps\name.map; maps lying anywhere else (the data folder's top, the menus, the saves, a
// folder beside maps) carry a reward of 666 and must never be loaded, nor may the mission's map name
// end up outside maps\.
#include <cstring>

#include "app/game_globals.h"
#include "fuzz_common.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/virtual_keys.h"
#include "util/ascii.h"

namespace {

std::vector<uint8_t> Map(int32_t reward) {
  MapFile m = FuzzMap(8, 6, 1, 2, 2);
  m.placements.push_back({KIND_TERRORIST1, 5, 3, 270, ""});
  m.mission.reward = reward;
  return MapFileBytes(m);
}

bool InsideMaps(const char* name) {
  if (AsciiLowerCopy(std::string(name, strnlen(name, 5))) != "maps\\") return false;
  const char* rest = name + 5;
  return !std::strpbrk(rest, "\\/:") && !std::strstr(rest, "..");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  FuzzPutCreatureSprites();
  FuzzPutLevelPictures();
  files::PutMemoryFile("t.til", FuzzTileSet({4, 3}));
  files::PutMemoryFile("t.spr", FuzzSprite(32, 32, 1, false));
  files::PutMemoryFile("maps\\start.map", Map(1));
  files::PutMemoryFile("maps\\hafen.map", Map(2));
  files::PutMemoryFile("maps\\a b.map", Map(3));
  for (const char* outside :
       {"x.map", "menu\\x.map", "save\\x.map", "maps2\\x.map", "maps\\sub\\x.map", "menu\\maps\\x.map", "x"})
    files::PutMemoryFile(outside, Map(666));
  platform::headless::HeadlessDisplay display(640, false, true);
  game->gameSprites = std::make_unique<SpriteCache>(game->colours);
  game->level = std::make_unique<Level>();
  if (!game->level->Load("maps\\start.map")) __builtin_trap();
  Level& l = *game->level;
  const bool typed = size > 0 && !(data[0] & 1);
  size_t at = size > 0 ? 1 : 0;
  while (at < size) {
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data + at, '\n', size - at));
    const size_t n = (end ? size_t(end - data) : size) - at;
    if (typed) {
      l.OnKey(VK_BACK);  // opens the console
      for (size_t i = 0; i < n; ++i)
        if (l.keyEnabled[data[at + i]] && data[at + i] != VK_ESCAPE) l.OnKey(data[at + i]);
      l.OnKey(VK_RETURN);
    } else {
      const size_t len = n < 79 ? n : 79;
      std::memcpy(l.consoleText, data + at, len);
      l.consoleText[len] = 0;
      l.RunConsole();
    }
    if (l.mission.reward == 666 || !InsideMaps(l.mapName)) __builtin_trap();
    l.Frame(&display);
    at += n + 1;
  }
  game->level.reset();
  return 0;
}
