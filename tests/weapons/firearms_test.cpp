/*
 * Tests the firearm projectiles and weapons inside a WeaponWorld fixture loaded with small text
 * maps. Each test places the player and enemies by tile, sets facing and positions, and either
 * builds bullets and beams directly or gets a weapon from CreateWeaponForSlot and calls Use.
 * Results are read back through helpers such as Lost, Plays and FlyToEnd, through the level's
 * projectiles and effects lists, through pixels written to a surface, or through save bytes. The
 * clock starts at tick 1000, and Ready moves it forward to the weapon's first allowed tick so that
 * Use fires at once.
 */
#include "weapons/firearms.h"

#include <algorithm>
#include <cmath>

#include "gfx/colour.h"
#include "weapons/explosives.h"
#include "weapons/projectiles.h"
#include "weapons/weapon_world.h"

namespace {

// Twelve by five tiles: a wall ring around a ten by three floor, with tiles 32 pixels wide as the
// phaser test's map edge at 12 × 32 shows.
const std::vector<std::string> kHall = {
    "############",  //
    "#..........#",  //
    "#..........#",  //
    "#..........#",  //
    "############",
};

class WeaponFirearmTest : public WeaponWorld {
 protected:
  void SetUp() override {
    WeaponWorld::SetUp();
    // A fixed start tick keeps expectations such as gameTicks + 15 exact.
    game->gameTicks = 1000;
  }
  // A weapon of `slot` for the player with a few rounds, ready to fire now.
  std::unique_ptr<Weapon> Ready(int32_t slot) {
    // No spare magazines and three loaded rounds; the phaser test later checks that those three
    // are untouched.
    player().equipment.ammo[slot] = {0, 3};
    std::unique_ptr<Weapon> w = CreateWeaponForSlot(slot, &player());
    // A weapon with a start delay is not ready until nextUseTick, so the clock jumps there; with
    // no delay (nextUseTick 0) the clock stays put.
    if (game->gameTicks < w->nextUseTick) game->gameTicks = w->nextUseTick;
    return w;
  }
};
using BulletTest = WeaponFirearmTest;

// typeTag 0 builds a PistolBullet and 1 a MachineGunBullet; spread is the widest whole-degree
// offset expected on each side of the facing.
struct SpreadCase {
  int32_t typeTag;
  float facing;
  int spread;
};

// Over 500 bullets per case, every one must start on its shooter, be owned by it, move 10 pixels
// per step and fly a whole number of degrees off the facing, and the extremes seen must be exactly
// -spread and +spread.
TEST_F(BulletTest, SpreadStaysWithinItsBoundsAndReachesThem) {
  Load(kHall, 1, 2);
  const SpreadCase cases[] = {{0, 0.0f, 2}, {0, 180.0f, 2}, {1, 0.0f, 5}, {1, 180.0f, 5}};
  for (const SpreadCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.typeTag << " at " << c.facing);
    player().angle = c.facing;
    // Sentinels beyond any expected spread, so the first sample replaces both.
    int lowest = 99, highest = -99;
    for (int i = 0; i < 500; ++i) {
      std::unique_ptr<GameObject> b;
      if (c.typeTag == 0)
        b = std::make_unique<PistolBullet>(&player());
      else
        b = std::make_unique<MachineGunBullet>(&player());
      ASSERT_EQ(b->position, player().position);
      ASSERT_EQ(b->owner, &player());
      ASSERT_NEAR(std::hypot(b->velocity.x, b->velocity.y), 10.0, 1e-4);
      // Bullets fly along whole degrees.
      double off = AngleDiff(c.facing, float(AngleTo(0.0f, 0.0f, b->velocity.x, b->velocity.y)));
      // An offset of -1.9999 rounds to -2 and passes the 1e-3 check below, while 1.5 would fail
      // it.
      int whole = int(std::lround(off));
      ASSERT_NEAR(off, whole, 1e-3);
      lowest = std::min(lowest, whole);
      highest = std::max(highest, whole);
    }
    EXPECT_EQ(lowest, -c.spread);
    EXPECT_EQ(highest, c.spread);
  }
}

