/*
 * Checks that creatures, bodies, the player's weapon slot and shots in flight are written by
 * SaveObjectRecords and rebuilt by LoadObjectRecords into a freshly loaded copy of the same map.
 * The save returns the creature and shot counts through its two out-parameters, and the load must
 * be given those same counts. Prefixes of the records must be refused, and the mission must still
 * run after a refused load.
 */
#include <gtest/gtest.h>

#include "entities/ai_creature.h"
#include "entities/player.h"
#include "fixtures/level_fixtures.h"
#include "level/level.h"
#include "weapons/firearms.h"
#include "weapons/projectiles.h"

namespace {

using fixtures::MapSpec;

// An open 24 by 12 map whose kill zone is the single tile where creature 0 stands, so that
// creature becomes the level's target. Creature 0 patrols between waypoints "a" and "b".
MapSpec Yard() {
  MapSpec m;
  m.rows.assign(12, std::string(24, '.'));
  m.startCol = 2;
  m.startRow = 2;
  m.goal = GOAL_KILL_TARGET;
  m.zoneLeft = m.zoneRight = 12;
  m.zoneTop = m.zoneBottom = 6;
  m.creatures = {{0, 12, 6, 0, "a"}, {5, 8, 8, 90, ""}, {4, 20, 10, 0, ""}};
  m.waypoints = {{"a", 12, 2, "b"}, {"b", 12, 9, "a"}};
  return m;
}

class RecordsTest : public LevelTest {};

TEST_F(RecordsTest, CreaturesBulletsAndBodiesComeBackWhereTheyWere) {
  ASSERT_TRUE(Load(Yard()));
  Level& l = level();
  // Creature 1, of kind 5, dies here; its body must come back dead with the same kind.
  l.creatures[1]->TakeDamage(100, l.player.get());  // a body
  l.creatures[0]->target = l.player.get();
  l.creatures[0]->position = Vec2(300.5f, 111.25f);
  l.player->equipment.owned[SLOT_MACHINE_GUN] = 1;
  l.player->equipment.ammo[SLOT_MACHINE_GUN].rounds = 20;
  l.player->CreateWeapon(1);
  l.AddProjectile(std::make_unique<MachineGunBullet>(l.player.get()));
  l.AddProjectile(std::make_unique<PistolBullet>(l.creatures[0].get()));
  l.AddProjectile(std::make_unique<LaserBeam>(l.player.get()));  // a phaser shot in flight
  l.projectiles[0]->position = Vec2(200, 150);
  ByteWriter out;
  uint32_t k = 0, p = 0;
  l.SaveObjectRecords(out, k, p);
  EXPECT_EQ(k, 3u);
  // Three creatures, the body among them, are counted. Of the three shots only two are counted,
  // because the laser beam is not saved.
  EXPECT_EQ(p, 2u);  // the beam is left out

  ASSERT_TRUE(Load(Yard()));  // the mission afresh, as a quick load reads the map first
  Level& fresh = level();
  ByteReader in(out.data);
  ASSERT_TRUE(fresh.LoadObjectRecords(in, k, p));
  EXPECT_TRUE(in.AtEnd());
  ASSERT_EQ(fresh.creatures.size(), 3u);
  EXPECT_EQ(fresh.creatures[0]->position, Vec2(300.5f, 111.25f));
  EXPECT_EQ(fresh.creatures[0]->target, fresh.player.get());
  EXPECT_STREQ(fresh.creatures[0]->waypoint->name, "a");
  EXPECT_FALSE(fresh.creatures[1]->Alive());
  EXPECT_EQ(fresh.creatures[1]->KindTag(), 5);
  EXPECT_EQ(fresh.target, fresh.creatures[0].get());
  EXPECT_EQ(fresh.player->weaponSlot, SLOT_MACHINE_GUN);
  ASSERT_EQ(fresh.projectiles.size(), 2u);
  EXPECT_EQ(fresh.projectiles[0]->TypeTag(), TYPE_MACHINE_GUN_BULLET);
  EXPECT_EQ(fresh.projectiles[0]->position, Vec2(200, 150));
  EXPECT_EQ(fresh.projectiles[0]->owner, fresh.player.get());
  EXPECT_EQ(fresh.projectiles[1]->owner, fresh.creatures[0].get());
  Frames(5);  // the rebuilt mission runs
}

TEST_F(RecordsTest, CutRecordsAreRefused) {
  ASSERT_TRUE(Load(Yard()));
  ByteWriter out;
  uint32_t k = 0, p = 0;
  level().SaveObjectRecords(out, k, p);
  // Every cut is shorter than the whole record, and the map is loaded again for each cut so that
  // nothing read by an earlier attempt carries over.
  for (size_t cut = 0; cut < out.data.size(); cut += 7) {
    ASSERT_TRUE(Load(Yard()));
    std::vector<uint8_t> part(out.data.begin(), out.data.begin() + std::ptrdiff_t(cut));
    ByteReader in(part);
    EXPECT_FALSE(level().LoadObjectRecords(in, k, p)) << cut;
    Frames(1);  // whatever was read, the mission still runs
  }
}

}  // namespace
