#include "app/app.h"
#include "app/content_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/game_globals.h"
#include "fixtures/fixtures.h"
#include "frontend/menu_screen.h"
#include "frontend/title_screen.h"
#include "frontend/world_map_screen.h"
#include "gfx/colour.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"

namespace {

using fixtures::FilePixel;
using platform::headless::HeadlessConfig;

// A world map that only records what reaches it.
class RecordingScreen : public WorldMapScreen {
 public:
  void Frame(platform::Display*) override { ++frames; }
  int OnKey(int vk) override {
    keys.push_back(vk);
    return 1;
  }
  int frames = 0;
  std::vector<int> keys;
};

class AppTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    files::PutMemoryFile("menu\\item.spr", fixtures::SolidSpr(100, 20, 2, FilePixel(200, 200, 0)));
    files::PutMemoryFile("menu\\mainmenu.mnu",
                         fixtures::Bytes("ITEMCANVAS 200 100 40\nMENUITEM menu\\item.spr ID_OPTIONS 1\n"
                                         "MENUITEM menu\\item.spr ID_QUIT 1\n"));
    files::PutMemoryFile(
        "menu\\options.mnu",
        fixtures::Bytes("PARENTMENU menu\\mainmenu.mnu\nITEMCANVAS 200 100 40\n"
                        "MENUITEM menu\\item.spr ID_SOUND 2\nMENUITEM menu\\item.spr ID_NOQUIT 1\n"));
  }
  uint32_t OptionsOnDisk() { return app::ReadOptionsFile(); }
};

TEST_F(AppTest, StartsOnTheTitleWithTheMainMenuReady) {
  StartGame();
  EXPECT_EQ(game->gameMode, MODE_TITLE);
  EXPECT_NE(game->titleScreen, nullptr);
  ASSERT_NE(game->menuScreen, nullptr);
  EXPECT_EQ(game->menuScreen->itemCount, 2);
  EXPECT_EQ(game->options, 7u);  // no options file yet
  EXPECT_FALSE(backend->host->cursorShown);
  EXPECT_EQ(game->colours.redShift, 11u);
  EXPECT_EQ(game->colours.greenShift, 6u);
  RunFrames(3);
  EXPECT_EQ(backend->display->flips, 3);
}

TEST_F(AppTest, PixelFormatShiftsFor555) {
  HeadlessConfig c;
  c.rgb555 = true;
  StartGame(c);
  EXPECT_EQ(game->colours.redShift, 10u);
  EXPECT_EQ(game->colours.greenShift, 5u);
  EXPECT_EQ(game->colours.blueShift, 0u);
}

TEST_F(AppTest, StartupFailures) {
  HeadlessConfig noWindow;
  noWindow.windowFails = true;
  platform::headless::HeadlessBackend b(noWindow);
  int code = 0;
  EXPECT_FALSE(app::Startup(b, code));
  EXPECT_EQ(code, 1);
  ASSERT_EQ(b.messageBoxes.size(), 1u);
  EXPECT_EQ(b.messageBoxes[0].first, "error creating main window!");
  EXPECT_EQ(b.messageBoxes[0].second, "Quarzel");

  HeadlessConfig noRgb;
  noRgb.rgb = false;
  StartGame(noRgb);
  ASSERT_EQ(backend->host->messageBoxes.size(), 1u);
  EXPECT_EQ(backend->host->messageBoxes[0].first, "ERROR: No RGB color format!!!!");
  int exit = 0;
  EXPECT_FALSE(app::RunPass(exit));
  EXPECT_EQ(exit, 1);
}

TEST_F(AppTest, AKeyOnTheTitleOpensTheMainMenu) {
  StartGame();
  RunFrames(1);
  Press(32);
  EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
  EXPECT_EQ(game->titleScreen, nullptr);
  RunFrames(1);
  EXPECT_EQ(backend->display->Pixel(210, 100), PackColour(game->colours, 200, 200, 0));
}

TEST_F(AppTest, TheSoundOptionIsToggledAndKeptAfterShutdown) {
  StartGame();
  Press(13);     // leave the title
  Press(13);     // OPTIONEN
  RunFrames(1);  // the loop opens the pending script
  EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
  ASSERT_EQ(game->menuScreen->items[0].action, ID_SOUND);
  EXPECT_EQ(game->menuScreen->items[0].state, 1);
  Press(13);  // sound off
  EXPECT_EQ(game->options, 6u);
  Press(27);  // back to the parent script
  RunFrames(1);
  EXPECT_EQ(game->menuScreen->items[0].action, ID_OPTIONS);
  Press(27);  // Escape in the main menu quits
  RunFrames(1);
  EXPECT_FALSE(running);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(OptionsOnDisk(), 6u);
  ResetGlobals();
  StartGame();
  EXPECT_EQ(game->options, 6u);
}