// Facing 37.4 gives the whole-degree direction 37, with no random offset. The head starts one
// 10-pixel step ahead of the player, and the tail starts on the player.
TEST_F(BulletTest, LaserBeamHasNoSpreadAndStartsOneStepAhead) {
  Load(kHall, 1, 2);
  player().angle = 37.4f;
  LaserBeam beam(&player());
  EXPECT_EQ(beam.velocity, Direction(37) * 10.0f);
  EXPECT_EQ(beam.position, player().position + beam.velocity);
  EXPECT_EQ(beam.tailPoint, player().position);
  EXPECT_EQ(beam.headDelay, 3);
  EXPECT_EQ(beam.colour, PackColour(game->colours, 255, 0, 0));
}

struct BulletCase {
  int32_t typeTag;
  float damage;
  size_t splats;  // impact effects left at the wall
};

// The player at x 40 faces 270 degrees, towards wall column 0 (x 0 to 31), and the enemy at x 29
// stands inside that wall tile. The first Update returns 0 and leaves the enemy untouched. Only
// the machine gun bullet leaves a splat, centred where the bullet stopped.
TEST_F(BulletTest, PointBlankWallEndsTheBulletBeforeAnyoneIsHit) {
  // Someone stands just behind the wall tile the bullet reaches: the wall wins.
  Load(kHall, 1, 2, {{5, 3}});
  // The damage field is not checked here; the next test uses it.
  const BulletCase cases[] = {{0, 10.0f, 0}, {1, 7.0f, 1}};
  for (const BulletCase& c : cases) {
    SCOPED_TRACE(c.typeTag);
    player().position = Vec2(40.0f, 80.0f);
    player().angle = 270.0f;
    enemy(0).position = Vec2(29.0f, 80.0f);
    level().effects.clear();
    std::unique_ptr<Weapon> w = Ready(c.typeTag);
    ASSERT_EQ(w->Use(), 1);
    GameObject& bullet = *level().projectiles.back();
    EXPECT_EQ(bullet.TypeTag(), c.typeTag);
    EXPECT_EQ(bullet.Update(), 0);
    EXPECT_EQ(Lost(enemy(0)), 0.0f);
    ASSERT_EQ(level().effects.size(), c.splats);
    if (c.splats) {
      EXPECT_EQ(level().effects[0]->sprite, Picture("gfx\\splat.spr"));
      Vec2 centre = EffectCentre(*level().effects[0]);
      EXPECT_NEAR(centre.x, bullet.position.x, 1e-3);
      EXPECT_NEAR(centre.y, bullet.position.y, 1e-3);
    }
  }
}

// Shooter and target face each other 60 pixels apart (x 48 and 108), so at 10 pixels per step the
// bullet needs 6 updates. Both directions are tried, showing that a bullet starting on its own
// shooter never hurts it.
TEST_F(BulletTest, BulletsHitTheFirstCreatureButNeverTheirShooter) {
  Load(kHall, 1, 2, {{3, 2}});
  const BulletCase cases[] = {{0, 10.0f, 0}, {1, 7.0f, 0}};
  for (const BulletCase& c : cases) {
    for (bool playerShoots : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.typeTag << (playerShoots ? " player" : " enemy"));
      // Large health, so no hit kills either creature between cases.
      player().health = enemy(0).health = 1000.0f;
      player().position = Vec2(48.0f, 80.0f);
      enemy(0).position = Vec2(108.0f, 80.0f);
      player().angle = 90.0f;
      enemy(0).angle = 270.0f;
      Creature& shooter = playerShoots ? static_cast<Creature&>(player()) : enemy(0);
      Creature& target = playerShoots ? static_cast<Creature&>(enemy(0)) : player();
      std::unique_ptr<GameObject> bullet;
      if (c.typeTag == 0)
        bullet = std::make_unique<PistolBullet>(&shooter);
      else
        bullet = std::make_unique<MachineGunBullet>(&shooter);
      EXPECT_EQ(FlyToEnd(*bullet), 6);
      EXPECT_FLOAT_EQ(Lost(target), c.damage);
      EXPECT_EQ(Lost(shooter), 0.0f);
    }
  }
}

