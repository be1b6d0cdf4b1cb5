#pragma once
#include <string>

#include "content/common/pack.h"

namespace content {
// Every picture of the pack: fonts, menus, title, PDA, world map, tiles and tile sets, figures, effects;
// also copies the menu scripts from `sources`/menus.
bool WriteArt(Pack& pack, const std::string& sources);
}  // namespace content
