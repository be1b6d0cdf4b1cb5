// The campaign through the real main loop with key presses, as a player goes through it: a new game, the
// world map, the shop, missions won, failed and lost, saving and loading the campaign, the world-map
// menu's quit question, and the script runner's view of the campaign screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "app/script_runner.h"
#include "entities/ai_creature.h"
#include "entities/player.h"
#include "fixtures/campaign_fixtures.h"
#include "frontend/load_save_screen.h"
#include "frontend/menu_screen.h"
#include "frontend/pda_message_box.h"
#include "frontend/shop_screen.h"
#include "frontend/world_map_screen.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"
#include "weapons/weapon.h"

namespace {

enum MissionRow { ALPHA, BETA, DELTA, GAMMA };

class CampaignFlowTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    fixtures::PutCampaign(fixtures::FourMissions());
  }
  void Keys(std::initializer_list<int> keys) {
    for (int k : keys) {
      Press(k);
      RunFrames(1);  // a pending menu opens at the loop's next pass
    }
  }
  // From the world map, selected on `row`: the shop (the first Enter shows the briefing that is still
  // typing whole), the given purchases (shop rows), then the mission.
  void StartMission(std::initializer_list<int> purchases = {}) {
    Keys({VK_RETURN, VK_RETURN});
    ASSERT_EQ(game->gameMode, MODE_SHOP);
    for (int row : purchases) {
      game->shopScreen->row = row;
      Keys({VK_RETURN});
    }
    game->shopScreen->row = 0;
    Keys({VK_UP, VK_RETURN});  // up from the first row is "mission beginnen"
    ASSERT_EQ(game->gameMode, MODE_MISSION);
  }
  // Runs the mission until its end message shows.
  void PlayToTheMessage(int result) {
    for (int f = 0; f < 600 && game->level && !game->level->HasMessageBox(); ++f) RunFrames(1);
    ASSERT_NE(game->level, nullptr);
    ASSERT_TRUE(game->level->HasMessageBox());
    EXPECT_EQ(game->level->result, result);
    RunFrames(5);  // the box waits for the player
    EXPECT_EQ(game->gameMode, MODE_MISSION);
  }
  // The same, then closes it.
  void PlayToTheEnd(int result) {
    PlayToTheMessage(result);
    Keys({VK_RETURN});
  }
  uint8_t Status(int row) { return game->campaign.missionStatus[row]; }
};

