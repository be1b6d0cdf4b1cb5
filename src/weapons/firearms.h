// The direct-fire weapons: pistol (with silencer), machine gun, knife, sniper rifle, target designator
// and phaser.
#pragma once

#include "weapons/weapon.h"

class Sprite;

class Pistol : public Weapon {
 public:
  explicit Pistol(Creature* owner);
  int32_t MagazineSize() const override { return 12; }
  int32_t WeaponSlot() const override { return SLOT_PISTOL; }
  int32_t Use() override;

  Sound* silencedSound = nullptr;
  int32_t silenced = 0;
  Sound* emptySound = nullptr;
  AmmoStock* stock = nullptr;
  Sound* fireSound = nullptr;
};

class MachineGun : public Weapon {
 public:
  explicit MachineGun(Creature* owner);
  int32_t MagazineSize() const override { return 50; }
  int32_t WeaponSlot() const override { return SLOT_MACHINE_GUN; }
  int32_t Use() override;

  AmmoStock* stock = nullptr;
  Sound* emptySound = nullptr;
  Sound* fireSound = nullptr;
};

class Knife : public Weapon {
 public:
  explicit Knife(Creature* owner);
  int32_t WeaponSlot() const override { return SLOT_KNIFE; }
  int32_t Use() override;

  Sound* stabSound = nullptr;
  uint32_t coolDownTick = 0;
};

class SniperRifle : public Weapon {
 public:
  explicit SniperRifle(Creature* owner);
  int32_t MagazineSize() const override { return 3; }
  int32_t WeaponSlot() const override { return SLOT_SNIPER_RIFLE; }
  int32_t Use() override;

  Sprite* impactSprite = nullptr;
  Sound* emptySound = nullptr;
  Sound* fireSound = nullptr;
  AmmoStock* stock = nullptr;
};

class TargetDesignator : public Weapon {
 public:
  explicit TargetDesignator(Creature* owner);
  int32_t MagazineSize() const override { return 1; }
  int32_t WeaponSlot() const override { return SLOT_DESIGNATOR; }
  // Switches the designator on or off; never starts the attack pose.
  int32_t Use() override;
  // Held fire keeps the beam as it is: toggling every cycle while held would make it blink, and the air
  // strike's count of still frames could never be reached.
  bool UsedOncePerPress() const override { return true; }

  int32_t on = 0;
};

class Phaser : public Weapon {
 public:
  explicit Phaser(Creature* owner);
  int32_t MagazineSize() const override { return 999; }
  int32_t WeaponSlot() const override { return SLOT_PHASER; }
  int32_t Use() override;

  Sound* fireSound = nullptr;
};
