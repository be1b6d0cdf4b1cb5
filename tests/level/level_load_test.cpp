/*
 * Checks that Level::Load builds the grid, creatures, waypoints, player and mission from map
 * bytes, and that it refuses bad files. Each case either passes a MapSpec to the fixture's Load or
 * writes bytes from fixtures::MapBytes into a memory file and calls level().Load on it. Failing
 * loads are checked for leaving no half-built state behind, and for leaving an already running
 * mission untouched. The map size and position checks assume 32-pixel tiles, with places set at
 * tile centres.
 */
#include <gtest/gtest.h>

#include "entities/ai_creature.h"
#include "entities/player.h"
#include "fixtures/level_fixtures.h"
#include "level/level.h"
#include "platform/files.h"
#include "weapons/weapon.h"

namespace {

using fixtures::MapSpec;

// An 8 by 5 room walled on all sides, with the start at column 3, row 2 (pixel 112, 80).
MapSpec Room() {
  MapSpec m;
  m.rows = {"########", "#......#", "#......#", "#......#", "########"};
  m.startCol = 3;
  m.startRow = 2;
  return m;
}

class LevelLoadTest : public LevelTest {};

TEST_F(LevelLoadTest, LoadsGridCreaturesWaypointsAndThePlayer) {
  MapSpec m = Room();
  // Each record is kind, column, row, angle and waypoint name. Kind 9 makes no creature, and the
  // name "missing" matches no waypoint.
  m.creatures = {{0, 1, 1, 90, "a"}, {9, 2, 1, 0, ""}, {6, 5, 3, 180, "missing"}};
  // Each waypoint is name, column, row and the name of the next one. The name "a" is used twice to
  // test which one a creature links to.
  m.waypoints = {{"a", 1, 3, "b"}, {"b", 6, 3, "a"}, {"a", 6, 1, ""}};
  m.reward = 750;
  // Cheat flags and the tick counter are set here so the load can be shown to reset both to zero.
  game->cheatFlags = 1 | 2 | 8 | 16;  // every cheat
  game->gameTicks = 99;
  ASSERT_TRUE(Load(m));
  Level& l = level();
  EXPECT_EQ(l.columns, 8);
  EXPECT_EQ(l.rows, 5);
  EXPECT_EQ(l.pixelWidth, 256);
  EXPECT_EQ(l.mission.reward, 750);
  EXPECT_EQ(game->cheatFlags, 0u);
  EXPECT_EQ(game->gameTicks, 0u);
  // Ids follow the record number counted from 1, so the third record gets id 3. The player takes
  // id 0.
  ASSERT_EQ(l.creatures.size(), 2u);  // kind 9 creates nothing, but its record number is used up
  EXPECT_EQ(l.creatures[0]->id, 1);
  EXPECT_EQ(l.creatures[1]->id, 3);
  // Column 1, row 1 gives 1*32+16 = 48 on both axes.
  EXPECT_EQ(l.creatures[0]->position, Vec2(48, 48));
  EXPECT_EQ(l.creatures[0]->angle, 90.0f);
  ASSERT_NE(l.creatures[0]->waypoint, nullptr);
  EXPECT_EQ(l.creatures[0]->waypoint, l.waypoints[0].get());  // the first of two with the same name
  EXPECT_EQ(l.creatures[1]->waypoint, nullptr);
  ASSERT_NE(l.player, nullptr);
  EXPECT_EQ(l.player->position, Vec2(112, 80));
  EXPECT_EQ(l.player->angle, 180.0f);
  EXPECT_EQ(l.player->id, 0);
  // The fixture's Load writes the spec to this name.
  EXPECT_STREQ(l.mapName, "maps\\test.map");
}

TEST_F(LevelLoadTest, TheAgentStartsWithThePistolOrElseTheFirstWeaponItOwnsByKey) {
  struct Case {
    std::vector<int> owned;
    int goal;
    int slot;
  };
  // Each case lists the owned slots, the mission goal and the slot the agent should start with.
  // Where there is no pistol, the slot with the lowest key wins, so in the third case the machine
  // gun beats grenades and the sniper rifle.
  const Case cases[] = {
      {{SLOT_PISTOL, SLOT_KNIFE, SLOT_MACHINE_GUN}, GOAL_ELIMINATE_ALL, SLOT_PISTOL},
      {{SLOT_KNIFE, SLOT_GRENADES}, GOAL_ELIMINATE_ALL, SLOT_KNIFE},  // a new campaign
      {{SLOT_GRENADES, SLOT_SNIPER_RIFLE, SLOT_MACHINE_GUN}, GOAL_ELIMINATE_ALL, SLOT_MACHINE_GUN},
      {{SLOT_GRENADES, SLOT_ROCKET_LAUNCHER}, GOAL_ELIMINATE_ALL, SLOT_ROCKET_LAUNCHER},
      {{SLOT_GRENADES}, GOAL_AIR_STRIKE, SLOT_GRENADES},  // before the designator (key 7)
      {{}, GOAL_AIR_STRIKE, SLOT_DESIGNATOR},             // the strike's designator comes with the mission
  };
  for (const Case& c : cases) {
    // The campaign is reset on every pass so that ownership from one case does not leak into the
    // next.
    game->campaign = CampaignRecord{};
    for (int slot : c.owned) game->campaign.owned[slot] = 1;
    MapSpec m = Room();
    m.goal = c.goal;
    ASSERT_TRUE(Load(m));
    EXPECT_EQ(level().player->weaponSlot, c.slot) << c.owned.size() << " owned, goal " << c.goal;
    ASSERT_NE(level().player->weapon, nullptr);
    EXPECT_EQ(level().player->weapon->WeaponSlot(), c.slot);
  }
}

TEST_F(LevelLoadTest, RefusesWrongMagicAndVersions) {
  // Only versions 1 and 3 are tried here, on either side of the version the fixture writes by
  // default.
  for (int version : {1, 3}) {
    MapSpec m = Room();
    m.version = version;
    EXPECT_FALSE(Load(m)) << version;
    EXPECT_EQ(level().player, nullptr);
  }
  std::vector<uint8_t> bytes = fixtures::MapBytes(Room());
  // Corrupting the first byte breaks the magic, while the rest of the file stays valid.
  bytes[0] = 'X';
  files::PutMemoryFile("maps\\bad.map", bytes);
  EXPECT_FALSE(level().Load("maps\\bad.map"));
  EXPECT_FALSE(level().Load("maps\\nothing.map"));
}

TEST_F(LevelLoadTest, AFileCutAnywhereIsRefusedAndTheFrameStillRuns) {
  MapSpec m = Room();
  m.creatures = {{0, 1, 1, 0, "a"}};
  m.waypoints = {{"a", 1, 3, "a"}};
  std::vector<uint8_t> bytes = fixtures::MapBytes(m);
  fixtures::PutLevelAssets();
  game->level = std::make_unique<Level>();
  // Every prefix up to 200 bytes is tried, which covers the header, the grid and the first
  // records. Past that it steps by 97 bytes so long files stay quick.
  for (size_t cut = 0; cut < bytes.size(); cut += (cut < 200 ? 1 : 97)) {
    files::PutMemoryFile("maps\\cut.map", std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
    ASSERT_FALSE(level().Load("maps\\cut.map")) << cut;
    EXPECT_EQ(level().player, nullptr);
    EXPECT_TRUE(level().creatures.empty());
  }
  // After all the refusals, frames and the weapon and restart keys must still run on a Level with
  // no player. A final full load must then succeed.
  Frames(3);  // a cleared Level draws and counts frames without a player
  level().OnKey('1');
  level().OnKey('R');
  files::PutMemoryFile("maps\\whole.map", bytes);
  EXPECT_TRUE(level().Load("maps\\whole.map"));
}

TEST_F(LevelLoadTest, AMapThatCannotBeLoadedLeavesTheRunningMissionAlone) {
  MapSpec m = Room();
  m.creatures = {{0, 1, 1, 0, "a"}};
  m.waypoints = {{"a", 1, 3, "a"}};
  ASSERT_TRUE(Load(m));
  Level& l = level();
  const Player* player = l.player.get();
  const AiCreature* creature = l.creatures[0].get();
  game->cheatFlags = CHEAT_INVULNERABLE;
  game->gameTicks = 500;

  MapSpec other = Room();
  // A 10 by 6 open map, so a load that wrongly succeeded would change the 8 by 5 size checked
  // below.
  other.rows.assign(6, std::string(10, '.'));
  MapSpec noTiles = other;
  noTiles.tileSet = "missing.til";
  MapSpec offGrid = other;
  // Column 40 lies far past the 10-column grid.
  offGrid.creatures = {{0, 1, 1, 0, ""}, {0, 40, 1, 0, ""}};
  MapSpec version3 = other;
  version3.version = 3;
  // This copy is taken before any waypoints are added. Trimming 2 bytes cuts into the waypoint
  // count.
  std::vector<uint8_t> cutWaypoints = fixtures::MapBytes(other);
  cutWaypoints.resize(cutWaypoints.size() - 2);
  other.waypoints = {{"x", 2, 2, ""}};
  std::vector<uint8_t> halfWaypoint = fixtures::MapBytes(other);
  // With one waypoint added, trimming 20 bytes leaves that record only partly present.
  halfWaypoint.resize(halfWaypoint.size() - 20);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } broken[] = {
      {"a missing tile set", fixtures::MapBytes(noTiles)},
      {"a creature off the grid", fixtures::MapBytes(offGrid)},
      {"version 3", fixtures::MapBytes(version3)},
      {"the waypoint count cut", cutWaypoints},
      {"a waypoint cut in half", halfWaypoint},
  };
  for (const auto& b : broken) {
    SCOPED_TRACE(b.name);
    files::PutMemoryFile("maps\broken.map", b.bytes);
    EXPECT_FALSE(l.Load("maps\broken.map"));
    EXPECT_EQ(l.columns, 8);
    EXPECT_EQ(l.rows, 5);
    // 8 columns times 5 rows.
    EXPECT_EQ(l.grid.size(), 40u);
    EXPECT_EQ(l.player.get(), player);
    ASSERT_EQ(l.creatures.size(), 1u);
    EXPECT_EQ(l.creatures[0].get(), creature);
    // The creature must still point at the old waypoint, so a failed load must not free or rebuild
    // the waypoint list.
    EXPECT_EQ(l.creatures[0]->waypoint, l.waypoints[0].get());
    EXPECT_FALSE(l.tileSet->types.empty());
    EXPECT_STREQ(l.mapName, "maps\\test.map");
    EXPECT_EQ(game->cheatFlags, uint32_t(CHEAT_INVULNERABLE));
    EXPECT_EQ(game->gameTicks, 500u);
  }
  // The kept mission must still run.
  Frames(2);
}

TEST_F(LevelLoadTest, AClearedLevelHasNoGridToDraw) {
  MapSpec m = Room();
  // A 40 by 30 map is loaded first, so Clear has real dimensions to reset.
  m.rows.assign(30, std::string(40, '.'));
  ASSERT_TRUE(Load(m));
  level().Clear();
  ASSERT_EQ(level().columns, 0);
  ASSERT_EQ(level().rows, 0);
  EXPECT_EQ(level().pixelWidth, 0);
  EXPECT_EQ(level().pixelHeight, 0);
  // Outside the grid the tile form reports TILE_SOLID, which is what drawing sees once the grid is
  // empty.
  EXPECT_EQ(level().TileFlagsAt(TilePos(1, 1)), uint32_t(TILE_SOLID));  // outside the map
  Frames(2);  // nothing but the outside tile, and no grid read
}

TEST_F(LevelLoadTest, CountsThatDoNotFitTheFileAreRefused) {
  std::vector<uint8_t> bytes = fixtures::MapBytes(Room());
  // The placement count sits right after the 124-byte header and the 40 grid bytes.
  bytes[124 + 40] = 0xFF;
  // Setting the first and fourth bytes of the count makes it ask for far more records than the
  // file holds.
  bytes[124 + 40 + 3] = 0x7F;
  fixtures::PutLevelAssets();
  files::PutMemoryFile("maps\\count.map", bytes);
  game->level = std::make_unique<Level>();
  EXPECT_FALSE(level().Load("maps\\count.map"));
  std::vector<uint8_t> huge = fixtures::MapBytes(Room());
  // Bytes 4 and 5 hold the width, so the declared grid is larger than the file.
  huge[4] = 0xFF;  // width 255 (and more): the grid does not fit
  huge[5] = 0xFF;
  files::PutMemoryFile("maps\\huge.map", huge);
  EXPECT_FALSE(level().Load("maps\\huge.map"));
}

TEST_F(LevelLoadTest, PlacesOutsideTheGridAreRefused) {
  MapSpec start = Room();
  // Column 8 equals the column count, so it lies just past the last column (7).
  start.startCol = 8;
  EXPECT_FALSE(Load(start));
  MapSpec creature = Room();
  creature.creatures = {{0, 1, -1, 0, ""}};
  EXPECT_FALSE(Load(creature));
  MapSpec waypoint = Room();
  // A column far beyond the grid, large enough to overflow if multiplied by 32 in a signed int.
  waypoint.waypoints = {{"far", 2000000000, 1, ""}};
  EXPECT_FALSE(Load(waypoint));
}

TEST_F(LevelLoadTest, TileSetNamesMayNotLeaveTheDataFolder) {
  // Parent, root, Unix absolute and drive-letter paths are all refused, along with a name that
  // does not exist.
  for (const char* name : {"..\\test.til", "\\test.til", "/etc/passwd", "C:\\test.til", "none.til"}) {
    MapSpec m = Room();
    m.tileSet = name;
    EXPECT_FALSE(Load(m)) << name;
  }
}

TEST_F(LevelLoadTest, GridBytesBeyondTheTileSetHaveNoFlags) {
  std::vector<uint8_t> bytes = fixtures::MapBytes(Room());
  // Offset 124 skips the header. Row 1 starts 8 bytes into the grid, and +1 selects column 1. Tile
  // type 200 lies past the tile set's table.
  bytes[124 + 8 + 1] = 200;  // row 1, column 1
  fixtures::PutLevelAssets();
  files::PutMemoryFile("maps\\odd.map", bytes);
  game->level = std::make_unique<Level>();
  ASSERT_TRUE(level().Load("maps\\odd.map"));
  EXPECT_EQ(level().TileFlagsAt(TilePos(1, 1)), 0u);
  Frames(1);  // drawn without reading past the tile table
}

TEST_F(LevelLoadTest, TheRubbleListKeepsTheFirstSixteen) {
  fixtures::PutLevelAssets();
  TileSetFile set;
  // Type 0 gets flags 4 and types 1 to 19 get flags 11. Only the latter end up in the rubble list,
  // which stops after 16, so it runs from type 1 to type 16.
  for (int i = 0; i < 20; ++i) set.types.push_back({"gfx\\tiles.spr", i % 7, i == 0 ? 4u : 11u});
  files::PutMemoryFile("rubble.til", TileSetFileBytes(set));
  MapSpec m = Room();
  m.tileSet = "rubble.til";
  files::PutMemoryFile("maps\\r.map", fixtures::MapBytes(m));
  game->level = std::make_unique<Level>();
  ASSERT_TRUE(level().Load("maps\\r.map"));
  EXPECT_EQ(level().rubbleCount, 16);
  EXPECT_EQ(level().rubble[0], 1);
  EXPECT_EQ(level().rubble[15], 16);
}

TEST_F(LevelLoadTest, MissionBlockReader) {
  MapSpec m = Room();
  m.reward = 12500;
  m.briefing = "ein kurzer auftrag";
  for (int i = 0; i < 5; ++i) m.waypoints.push_back({"w" + std::to_string(i), 1, 1, ""});
  files::PutMemoryFile("maps\\info.map", fixtures::MapBytes(m));
  MissionInfo info;
  // ReadMissionInfo reads only the reward and briefing, without building a Level.
  ASSERT_TRUE(ReadMissionInfo("maps\\info.map", info));
  EXPECT_EQ(info.reward, 12500);
  EXPECT_STREQ(info.briefing, "ein kurzer auftrag");
  MissionInfo untouched;
  untouched.reward = 7;
  EXPECT_FALSE(ReadMissionInfo("maps\\none.map", untouched));
  std::vector<uint8_t> cut = fixtures::MapBytes(m);
  // Cutting 100 bytes removes part of the five waypoints but leaves the mission block whole.
  cut.resize(cut.size() - 100);
  files::PutMemoryFile("maps\\cut.map", cut);
  // The mission block itself is whole even though the waypoints are cut: it is read.
  EXPECT_TRUE(ReadMissionInfo("maps\\cut.map", untouched));
  // At 300 bytes the mission block itself is cut. The read fails and leaves the reward at the 7
  // set just before it.
  cut.resize(300);
  files::PutMemoryFile("maps\\cut.map", cut);
  untouched.reward = 7;
  EXPECT_FALSE(ReadMissionInfo("maps\\cut.map", untouched));
  EXPECT_EQ(untouched.reward, 7);
}

}  // namespace
