// A quick save from the fuzzer, loaded over a running mission that has something of every kind in it.
// The input is either a whole file (when it starts with the magic "QSAV") or, to reach deep into the
// records, a list of patches to a real save of that mission: a byte that is ignored, a cut length, then
// (offset, byte) pairs. Whatever happens, the mission must run on: the old one when the save was
// refused, the saved one else, and a save that was taken in must save and load again.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/game_globals.h"
#include "entities/player.h"
#include "fuzz_common.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/virtual_keys.h"
#include "sound/sound.h"
#include "util/byte_reader.h"
#include "weapons/explosives.h"
#include "weapons/projectiles.h"

namespace {

// 16 x 12 tiles of floor with a wall, an air-strike zone and one creature of each kind.
std::vector<uint8_t> Map() {
  MapFile m = FuzzMap(16, 12, 1, 3, 3);
  for (int x = 5; x < 10; ++x) m.grid[6 * 16 + x] = 0;
  const int kinds[8][3] = {{0, 2, 2}, {1, 12, 2}, {2, 12, 9}, {3, 8, 9},
                           {4, 5, 3}, {5, 14, 5}, {6, 2, 9},  {7, 9, 2}};
  for (const auto& k : kinds) m.placements.push_back({k[0], k[1], k[2], 90, ""});
  SetText(m.placements[0].waypoint, "a");
  m.mission = {GOAL_AIR_STRIKE, 500, 4, 7, 10, 10, "fuzz"};
  m.waypoints = {{"a", 2, 4, "b"}, {"b", 6, 4, "a"}};
  return MapFileBytes(m);
}

struct World {
  platform::headless::HeadlessDisplay display{640, false, true};
  platform::headless::HeadlessSoundDevice sound;
};

void PutMission() {
  files::PutMemoryFile("t.til", FuzzTileSet({4, 3, 6, 11}));
  files::PutMemoryFile("t.spr", FuzzSprite(32, 32, 2, false));
  FuzzPutCreatureSprites();
  FuzzPutLevelPictures();
  FuzzPutSounds();
  files::PutMemoryFile("maps\\f.map", Map());
}

// A running mission a few frames in, with shots in flight.
bool StartMission(World& w) {
  game->soundDevice = &w.sound;
  game->soundCache = std::make_unique<SoundCache>(GameSoundSettings());
  game->options = OPTION_SOUND | OPTION_SHADOWS;
  game->gameSprites = std::make_unique<SpriteCache>(game->colours);
  game->campaign.owned[SLOT_PISTOL] = game->campaign.owned[SLOT_GRENADES] = 1;
  game->level = std::make_unique<Level>();
  if (!game->level->Load("maps\\f.map")) return false;
  Level& l = *game->level;
  l.AddProjectile(std::make_unique<PistolBullet>(l.player.get()));
  l.AddProjectile(std::make_unique<Rocket>(l.player.get()));
  l.AddProjectile(std::make_unique<Grenade>(l.player.get(), 30.0f, 100.0f));
  for (int i = 0; i < 3; ++i) l.Frame(&w.display);
  return true;
}

std::vector<uint8_t> RealSave() {
  static std::vector<uint8_t> save;
  if (!save.empty()) return save;
  World w;
  if (!StartMission(w)) return save;
  save = game->level->QuickSaveBytes();
  return save;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  PutMission();
  std::vector<uint8_t> bytes;
  if (!(size >= 4 && std::memcmp(data, "QSAV", 4) == 0)) {
    bytes = RealSave();
    FuzzSetUp();
    PutMission();
    ByteReader in(size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);
    uint16_t cut = 0;
    if (in.U16(cut) && cut < bytes.size()) bytes.resize(cut);
    uint16_t at = 0;
    uint8_t value = 0;
    while (in.U16(at) && in.U8(value))
      if (!bytes.empty()) bytes[at % bytes.size()] = value;
  } else {
    bytes = FuzzBytes(data, size);
  }
  World w;
  if (!StartMission(w)) return 0;
  const bool loaded = game->level->QuickLoadFromBytes(bytes);
  Level& l = *game->level;
  if (!l.player) __builtin_trap();  // a refused or accepted load leaves a mission that can run
  // A save that was taken in is saved again as it stands, and that save loads too.
  if (loaded && l.player->Alive() && !l.QuickLoadFromBytes(l.QuickSaveBytes())) __builtin_trap();
  for (int i = 0; i < 40; ++i) {
    game->keyDown[VK_CONTROL] = i % 8 < 2;
    game->keyDown[VK_UP] = i % 5 < 3;
    l.Frame(&w.display);
  }
  game->level.reset();
  game->soundCache.reset();
  game->soundDevice = nullptr;
  return 0;
}

// With QUARZEL_FUZZ_WRITE_SEED=FILE in the environment, the save of the harness's own mission is
// written there first (the seed corpus holds it).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* path = std::getenv("QUARZEL_FUZZ_WRITE_SEED");
  if (!path) return 0;
  FuzzSetUp();
  PutMission();
  const std::vector<uint8_t> save = RealSave();
  if (FILE* f = std::fopen(path, "wb")) {
    std::fwrite(save.data(), 1, save.size(), f);
    std::fclose(f);
  }
  return 0;
}