TEST_F(AppTest, AnOptionChangedInAMenuIsOnDiskAtOnceAndAFailedWriteKeepsItInTheGame) {
  StartGame();
  Press(13);  // leave the title
  Press(13);  // OPTIONEN
  RunFrames(1);
  Press(13);                       // sound off
  EXPECT_EQ(OptionsOnDisk(), 6u);  // no shut-down needed
  EXPECT_TRUE(running);

  // The new file cannot take the old one's place (a folder stands where it is written first): the old
  // file stays whole, the game keeps the option, and the end writes it.
  const std::string temp = dir.File("user/menu/options.dat.tmp");
  ASSERT_TRUE(std::filesystem::create_directory(temp));
  Press(13);  // sound on
  EXPECT_EQ(game->options, 7u);
  EXPECT_EQ(OptionsOnDisk(), 6u);
  RunFrames(3);
  EXPECT_EQ(game->options, 7u);
  std::filesystem::remove(temp);
  Press(27);
  RunFrames(1);
  Press(27);  // Escape in the main menu quits
  RunFrames(1);
  EXPECT_FALSE(running);
  EXPECT_EQ(OptionsOnDisk(), 7u);
}

TEST_F(AppTest, NoFrameSkippedIsWrittenOnlyWhenTheLoopFellBehind) {
  StartGame();
  RunFrames(10);
  EXPECT_TRUE(backend->host->debugLines.empty());
  int code = 0;
  uint64_t before = app::FramesRun();
  // 29 ms after a frame the next one is not due; at 30 it is, and after a pass that waited no message.
  backend->host->clock += 29;
  app::RunPass(code);
  EXPECT_EQ(app::FramesRun(), before);
  backend->host->clock += 1;
  app::RunPass(code);
  EXPECT_EQ(app::FramesRun(), before + 1);
  EXPECT_TRUE(backend->host->debugLines.empty());
  for (uint32_t late : {30u, 40u}) {  // this long after a frame before the loop looked at the clock
    backend->host->clock += late;
    before = app::FramesRun();
    app::RunPass(code);
    EXPECT_EQ(app::FramesRun(), before + 1) << late;
    ASSERT_EQ(backend->host->debugLines.size(), 1u) << late;
    EXPECT_EQ(backend->host->debugLines[0], "NO FRAME SKIPPED!\n");
    backend->host->debugLines.clear();
  }
}

TEST_F(AppTest, FramesKeepTheirPaceWhenTheMillisecondCountWrapsRound) {
  StartGame();
  int code = 0;
  // A frame at each of these clocks, then the next is due 30 ms later, across the wrap at 2^32.
  for (uint32_t start : {0xFFFFFFC0u, 0xFFFFFFE1u, 0xFFFFFFE2u, 0xFFFFFFF0u, 0xFFFFFFFFu}) {
    backend->host->clock = start;
    uint64_t before = app::FramesRun();
    app::RunPass(code);  // long after the last frame: due at once
    ASSERT_EQ(app::FramesRun(), before + 1) << start;
    backend->host->clock += 29;
    app::RunPass(code);
    EXPECT_EQ(app::FramesRun(), before + 1) << start;
    EXPECT_EQ(backend->host->lastWaitMs, 1u) << start;
    backend->host->clock += 1;
    app::RunPass(code);
    EXPECT_EQ(app::FramesRun(), before + 2) << start;
    backend->host->clock += 45;  // late: due at once, not after the wrap comes round again
    app::RunPass(code);
    EXPECT_EQ(app::FramesRun(), before + 3) << start;
  }
}

TEST_F(AppTest, PendingMenusKeepTheWorldMapBelowThem) {
  StartGame();
  game->titleScreen.reset();
  auto* map = new RecordingScreen;
  game->worldMap.reset(map);
  game->gameMode = MODE_WORLD_MAP;
  std::strcpy(game->pendingMenuScript, "menu\\mainmenu.mnu");
  RunFrames(1);
  EXPECT_EQ(game->gameMode, MODE_WORLD_MAP_MENU);
  EXPECT_EQ(game->worldMap.get(), map);
  EXPECT_EQ(game->pendingMenuScript[0], 0);
  game->gameMode = MODE_MAIN_MENU;
  std::strcpy(game->pendingMenuScript, "menu\\options.mnu");
  RunFrames(1);
  EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
}

TEST_F(AppTest, KeysReachTheScreenOfTheModeWithTheFullCode) {
  StartGame();
  auto* map = new RecordingScreen;
  game->worldMap.reset(map);
  game->gameMode = MODE_WORLD_MAP;
  backend->host->PushKeyDown(256 + 'A');
  RunFrames(1);
  EXPECT_EQ(game->keyDown['A'], 1);
  ASSERT_EQ(map->keys.size(), 1u);
  EXPECT_EQ(map->keys[0], 256 + 'A');
  game->gameMode = GameMode(42);  // no screen: the frame only flips
  int flips = backend->display->flips;
  RunFrames(1);
  EXPECT_EQ(backend->display->flips, flips + 1);
}

