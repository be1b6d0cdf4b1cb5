// The rotation maps of 32 x 32 pictures, made when they are first needed rather than at the start-up (the
// title turns nothing): a mission makes those still missing when its map is loaded, so that no frame of
// it pays for one. BuildRotationMaps (geometry.h) makes them all at once, for those who read rotationMaps
// itself.
#pragma once

#include <cstdint>

// The map of `degrees` (0..359) into rotationMaps, made on its first use.
const uint16_t* RotationMap(int degrees);
// Makes every map not made yet.
void PrepareRotationMaps();
