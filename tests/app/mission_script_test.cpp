// Whole missions driven through the real main loop by headless scripts on small fixture maps.
#include <gtest/gtest.h>

#include <fstream>

#include "app/app.h"
#include "app/script_runner.h"
#include "entities/ai_creature.h"
#include "entities/player.h"
#include "fixtures/level_fixtures.h"
#include "level/level.h"
#include "platform/files.h"
#include "weapons/weapon.h"

namespace {

using fixtures::MapSpec;

class MissionScriptTest : public GameTest {
 protected:
  // Runs the script on the fixture map "maps\<name>.map" with the full loadout; the game stays in
  // `game` afterwards for the test to look at.
  int Run(const MapSpec& layout, const std::vector<std::string>& lines) {
    fixtures::PutLevelAssets();
    files::PutMemoryFile("maps\\fixture.map", fixtures::MapBytes(layout));
    ScriptOptions options;
    options.afterStartup = [] { return app::StartMission("fixture", true); };
    return RunScript(lines, options);
  }
  Level& L() { return *game->level; }
};

MapSpec Range() {
  MapSpec m;
  m.rows.assign(12, std::string(24, '.'));
  m.startCol = 2;
  m.startRow = 5;
  return m;
}

TEST_F(MissionScriptTest, ARocketIntoAGroupKillsItAndBodiesStayOnTheMap) {
  MapSpec m = Range();
  // Guards stand at their posts, facing away.
  m.creatures = {{5, 12, 4, 90, ""}, {5, 12, 5, 90, ""}, {7, 12, 6, 90, ""}, {5, 20, 10, 90, ""}};
  // The player starts facing down: ten frames of Left turn it to face east.
  ASSERT_EQ(Run(m, {"down LEFT", "wait 10", "up LEFT", "press DIGIT5", "wait 35", "down CTRL", "wait 1",
                    "up CTRL", "wait 60"}),
            0);
  ASSERT_NE(game->level, nullptr);
  EXPECT_EQ(L().player->angle, 90.0f);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(L().creatures[size_t(i)]->Alive()) << i;
  EXPECT_TRUE(L().creatures[3]->Alive());
  EXPECT_EQ(L().player->equipment.ammo[SLOT_ROCKET_LAUNCHER].rounds, 0);
  EXPECT_TRUE(L().player->Alive());
}

TEST_F(MissionScriptTest, AGrenadeGasesTheGroupWhereItLands) {
  MapSpec m = Range();
  m.creatures = {{5, 7, 5, 90, ""}, {5, 7, 6, 90, ""}, {5, 20, 10, 90, ""}};
  // Held for 24 frames the throw reaches 32 + 4 * 23 = 124 pixels: a little short of the pair.
  ASSERT_EQ(Run(m, {"down LEFT", "wait 10", "up LEFT", "press DIGIT6", "wait 12", "down CTRL", "wait 24",
                    "up CTRL", "wait 40"}),
            0);
  EXPECT_GT(L().creatures[0]->stunTicks, 0);
  EXPECT_GT(L().creatures[1]->stunTicks, 0);
  EXPECT_EQ(L().creatures[2]->stunTicks, 0);
  EXPECT_EQ(L().player->equipment.ammo[SLOT_GRENADES].rounds, 7);
  for (auto& c : L().creatures) EXPECT_TRUE(c->Alive());  // tear gas hurts nobody
}

TEST_F(MissionScriptTest, KillingEveryoneShowsTheEndTextAndEnterLeavesForTheWorldMap) {
  MapSpec m = Range();
  m.creatures = {{5, 2, 9, 180, ""}};  // a guard straight below the player, facing away
  std::string json = dir.File("end.json"), after = dir.File("after.json");
  ASSERT_EQ(Run(m, {"press DIGIT3", "wait 5", "down CTRL", "wait 20", "up CTRL", "wait 130", "dump " + json,
                    "wait 30", "expect-mode 0", "press ENTER", "wait 1", "dump " + after}),
            0);
  std::ifstream in(json);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"result\":2"), std::string::npos) << text;
  EXPECT_NE(text.find("\"messageBox\":\"alle gegner sind ausgeschaltet - sie haben es geschafft!\""),
            std::string::npos)
      << text;
  // The mission stayed under its box until Enter; then the campaign went on at the world map.
  EXPECT_EQ(game->level, nullptr);
  EXPECT_EQ(game->gameMode, MODE_WORLD_MAP);
}

}  // namespace

