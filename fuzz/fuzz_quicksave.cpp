// A quick save from the fuzzer, loaded over a running mission that has something of every kind in it.
// The input is either a whole file (first byte even) or, to reach deep into the records, a list of
// patches to a real save of that mission: a cut length, then (offset, byte) pairs (first byte odd).
// Whatever happens, the mission must run on: the old one when the save was refused, the saved one else.
#include <cstring>

#include "app/game_globals.h"
#include "entities/player.h"
#include "fuzz_common.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "util/byte_reader.h"
#include "weapons/explosives.h"
#include "weapons/projectiles.h"

namespace {

std::vector<uint8_t> TileSet() {
  ByteWriter w;
  w.I32(4);
  for (uint32_t flags : {4u, 3u, 6u, 11u}) {
    w.FixedString("t.spr", 32);
    w.I32(0);
    w.U32(flags);
  }
  return w.data;
}

// 16 x 12 tiles of floor with a wall, an air-strike zone and one creature of each kind.
std::vector<uint8_t> Map() {
  ByteWriter w;
  w.Bytes("GRID", 4);
  w.I32(16);
  w.I32(12);
  w.FixedString("t.til", 64);
  w.I32(3);
  w.I32(3);
  w.I32(2);
  for (int i = 0; i < 36; ++i) w.U8(0);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) w.U8(y == 6 && x > 4 && x < 10 ? 0 : 1);
  const int kinds[8][3] = {{0, 2, 2}, {1, 12, 2}, {2, 12, 9}, {3, 8, 9},
                           {4, 5, 3}, {5, 14, 5}, {6, 2, 9},  {7, 9, 2}};
  w.U32(8);
  for (const auto& k : kinds) {
    w.I32(k[0]);
    w.I32(k[1]);
    w.I32(k[2]);
    w.I32(90);
    w.FixedString(k[0] == 0 ? "a" : "", 16);
  }
  w.I32(3);  // the air strike
  w.I32(500);
  w.I32(4);
  w.I32(7);
  w.I32(10);
  w.I32(10);
  w.FixedString("fuzz", 2000);
  w.U32(2);
  w.FixedString("a", 16);
  w.I32(2);
  w.I32(4);
  w.FixedString("b", 16);
  w.FixedString("b", 16);
  w.I32(6);
  w.I32(4);
  w.FixedString("a", 16);
  return w.data;
}

struct World {
  platform::headless::HeadlessDisplay display{640, false, true};
};

void PutMission() {
  files::PutMemoryFile("t.til", TileSet());
  files::PutMemoryFile("t.spr", std::vector<uint8_t>());
  FuzzPutCreatureSprites();
  files::PutMemoryFile("maps\\f.map", Map());
}

// A running mission a few frames in, with shots in flight.
bool StartMission(World& w) {
  game->gameSprites = std::make_unique<SpriteCache>();
  game->campaign.owned[0] = game->campaign.owned[7] = 1;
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
  Level& l = *game->level;
  ByteWriter records;
  uint32_t k = 0, p = 0;
  l.SaveObjectRecords(records, k, p);
  // The same bytes the quick save writes, built here so no file is needed.
  ByteWriter out;
  out.Bytes("QSAV", 4);
  out.FixedString(l.mapName, 64);
  out.U32(game->gameTicks);
  out.I32(0);
  out.F32(l.camera.x);
  out.F32(l.camera.y);
  out.I32(0);
  for (int i = 0; i < 49; ++i) out.U32(0);  // the air strike, waiting
  out.U32(k);
  out.U32(p);
  out.Bytes(records.data.data(), records.data.size());
  save = out.data;
  return save;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  PutMission();
  std::vector<uint8_t> bytes;
  if (size > 0 && (data[0] & 1)) {
    bytes = RealSave();
    FuzzSetUp();
    PutMission();
    ByteReader in(data + 1, size - 1);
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
  game->level->QuickLoadFromBytes(bytes);
  Level& l = *game->level;
  if (!l.player) __builtin_trap();  // a refused or accepted load leaves a mission that can run
  for (int i = 0; i < 40; ++i) l.Frame(&w.display);
  game->level.reset();
  return 0;
}
