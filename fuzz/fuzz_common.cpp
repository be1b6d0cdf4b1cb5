#include "fuzz_common.h"

#include "app/game_globals.h"
#include "math/geometry.h"
#include "platform/files.h"
#include "util/byte_reader.h"

namespace {
// A 32 x 32 sprite: frame 0 and then two frames for each range id.
std::vector<uint8_t> CreatureSprite(const std::vector<uint32_t>& ids) {
  uint32_t frames = 1 + 2 * uint32_t(ids.size());
  ByteWriter w;
  w.Bytes("SPR ", 4);
  w.U32(32);
  w.U32(32);
  w.U32(frames);
  w.U32(3);
  for (uint32_t i = 0; i < 32 * 32 * frames; ++i) w.U16(i % 7 ? 0x1234 : 0xFFFF);
  w.U32(uint32_t(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i) {
    w.U32(ids[i]);
    w.U32(1 + 2 * uint32_t(i));
    w.U32(2);
  }
  return w.data;
}
}  // namespace

void FuzzPutCreatureSprites() {
  files::PutMemoryFile("gfx\\player9.spr", CreatureSprite({0, 1, 2, 3, 4, 5, 6, 7}));
  files::PutMemoryFile("gfx\\terrorist1.spr", CreatureSprite({1}));
  files::PutMemoryFile("gfx\\terrorist2.spr", CreatureSprite({1}));
  files::PutMemoryFile("gfx\\bigboss.spr", CreatureSprite({0, 1, 2}));
  files::PutMemoryFile("gfx\\hostage1.spr", CreatureSprite({0}));
}

void FuzzSetUp() {
  static bool once = false;
  if (!once) {
    BuildTrigTables();
    BuildRotationMaps();
    files::SetDataDir("/nonexistent-quarzel-fuzz");
    files::SetUserDir("/nonexistent-quarzel-fuzz");
    once = true;
  }
  ResetGlobals();
  files::ClearMemoryFiles();
}

std::vector<uint8_t> FuzzBytes(const uint8_t* data, size_t size) {
  return std::vector<uint8_t>(data, data + size);
}