TEST_F(CampaignFlowTest, FromANewGameThroughWinsFailuresDeathsAndSavedGames) {
  StartGame();
  Keys({VK_SPACE, VK_RETURN});  // leave the title; "neues spiel"
  ASSERT_EQ(game->gameMode, MODE_WORLD_MAP);
  ASSERT_NE(game->worldMap, nullptr);
  EXPECT_EQ(game->worldMap->missionCount, 4);
  EXPECT_STREQ(game->worldMap->missions[ALPHA].name, "ALPHA");
  EXPECT_STREQ(game->worldMap->missions[GAMMA].name, "GAMMA RAY");
  for (int row : {ALPHA, BETA, DELTA}) EXPECT_EQ(Status(row), MISSION_OPEN);
  EXPECT_EQ(Status(GAMMA), MISSION_LOCKED);
  EXPECT_EQ(game->campaign.money, 600);
  RunFrames(40);

  // ALPHA: a pistol and a magazine, then nobody is left to fight: won at the first check.
  StartMission({0, 1, 1});  // the pistol, a magazine, a second magazine is refused (20 left)
  EXPECT_EQ(game->campaign.money, 20);
  EXPECT_EQ(game->level->player->equipment.owned[SLOT_PISTOL], 1);
  EXPECT_EQ(game->currentMission, ALPHA);
  PlayToTheEnd(RESULT_ACCOMPLISHED);
  ASSERT_EQ(game->gameMode, MODE_WORLD_MAP);
  EXPECT_EQ(game->level, nullptr);
  EXPECT_EQ(Status(ALPHA), MISSION_DONE);
  EXPECT_EQ(Status(GAMMA), MISSION_OPEN);  // one more opened
  EXPECT_EQ(game->campaign.money, 20 + 100);
  EXPECT_EQ(game->campaign.owned[SLOT_PISTOL], 1);  // the equipment came back
  EXPECT_EQ(game->worldMap->selected, BETA);

  // BETA: the boss shoots the hostage at once.
  StartMission();
  PlayToTheEnd(RESULT_FAILED);
  ASSERT_EQ(game->gameMode, MODE_WORLD_MAP);
  EXPECT_EQ(Status(BETA), MISSION_FAILED);
  EXPECT_EQ(game->campaign.money, 120);  // nothing paid
  EXPECT_EQ(game->worldMap->selected, DELTA);

  // The campaign saved into slot 1 from the world-map menu.
  Keys({VK_ESCAPE});
  ASSERT_EQ(game->gameMode, MODE_WORLD_MAP_MENU);
  Keys({VK_DOWN, VK_RETURN});  // "spiel speichern"
  ASSERT_EQ(game->gameMode, MODE_LOAD_SAVE);
  Keys({VK_RETURN, 'Z', 'W', 'E', 'I', VK_RETURN});
  ASSERT_EQ(game->gameMode, MODE_WORLD_MAP);
  ASSERT_TRUE(ReadSaveSlot(1));
  EXPECT_STREQ(ReadSaveSlot(1)->name, "zwei");
  const CampaignRecord saved = game->campaign;

  // DELTA: the guards shoot the agent, and the game goes back to the main menu with the campaign as it was.
  StartMission();
  PlayToTheEnd(RESULT_PLAYER_DEAD);
  ASSERT_EQ(game->gameMode, MODE_MAIN_MENU);
  EXPECT_EQ(game->level, nullptr);
  EXPECT_EQ(std::memcmp(&game->campaign, &saved, sizeof saved), 0);

  // A new game forgets it all; loading slot 1 brings it back.
  Keys({VK_RETURN});
  ASSERT_EQ(game->gameMode, MODE_WORLD_MAP);
  EXPECT_EQ(game->campaign.money, 600);
  Keys({VK_ESCAPE, VK_DOWN, VK_DOWN, VK_RETURN});  // "spiel laden" in the world-map menu
  ASSERT_EQ(game->gameMode, MODE_LOAD_SAVE);
  Keys({VK_DOWN, VK_RETURN});  // slot 1
  ASSERT_EQ(game->gameMode, MODE_WORLD_MAP);
  EXPECT_EQ(std::memcmp(&game->campaign, &saved, sizeof saved), 0);
  EXPECT_EQ(game->worldMap->selected, DELTA);

  // The last two missions: then the credits end the campaign and the program.
  game->level.reset();
  game->campaign.missionStatus[DELTA] = MISSION_FAILED;
  Keys({VK_ESCAPE, VK_RETURN});  // resume: the world map again
  ASSERT_EQ(game->gameMode, MODE_WORLD_MAP);
  Keys({VK_DOWN});
  ASSERT_EQ(game->worldMap->selected, GAMMA);
  StartMission();
  PlayToTheEnd(RESULT_ACCOMPLISHED);
  EXPECT_EQ(game->gameMode, MODE_CREDITS);
  EXPECT_EQ(game->campaignFinished, 1);
  Keys({VK_ESCAPE});
  EXPECT_EQ(game->gameMode, MODE_CREDITS);  // the ending cannot be left by a key
  RunFrames(10);                            // no credits text: the end comes at once
  EXPECT_FALSE(running);
  EXPECT_EQ(exitCode, 0);
}

