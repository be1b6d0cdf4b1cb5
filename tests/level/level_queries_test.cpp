/*
 * Checks Level queries on a loaded 10 by 7 field: tile flags, creature hit tests and lookups,
 * sight lines, noise, explosion and gas damage, and the mission zone. Every case loads Field, or
 * Field with creatures or a zone added, through the fixture's Load, then calls a single query on
 * level(). Pixel values assume 32-pixel tiles, with creatures placed at tile centres.
 */
#include <gtest/gtest.h>

#include "entities/ai_creature.h"
#include "entities/player.h"
#include "fixtures/level_fixtures.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"

namespace {

using fixtures::MapSpec;

class QueriesTest : public LevelTest {
 protected:
  // Columns 0..9, rows 0..6; a wall column at x 5 with a window at row 2.
  MapSpec Field() {
    MapSpec m;
    m.rows = {"..........", "....#.....", "....W.....", "....#.....",
              "..........", "..........", ".........."};
    m.startCol = 1;
    m.startRow = 5;
    return m;
  }
};

TEST_F(QueriesTest, TileFlagsInsideAndOutside) {
  ASSERT_TRUE(Load(Field()));
  Level& l = level();
  struct Case {
    TilePos tile;
    uint32_t flags;
  } cases[] = {{TilePos(0, 0), 3},  {TilePos(4, 1), 4}, {TilePos(4, 2), 6}, {TilePos(-1, 0), 4},
               {TilePos(10, 0), 4}, {TilePos(0, 7), 4}, {TilePos(0, -1), 4}};
  for (const Case& c : cases) EXPECT_EQ(l.TileFlagsAt(c.tile), c.flags) << c.tile.x << "," << c.tile.y;
  EXPECT_EQ(l.TileFlagsAtPoint(Vec2(-1, 5)), 0u);  // the point form gives nothing outside
  // (140, 70) lies in column 4, row 2, which is the window.
  EXPECT_EQ(l.TileFlagsAtPoint(Vec2(140, 70)), 6u);
  EXPECT_EQ(l.TileFlagsAtPoint(Vec2(5, 224.4f)), 0u);  // 224.4 rounds to row 7: outside
}

// Both creatures stand at column 7, row 4 (pixel 240, 144). The hit square reaches 8 pixels each
// side inclusive, so 8 hits and 8.01 misses.
TEST_F(QueriesTest, CreatureSquareIsSeventeenPixelsWithBorders) {
  MapSpec m = Field();
  m.creatures = {{0, 7, 4, 0, ""}, {0, 7, 4, 0, ""}};
  ASSERT_TRUE(Load(m));
  Level& l = level();
  Creature* first = l.creatures[0].get();
  Vec2 c = first->position;
  EXPECT_EQ(l.CreatureAt(c + Vec2(8, 0)), first);
  EXPECT_EQ(l.CreatureAt(c + Vec2(-8, -8)), first);
  EXPECT_EQ(l.CreatureAt(c + Vec2(8.01f, 0)), nullptr);
  first->TakeDamage(100, nullptr);
  EXPECT_EQ(l.CreatureAt(c), l.creatures[1].get());  // dead creatures are never hit
  l.player->position = c;
  EXPECT_EQ(l.CreatureAt(c), l.player.get());  // the player first
  EXPECT_EQ(l.CreatureById(-1), nullptr);
  EXPECT_EQ(l.CreatureById(0), l.player.get());
  EXPECT_EQ(l.CreatureById(2), l.creatures[1].get());
  EXPECT_EQ(l.CreatureById(7), nullptr);
}

TEST_F(QueriesTest, SightLinesPassWindowsAndStopAtWalls) {
  ASSERT_TRUE(Load(Field()));
  Level& l = level();
  Vec2 blocked;
  // y 80 is row 2, where the window lets the line through. At y 48 (row 1) the line stops in
  // column 4, which spans x 128 to 159.
  EXPECT_EQ(l.LineOfSight(Vec2(16, 80), Vec2(300, 80), TILE_TRANSPARENT), 1);  // through the window
  EXPECT_EQ(l.LineOfSight(Vec2(16, 48), Vec2(300, 48), TILE_TRANSPARENT, &blocked), 0);
  EXPECT_GE(blocked.x, 128.0f);
  EXPECT_LT(blocked.x, 160.0f);
  EXPECT_EQ(blocked.y, 48.0f);
  // Also asking for TILE_WALKABLE makes the window block, so the window's flags lack that bit.
  EXPECT_EQ(l.LineOfSight(Vec2(16, 80), Vec2(300, 80), TILE_TRANSPARENT | TILE_WALKABLE), 0);
  // A line of 15 pixels tests only its start tile: it can end inside the wall.
  EXPECT_EQ(l.LineOfSight(Vec2(120, 48), Vec2(135, 48), TILE_TRANSPARENT), 1);
  // A viewer standing in a wall sees nothing; a line leaving the map is blocked outside it.
  EXPECT_EQ(l.LineOfSight(Vec2(144, 48), Vec2(144, 40), TILE_TRANSPARENT), 0);
  // Looking up off the map is blocked, and the reported point lies above row 0.
  EXPECT_EQ(l.LineOfSight(Vec2(16, 16), Vec2(16, -100), TILE_TRANSPARENT, &blocked), 0);
  EXPECT_LT(blocked.y, 0.0f);
}

TEST_F(QueriesTest, CreatureAlongALineSkipsTheIgnoredOne) {
  MapSpec m = Field();
  m.creatures = {{0, 2, 5, 0, ""}, {0, 6, 5, 0, ""}};
  ASSERT_TRUE(Load(m));
  Level& l = level();
  Creature* near = l.creatures[0].get();
  Creature* far = l.creatures[1].get();
  // The near creature stands at the line's start (80, 176), and the far one at column 6 (208,
  // 176). Passing near as the ignored creature lets the search reach far. y 100 is row 3, which
  // holds neither creature.
  EXPECT_EQ(l.CreatureAlongLine(Vec2(80, 176), Vec2(300, 176), nullptr, 10), near);
  EXPECT_EQ(l.CreatureAlongLine(Vec2(80, 176), Vec2(300, 176), near, 10), far);
  EXPECT_EQ(l.CreatureAlongLine(Vec2(80, 100), Vec2(300, 100), nullptr, 10), nullptr);
}

TEST_F(QueriesTest, NoisesReachEveryoneWithinTheRadiusButTheSource) {
  MapSpec m = Field();
  m.creatures = {{0, 1, 0, 0, ""}, {0, 4, 0, 0, ""}, {0, 7, 0, 0, ""}};
  ASSERT_TRUE(Load(m));
  Level& l = level();
  AiCreature* a = l.creatures[0].get();
  AiCreature* b = l.creatures[1].get();
  AiCreature* c = l.creatures[2].get();
  game->gameTicks = 77;
  // The creatures stand at x 48, 144 and 240. b is exactly at the radius and is reached with
  // strength 0, while c at 192 pixels is not. The source a is not told of its own noise.
  l.MakeNoise(a, a->position, 96.0f, NOISE_SHOT);  // b is exactly 96 pixels away
  EXPECT_EQ(a->lastNoise.time, 0u);
  EXPECT_EQ(b->lastNoise.time, 77u);
  EXPECT_EQ(b->lastNoise.strength, 0.0f);
  EXPECT_EQ(b->lastNoise.side, SIDE_ENEMY);
  EXPECT_EQ(c->lastNoise.time, 0u);
}

TEST_F(QueriesTest, ExplosionDamageFallsWithTheEightDirectionDistance) {
  MapSpec m = Field();
  m.creatures = {{0, 0, 0, 0, ""}, {0, 1, 0, 0, ""}, {0, 2, 0, 0, ""}};
  ASSERT_TRUE(Load(m));
  Level& l = level();
  // With R = 48 the damage is (48 - d) / 48 * 800: d 0 takes 800 (leaving 200), d 24 takes 400
  // (leaving 600), and d 48 takes nothing. The player's distance 15 + 15/2 = 22.5 takes 425,
  // leaving 575. The creature at the edge still hears the explosion.
  Sprite* exp = game->gameSprites->Get(std::string("gfx\\anim\\exp4.spr"));  // 64 wide: R = 48
  for (auto& c : l.creatures) c->health = 1000.0f;
  Vec2 at = l.creatures[0]->position;
  l.creatures[1]->position = at + Vec2(24, 0);
  l.creatures[2]->position = at + Vec2(48, 0);
  l.player->position = at + Vec2(15, 15);  // distance 22.5
  l.player->health = 1000.0f;
  l.Explosion(exp, at, 800.0f);
  EXPECT_FLOAT_EQ(l.creatures[0]->health, 200.0f);
  EXPECT_FLOAT_EQ(l.creatures[1]->health, 600.0f);
  EXPECT_FLOAT_EQ(l.creatures[2]->health, 1000.0f);
  EXPECT_FLOAT_EQ(l.player->health, 1000.0f - (48.0f - 22.5f) / 48.0f * 800.0f);
  EXPECT_EQ(l.effects.size(), 1u);
  EXPECT_EQ(l.creatures[2]->lastNoise.type, NOISE_EXPLOSION);
}

TEST_F(QueriesTest, GasStunsCreaturesButNeverThePlayer) {
  MapSpec m = Field();
  m.creatures = {{0, 2, 2, 0, ""}, {0, 8, 6, 0, ""}};
  ASSERT_TRUE(Load(m));
  Level& l = level();
  // Creature 0 and the player share the cloud's centre. Creature 1 at column 8, row 6 lies outside
  // the radius.
  Sprite* gas = game->gameSprites->Get(std::string("gfx\\anim\\gas.spr"));  // R = 72
  l.player->position = l.creatures[0]->position;
  l.GasCloud(gas, l.creatures[0]->position);
  EXPECT_EQ(l.creatures[0]->stunTicks, 210);
  EXPECT_EQ(l.creatures[1]->stunTicks, 0);
  EXPECT_TRUE(l.player->Alive());
  EXPECT_EQ(l.player->health, 10.0f);
}

TEST_F(QueriesTest, ZoneIncludesItsBorders) {
  MapSpec m = Field();
  // Tiles in columns 2 to 3 and rows 1 to 2 cover pixels x 64 to 127 and y 32 to 95, with both
  // ends included.
  m.zoneLeft = 2;
  m.zoneTop = 1;
  m.zoneRight = 3;
  m.zoneBottom = 2;
  ASSERT_TRUE(Load(m));
  EXPECT_EQ(level().PointInZone(Vec2(64, 32)), 1);
  EXPECT_EQ(level().PointInZone(Vec2(127, 95)), 1);
  EXPECT_EQ(level().PointInZone(Vec2(128, 95)), 0);
  EXPECT_EQ(level().PointInZone(Vec2(63, 40)), 0);
}

}  // namespace
