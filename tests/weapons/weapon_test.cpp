#include "weapons/weapon.h"

#include <cstring>

#include "weapons/explosives.h"
#include "weapons/firearms.h"
#include "weapons/projectiles.h"
#include "weapons/weapon_world.h"

namespace {

const std::vector<std::string> kHall = {
    "############",  //
    "#..........#",  //
    "#..........#",  //
    "#..........#",  //
    "############",
};

// Long enough for a listener just beyond the loudest shot's reach on the player's row.
const std::vector<std::string> kLongHall = {
    "####################",  //
    "#..................#",  //
    "#..................#",  //
    "#..................#",  //
    "####################",
};

class WeaponBaseTest : public WeaponWorld {
 protected:
  void SetUp() override {
    WeaponWorld::SetUp();
    Load(kLongHall, 1, 2, {{9, 1}, {12, 3}, {13, 3}});
    player().angle = 90.0f;
    game->gameTicks = 1000;
  }
  // Two listeners on the player's row, one exactly `reach` pixels away and one a pixel further, with
  // nothing heard yet.
  void PlaceListeners(float reach) {
    for (size_t i : {1, 2}) {
      enemy(i).position = player().position + Vec2(reach + float(i - 1), 0.0f);
      enemy(i).lastNoise = NoiseEvent();
      enemy(i).state = STATE_IDLE;
    }
  }
  // The radius of the shot just fired, read off the two listeners: reach when only the nearer one heard
  // it (at strength 0), 0 when neither did, -1 when they disagree with that.
  float HeardReach(float reach) {
    const NoiseEvent& near = enemy(1).lastNoise;
    const bool nearHeard = near.time == game->gameTicks,
               farHeard = enemy(2).lastNoise.time == game->gameTicks;
    if (!nearHeard && !farHeard) return 0.0f;
    if (nearHeard && !farHeard && near.strength == 0.0f && near.source == &player() &&
        near.type == NOISE_SHOT)
      return near.radius == reach ? reach : -1.0f;
    return -1.0f;
  }
};

struct CycleCase {
  int32_t slot;
  int32_t magazine;
  uint32_t startDelay;
  uint32_t cycle;
  int32_t acts;  // what Use reports when the weapon is ready
  float noise;   // how far the shot is heard, 0 when it makes none
};

TEST_F(WeaponBaseTest, EachWeaponWaitsItsStartDelayAndThenItsCycle) {
  const CycleCase cases[] = {
      {SLOT_PISTOL, 12, 10, 10, 1, 400.0f},      {SLOT_MACHINE_GUN, 50, 3, 3, 1, 500.0f},
      {SLOT_SNIPER_RIFLE, 3, 30, 30, 1, 100.0f}, {SLOT_ROCKET_LAUNCHER, 1, 30, 60, 1, 64.0f},
      {SLOT_DESIGNATOR, 1, 0, 15, 0, 0.0f},      {SLOT_PHASER, 999, 10, 10, 1, 200.0f},
  };
  for (const CycleCase& c : cases) {
    SCOPED_TRACE(c.slot);
    game->gameTicks = 1000;
    player().equipment.ammo[c.slot] = {0, 50};
    PlaceListeners(c.noise ? c.noise : 1.0f);
    std::unique_ptr<Weapon> w = CreateWeaponForSlot(c.slot, &player());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->WeaponSlot(), c.slot);
    EXPECT_EQ(w->MagazineSize(), c.magazine);
    EXPECT_EQ(w->owner, &player());
    const uint32_t ready = c.startDelay ? 1000 + c.startDelay : 0;
    EXPECT_EQ(w->nextUseTick, ready);
    if (c.startDelay) {
      game->gameTicks = ready - 1;
      EXPECT_EQ(w->Use(), 0);
      EXPECT_EQ(w->nextUseTick, ready);
    }
    game->gameTicks = 1000 + c.startDelay;
    EXPECT_EQ(w->Use(), c.acts);
    EXPECT_EQ(HeardReach(c.noise), c.noise);
    EXPECT_EQ(w->nextUseTick, game->gameTicks + c.cycle);
    game->gameTicks += c.cycle - 1;
    EXPECT_EQ(w->Use(), 0);
    game->gameTicks += 1;
    EXPECT_EQ(w->Use(), c.acts);
  }
  EXPECT_EQ(CreateWeaponForSlot(-1, &player()), nullptr);
  EXPECT_EQ(CreateWeaponForSlot(8, &player()), nullptr);
}

