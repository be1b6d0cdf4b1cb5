// The area weapons: the rocket launcher with its rockets, and the tear-gas grenade thrower.
#pragma once

#include <memory>

#include "entities/game_object.h"
#include "weapons/weapon.h"

class Sprite;

class RocketLauncher : public Weapon {
 public:
  explicit RocketLauncher(Creature* owner);
  int32_t MagazineSize() const override { return 1; }
  int32_t WeaponSlot() const override { return SLOT_ROCKET_LAUNCHER; }
  int32_t Use() override;

  AmmoStock* stock = nullptr;
  Sound* fireSound = nullptr;
  Sound* emptySound = nullptr;
};

class GrenadeThrower : public Weapon {
 public:
  explicit GrenadeThrower(Creature* owner);
  int32_t MagazineSize() const override { return 9999999; }
  int32_t WeaponSlot() const override { return SLOT_GRENADES; }
  // Charges a throw while fire is held: the distance grows 4 pixels a frame and the throw is cancelled
  // above 250.
  int32_t Use() override;
  // Fire was released: throws a grenade when one is left.
  void Throw();

  float throwAngle = 0.0f;
  float throwDistance = 0.0f;
  AmmoStock* stock = nullptr;
};

class Rocket : public GameObject {
 public:
  Rocket();  // empty, for a saved game
  explicit Rocket(Creature* shooter);
  bool Load(ByteReader& in) override;
  void Save(ByteWriter& out) const override;
  int32_t TypeTag() const override { return TYPE_ROCKET; }
  int32_t Update() override;
  void Draw(uint16_t* pixels, int pitch, int height) override;

  int32_t flightSteps = 0;
  Sprite* smokeSprite = nullptr;
  std::unique_ptr<Sprite> image;  // turned to the direction of flight
};

class Grenade : public GameObject {
 public:
  Grenade();  // empty, for a saved game
  Grenade(Creature* owner, float angle, float distance);
  bool Load(ByteReader& in) override;
  void Save(ByteWriter& out) const override;
  int32_t TypeTag() const override { return TYPE_GRENADE; }
  int32_t Update() override;
  void Draw(uint16_t* pixels, int pitch, int height) override;

  Sprite* gasSprite = nullptr;
  Vec2 targetPoint;
  int32_t animationFrame = 0;
  Sprite* grenadeSprite = nullptr;
};

// The projectile of a saved game's type tag (empty, ready for its Load); null for any other tag.
std::unique_ptr<GameObject> CreateProjectile(int32_t typeTag);