TEST_F(CampaignFlowTest, TheQuitQuestionReturnsToTheMenuThatAskedIt) {
  StartGame();
  Keys({VK_SPACE, VK_RETURN, VK_ESCAPE});
  ASSERT_EQ(game->gameMode, MODE_WORLD_MAP_MENU);
  Keys({VK_UP, VK_RETURN});  // the quit question
  EXPECT_STREQ(game->menuScreen->scriptName, "menu\\askquit.mnu");
  Keys({VK_DOWN, VK_RETURN});  // "nein"
  EXPECT_STREQ(game->menuScreen->scriptName, "menu\\worldmap.mnu");
  EXPECT_EQ(game->gameMode, MODE_WORLD_MAP_MENU);
  Keys({VK_UP, VK_RETURN, VK_ESCAPE});  // asked again, then Escape
  EXPECT_STREQ(game->menuScreen->scriptName, "menu\\worldmap.mnu");
  Keys({VK_UP, VK_RETURN, VK_RETURN});  // "ja": the campaign is left
  EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
  EXPECT_EQ(game->worldMap, nullptr);
  EXPECT_STREQ(game->menuScreen->scriptName, "menu\\mainmenu.mnu");

  // From a mission the question still returns to the in-game menu.
  Keys({VK_RETURN, VK_RETURN, VK_RETURN});  // a new game, the whole briefing, the shop
  Keys({VK_UP, VK_RETURN});
  ASSERT_EQ(game->gameMode, MODE_MISSION);
  Keys({VK_ESCAPE, VK_UP, VK_RETURN, VK_DOWN, VK_RETURN});
  EXPECT_STREQ(game->menuScreen->scriptName, "menu\\ingame.mnu");
  EXPECT_EQ(game->gameMode, MODE_MISSION_MENU);
}

TEST_F(CampaignFlowTest, AQuickSaveTakenInAMissionLoadsFromTheMainMenu) {
  StartGame();
  game->options = OPTION_SOUND;
  Keys({VK_SPACE, VK_RETURN});
  Keys({VK_DOWN, VK_DOWN});  // DELTA
  StartMission();
  game->cheatFlags = CHEAT_INVULNERABLE | CHEAT_INVISIBLE;
  RunFrames(10);
  Press(VK_F6);
  const uint32_t ticks = game->gameTicks;
  const Vec2 where = game->level->player->position;
  Keys({VK_ESCAPE, VK_UP, VK_RETURN, VK_RETURN});  // in-game menu: quit, "ja"
  ASSERT_EQ(game->gameMode, MODE_MAIN_MENU);
  ASSERT_EQ(game->level, nullptr);
  Keys({VK_DOWN, VK_RETURN});  // "spiel laden"
  ASSERT_EQ(game->gameMode, MODE_LOAD_SAVE);
  EXPECT_EQ(game->saveLoadScreen->slots[0].used, 1);
  Keys({VK_RETURN});
  ASSERT_EQ(game->gameMode, MODE_MISSION);
  EXPECT_EQ(game->level->player->position, where);
  EXPECT_EQ(game->gameTicks, ticks + 1);  // the frame after the load
  EXPECT_EQ(game->currentMission, DELTA);
}