TEST_F(WeaponBaseTest, WeaponWithoutOwnerDoesNothing) {
  for (int32_t slot = 0; slot < 8; ++slot) {
    std::unique_ptr<Weapon> w = CreateWeaponForSlot(slot, nullptr);
    ASSERT_NE(w, nullptr);
    game->gameTicks = 5000;
    EXPECT_EQ(w->Use(), 0) << slot;
  }
  EXPECT_TRUE(level().projectiles.empty());
  EXPECT_EQ(AllPlays(), 0);
}

struct ClickCase {
  int32_t slot;
  uint32_t cycle;
  size_t projectilesPerShot;
};

TEST_F(WeaponBaseTest, EmptyWeaponClicksOncePerCycleWhileFireIsHeld) {
  const ClickCase cases[] = {{SLOT_PISTOL, 10, 1},
                             {SLOT_MACHINE_GUN, 3, 1},
                             {SLOT_SNIPER_RIFLE, 30, 0},
                             {SLOT_ROCKET_LAUNCHER, 60, 1}};
  Sound* click = PlayerSound("sound\\empty_click3.wav");
  ASSERT_NE(click, nullptr);
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.slot);
    game->cheatFlags = 0;
    level().projectiles.clear();
    AmmoStock& stock = player().equipment.ammo[c.slot];
    stock = {3, 1};
    std::unique_ptr<Weapon> w = CreateWeaponForSlot(c.slot, &player());
    game->gameTicks = w->nextUseTick;
    ASSERT_EQ(w->Use(), 1);
    EXPECT_EQ(stock.rounds, 0);
    EXPECT_EQ(level().projectiles.size(), c.projectilesPerShot);

    // Fire held every frame for three cycles: one click per cycle, no shot, no automatic reload.
    device.log->clear();
    const uint32_t start = game->gameTicks;
    int acted = 0;
    for (uint32_t t = start + 1; t <= start + 3 * c.cycle; ++t) {
      game->gameTicks = t;
      acted += w->Use();
    }
    EXPECT_EQ(acted, 0);
    EXPECT_EQ(Plays(click), 3);
    EXPECT_EQ(stock.magazines, 3);
    EXPECT_EQ(stock.rounds, 0);
    EXPECT_EQ(level().projectiles.size(), c.projectilesPerShot);

    // The unlimited-ammunition cheat fires the empty weapon and takes nothing.
    game->cheatFlags = CHEAT_UNLIMITED_AMMO;
    game->gameTicks = start + 4 * c.cycle;
    EXPECT_EQ(w->Use(), 1);
    EXPECT_EQ(stock.rounds, 0);
    EXPECT_EQ(level().projectiles.size(), 2 * c.projectilesPerShot);
  }
}

TEST_F(WeaponBaseTest, FirearmsCountTheirOwnersStockAndUseTheOwnersSoundGroup) {
  player().equipment.ammo[SLOT_MACHINE_GUN] = {2, 5};
  enemy(0).ammo = {0, 5};
  std::unique_ptr<Weapon> mine = CreateWeaponForSlot(SLOT_MACHINE_GUN, &player());
  std::unique_ptr<Weapon> theirs = CreateWeaponForSlot(SLOT_MACHINE_GUN, &enemy(0));
  auto& myGun = static_cast<MachineGun&>(*mine);
  auto& theirGun = static_cast<MachineGun&>(*theirs);
  EXPECT_EQ(myGun.stock, &player().equipment.ammo[SLOT_MACHINE_GUN]);
  EXPECT_EQ(theirGun.stock, &enemy(0).ammo);
  ASSERT_NE(myGun.fireSound, nullptr);
  ASSERT_NE(theirGun.fireSound, nullptr);
  EXPECT_EQ(myGun.fireSound->group, 0);
  EXPECT_EQ(theirGun.fireSound->group, 1);

  game->gameTicks = theirGun.nextUseTick;
  EXPECT_EQ(theirGun.Use(), 1);
  EXPECT_EQ(enemy(0).ammo.rounds, 4);
  EXPECT_EQ(player().equipment.ammo[SLOT_MACHINE_GUN].rounds, 5);
  EXPECT_EQ(Plays(theirGun.fireSound), 1);
  EXPECT_EQ(Plays(myGun.fireSound), 0);
}

