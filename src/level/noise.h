#pragma once

#include <cstdint>

#include "math/geometry.h"

class Creature;

// Noise types.
enum NoiseType : int32_t {
  NOISE_SHOT = 0,
  NOISE_EXPLOSION = 1,
  NOISE_DEATH_CRY = 2,
  NOISE_ALARM = 5,
  NOISE_FOOTSTEPS = 7,
};

// What every creature within a noise's radius hears.
struct NoiseEvent {
  Creature* source = nullptr;
  int32_t side = 0;  // the source's side; 0 without a source
  Vec2 position;
  float radius = 0.0f;
  float strength = 0.0f;  // radius minus the distance to the listener
  int32_t type = 0;
  uint32_t time = 0;  // gameTicks when it was made
};
