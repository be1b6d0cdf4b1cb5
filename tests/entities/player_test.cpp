#include <gtest/gtest.h>

#include "entities/ai_creature.h"
#include "entities/player.h"
#include "fixtures/level_fixtures.h"
#include "gfx/colour.h"
#include "level/level.h"
#include "weapons/explosives.h"
#include "weapons/firearms.h"

namespace {

using fixtures::MapSpec;

class PlayerTest : public LevelTest {
 protected:
  // A long hall; a wall across column 30.
  MapSpec Hall() {
    MapSpec m;
    m.rows.assign(9, std::string(40, '.'));
    for (auto& r : m.rows) r[30] = '#';
    m.startCol = 5;
    m.startRow = 4;
    return m;
  }
  Player& P() { return *level().player; }
  void Give(int slot, int rounds, int magazines = 0) {
    P().equipment.owned[slot] = 1;
    P().equipment.ammo[slot].rounds = rounds;
    P().equipment.ammo[slot].magazines = magazines;
  }
};

TEST_F(PlayerTest, TheSniperRifleTurnsSlowlyAndNeitherWalksNorStepsAside) {
  ASSERT_TRUE(Load(Hall()));
  Give(SLOT_SNIPER_RIFLE, 3);
  ASSERT_EQ(P().CreateWeapon(SLOT_SNIPER_RIFLE), 1);
  Vec2 at = P().position;
  P().Turn(-9.0f);
  EXPECT_FLOAT_EQ(P().angle, 179.0f);
  P().Turn(4.5f);
  EXPECT_FLOAT_EQ(P().angle, 180.0f);
  EXPECT_EQ(P().MoveForward(2.0f), 0);
  P().SideStep(1.5f);
  EXPECT_EQ(P().position, at);
}

TEST_F(PlayerTest, OnlyRunningMakesFootsteps) {
  MapSpec m = Hall();
  m.creatures = {{0, 5, 7, 0, ""}, {0, 5, 0, 0, ""}};
  ASSERT_TRUE(Load(m));
  P().angle = 90.0f;
  for (int i = 0; i < 30; ++i) P().MoveForward(2.0f);
  P().MoveForward(2.99f);  // just short of running
  EXPECT_EQ(level().creatures[0]->lastNoise.time, 0u);
  EXPECT_EQ(P().stepCount, 0);
  // Run on the spot: one listener exactly at the 125-pixel reach, one a pixel beyond it.
  const Vec2 spot = TileCentre(5, 4);
  level().creatures[0]->position = spot + Vec2(0.0f, 125.0f);
  level().creatures[1]->position = spot + Vec2(0.0f, -126.0f);
  game->gameTicks = 500;
  std::vector<int> heardAt;
  for (int i = 1; i <= 30; ++i) {
    P().position = spot;
    P().MoveForward(3.0f);
    if (level().creatures[0]->lastNoise.type == NOISE_FOOTSTEPS) {
      heardAt.push_back(i);
      EXPECT_EQ(level().creatures[0]->lastNoise.strength, 0.0f);
      level().creatures[0]->lastNoise = NoiseEvent();
    }
    game->gameTicks += 40;  // far enough apart for the same-source filter
  }
  EXPECT_EQ(P().stepCount, 30);
  EXPECT_EQ(heardAt, (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(level().creatures[1]->lastNoise.type, 0);  // out of the 125 radius
}

TEST_F(PlayerTest, ARunIntoAWallStopsAfterTheFirstHalfStep) {
  ASSERT_TRUE(Load(Hall()));
  P().position = Vec2(30 * 32 - 9.0f, 144.0f);  // the east probe 1 pixel short of the wall
  P().angle = 90.0f;
  EXPECT_EQ(P().MoveForward(3.0f), 1);
  // The first half step is pushed back to 0.5 short of where it started; a second half step would
  // have ended at 951.
  EXPECT_FLOAT_EQ(P().position.x, 30 * 32 - 9.5f);
}

TEST_F(PlayerTest, TheLaserAimStopsAtWallsAndReaches750Pixels) {
  ASSERT_TRUE(Load(Hall()));
  Give(SLOT_SNIPER_RIFLE, 3);
  P().CreateWeapon(SLOT_SNIPER_RIFLE);
  P().angle = 90.0f;
  P().position = TileCentre(20, 4);
  auto s = Surface();
  P().Draw(s.data(), 640, 480);
  EXPECT_GE(P().aimPoint.x, 960.0f);  // stopped in the wall column
  EXPECT_LT(P().aimPoint.x, 992.0f);
  P().position = TileCentre(1, 4);
  P().Draw(s.data(), 640, 480);
  EXPECT_EQ(P().aimPoint, P().position + Vec2(750.0f, 0.0f));  // nothing in the way
  // The aim line itself, in dark red, relative to the whole-pixel camera.
  const TilePos cam = level().cameraWhole;
  EXPECT_EQ(
      s[size_t(RoundToInt(P().position.y) - cam.y) * 640 + size_t(RoundToInt(P().position.x) + 100 - cam.x)],
      PackColour(game->colours, 180, 0, 0));
  P().angle = 359.7f;  // aims straight up: blocked at the top edge of the map
  P().Draw(s.data(), 640, 480);
  EXPECT_FLOAT_EQ(P().aimPoint.x, P().position.x);
  EXPECT_LT(P().aimPoint.y, 0.0f);
}

TEST_F(PlayerTest, TheRocketDotJumpsOntoACreatureOnTheAimLine) {
  MapSpec m = Hall();
  m.creatures = {{0, 12, 4, 0, ""}};
  ASSERT_TRUE(Load(m));
  Give(SLOT_ROCKET_LAUNCHER, 1);
  P().CreateWeapon(SLOT_ROCKET_LAUNCHER);
  P().angle = 90.0f;
  level().UpdateCamera();
  Frames(1);
  uint16_t red = PackColour(game->colours, 255, 0, 0);
  Vec2 c = level().creatures[0]->position;
  int32_t sx = RoundToInt(c.x - level().camera.x), sy = RoundToInt(c.y - level().camera.y);
  EXPECT_EQ(display.Pixel(sx + 1, sy + 1), red);
  P().equipment.ammo[SLOT_ROCKET_LAUNCHER].rounds = 0;  // empty: no dot at all
  Frames(1);
  EXPECT_NE(display.Pixel(sx + 1, sy + 1), red);
}

TEST_F(PlayerTest, WeaponKeysNeedOwnershipAndReloadDropsTheOldRounds) {
  ASSERT_TRUE(Load(Hall()));
  int before = P().weaponSlot;
  EXPECT_EQ(P().CreateWeapon(SLOT_MACHINE_GUN), 0);  // not owned: nothing changes
  EXPECT_EQ(P().weaponSlot, before);
  EXPECT_EQ(P().CreateWeapon(9), 0);
  Give(SLOT_PISTOL, 5, 2);
  ASSERT_EQ(P().CreateWeapon(SLOT_PISTOL), 1);
  P().Reload();
  EXPECT_EQ(P().equipment.ammo[SLOT_PISTOL].rounds, 12);
  EXPECT_EQ(P().equipment.ammo[SLOT_PISTOL].magazines, 1);
  EXPECT_EQ(P().weapon->nextUseTick, game->gameTicks + 50);
  Give(SLOT_GRENADES, 3);
  P().CreateWeapon(SLOT_GRENADES);
  P().Reload();  // grenades come singly and are never reloaded
  EXPECT_EQ(P().equipment.ammo[SLOT_GRENADES].rounds, 3);
  P().TakeDamage(100.0f, nullptr);
  EXPECT_EQ(P().CreateWeapon(SLOT_PISTOL), 0);
}

TEST_F(PlayerTest, TheSilencerNeedsThePistolAndTheAccessory) {
  ASSERT_TRUE(Load(Hall()));
  Give(SLOT_PISTOL, 12);
  P().CreateWeapon(SLOT_PISTOL);
  EXPECT_EQ(P().ToggleSilencer(), nullptr);  // not bought
  P().equipment.accessoryBits = ~2;          // every accessory but the silencer, bit value 2
  EXPECT_EQ(P().ToggleSilencer(), nullptr);
  EXPECT_EQ(P().flags & 64u, 0u);
  P().equipment.accessoryBits = 2;
  EXPECT_STREQ(P().ToggleSilencer(), "SCHALLD\xC4MPFER ANGEBRACHT");
  EXPECT_EQ(P().flags & 64u, 64u);  // the flag that saved games carry
  Give(SLOT_MACHINE_GUN, 50);
  P().CreateWeapon(SLOT_MACHINE_GUN);
  EXPECT_EQ(P().ToggleSilencer(), nullptr);
  P().CreateWeapon(SLOT_PISTOL);  // the silencer stays fitted across switches
  EXPECT_EQ(static_cast<Pistol*>(P().weapon.get())->silenced, 1);
  EXPECT_STREQ(P().ToggleSilencer(), "SCHALLD\xC4MPFER ABGENOMMEN");
}

TEST_F(PlayerTest, RecordRoundTripRebuildsTheWeapon) {
  ASSERT_TRUE(Load(Hall()));
  Give(SLOT_MACHINE_GUN, 33, 4);
  P().CreateWeapon(SLOT_MACHINE_GUN);
  P().position = Vec2(123.5f, 77.25f);
  P().angle = 271.0f;
  P().health = 3.0f;
  ByteWriter out;
  P().Save(out);
  EXPECT_EQ(out.data.size(), 36u + 140u);
  Player copy;
  ByteReader in(out.data);
  ASSERT_TRUE(copy.Load(in));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(copy.position, P().position);
  EXPECT_EQ(copy.angle, 271.0f);
  EXPECT_EQ(copy.health, 3.0f);
  EXPECT_EQ(copy.weaponSlot, SLOT_MACHINE_GUN);
  EXPECT_EQ(copy.equipment.ammo[SLOT_MACHINE_GUN].rounds, 33);
  std::vector<uint8_t> cut(out.data.begin(), out.data.end() - 1);
  ByteReader shortIn(cut);
  Player other;
  EXPECT_FALSE(other.Load(shortIn));
}

}  // namespace