TEST_F(WeaponBaseTest, SilencedPistolPlaysTheSilencedShotAndCarriesLessFar) {
  player().equipment.ammo[SLOT_PISTOL] = {0, 5};
  player().flags |= SILENCER_FITTED;
  std::unique_ptr<Weapon> w = CreateWeaponForSlot(SLOT_PISTOL, &player());
  auto& pistol = static_cast<Pistol&>(*w);
  EXPECT_EQ(pistol.silenced, 1);
  game->gameTicks = pistol.nextUseTick;
  PlaceListeners(150.0f);
  ASSERT_EQ(pistol.Use(), 1);
  EXPECT_EQ(Plays(pistol.silencedSound), 1);
  EXPECT_EQ(Plays(pistol.fireSound), 0);
  EXPECT_EQ(HeardReach(150.0f), 150.0f);

  // A listener between the silenced and the plain reach hears only the plain shot.
  game->gameTicks += 10;
  PlaceListeners(151.0f);
  ASSERT_EQ(pistol.Use(), 1);
  EXPECT_EQ(HeardReach(151.0f), 0.0f);

  pistol.silenced = 0;
  game->gameTicks += 10;
  PlaceListeners(151.0f);
  ASSERT_EQ(pistol.Use(), 1);
  EXPECT_EQ(enemy(1).lastNoise.time, game->gameTicks);
  EXPECT_EQ(enemy(1).lastNoise.radius, 400.0f);
  game->gameTicks += 10;
  PlaceListeners(400.0f);
  ASSERT_EQ(pistol.Use(), 1);
  EXPECT_EQ(HeardReach(400.0f), 400.0f);
  EXPECT_EQ(Plays(pistol.silencedSound), 2);
  EXPECT_EQ(Plays(pistol.fireSound), 2);
  EXPECT_EQ(level().projectiles.size(), 4u);
}

TEST_F(WeaponBaseTest, DesignatorTogglesWithoutAmmunitionOrAttackPose) {
  std::unique_ptr<Weapon> w = CreateWeaponForSlot(SLOT_DESIGNATOR, &player());
  auto& designator = static_cast<TargetDesignator&>(*w);
  EXPECT_EQ(designator.Use(), 0);
  EXPECT_EQ(designator.on, 1);
  // A switch: the player's held fire reaches it once per press, and every other weapon every frame (the
  // grenade charges, the guns repeat). Uses within its cycle do nothing.
  for (int32_t slot = 0; slot < 8; ++slot)
    EXPECT_EQ(CreateWeaponForSlot(slot, &player())->UsedOncePerPress(), slot == SLOT_DESIGNATOR) << slot;
  for (uint32_t t = 1001; t < 1015; ++t) {
    game->gameTicks = t;
    EXPECT_EQ(designator.Use(), 0);
  }
  EXPECT_EQ(designator.on, 1);
  game->gameTicks = 1015;
  EXPECT_EQ(designator.Use(), 0);
  EXPECT_EQ(designator.on, 0);
  EXPECT_TRUE(level().projectiles.empty());
  EXPECT_EQ(AllPlays(), 0);
}

// The words of a record as the shop would see them change.
std::vector<int32_t> Words(const CampaignRecord& r) {
  std::vector<int32_t> w(25);
  std::memcpy(w.data(), &r, 25 * sizeof(int32_t));
  return w;
}