TEST_F(CampaignFlowTest, MissionNeuBeginnenFromTheMenuAfterDeathAndOnTheLoadScreenGoesBackToTheStart) {
  StartGame();
  game->options = OPTION_SOUND;                   // the quick save is the player's own
  Keys({VK_SPACE, VK_RETURN, VK_DOWN, VK_DOWN});  // DELTA, where two guards shoot the agent
  StartMission({0, 1});                           // a pistol and a magazine
  EXPECT_EQ(game->campaign.money, 20);
  const Vec2 start = game->level->player->position;
  uint32_t bought[CampaignRecord::kWords];
  game->level->player->equipment.ToWords(bought);
  EXPECT_EQ(game->level->player->equipment.ammo[SLOT_PISTOL].rounds, 12);  // loaded before setting out
  std::vector<uint8_t> startSave;
  ASSERT_TRUE(files::ReadAll(kMissionStartSaveName, startSave));
  auto expectAtTheStart = [&](const char* how) {
    SCOPED_TRACE(how);
    ASSERT_EQ(game->gameMode, MODE_MISSION);
    ASSERT_NE(game->level, nullptr);
    const Player& p = *game->level->player;
    EXPECT_TRUE(p.Alive());
    EXPECT_EQ(p.position, start);
    uint32_t words[CampaignRecord::kWords];
    p.equipment.ToWords(words);
    EXPECT_EQ(std::memcmp(words, bought, sizeof words), 0);
    EXPECT_EQ(game->currentMission, DELTA);
    EXPECT_LE(game->gameTicks, 1u);  // at most the frame after the load
    EXPECT_EQ(game->level->result, RESULT_RUNNING);
    for (const auto& c : game->level->creatures) EXPECT_TRUE(c->Alive());
  };

  // A quick save where the guards are about to shoot leaves the way back alone.
  game->cheatFlags = CHEAT_INVULNERABLE;
  RunFrames(30);
  game->level->player->equipment.ammo[SLOT_PISTOL].rounds = 2;
  Keys({VK_F6});
  std::vector<uint8_t> now;
  ASSERT_TRUE(files::ReadAll(kMissionStartSaveName, now));
  EXPECT_EQ(now, startSave);

  // The in-game menu: resume, load, "mission neu beginnen".
  Keys({VK_ESCAPE, VK_DOWN, VK_DOWN, VK_RETURN});
  expectAtTheStart("from the in-game menu");

  // The guards kill the agent: the message offers N for the same.
  PlayToTheMessage(RESULT_PLAYER_DEAD);
  EXPECT_NE(std::string(game->level->messageBox->text).find("n: mission neu beginnen"), std::string::npos);
  Keys({'N'});
  expectAtTheStart("from the death message");

  // Dead again and back in the main menu: the load screen's last row.
  PlayToTheEnd(RESULT_PLAYER_DEAD);
  ASSERT_EQ(game->gameMode, MODE_MAIN_MENU);
  Keys({VK_DOWN, VK_RETURN});  // "spiel laden"
  ASSERT_EQ(game->gameMode, MODE_LOAD_SAVE);
  EXPECT_EQ(game->saveLoadScreen->restartUsed, 1);
  Keys({VK_UP, VK_RETURN});
  expectAtTheStart("from the load screen");

  // Without its start save the menu's restart changes nothing, and says so.
  std::filesystem::remove(dir.File("user/save/missionstart.sav"));
  game->level->player->position += Vec2(32.0f, 0.0f);
  const Vec2 moved = game->level->player->position;
  Keys({VK_ESCAPE, VK_DOWN, VK_DOWN, VK_RETURN});
  ASSERT_EQ(game->gameMode, MODE_MISSION);
  EXPECT_EQ(game->level->player->position, moved);
  EXPECT_STREQ(game->level->messages[0].text, "KONNTE NICHT LADEN");
}

TEST_F(CampaignFlowTest, TheScriptRunnerDumpsTheCampaignScreens) {
  std::string worldJson = dir.File("world.json"), shopJson = dir.File("shop.json"),
              saveJson = dir.File("save.json"), missionJson = dir.File("mission.json");
  ASSERT_EQ(RunScript({"press SPACE",       "press ENTER",      "wait 2",
                       "dump " + worldJson, "press ENTER",      "press ENTER",
                       "press DOWN",        "dump " + shopJson, "press UP",
                       "press UP",          "press ENTER",      "wait 2",
                       "press F6",          "wait 1",           "dump " + missionJson,
                       "press ESC",         "wait 1",           "press DOWN",
                       "press ENTER",       "wait 1",           "dump " + saveJson},
                      {}),
            0);
  auto read = [](const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  EXPECT_NE(read(worldJson).find("\"worldMap\":{\"selected\":0,\"missions\":[{\"name\":\"ALPHA\",\"mapFile\":"
                                 "\"maps\\\\alpha.map\",\"reward\":100,\"status\":0}"),
            std::string::npos)
      << read(worldJson);
  EXPECT_NE(read(shopJson).find("\"shop\":{\"row\":1}"), std::string::npos) << read(shopJson);
  EXPECT_NE(read(missionJson).find("\"messages\":[\"SPIEL GESPEICHERT\"]"), std::string::npos)
      << read(missionJson);
  const std::string save = read(saveJson);
  EXPECT_NE(save.find("\"saveLoad\":{\"mode\":0,\"selected\":0,\"editing\":0,\"slots\":[{\"used\":1,\"name\":"
                      "\"quicksave\"},{\"used\":0,\"name\":\" -- leer --\"}"),
            std::string::npos)
      << save;
}

}  // namespace
