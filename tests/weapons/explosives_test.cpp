#include "weapons/explosives.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gfx/colour.h"
#include "weapons/weapon_world.h"

namespace {

const std::vector<std::string> kHall = {
    "############",  //
    "#..........#",  //
    "#..........#",  //
    "#..........#",  //
    "############",
};

class RocketTest : public WeaponWorld {
 protected:
  void SetUp() override {
    WeaponWorld::SetUp();
    game->gameTicks = 1000;
  }
  // Fires the player's rocket launcher (one rocket loaded) and hands back the rocket.
  Rocket& Launch() {
    player().equipment.ammo[SLOT_ROCKET_LAUNCHER] = {0, 1};
    launcher = CreateWeaponForSlot(SLOT_ROCKET_LAUNCHER, &player());
    game->gameTicks = launcher->nextUseTick;
    EXPECT_EQ(launcher->Use(), 1);
    EXPECT_EQ(player().equipment.ammo[SLOT_ROCKET_LAUNCHER].rounds, 0);
    EXPECT_EQ(level().projectiles.size(), 1u);
    return static_cast<Rocket&>(*level().projectiles.back());
  }
  std::unique_ptr<Weapon> launcher;
};

TEST_F(RocketTest, FiredIntoANearbyWallExplodesAndHurtsItsShooter) {
  Load({"############",  //
        "#..........#",  //
        "#.#........#",  //
        "#..........#",  //
        "############"},
       1, 2);
  player().angle = 90.0f;
  Rocket& rocket = Launch();
  EXPECT_EQ(rocket.TypeTag(), TYPE_ROCKET);
  EXPECT_EQ(rocket.owner, &player());
  EXPECT_EQ(rocket.position, Vec2(48.0f, 80.0f));
  EXPECT_EQ(rocket.velocity, Vec2(10.0f, 0.0f));

  EXPECT_EQ(rocket.Update(), 1);  // still over the floor tile, clear of its shooter's square
  EXPECT_EQ(rocket.Update(), 0);  // into the wall at x = 68
  EXPECT_EQ(rocket.flightSteps, 2);
  EXPECT_NEAR(Lost(player()), (48.0f - 20.0f) / 48.0f * 200.0f, 1e-3);

  // A smoke puff per update, one step behind, then the blast.
  ASSERT_EQ(level().effects.size(), 3u);
  const Vec2 smoke[] = {{38.0f, 80.0f}, {48.0f, 80.0f}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(level().effects[i]->sprite, Picture("gfx\\smoke1.spr"));
    EXPECT_EQ(level().effects[i]->frameDelay, 3);
    EXPECT_EQ(EffectCentre(*level().effects[i]), smoke[i]);
  }
  EXPECT_EQ(level().effects[2]->sprite, Picture("gfx\\anim\\exp4.spr"));
  EXPECT_EQ(level().effects[2]->frameDelay, 1);
  EXPECT_EQ(EffectCentre(*level().effects[2]), Vec2(68.0f, 80.0f));
}

struct BlastCase {
  float dx, dy;  // from the blast point
  float damage;  // R = 48 for the test explosion picture (64 wide)
};

TEST_F(RocketTest, BlastDamageFallsWithEightDirectionDistance) {
  const BlastCase cases[] = {
      {0.0f, 0.0f, 200.0f},                           // the creature the rocket struck
      {0.0f, -24.0f, 100.0f}, {24.0f, 24.0f, 50.0f},  // a diagonal step counts one and a half
      {0.0f, -48.0f, 0.0f},                           // exactly at R
      {20.0f, 40.0f, 0.0f},  // 50 by eight directions, though within 48 in a straight line
  };
  std::vector<std::pair<int, int>> placed;
  for (size_t i = 0; i < std::size(cases); ++i) placed.push_back({int(2 + i), 1});
  Load(kHall, 1, 2, placed);
  // The rocket's path x = 58, 68, ... first meets the struck creature's square exactly at its centre.
  const Vec2 blast(128.0f, 80.0f);
  for (size_t i = 0; i < std::size(cases); ++i) enemy(i).position = blast + Vec2(cases[i].dx, cases[i].dy);
  player().angle = 90.0f;
  Rocket& rocket = Launch();
  EXPECT_EQ(FlyToEnd(rocket), 8);
  EXPECT_EQ(rocket.position, blast);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_NEAR(Lost(enemy(i)), cases[i].damage, 1e-3) << cases[i].dx << "," << cases[i].dy;
  EXPECT_EQ(Lost(player()), 0.0f);
}

TEST_F(RocketTest, FliesOnThroughItsOwnShootersSquare) {
  Load(kHall, 1, 2, {{5, 1}});
  player().angle = 90.0f;
  Rocket& rocket = Launch();
  // The shooter steps into the flight path; someone else shares the spot, but the shooter is found first.
  player().position = Vec2(100.0f, 80.0f);
  enemy(0).position = Vec2(100.0f, 80.0f);
  const int updates = FlyToEnd(rocket);
  EXPECT_EQ(TileOf(rocket.position).x, 11);  // the far wall
  EXPECT_EQ(updates, 31);
  EXPECT_EQ(Lost(player()), 0.0f);
  EXPECT_EQ(Lost(enemy(0)), 0.0f);
}

TEST_F(RocketTest, SavedRocketComesBackTurnedToItsFlight) {
  Load(kHall, 1, 2);
  Sprite* picture = Picture("gfx\\rocket.spr");
  ASSERT_NE(picture, nullptr);
  const std::vector<uint16_t> upright = Sprite::Rotated(*picture, 0.0f)->pixels;
  for (float facing : {30.0f, 135.0f, 200.0f, 315.0f}) {
    SCOPED_TRACE(facing);
    player().angle = facing;
    Rocket fired(&player());
    ASSERT_NE(fired.image, nullptr);
    ASSERT_NE(fired.image->pixels, upright);
    fired.Update();
    fired.flightSteps = 7;
    ByteWriter out;
    fired.Save(out);
    ASSERT_EQ(out.data.size(), 24u);
    int32_t steps = 0;
    ByteReader tail(out.data);
    tail.Skip(20);
    tail.I32(steps);
    EXPECT_EQ(steps, 7);

    std::unique_ptr<GameObject> loaded = CreateProjectile(TYPE_ROCKET);
    ASSERT_NE(loaded, nullptr);
    ByteReader in(out.data);
    ASSERT_TRUE(loaded->Load(in));
    auto& rocket = static_cast<Rocket&>(*loaded);
    EXPECT_EQ(rocket.position, fired.position);
    EXPECT_EQ(rocket.velocity, fired.velocity);
    EXPECT_EQ(rocket.owner, &player());
    EXPECT_EQ(rocket.flightSteps, 7);
    EXPECT_EQ(rocket.smokeSprite, Picture("gfx\\smoke1.spr"));
    ASSERT_NE(rocket.image, nullptr);
    EXPECT_EQ(rocket.image->pixels, fired.image->pixels);

    std::vector<uint8_t> cut(out.data.begin(), out.data.end() - 1);
    ByteReader shortIn(cut);
    EXPECT_FALSE(CreateProjectile(TYPE_ROCKET)->Load(shortIn));
  }

  // A rocket saved standing still comes back upright, owned by nobody.
  ByteWriter still;
  for (float f : {10.0f, 10.0f, 0.0f, 0.0f}) still.F32(f);
  still.I32(-1);
  still.I32(0);
  std::unique_ptr<GameObject> loaded = CreateProjectile(TYPE_ROCKET);
  ByteReader in(still.data);
  ASSERT_TRUE(loaded->Load(in));
  EXPECT_EQ(loaded->owner, nullptr);
  EXPECT_EQ(static_cast<Rocket&>(*loaded).image->pixels, upright);
}

TEST_F(RocketTest, DrawnCentredWithItsShadowBelowRight) {
  Load(kHall, 1, 2);
  level().cameraWhole = TilePos(20, 10);
  player().angle = 30.0f;
  Rocket rocket(&player());
  rocket.position = Vec2(120.0f, 110.0f);  // screen (100, 100); picture 32 x 32 from (84, 84)
  const uint16_t background = 0x1234;
  std::vector<uint16_t> surface(size_t(640) * 480, background);
  rocket.Draw(surface.data(), 640, 480);
  auto at = [&](int x, int y) { return surface[size_t(y) * 640 + size_t(x)]; };
  EXPECT_EQ(at(100, 100), rocket.image->pixels[16 * 32 + 16]);
  // Right of and below the picture, where only the shadow (5 pixels down and right) reaches, up to its
  // last column and row and not a pixel further.
  EXPECT_EQ(at(84 + 5 + 31, 84 + 5 + 16), 0);
  EXPECT_EQ(at(84 + 5 + 32, 84 + 5 + 16), background);
  EXPECT_EQ(at(84 + 5 + 16, 84 + 5 + 31), 0);
  EXPECT_EQ(at(84 + 5 + 16, 84 + 5 + 32), background);

  game->options &= ~uint32_t(OPTION_SHADOWS);
  std::fill(surface.begin(), surface.end(), background);
  rocket.Draw(surface.data(), 640, 480);
  EXPECT_EQ(at(84 + 5 + 31, 84 + 5 + 16), background);
}

class GrenadeTest : public WeaponWorld {
 protected:
  void SetUp() override {
    WeaponWorld::SetUp();
    game->gameTicks = 1000;
  }
  GrenadeThrower& Thrower(int32_t grenades) {
    player().equipment.ammo[SLOT_GRENADES] = {0, grenades};
    thrower = CreateWeaponForSlot(SLOT_GRENADES, &player());
    return static_cast<GrenadeThrower&>(*thrower);
  }
  int32_t Grenades() { return player().equipment.ammo[SLOT_GRENADES].rounds; }
  std::unique_ptr<Weapon> thrower;
};

struct ThrowCase {
  int ticksHeld;  // k: the throw reaches 32 + 4k pixels
  float landsAt;  // pixels from the thrower where the gas comes out: the first 5-pixel step within 3
};

TEST_F(GrenadeTest, ReleasingThrowsThirtyTwoPlusFourPixelsPerTickHeld) {
  // 44 is 4 short of the step at 40 and lands at 45; 48 and 248 are 3 past the steps at 45 and 245.
  const ThrowCase cases[] = {{0, 30.0f}, {3, 45.0f}, {4, 45.0f}, {10, 70.0f}, {54, 245.0f}};
  for (const ThrowCase& c : cases) {
    const int k = c.ticksHeld;
    SCOPED_TRACE(k);
    Load(kHall, 1, 2);
    game->gameTicks = 1000;  // a map load starts the mission clock again
    player().angle = 0.0f;
    player().animStep = 3;
    GrenadeThrower& t = Thrower(3);
    EXPECT_EQ(t.nextUseTick, 1010u);
    game->gameTicks = 1010;
    for (int i = 0; i <= k; ++i) {
      if (i == k) player().angle = 90.0f;  // turning while charging turns the throw
      ASSERT_EQ(t.Use(), 1) << i;
      if (i == 0) {
        EXPECT_TRUE(player().flags & CHARGING_THROW);
        EXPECT_EQ(player().animStep, 0);
      }
      EXPECT_EQ(t.nextUseTick, game->gameTicks + 1);
      game->gameTicks += 1;
    }
    EXPECT_FLOAT_EQ(t.throwDistance, 32.0f + 4.0f * float(k));
    EXPECT_EQ(Grenades(), 3);  // charging uses nothing

    t.Throw();
    EXPECT_EQ(Grenades(), 2);
    EXPECT_EQ(t.nextUseTick, game->gameTicks + 30);
    ASSERT_EQ(level().projectiles.size(), 1u);
    auto& grenade = static_cast<Grenade&>(*level().projectiles.back());
    EXPECT_EQ(grenade.TypeTag(), TYPE_GRENADE);
    EXPECT_EQ(grenade.owner, &player());
    EXPECT_EQ(grenade.velocity, Vec2(5.0f, 0.0f));
    const Vec2 target(48.0f + 32.0f + 4.0f * float(k), 80.0f);
    EXPECT_EQ(grenade.targetPoint, target);

    level().effects.clear();
    EXPECT_EQ(FlyToEnd(grenade), int(c.landsAt) / 5);
    EXPECT_EQ(grenade.position, Vec2(48.0f + c.landsAt, 80.0f));
    ASSERT_EQ(level().effects.size(), 1u);
    EXPECT_EQ(level().effects[0]->sprite, Picture("gfx\\anim\\gas.spr"));
    EXPECT_EQ(level().effects[0]->frameDelay, 2);
    EXPECT_EQ(EffectCentre(*level().effects[0]), grenade.position);
  }
}

TEST_F(GrenadeTest, HoldingFiftyFiveTicksCancelsTheThrowAndKeepsTheGrenade) {
  Load(kHall, 1, 2);
  player().angle = 90.0f;
  GrenadeThrower& t = Thrower(2);
  const uint32_t start = t.nextUseTick;
  for (uint32_t i = 0; i < 55; ++i) {
    game->gameTicks = start + i;
    ASSERT_EQ(t.Use(), 1) << i;
    player().flags |= ATTACK_POSE;  // as the owner's fire control would
  }
  EXPECT_FLOAT_EQ(t.throwDistance, 248.0f);  // the longest throw
  game->gameTicks = start + 55;
  EXPECT_EQ(t.Use(), 0);
  EXPECT_FALSE(player().flags & CHARGING_THROW);
  EXPECT_FALSE(player().flags & ATTACK_POSE);
  EXPECT_EQ(t.nextUseTick, start + 55 + 30);
  EXPECT_EQ(Grenades(), 2);
  EXPECT_TRUE(level().projectiles.empty());

  // Still held: nothing until the pause is over, then a fresh charge.
  game->gameTicks = start + 55 + 29;
  EXPECT_EQ(t.Use(), 0);
  EXPECT_FALSE(player().flags & CHARGING_THROW);
  game->gameTicks = start + 55 + 30;
  EXPECT_EQ(t.Use(), 1);
  EXPECT_TRUE(player().flags & CHARGING_THROW);
  EXPECT_FLOAT_EQ(t.throwDistance, 32.0f);
}

TEST_F(GrenadeTest, WithoutGrenadesNothingChargesOrClicksAndTheCheatDoesNotApply) {
  Load(kHall, 1, 2);
  GrenadeThrower& t = Thrower(0);
  player().equipment.ammo[SLOT_GRENADES].magazines = 4;  // magazines are not grenades
  for (uint32_t tick = 1010; tick < 1020; ++tick) {
    game->gameTicks = tick;
    EXPECT_EQ(t.Use(), 0);
  }
  EXPECT_FALSE(player().flags & CHARGING_THROW);
  t.Throw();
  EXPECT_TRUE(level().projectiles.empty());
  EXPECT_EQ(AllPlays(), 0);

  game->cheatFlags = CHEAT_UNLIMITED_AMMO;
  player().equipment.ammo[SLOT_GRENADES].rounds = 1;
  ASSERT_EQ(t.Use(), 1);
  t.Throw();
  EXPECT_EQ(Grenades(), 0);
  EXPECT_EQ(level().projectiles.size(), 1u);
}

struct LandingCase {
  char tile;
  float landsAt;
};

TEST_F(GrenadeTest, GasIsReleasedAtTheFirstSolidTileNotAtTheTarget) {
  const LandingCase cases[] = {{'#', 128.0f}, {'W', 128.0f}, {'~', 248.0f}};
  for (const LandingCase& c : cases) {
    SCOPED_TRACE(c.tile);
    std::string row = "#...X......#";
    row[4] = c.tile;
    Load({"############", row, row, row, "############"}, 1, 2);
    Grenade grenade(&player(), 90.0f, 200.0f);
    EXPECT_GT(FlyToEnd(grenade), 0);
    EXPECT_EQ(grenade.position, Vec2(c.landsAt, 80.0f));
    EXPECT_EQ(grenade.targetPoint, Vec2(248.0f, 80.0f));
    ASSERT_EQ(level().effects.size(), 1u);
    EXPECT_EQ(EffectCentre(*level().effects[0]), grenade.position);
  }
}

TEST_F(GrenadeTest, GasStunsEnemiesWithinReachAndNeverHurtsThePlayer) {
  Load(kHall, 1, 2, {{3, 3}, {5, 2}, {6, 3}, {7, 3}, {8, 3}});
  player().angle = 90.0f;
  GrenadeThrower& t = Thrower(1);
  game->gameTicks = t.nextUseTick;
  ASSERT_EQ(t.Use(), 1);
  t.Throw();  // 32 pixels: it lands at (78, 80), the player 30 pixels away inside the cloud (R = 72)
  const Vec2 landing(78.0f, 80.0f);
  enemy(0).position = landing + Vec2(40.0f, 20.0f);  // 50 away
  enemy(1).position = landing + Vec2(80.0f, 0.0f);   // 80 away
  enemy(2).position = landing + Vec2(60.0f, 30.0f);  // 75 by eight directions, 67 in a straight line
  enemy(3).position = landing + Vec2(0.0f, -71.0f);  // just inside
  enemy(4).position = landing + Vec2(0.0f, 72.0f);   // exactly at R: outside
  const uint32_t playerFlags = player().flags;
  GameObject& grenade = *level().projectiles.back();
  EXPECT_EQ(FlyToEnd(grenade), 6);
  EXPECT_EQ(grenade.position, landing);

  EXPECT_EQ(enemy(0).stunTicks, 210);
  EXPECT_EQ(enemy(1).stunTicks, 0);
  EXPECT_EQ(enemy(2).stunTicks, 0);
  EXPECT_EQ(enemy(3).stunTicks, 210);
  EXPECT_EQ(enemy(4).stunTicks, 0);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Lost(enemy(i)), 0.0f) << i;  // tear gas does no damage
  EXPECT_EQ(Lost(player()), 0.0f);
  EXPECT_EQ(player().flags, playerFlags);
}