TEST_F(AppTest, AnInactiveGameDrawsNothingButHandlesKeys) {
  StartGame();
  backend->host->Push({platform::EventType::Activate, 0, false, 0});
  int code = 0;
  app::RunPass(code);
  EXPECT_EQ(game->appActive, 0);
  uint64_t frames = app::FramesRun();
  const uint32_t clock = backend->host->clock;
  const int waits = backend->host->waits;
  for (int i = 0; i < 50; ++i) app::RunPass(code);
  EXPECT_EQ(app::FramesRun(), frames);
  // Each pass blocks until the next event instead of polling on: no sleeping and no timeout.
  EXPECT_EQ(backend->host->waits, waits + 50);
  EXPECT_EQ(backend->host->lastWaitMs, platform::Host::kWaitForever);
  EXPECT_EQ(backend->host->clock, clock);
  backend->host->PushKeyDown(VK_RETURN);
  app::RunPass(code);
  EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
  game->keyDown[VK_MENU] = 1;
  backend->host->altDown = false;
  backend->host->Push({platform::EventType::Activate, 0, true, 0});
  app::RunPass(code);
  EXPECT_EQ(game->keyDown[VK_MENU], 0);  // Alt released while away does not stay stuck
}

TEST_F(AppTest, APlayerDeathReturnsToAFreshMainMenu) {
  StartGame();
  game->titleScreen.reset();
  game->level = std::make_unique<Level>();
  game->level->result = RESULT_PLAYER_DEAD;
  game->gameMode = MODE_MISSION;
  game->campaign.money = 1234;
  game->menuScreen->selected = 1;  // marks the old menu
  RunFrames(1);
  EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
  EXPECT_EQ(game->level, nullptr);
  EXPECT_EQ(game->menuScreen->selected, 0);
  EXPECT_EQ(game->menuScreen->itemCount, 2);
  EXPECT_EQ(game->campaign.money, 1234);
}

TEST_F(AppTest, ClosingTheWindowWritesTheOptions) {
  StartGame();
  game->options = 3;
  backend->host->Push({platform::EventType::Close, 0, false, 0});
  RunFrames(1);
  EXPECT_FALSE(running);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(OptionsOnDisk(), 3u);
}

TEST_F(AppTest, ResetCampaignStartsWithKnifeGrenadesAndMoney) {
  std::memset(&game->campaign, 0xAB, sizeof game->campaign);  // nothing of an old campaign stays
  app::ResetCampaign();
  uint32_t w[34];
  game->campaign.ToWords(w);
  uint32_t want[34] = {};
  want[2] = want[7] = 1;  // the knife and the grenades
  want[25] = 600;
  for (int i = 26; i < 33; ++i) want[i] = 0x01010101u;  // every mission locked
  want[33] = 0x00000101u;                               // missions 28, 29; bytes 134 and 135 zero
  for (int i = 0; i < 34; ++i) EXPECT_EQ(w[i], want[i]) << "word " << i;
}

TEST_F(AppTest, AMissingContentPackIsReportedByTheFileAndWhereItWasLookedFor) {
  files::ClearMemoryFiles();  // only what lies on disk counts here
  const std::string pack = dir.File("pack");
  files::SetDataDir(pack);
  const char* const startup[] = {"smallfont.spr", "smallfont.cnt",  "tinyfont.spr", "tinyfont.cnt",
                                 "mainmenu.mnu",  "background.spr", "qzllogo.spr"};
  // An empty folder names the first file; a pack without one of them names that one.
  std::string report = app::MissingContentReport();
  EXPECT_NE(report.find("menu\\smallfont.spr cannot be opened"), std::string::npos) << report;
  EXPECT_NE(report.find(pack + "/menu/smallfont.spr"), std::string::npos) << report;
  EXPECT_NE(report.find("./play"), std::string::npos) << report;
  EXPECT_NE(report.find("quarzel-content DIR"), std::string::npos) << report;
  std::filesystem::create_directories(pack + "/Menu");  // names match without regard to case
  for (const char* name : startup)
    if (std::string(name) != "qzllogo.spr") std::ofstream(pack + "/Menu/" + name) << "x";
  report = app::MissingContentReport();
  EXPECT_NE(report.find("menu\\qzllogo.spr cannot be opened"), std::string::npos) << report;
  EXPECT_EQ(report.find("smallfont"), std::string::npos) << report;
  std::ofstream(pack + "/Menu/QZLLOGO.SPR") << "x";
  EXPECT_EQ(app::MissingContentReport(), "");

  // With no folder given, the working folder is where it looks.
  files::SetDataDir("");
  report = app::MissingContentReport();
  EXPECT_NE(report.find(std::filesystem::current_path().generic_string() + "/menu/smallfont.spr"),
            std::string::npos)
      << report;
}

}  // namespace