// The camera (100, 50) is subtracted from the position (110.4, 60.6), giving (10.4, 10.6), which
// rounds to (10, 11). The square then covers x 9 to 10 and y 10 to 11, listed in the row-major
// order of the scan below.
TEST_F(BulletTest, DrawnAsTwoByTwoSquareLessTheCamera) {
  Load(kHall, 1, 2);
  level().cameraWhole = TilePos(100, 50);
  const uint16_t black = PackColour(game->colours, 0, 0, 0), background = 0x1234;
  std::vector<uint16_t> surface(size_t(640) * 480, background);
  PistolBullet bullet;
  bullet.position = Vec2(110.4f, 60.6f);  // screen pixel (10, 11) is the lower-right corner
  bullet.Draw(surface.data(), 640, 480);
  std::vector<std::pair<int, int>> drawn;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (surface[size_t(y) * 640 + x] != background) drawn.push_back({x, y});
  const std::vector<std::pair<int, int>> expected = {{9, 10}, {10, 10}, {9, 11}, {10, 11}};
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(surface[size_t(10) * 640 + 9], black);

  // At the lower-right corner of a small target only what lies inside is written.
  std::vector<uint16_t> small(size_t(16) * 8, background);
  // Screen (16, 8) puts the square on x 15 to 16 and y 7 to 8, so only pixel (15, 7) lies inside
  // the 16 by 8 target.
  bullet.position = Vec2(116.0f, 58.0f);  // screen (16, 8): just outside
  bullet.Draw(small.data(), 16, 8);
  EXPECT_EQ(small[size_t(7) * 16 + 15], black);
  EXPECT_EQ(std::count(small.begin(), small.end(), black), 1);
}

// Both bullet types save a 20-byte record and load it back into a fresh object from
// CreateProjectile. That object has no owner until Load sets the player as owner. Tags with no
// bullet type give null.
TEST_F(BulletTest, SavedBulletsCarryOnlyTheCommonRecord) {
  Load(kHall, 1, 2);
  player().angle = 90.0f;
  for (int32_t tag : {0, 1}) {
    SCOPED_TRACE(tag);
    std::unique_ptr<GameObject> fired;
    if (tag == 0)
      fired = std::make_unique<PistolBullet>(&player());
    else
      fired = std::make_unique<MachineGunBullet>(&player());
    // One step moves the bullet off its start, so the saved position is not simply the shooter's.
    fired->Update();
    ByteWriter out;
    fired->Save(out);
    ASSERT_EQ(out.data.size(), 20u);

    std::unique_ptr<GameObject> loaded = CreateProjectile(tag);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->TypeTag(), tag);
    EXPECT_EQ(loaded->owner, nullptr);
    ByteReader in(out.data);
    ASSERT_TRUE(loaded->Load(in));
    EXPECT_EQ(in.Position(), 20u);
    EXPECT_EQ(loaded->position, fired->position);
    EXPECT_EQ(loaded->velocity, fired->velocity);
    EXPECT_EQ(loaded->owner, &player());
  }
  EXPECT_EQ(static_cast<PistolBullet&>(*CreateProjectile(0)).colour, PackColour(game->colours, 0, 0, 0));
  EXPECT_EQ(static_cast<MachineGunBullet&>(*CreateProjectile(1)).colour, PackColour(game->colours, 0, 0, 0));
  for (int32_t tag : {-1, 2, 3, 5, 6, 8}) EXPECT_EQ(CreateProjectile(tag), nullptr) << tag;
}

struct StabCase {
  float facing;
  float dx, dy;  // where the victim stands, from the player
  bool hit;
};