TEST_F(GrenadeTest, SavedGrenadeKeepsItsTargetAndFrame) {
  Load(kHall, 1, 2);
  Grenade thrown(&player(), 45.0f, 100.0f);
  thrown.animationFrame = 1;
  thrown.Update();
  ByteWriter out;
  thrown.Save(out);
  ASSERT_EQ(out.data.size(), 32u);
  ByteReader tail(out.data);
  tail.Skip(20);
  int32_t frame = 0;
  Vec2 target;
  tail.I32(frame);
  tail.F32(target.x);
  tail.F32(target.y);
  EXPECT_EQ(frame, 1);
  EXPECT_EQ(target, thrown.targetPoint);

  std::unique_ptr<GameObject> loaded = CreateProjectile(TYPE_GRENADE);
  ASSERT_NE(loaded, nullptr);
  ByteReader in(out.data);
  ASSERT_TRUE(loaded->Load(in));
  auto& grenade = static_cast<Grenade&>(*loaded);
  EXPECT_EQ(grenade.position, thrown.position);
  EXPECT_EQ(grenade.velocity, thrown.velocity);
  EXPECT_EQ(grenade.owner, &player());
  EXPECT_EQ(grenade.animationFrame, 1);
  EXPECT_EQ(grenade.targetPoint, thrown.targetPoint);
  EXPECT_EQ(grenade.gasSprite, Picture("gfx\\anim\\gas.spr"));
  EXPECT_EQ(grenade.grenadeSprite, Picture("gfx\\grenade2.spr"));

  // Each drawing shows the next frame, round and round.
  std::vector<uint16_t> surface = Surface();
  grenade.Draw(surface.data(), 640, 480);
  EXPECT_EQ(grenade.animationFrame, 0);
  grenade.Draw(surface.data(), 640, 480);
  EXPECT_EQ(grenade.animationFrame, 1);

  std::vector<uint8_t> cut(out.data.begin(), out.data.end() - 1);
  ByteReader shortIn(cut);
  EXPECT_FALSE(CreateProjectile(TYPE_GRENADE)->Load(shortIn));
  std::vector<uint8_t> bad = out.data;
  const float nan = std::nanf("");
  std::memcpy(bad.data() + 24, &nan, 4);
  ByteReader badIn(bad);
  EXPECT_FALSE(CreateProjectile(TYPE_GRENADE)->Load(badIn));
}

}  // namespace
