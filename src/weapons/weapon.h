// The weapon a creature carries: one object of the current slot, rebuilt on every switch. Firearms count
// down an ammunition stock that lives in their owner. Also the shop's item table.
#pragma once

#include <cstdint>
#include <memory>

#include "util/campaign_record.h"

class Creature;
class Sound;

enum WeaponSlot : int32_t {
  SLOT_PISTOL = 0,
  SLOT_MACHINE_GUN = 1,
  SLOT_KNIFE = 2,
  SLOT_SNIPER_RIFLE = 3,
  SLOT_ROCKET_LAUNCHER = 4,
  SLOT_DESIGNATOR = 5,
  SLOT_PHASER = 6,
  SLOT_GRENADES = 7,
};

class Weapon {
 public:
  explicit Weapon(Creature* holder) : owner(holder) {}
  virtual ~Weapon() = default;
  virtual int32_t MagazineSize() const { return 0; }
  virtual int32_t WeaponSlot() const { return -1; }
  // Called every frame while fire is held (or when the AI shoots); 1 when the weapon acted.
  virtual int32_t Use() { return 0; }
  // A switch rather than a trigger: the player's fire uses it once per press, however long it is held.
  virtual bool UsedOncePerPress() const { return false; }

  uint32_t nextUseTick = 0;
  Creature* owner;

 protected:
  // The sound cache group of the owner's weapon sounds: the player's or everyone else's.
  int32_t SoundGroup() const;
  Sound* FetchSound(const char* name) const;
  // The check at the start of every firearm shot: with rounds, takes one (unless the unlimited
  // ammunition cheat is on) and returns 1; empty, plays the click and returns 0.
  int32_t TakeRound(AmmoStock* stock, Sound* emptyClick) const;
};

// The weapon slot of each number key 1..8: the order in which weapons are chosen by key.
constexpr int32_t kSlotOfWeaponKey[kWeaponSlots] = {SLOT_KNIFE,        SLOT_PISTOL,          SLOT_MACHINE_GUN,
                                                    SLOT_SNIPER_RIFLE, SLOT_ROCKET_LAUNCHER, SLOT_GRENADES,
                                                    SLOT_DESIGNATOR,   SLOT_PHASER};

// The firearms that fire from a magazine and are reloaded from spare ones.
constexpr int32_t kMagazineSlots[] = {SLOT_PISTOL, SLOT_MACHINE_GUN, SLOT_SNIPER_RIFLE, SLOT_ROCKET_LAUNCHER};

constexpr bool FiresFromMagazines(int32_t slot) {
  for (int32_t s : kMagazineSlots)
    if (s == slot) return true;
  return false;
}

// The weapon object of a slot, for `owner`; null for a slot that does not exist.
std::unique_ptr<Weapon> CreateWeaponForSlot(int32_t slot, Creature* owner);

struct ShopItem {
  char name[32];
  int32_t price;
  int32_t maxHeld;
  int32_t kind;  // 0 weapon, 1 ammunition, 2 accessory
  int32_t slotOrBits;
};

constexpr int kShopItems = 10;
extern const ShopItem ItemTable[kShopItems];

enum ShopItemKind : int32_t { ITEM_WEAPON = 0, ITEM_AMMUNITION = 1, ITEM_ACCESSORY = 2 };
constexpr int32_t ACCESSORY_SILENCER = 2;
// Not for sale: the silencer sits on the pistol. Kept with the campaign, so a silencer once fitted stays
// on from mission to mission until it is taken off again.
constexpr int32_t ACCESSORY_SILENCER_FITTED = 4;

// What the shop shows as held and compares with maxHeld.
int32_t HeldCount(const CampaignRecord& record, const ShopItem& item);
// One purchase of the item (the price is the shop's business).
void ApplyPurchase(CampaignRecord& record, const ShopItem& item);

// Whether a campaign record read from a file could have come from play: owned flags 0 or 1, no negative
// money or stock, held counts within the item table's limits, loaded rounds within a magazine, a fitted
// silencer only when one was bought, statuses 0..3, a known difficulty. A record that fails is refused by
// the save readers rather than carried into the game.
bool CampaignIsPlausible(const CampaignRecord& record);
