// The rotation maps of 32 x 32 pictures one whole degree at a time: each is made the first time a picture
// is turned by it, so the start-up need not make all 360 and a mission makes only those its creatures
// face. BuildRotationMaps (geometry.h) makes them all at once, for those who read rotationMaps itself.
#pragma once

#include <cstdint>

// The map of `degrees` (0..359) into rotationMaps, made on its first use.
const uint16_t* RotationMap(int degrees);