namespace {

// Reads one dump as text, for a look at what a script saw midway.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The console typed key by key, as a player would.
std::vector<std::string> ConsoleLines(const std::string& code) {
  std::vector<std::string> lines = {"press BACKSPACE"};
  for (char c : code) lines.push_back(std::string("press ") + c);
  lines.push_back("press ENTER");
  return lines;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(MissionScriptTest, APatrolWalksItsWaypointLoop) {
  MapSpec m = Range();
  m.rows.assign(12, std::string(40, '.'));
  m.creatures = {{0, 25, 2, 90, "east"}};
  m.waypoints = {{"east", 33, 2, "west"}, {"west", 25, 2, "east"}};
  m.startCol = 1;
  m.startRow = 10;  // far out of sight
  std::string a = dir.File("a.json"), b = dir.File("b.json");
  // 1 pixel a frame: 256 frames from one waypoint to the other.
  ASSERT_EQ(Run(m, {"wait 300", "dump " + a, "wait 300", "dump " + b}), 0);
  EXPECT_NE(ReadText(a).find("\"waypoint\":\"west\""), std::string::npos) << ReadText(a);
  EXPECT_NE(ReadText(b).find("\"waypoint\":\"east\""), std::string::npos) << ReadText(b);
}

TEST_F(MissionScriptTest, ASightingAlarmsNeighboursWhoSearchAroundTheWall) {
  MapSpec m;
  m.rows = {"........................", "........................", "..........#.............",
            "..........#.............", "..........#.............", "..........#.............",
            "..........#.............", "........................"};
  m.startCol = 2;
  m.startRow = 4;
  // The watcher faces the player; the other one stands behind the wall, facing away.
  m.creatures = {{5, 7, 4, 270, ""}, {5, 13, 4, 90, ""}};
  std::string json = dir.File("alarm.json");
  ASSERT_EQ(Run(m, Join(ConsoleLines("BRICKOWLET"), {"wait 12", "dump " + json})), 0);
  AiCreature& watcher = *L().creatures[0];
  AiCreature& other = *L().creatures[1];
  EXPECT_EQ(watcher.state, STATE_ATTACK);
  EXPECT_NE(watcher.lastAlarmTick, 0u);
  EXPECT_EQ(other.state, STATE_SEARCH);
  EXPECT_FALSE(other.path.empty());
  // The search path leads round the end of the wall (column 10, rows 2..6), never through it.
  for (const TilePos& t : other.path) EXPECT_FALSE(t.x == 10 && t.y >= 2 && t.y <= 6);
  EXPECT_TRUE(L().player->Alive());  // invulnerable, whatever they shoot
}

TEST_F(MissionScriptTest, TheHostageFollowsThePlayerIntoTheZone) {
  MapSpec m = Range();
  m.goal = GOAL_RESCUE_HOSTAGE;
  m.startCol = 2;
  m.startRow = 1;
  m.creatures = {{4, 3, 1, 0, ""}};  // 32 pixels east of the player
  m.zoneLeft = 0;
  m.zoneTop = 7;
  m.zoneRight = 23;
  m.zoneBottom = 11;
  std::string json = dir.File("rescue.json");
  // The player starts facing down: walking forward leads south into the zone.
  ASSERT_EQ(Run(m, {"down UP", "wait 120", "up UP", "wait 260", "dump " + json}), 0);
  EXPECT_EQ(L().creatures[0]->state, STATE_ATTACK);
  EXPECT_EQ(L().result, RESULT_ACCOMPLISHED);
  EXPECT_NE(ReadText(json).find("sie haben die geisel gerettet!"), std::string::npos);
}

TEST_F(MissionScriptTest, TheBossShootsTheHostageWhenItSeesThePlayer) {
  MapSpec m = Range();
  m.goal = GOAL_RESCUE_HOSTAGE;
  m.startCol = 2;
  m.startRow = 5;
  m.creatures = {{2, 9, 5, 270, ""}, {4, 9, 7, 0, ""}};  // the boss faces the player; the hostage beside it
  m.zoneLeft = m.zoneTop = m.zoneRight = m.zoneBottom = 0;
  ASSERT_EQ(Run(m, {"wait 240"}), 0);
  EXPECT_FALSE(L().creatures[1]->Alive());
  EXPECT_TRUE(L().player->Alive());  // the boss turned its pistol on the hostage, not on the player
  EXPECT_EQ(L().result, RESULT_FAILED);
  ASSERT_TRUE(L().HasMessageBox());
}

// A strike map whose zone the agent faces from its start: the jet comes 151 frames after the designator
// is switched on, if the agent stands still.
MapSpec StrikeRange() {
  MapSpec m = Range();
  m.goal = GOAL_AIR_STRIKE;
  m.rows.assign(24, std::string(24, '.'));
  m.rows[16].replace(8, 5, "#####");  // catches the laser aim inside the zone
  m.startCol = 10;
  m.startRow = 4;  // facing down, towards the zone
  m.zoneLeft = 8;
  m.zoneTop = 14;
  m.zoneRight = 12;
  m.zoneBottom = 20;
  return m;
}

TEST_F(MissionScriptTest, AStillDesignatorBringsTheJetAndItsBombs) {
  MapSpec m = StrikeRange();
  std::string json = dir.File("strike.json");
  ASSERT_EQ(Run(m, {"press DIGIT7", "wait 2", "down CTRL", "wait 1", "up CTRL", "wait 160", "dump " + json,
                    "wait 300"}),
            0);
  EXPECT_NE(ReadText(json).find("\"airStrike\":{\"state\":1"), std::string::npos) << ReadText(json);
  EXPECT_EQ(L().airStrike.state, STRIKE_JET_GONE);
  EXPECT_EQ(L().result, RESULT_ACCOMPLISHED);
  for (int col = 8; col <= 12; ++col) EXPECT_TRUE(L().TileFlagsAt(TilePos(col, 16)) & TILE_RUBBLE);
}

TEST_F(MissionScriptTest, FireHeldOnTheDesignatorKeepsItOnAndBringsTheJet) {
  std::string json = dir.File("strike.json");
  ASSERT_EQ(Run(StrikeRange(), {"press DIGIT7", "wait 2", "down CTRL", "wait 161", "dump " + json, "wait 60",
                                "up CTRL", "wait 240"}),
            0);
  EXPECT_NE(ReadText(json).find("\"airStrike\":{\"state\":1"), std::string::npos) << ReadText(json);
  EXPECT_EQ(L().result, RESULT_ACCOMPLISHED);
}

}  // namespace