// Facing 90, hits land for dx 4 to 20 and dy up to 8, so the stabbed square spans x 4 to 20 and y
// -8 to 8, a 16-pixel square centred 12 pixels ahead. Facing 0 points up (dy -20), 359.6 counts as
// 0, and 270 points left. Each hit takes 20.
TEST_F(WeaponFirearmTest, KnifeStabsTheSquareTwelvePixelsAhead) {
  Load(kHall, 1, 2, {{3, 2}});
  const StabCase cases[] = {
      {90.0f, 20.0f, 0.0f, true},   {90.0f, 20.5f, 0.0f, false},  {90.0f, 4.0f, 0.0f, true},
      {90.0f, -12.0f, 0.0f, false}, {90.0f, 12.0f, 8.0f, true},   {90.0f, 12.0f, 8.5f, false},
      {0.0f, 0.0f, -20.0f, true},   {359.6f, 0.0f, -20.0f, true}, {270.0f, -20.0f, 0.0f, true},
  };
  Sound* stab = PlayerSound("sound\\swoosh2.wav");
  ASSERT_NE(stab, nullptr);
  for (const StabCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.facing << " " << c.dx << "," << c.dy);
    // The log is cleared so that Plays counts only this case's swing.
    device.log->clear();
    player().angle = c.facing;
    enemy(0).health = 1000.0f;
    enemy(0).position = player().position + Vec2(c.dx, c.dy);
    std::unique_ptr<Weapon> w = CreateWeaponForSlot(SLOT_KNIFE, &player());
    auto& knife = static_cast<Knife&>(*w);
    EXPECT_EQ(knife.Use(), 1);
    EXPECT_EQ(Lost(enemy(0)), c.hit ? 20.0f : 0.0f);
    EXPECT_EQ(Plays(stab), 1);  // the swing is heard, hit or miss
    EXPECT_EQ(knife.coolDownTick, game->gameTicks + 15);
    EXPECT_EQ(knife.nextUseTick, 0u);
  }
  // Its own cool-down holds it back, not nextUseTick.
  std::unique_ptr<Weapon> w = CreateWeaponForSlot(SLOT_KNIFE, &player());
  // A fresh knife fires at tick t, is refused at t + 14 and fires again at t + 15, matching the
  // 15-tick cool-down above. It never adds a projectile.
  EXPECT_EQ(w->Use(), 1);
  game->gameTicks += 14;
  EXPECT_EQ(w->Use(), 0);
  game->gameTicks += 1;
  EXPECT_EQ(w->Use(), 1);
  EXPECT_TRUE(level().projectiles.empty());
}

struct SniperCase {
  int playerRow;
  int enemyCol, enemyRow;
  float damage;
  bool impact;
  TilePos impactTile;
};

// Row 2 has a wall at column 6. Enemy damage is 15 and no projectile is left behind. When nothing
// stops the shot, it ends 750 pixels out: x 48 + 750 = 798, which is tile 798 / 32 = 24.
TEST_F(WeaponFirearmTest, SniperHitsAtOnceOrMarksWhereTheShotEnded) {
  Load({"############################",  //
        "#..........................#",  //
        "#.....#....................#",  //
        "############################"},
       1, 1, {{20, 1}});
  const SniperCase cases[] = {
      {1, 20, 1, 15.0f, false, {}},     // in the open, on the line
      {1, 20, 2, 0.0f, true, {24, 1}},  // nobody on the line: the mark at the full 750 pixels
      {2, 10, 2, 0.0f, true, {6, 2}},   // behind a wall: the mark on the wall
  };
  for (const SniperCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enemyCol << "," << c.enemyRow);
    level().effects.clear();
    player().position = TileCentre(1, c.playerRow);
    player().angle = 90.0f;
    enemy(0).health = 1000.0f;
    enemy(0).position = TileCentre(c.enemyCol, c.enemyRow);
    std::unique_ptr<Weapon> w = Ready(SLOT_SNIPER_RIFLE);
    ASSERT_EQ(w->Use(), 1);
    EXPECT_EQ(Lost(enemy(0)), c.damage);
    EXPECT_TRUE(level().projectiles.empty());
    ASSERT_EQ(level().effects.size(), c.impact ? 1u : 0u);
    if (!c.impact) continue;
    EXPECT_EQ(level().effects[0]->sprite, Picture("gfx\\splat.spr"));
    Vec2 centre = EffectCentre(*level().effects[0]);
    EXPECT_EQ(TileOf(centre), c.impactTile);
    if (c.playerRow == 1) {
      // Only on row 1 does the shot end at full range, at x 798 and at y 48, the centre of row 1.
      EXPECT_EQ(centre, Vec2(48.0f + 750.0f, 48.0f));
    }
  }
}

