// Short-lived effects (explosions, smoke, splashes, gas clouds) and moving objects (every projectile).
#pragma once

#include <cstdint>

#include "math/geometry.h"
#include "util/byte_reader.h"

class Sprite;
class Creature;

// A sprite animation that plays its frames once at a fixed map position and vanishes.
class Effect {
 public:
  // `centre` is where the middle of the sprite goes; each frame is shown `frameDelay` times.
  Effect(Sprite* sprite, const Vec2& centre, int32_t frameDelay);
  virtual ~Effect() = default;
  // Draws the current frame (relative to the Level's camera) and advances; 0 once the last frame has
  // had its turn.
  int32_t Run(uint16_t* pixels, int pitch, int height);

  int32_t delayLeft;
  int32_t frameDelay;
  int32_t frame = 0;
  Vec2 corner;
  Sprite* sprite;  // from a sprite cache
};

// Projectile type tags written before each projectile of a saved game.
enum TypeTag : int32_t {
  TYPE_NONE = -1,
  TYPE_PISTOL_BULLET = 0,
  TYPE_MACHINE_GUN_BULLET = 1,
  TYPE_ROCKET = 4,
  TYPE_GRENADE = 7,
};

// A moving object fired by a creature.
class GameObject {
 public:
  GameObject() = default;
  virtual ~GameObject() = default;
  // The 20-byte common record: position, velocity, owner id (-1 for none). The owner is looked up in
  // the running Level.
  virtual bool Load(ByteReader& in);
  virtual void Save(ByteWriter& out) const;
  virtual int32_t TypeTag() const { return TYPE_NONE; }
  // One step; 0 tells the Level to remove and destroy the object.
  virtual int32_t Update() { return 0; }
  virtual void Draw(uint16_t* pixels, int pitch, int height) {
    (void)pixels;
    (void)pitch;
    (void)height;
  }
  // The creature at the object's position, unless it is the owner, takes `damage`; 1 on a hit.
  int32_t HitTest(float damage);

  Vec2 position;
  Vec2 velocity;
  Creature* owner = nullptr;
};
