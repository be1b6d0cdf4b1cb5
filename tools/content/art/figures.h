// The figures: 32 x 32 frames seen from above, facing up. Frame 0 of every file is the corpse; then one
// frame range per weapon slot (rest pose first, then the attack).
#pragma once

#include <cstdint>
#include <vector>

#include "content/common/pack.h"

namespace content::art {

enum class Figure { PLAYER, TERRORIST1, TERRORIST2, BOSS, HOSTAGE };

// What a pixel of a figure frame shows, as bits: a pixel where an arm lies over the shoulders is both.
// BODY is the head, shoulders and torso (with their rims): what a player takes for the creature.
// LIMB is arms, hands, legs and the weapon; FLASH is light (muzzle flashes, glows, back-blast); POOL is the
// corpse's blood.
enum FigurePart : uint8_t { PART_BODY = 1, PART_LIMB = 2, PART_FLASH = 4, PART_POOL = 8 };

struct FigureDrawing {
  SprImage image;
  std::vector<std::vector<uint8_t>> parts;  // per frame, 32 x 32 FigurePart bits, 0 where transparent
};

FigureDrawing DrawFigure(Figure f);
SprImage MakeFigure(Figure f);

// Shots, stabs and explosions hit a creature within 8 px of its centre on each axis, which in a frame
// drawn centred on the creature are the pixels 8..23 across and down. How far the pixels with any of
// `mask`'s bits reach past that square on each side of a frame that faces up (front = up); 0 when they
// end on its edge, negative when they keep clear of it, and -32 on every side when there are none.
struct Reach {
  int left = -32, right = -32, front = -32, back = -32;
};
constexpr int kHitSquareFirst = 8, kHitSquareLast = 23;
Reach ReachOf(const std::vector<uint8_t>& parts, uint8_t mask);

}  // namespace content::art