// Wall column 4 separates the player at tile (1, 2) from the enemy at tile (8, 2). The beam, tag
// -1, passes the wall, takes 20 from the enemy and stops within 8 pixels of it.
TEST_F(WeaponFirearmTest, PhaserBeamCrossesWallsAndEndsOnACreatureOrTheMapEdge) {
  Load({"############",  //
        "#...#......#",  //
        "#...#......#",  //
        "#...#......#",  //
        "############"},
       1, 2, {{8, 2}});
  player().angle = 90.0f;
  std::unique_ptr<Weapon> w = Ready(SLOT_PHASER);
  ASSERT_EQ(w->Use(), 1);
  ASSERT_EQ(level().projectiles.size(), 1u);
  GameObject& beam = *level().projectiles.back();
  EXPECT_EQ(beam.TypeTag(), -1);
  EXPECT_GT(FlyToEnd(beam), 0);
  EXPECT_EQ(Lost(enemy(0)), 20.0f);
  EXPECT_LE(std::fabs(beam.position.x - enemy(0).position.x), 8.0f);

  // Nobody in the way: it runs to the edge of the map and is gone on the step that reaches x = 384,
  // the first pixel past the map (the shot starts 4 pixels left of the tile centre to land on it).
  enemy(0).position = TileCentre(8, 1);
  // From x 44, 17 updates that end at x 384 mean 20 pixels per update: 44 + 17 × 20 = 384.
  player().position.x -= 4.0f;
  // Moves past the cycle left by the first shot, so this Use fires.
  game->gameTicks += 10;
  ASSERT_EQ(w->Use(), 1);
  GameObject& second = *level().projectiles.back();
  EXPECT_EQ(FlyToEnd(second), 17);
  EXPECT_EQ(second.position.x, 12.0f * 32.0f);
  EXPECT_EQ(Lost(enemy(0)), 20.0f);
  EXPECT_EQ(Lost(player()), 0.0f);
  // No ammunition is counted.
  EXPECT_EQ(player().equipment.ammo[SLOT_PHASER].rounds, 3);
}

// The player stands at (48, 80). After three updates the head is at 48 + 70 = 118 and the tail at
// 48 + 30 = 78, so row 80 gets 118 − 78 + 1 = 41 red pixels and no other pixel turns red.
TEST_F(WeaponFirearmTest, LaserBeamIsDrawnFromHeadToTail) {
  Load(kHall, 1, 2);
  player().angle = 90.0f;
  level().cameraWhole = TilePos(0, 0);
  LaserBeam beam(&player());
  const Vec2 from = player().position, step(10.0f, 0.0f);
  // Two steps per update; the tail waits for the first three steps of the head, then keeps pace.
  ASSERT_EQ(beam.Update(), 1);
  EXPECT_EQ(beam.position, from + step * 3.0f);
  EXPECT_EQ(beam.tailPoint, from);
  EXPECT_EQ(beam.headDelay, 1);
  ASSERT_EQ(beam.Update(), 1);
  EXPECT_EQ(beam.position, from + step * 5.0f);
  EXPECT_EQ(beam.tailPoint, from + step);
  ASSERT_EQ(beam.Update(), 1);
  EXPECT_EQ(beam.position, from + step * 7.0f);
  EXPECT_EQ(beam.tailPoint, from + step * 3.0f);
  std::vector<uint16_t> surface = Surface();
  beam.Draw(surface.data(), 640, 480);
  const uint16_t red = PackColour(game->colours, 255, 0, 0);
  const int y = RoundToInt(beam.position.y) - level().cameraWhole.y;
  const int head = RoundToInt(beam.position.x) - level().cameraWhole.x;
  const int tail = RoundToInt(beam.tailPoint.x) - level().cameraWhole.x;
  ASSERT_GT(head, tail);
  EXPECT_EQ(std::count(surface.begin(), surface.end(), red), head - tail + 1);
  for (int x = tail; x <= head; ++x) EXPECT_EQ(surface[size_t(y) * 640 + size_t(x)], red) << x;
}

}  // namespace