TEST(WeaponShopTest, EachPurchaseRaisesExactlyItsHeldCount) {
  // Index of the record word that one purchase of each item must raise by one.
  const int word[kShopItems] = {0, 8, 24, 1, 10, 3, 14, 4, 16, 23};
  const int32_t accessoryGain = ACCESSORY_SILENCER;
  for (int i = 0; i < kShopItems; ++i) {
    SCOPED_TRACE(ItemTable[i].name);
    CampaignRecord record{};
    EXPECT_EQ(HeldCount(record, ItemTable[i]), 0);
    ApplyPurchase(record, ItemTable[i]);
    EXPECT_EQ(HeldCount(record, ItemTable[i]), 1);
    std::vector<int32_t> expected(25, 0);
    expected[size_t(word[i])] = ItemTable[i].kind == ITEM_ACCESSORY ? accessoryGain : 1;
    EXPECT_EQ(Words(record), expected);
    ApplyPurchase(record, ItemTable[i]);
    EXPECT_EQ(HeldCount(record, ItemTable[i]), ItemTable[i].kind == ITEM_AMMUNITION ? 2 : 1);
  }
}

TEST(WeaponShopTest, HeldCountsReadTheRightWords) {
  CampaignRecord record{};
  record.ammo[SLOT_GRENADES] = {4, 6};  // grenades are the rounds, never magazines
  record.ammo[SLOT_PISTOL] = {3, 11};
  record.accessoryBits = 1;
  EXPECT_EQ(HeldCount(record, ItemTable[9]), 6);
  EXPECT_EQ(HeldCount(record, ItemTable[1]), 3);
  EXPECT_EQ(HeldCount(record, ItemTable[2]), 0);  // only bit value 2 is the silencer
  record.accessoryBits = 3;
  EXPECT_EQ(HeldCount(record, ItemTable[2]), 1);
  EXPECT_GE(HeldCount(record, ItemTable[2]), ItemTable[2].maxHeld);  // a second silencer is refused
}

TEST(WeaponShopTest, NamesAreWindows1252) {
  EXPECT_STREQ(ItemTable[2].name, "schalld\xE4mpfer");
  EXPECT_STREQ(ItemTable[5].name, "scharfsch\xFCtzengewehr");
  EXPECT_STREQ(ItemTable[9].name, "tr\xE4nengasgranate");
}

// Without any weapon picture or sound every weapon still works and nothing is drawn or heard.
class WeaponMissingContentTest : public WeaponWorld {};

TEST_F(WeaponMissingContentTest, MissingPicturesAndSoundsAreSkipped) {
  fixtures::PutLevelAssets();
  for (const char* name : {"gfx\\splat.spr", "gfx\\smoke1.spr", "gfx\\rocket.spr", "gfx\\grenade2.spr",
                           "gfx\\anim\\exp4.spr", "gfx\\anim\\gas.spr"})
    files::PutMemoryFile(name, {});
  game->soundDevice = nullptr;
  game->soundCache = std::make_unique<SoundCache>(GameSoundSettings());
  fixtures::MapSpec layout;
  layout.rows = kHall;
  layout.startCol = 1;
  layout.startRow = 2;
  files::PutMemoryFile("maps\\bare.map", fixtures::MapBytes(layout));
  game->level = std::make_unique<Level>();
  ASSERT_TRUE(game->level->Load("maps\\bare.map"));
  player().angle = 90.0f;
  player().health = 1000.0f;
  for (auto& stock : player().equipment.ammo) stock = {0, 5};

  std::vector<uint16_t> surface = Surface();
  for (int32_t slot = 0; slot < 8; ++slot) {
    SCOPED_TRACE(slot);
    std::unique_ptr<Weapon> w = CreateWeaponForSlot(slot, &player());
    game->gameTicks = w->nextUseTick + 100;
    w->Use();
    if (slot == SLOT_GRENADES) static_cast<GrenadeThrower&>(*w).Throw();
  }
  ASSERT_EQ(level().projectiles.size(), 5u);  // pistol, machine gun, rocket, beam, grenade
  for (auto& p : level().projectiles) {
    p->Draw(surface.data(), 640, 480);
    EXPECT_GT(FlyToEnd(*p), 0);
    p->Draw(surface.data(), 640, 480);
  }
  for (int32_t tag : {0, 1, 4, 7}) {
    std::unique_ptr<GameObject> empty = CreateProjectile(tag);
    ASSERT_NE(empty, nullptr);
    empty->Draw(surface.data(), 640, 480);
  }
  EXPECT_EQ(AllPlays(), 0);
}

}  // namespace
