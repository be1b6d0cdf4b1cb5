// The tile sets: every look has the same 16 tile types in the same order, so a map can change its look
// by naming another set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/common/pack.h"

namespace content::art {

constexpr int kTileTypeCount = 16;

struct TileKind {
  const char* name;
  uint32_t flags;  // 1 walkable, 2 transparent, 4 solid, 8 rubble
};
extern const TileKind kTileKinds[kTileTypeCount];

// look: 0 city, 1 harbour, 2 desert. One 32 x 32 frame per tile type, opaque.
SprImage MakeTileSprite(int look);
// The binary tile-set file: i32 count, then per type char[32] sprite name, i32 frame, u32 flags.
std::vector<uint8_t> MakeTileSetFile(const std::string& spriteName);

}  // namespace content::art
