// The agent the user steers: eight weapon slots whose ownership and ammunition travel with it in its copy
// of the campaign record, movement called from the held keys, footsteps when running, and the aim marks
// it draws on the map.
#pragma once

#include "entities/creature.h"

class Player : public Creature {
 public:
  Player();
  int32_t KindTag() const override { return -1; }
  bool Load(ByteReader& in) override;
  void Save(ByteWriter& out) const override;
  int32_t Side() const override { return SIDE_PLAYER; }
  int32_t IsPlayer() const override { return 1; }
  // An enemy's hit does what the difficulty makes of it; every other harm is taken as it comes.
  void TakeDamage(float amount, Creature* source) override;
  void Draw(uint16_t* pixels, int pitch, int height) override;
  AmmoStock* AmmoFor(int32_t slot) override {
    return (slot >= 0 && slot < 8) ? &equipment.ammo[slot] : nullptr;
  }

  virtual void Turn(float delta);
  virtual void SideStep(float distance);
  // 1 when a wall stopped the step. Running (3 or more) makes a footstep noise every 10 steps.
  virtual int32_t MoveForward(float distance);

  // Builds the weapon of `slot` and makes it current; 0 when the slot is not owned, above 7, or the
  // player is dead.
  int32_t CreateWeapon(uint32_t slot);
  // Takes the first weapon it owns in the order of the weapon keys (the knife first); 0 when it owns
  // none, and the weapon in hand stays.
  int32_t TakeFirstOwnedWeapon();
  // A fresh magazine for the current slot when a spare one is left.
  void Reload();
  // Fire was released while a grenade throw was being charged: throw it.
  void ThrowRelease();
  // The silencer key: fits or removes the pistol's silencer; the message to show, or null.
  const char* ToggleSilencer();
  // Puts the silencer on or takes it off in both places that keep it: the flag the pistol is built by,
  // and the equipment that goes back into the campaign. Without a silencer bought it is off.
  void SetSilencerFitted(bool fitted);

  Sound* stepSound = nullptr;
  int32_t stepCount = 0;
  Vec2 aimPoint;
  Sprite* crosshair2 = nullptr;
  Sprite* crosshair = nullptr;
  uint16_t aimRed = 0;
  uint16_t aimDarkRed = 0;
  CampaignRecord equipment{};
};
