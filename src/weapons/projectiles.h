// Bullets and the phaser's laser beam.
#pragma once

#include "entities/game_object.h"

class PistolBullet : public GameObject {
 public:
  PistolBullet();                            // empty, for a saved game
  explicit PistolBullet(Creature* shooter);  // fired: ±2 degrees of spread
  int32_t TypeTag() const override { return TYPE_PISTOL_BULLET; }
  int32_t Update() override;
  void Draw(uint16_t* pixels, int pitch, int height) override;

  uint16_t colour;
};

class MachineGunBullet : public GameObject {
 public:
  MachineGunBullet();
  explicit MachineGunBullet(Creature* shooter);  // ±5 degrees of spread
  int32_t TypeTag() const override { return TYPE_MACHINE_GUN_BULLET; }
  int32_t Update() override;
  void Draw(uint16_t* pixels, int pitch, int height) override;

  uint16_t colour;
};

// Passes through walls; ends at the map edge or on the first creature it touches.
class LaserBeam : public GameObject {
 public:
  explicit LaserBeam(Creature* shooter);
  int32_t TypeTag() const override { return TYPE_NONE; }
  int32_t Update() override;
  void Draw(uint16_t* pixels, int pitch, int height) override;

  uint16_t colour;
  int32_t headDelay = 3;
  Vec2 tailPoint;
};

// Draws a bullet: a 2 x 2 square whose lower-right pixel is the position.
void DrawBulletSquare(const Vec2& position, uint16_t colour, uint16_t* pixels, int pitch, int height);
