/*
 * Holds the weapon base helpers that firearms share (sound lookup and taking one round), the
 * factory that builds a weapon object for a slot, and the shop's item table with the two functions
 * that read and apply an item against a campaign record. Each item's kind decides how its
 * slotOrBits is read: as a slot index for weapons and ammunition, or as accessory bits.
 * CampaignIsPlausible ties these together. It builds an ownerless weapon for each slot to learn
 * its magazine size, and it checks HeldCount against every item's maxHeld.
 */
#include "weapons/weapon.h"

#include "entities/creature.h"
#include "weapons/explosives.h"
#include "weapons/firearms.h"
#include "weapons/weapon_util.h"

int32_t Weapon::SoundGroup() const {
  // With no owner, as for the ownerless weapons built while checking a record, the creatures'
  // group is used.
  return (owner && owner->IsPlayer()) ? SOUND_GROUP_PLAYER : SOUND_GROUP_CREATURES;
}

Sound* Weapon::FetchSound(const char* name) const {
  // Gives null when the game or its cache is absent, and PlayIfLoaded skips a null sound, so a
  // missing cache only silences the weapon.
  if (!game || !game->soundCache) return nullptr;
  return game->soundCache->Get(std::string(name), SoundGroup());
}

int32_t Weapon::TakeRound(AmmoStock* stock, Sound* emptyClick) const {
  // A weapon without a stock of its own fires freely, and so does everything under the cheat.
  if (!stock || (game->cheatFlags & CHEAT_UNLIMITED_AMMO)) return 1;
  // For example, rounds 1 becomes 0 and the shot goes ahead; the next call finds 0, clicks and
  // leaves the stock as it is.
  if (stock->rounds < 1) {
    weapons::PlayIfLoaded(emptyClick);
    return 0;
  }
  stock->rounds -= 1;
  return 1;
}

// Builds a new object on every call; the owner may be null, which the silencer check allows for.
std::unique_ptr<Weapon> CreateWeaponForSlot(int32_t slot, Creature* owner) {
  switch (slot) {
    case SLOT_PISTOL: {
      auto pistol = std::make_unique<Pistol>(owner);
      // The silencer stays on through weapon switches: the owner remembers it.
      if (owner && (owner->flags & SILENCER_FITTED)) pistol->silenced = 1;
      return pistol;
    }
    case SLOT_MACHINE_GUN:
      return std::make_unique<MachineGun>(owner);
    case SLOT_KNIFE:
      return std::make_unique<Knife>(owner);
    case SLOT_SNIPER_RIFLE:
      return std::make_unique<SniperRifle>(owner);
    case SLOT_ROCKET_LAUNCHER:
      return std::make_unique<RocketLauncher>(owner);
    case SLOT_DESIGNATOR:
      return std::make_unique<TargetDesignator>(owner);
    case SLOT_PHASER:
      return std::make_unique<Phaser>(owner);
    case SLOT_GRENADES:
      return std::make_unique<GrenadeThrower>(owner);
    default:
      // Any slot outside the eight enumerated ones yields null; callers must check for it.
      return nullptr;
  }
}

// Names are shown upper-cased by the shop; Windows-1252 bytes.
const ShopItem ItemTable[kShopItems] = {
    {"pistole", 500, 1, ITEM_WEAPON, SLOT_PISTOL},
    {"pistolenmunition (12 schuss)", 80, 20, ITEM_AMMUNITION, SLOT_PISTOL},
    {"schalld\xE4mpfer", 250, 1, ITEM_ACCESSORY, ACCESSORY_SILENCER},
    {"maschinengewehr", 1200, 1, ITEM_WEAPON, SLOT_MACHINE_GUN},
    {"mg-munition (50 schuss)", 200, 20, ITEM_AMMUNITION, SLOT_MACHINE_GUN},
    {"scharfsch\xFCtzengewehr", 5000, 1, ITEM_WEAPON, SLOT_SNIPER_RIFLE},
    {"sniper-munition (3 schuss)", 750, 12, ITEM_AMMUNITION, SLOT_SNIPER_RIFLE},
    {"raketenwerfer", 4000, 1, ITEM_WEAPON, SLOT_ROCKET_LAUNCHER},
    {"rakete", 500, 5, ITEM_AMMUNITION, SLOT_ROCKET_LAUNCHER},
    {"tr\xE4nengasgranate", 350, 8, ITEM_AMMUNITION, SLOT_GRENADES},
};

namespace {
bool ValidSlot(int32_t slot) {
  // Bounds the slot indices before record.owned and record.ammo are read or written here.
  return slot >= 0 && slot < 8;
}
}  // namespace

int32_t HeldCount(const CampaignRecord& record, const ShopItem& item) {
  switch (item.kind) {
    case ITEM_WEAPON:
      return ValidSlot(item.slotOrBits) && record.owned[item.slotOrBits] != 0 ? 1 : 0;
    case ITEM_AMMUNITION:
      if (!ValidSlot(item.slotOrBits)) return 0;
      // Grenades are bought and counted singly; everything else by the magazine.
      if (item.slotOrBits == SLOT_GRENADES) return record.ammo[SLOT_GRENADES].rounds;
      return record.ammo[item.slotOrBits].magazines;
    case ITEM_ACCESSORY:
      // Accessory items are bitmasks, not slots, so no slot check applies; any shared bit counts
      // as held.
      return (record.accessoryBits & item.slotOrBits) != 0 ? 1 : 0;
    default:
      return 0;
  }
}

void ApplyPurchase(CampaignRecord& record, const ShopItem& item) {
  switch (item.kind) {
    case ITEM_WEAPON:
      if (ValidSlot(item.slotOrBits)) record.owned[item.slotOrBits] = 1;
      break;
    case ITEM_AMMUNITION:
      if (!ValidSlot(item.slotOrBits)) break;
      if (item.slotOrBits == SLOT_GRENADES)
        record.ammo[SLOT_GRENADES].rounds += 1;
      else
        record.ammo[item.slotOrBits].magazines += 1;
      break;
    case ITEM_ACCESSORY:
      // OR-ing makes a repeated purchase leave the bits unchanged.
      record.accessoryBits |= item.slotOrBits;
      break;
    default:
      break;
  }
}

bool CampaignIsPlausible(const CampaignRecord& record) {
  if (record.money < 0 || record.accessoryBits < 0) return false;
  // A silencer on the pistol was bought first.
  if ((record.accessoryBits & ACCESSORY_SILENCER_FITTED) && !(record.accessoryBits & ACCESSORY_SILENCER))
    return false;
  for (int32_t slot = 0; slot < 8; ++slot) {
    if (record.owned[slot] != 0 && record.owned[slot] != 1) return false;
    const AmmoStock& a = record.ammo[slot];
    if (a.magazines < 0 || a.rounds < 0) return false;
    std::unique_ptr<Weapon> w = CreateWeaponForSlot(slot, nullptr);
    // A slot with no weapon object allows no loaded rounds; otherwise the weapon's MagazineSize is
    // the limit.
    if (a.rounds > (w ? w->MagazineSize() : 0)) return false;
  }
  // Grenades are limited by loose rounds and other ammunition by spare magazines, because
  // HeldCount counts them that way.
  for (const ShopItem& item : ItemTable)
    if (HeldCount(record, item) > item.maxHeld) return false;
  for (uint8_t status : record.missionStatus)
    if (status > MISSION_DONE) return false;
  // The difficulty byte was always 0 before there was a choice, so every older record passes.
  if (record.difficulty > DIFFICULTY_HARD) return false;
  return true;
}
