// The figures: 32 x 32 frames seen from above, facing up. Frame 0 of every file is the corpse; then one
// frame range per weapon slot (rest pose first, then the attack).
#pragma once

#include "content/common/pack.h"

namespace content::art {

enum class Figure { PLAYER, TERRORIST1, TERRORIST2, BOSS, HOSTAGE };

SprImage MakeFigure(Figure f);

}  // namespace content::art
