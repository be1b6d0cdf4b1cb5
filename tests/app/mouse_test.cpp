// The mouse: pointing and clicking on every menu and campaign screen whatever the option says, and in a
// mission only with mouse control on: turning toward the pointer at the keys' speed, firing, running and
// choosing weapons; and the script lines that drive it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/app.h"
#include "app/script_runner.h"
#include "entities/player.h"
#include "fixtures/campaign_fixtures.h"
#include "frontend/load_save_screen.h"
#include "frontend/menu_screen.h"
#include "frontend/shop_screen.h"
#include "frontend/world_map_screen.h"
#include "gfx/colour.h"
#include "gfx/font.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"
#include "weapons/weapon.h"

namespace {

class MouseTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    fixtures::PutCampaign(fixtures::FourMissions());
    fixtures::PutFont("menu\\smallfont.spr", "menu\\smallfont.cnt", " abcdefghijklmnopqrstuvwxyz0123456789$-",
                      6, 25, fixtures::FilePixel(255, 255, 255));
    fixtures::PutFont("menu\\tinyfont.spr", "menu\\tinyfont.cnt", " ABCDEFGHIJKLMNOPQRSTUVWXYZ", 4, 10,
                      fixtures::FilePixel(255, 255, 255));
  }
  void Start(uint32_t options = kDefaultOptions) {
    StartGame();
    game->options = options;
    Press(VK_SPACE);  // past the title
    RunFrames(1);
  }
  void MouseTo(int x, int y) {
    backend->host->PushMouseMove(x, y);
    DrainHeadlessEvents(*backend->host, running, exitCode);
  }
  void Button(int button, bool pressed) {
    backend->host->PushMouseButton(button, pressed, game->mouseX, game->mouseY);
    DrainHeadlessEvents(*backend->host, running, exitCode);
  }
  void Click(int x, int y, int button = platform::MOUSE_LEFT) {
    MouseTo(x, y);
    Button(button, true);
    Button(button, false);
    RunFrames(1);
  }
  void Wheel(int steps) {
    backend->host->PushMouseWheel(steps);
    DrainHeadlessEvents(*backend->host, running, exitCode);
  }
  // Into the first mission of a new game, with `owned` weapons.
  void IntoMission(std::initializer_list<int> owned = {}) {
    Press(VK_RETURN);  // "neues spiel"
    for (int slot : owned) game->campaign.owned[slot] = 1;
    game->campaign.ammo[SLOT_PISTOL] = {2, 12};
    Press(VK_RETURN);  // the whole briefing
    Press(VK_RETURN);
    ASSERT_EQ(game->gameMode, MODE_SHOP);
    game->shopScreen->row = ShopScreen::kStartRow;
    Press(VK_RETURN);
    ASSERT_EQ(game->gameMode, MODE_MISSION);
    game->cheatFlags = CHEAT_INVISIBLE;
  }
  Player& P() { return *game->level->player; }
};

TEST_F(MouseTest, MenuItemsAreSelectedByPointingAndChosenByClicking) {
  Start();
  MenuScreen& menu = *game->menuScreen;
  // The fixture's items are 100 x 20 pictures left at 200, centred 40 apart from y 100.
  MouseTo(250, 100 + 40 * 2);
  EXPECT_EQ(menu.selected, 2);
  MouseTo(199, 100);  // just outside the first item: nothing changes
  EXPECT_EQ(menu.selected, 2);
  MouseTo(299, 100 - 10);
  EXPECT_EQ(menu.selected, 0);
  Click(250, 140, platform::MOUSE_RIGHT);  // only the left button chooses
  EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
  EXPECT_EQ(menu.selected, 1);
  Click(250, 100);
  EXPECT_EQ(game->gameMode, MODE_WORLD_MAP);
}

TEST_F(MouseTest, OnTheWorldMapOpenMissionsArePickedInTheListOrOnTheMap) {
  Start();
  Press(VK_RETURN);
  WorldMapScreen& map = *game->worldMap;
  MouseTo(40, 10 * 2 + 5);  // DELTA's row
  EXPECT_EQ(map.selected, 2);
  MouseTo(40, 10 * 3 + 5);  // GAMMA RAY is locked
  EXPECT_EQ(map.selected, 2);
  auto missions = fixtures::FourMissions();
  MouseTo(missions[2].x + 98 + 3, missions[2].y);  // BETA's marker on the map
  EXPECT_EQ(map.selected, 1);
  Click(missions[2].x + 98 + 3, missions[2].y);  // the first click shows the whole briefing
  ASSERT_EQ(game->gameMode, MODE_WORLD_MAP);
  EXPECT_EQ(map.typedOut, 1);
  Click(missions[2].x + 98 + 3, missions[2].y);
  ASSERT_EQ(game->gameMode, MODE_SHOP);
  EXPECT_EQ(game->currentMission, 1);
}

TEST_F(MouseTest, TheShopBuysAndStartsTheMissionByClicks) {
  Start();
  Press(VK_RETURN);
  Press(VK_RETURN);  // the whole briefing
  Press(VK_RETURN);
  ASSERT_EQ(game->gameMode, MODE_SHOP);
  MouseTo(300, 170 + 25 * 1 + 12);
  EXPECT_EQ(game->shopScreen->row, 1);
  MouseTo(300, 170 + 25 * 10 + 12);  // the empty line
  EXPECT_EQ(game->shopScreen->row, 1);
  Click(300, 170 + 12);  // the pistol
  EXPECT_EQ(game->campaign.owned[SLOT_PISTOL], 1);
  EXPECT_EQ(game->campaign.money, 100);
  Click(300, 170 + 25 * 11 + 12);  // "mission beginnen"
  EXPECT_EQ(game->gameMode, MODE_MISSION);
}

TEST_F(MouseTest, LoadAndSaveSlotsArePickedByPointingAndClicking) {
  Start();
  Press(VK_RETURN);  // a campaign, then its world-map menu: "spiel speichern"
  Press(VK_ESCAPE);
  RunFrames(1);
  Press(VK_DOWN);
  Press(VK_RETURN);
  ASSERT_EQ(game->gameMode, MODE_LOAD_SAVE);
  LoadSaveScreen& s = *game->saveLoadScreen;
  MouseTo(300, 170 + 5);  // the quick save cannot be saved into
  EXPECT_EQ(s.selected, 1);
  MouseTo(300, 170 + 25 * 4 + 5);
  EXPECT_EQ(s.selected, 4);
  Click(300, 170 + 25 * 4 + 5);
  EXPECT_EQ(s.editing, 1);
  MouseTo(300, 170 + 25 * 6 + 5);  // typing: the pointer changes nothing
  EXPECT_EQ(s.selected, 4);
  Press('M');
  Press(VK_RETURN);
  ASSERT_TRUE(ReadSaveSlot(4));
  EXPECT_STREQ(ReadSaveSlot(4)->name, "m");
}

TEST_F(MouseTest, WithoutMouseControlTheMouseLeavesTheMissionAlone) {
  Start(kDefaultOptions);
  IntoMission({SLOT_PISTOL});
  const float angle = P().angle;
  MouseTo(600, 240);
  Button(platform::MOUSE_LEFT, true);
  RunFrames(20);
  Wheel(1);
  EXPECT_EQ(P().angle, angle);
  EXPECT_EQ(P().equipment.ammo[SLOT_PISTOL].rounds, 12);
  EXPECT_EQ(P().weaponSlot, SLOT_PISTOL);
}

TEST_F(MouseTest, TheAgentTurnsTowardThePointerNoFasterThanTheKeysTurnIt) {
  Start(kDefaultOptions | OPTION_MOUSE);
  IntoMission();
  // The pointer all round the agent, on the axes and between them; the agent starts facing down (180).
  for (int degrees = 0; degrees < 360; degrees += 25) {
    const Vec2 at = P().position;
    const int sx = RoundToInt(at.x) - game->level->cameraWhole.x +
                   RoundToInt(float(std::sin(degrees * std::numbers::pi / 180) * 150));
    const int sy = RoundToInt(at.y) - game->level->cameraWhole.y -
                   RoundToInt(float(std::cos(degrees * std::numbers::pi / 180) * 150));
    MouseTo(sx, sy);
    for (int frame = 0; frame < 25; ++frame) {
      const float before = P().angle;
      RunFrames(1);
      EXPECT_LE(std::fabs(AngleDiff(before, P().angle)), 9.0 + 1e-3) << degrees;
    }
    const Vec2 pointer(float(game->level->cameraWhole.x + sx), float(game->level->cameraWhole.y + sy));
    EXPECT_LE(std::fabs(AngleDiff(P().angle, float(AngleTo(P().position, pointer)))), 0.5) << degrees;
  }
}

TEST_F(MouseTest, ButtonsFireAndRunAndTheWheelStepsThroughOwnedWeapons) {
  Start(kDefaultOptions | OPTION_MOUSE);
  IntoMission({SLOT_PISTOL, SLOT_MACHINE_GUN});
  ASSERT_EQ(P().weaponSlot, SLOT_PISTOL);
  const std::pair<int, int> wheel[] = {{1, SLOT_MACHINE_GUN}, {1, SLOT_GRENADES}, {1, SLOT_KNIFE},
                                       {1, SLOT_PISTOL},      {-1, SLOT_KNIFE},   {-2, SLOT_MACHINE_GUN}};
  for (auto [steps, slot] : wheel) {
    Wheel(steps);
    EXPECT_EQ(P().weaponSlot, slot) << steps;
  }
  Wheel(-1);
  ASSERT_EQ(P().weaponSlot, SLOT_PISTOL);
  RunFrames(12);  // a pistol just taken in hand is ready after ten frames
  Button(platform::MOUSE_LEFT, true);
  RunFrames(1);
  Button(platform::MOUSE_LEFT, false);
  RunFrames(1);
  EXPECT_EQ(P().equipment.ammo[SLOT_PISTOL].rounds, 11);
  // Up walks two pixels a frame; with the right button held it runs three.
  auto step = [&]() {
    const Vec2 from = P().position;
    RunFrames(1);
    return Distance(from, P().position);
  };
  const TilePos cam = game->level->cameraWhole;
  MouseTo(RoundToInt(P().position.x) - cam.x + 200,
          RoundToInt(P().position.y) - cam.y);  // east, the open side
  RunFrames(25);
  ASSERT_EQ(P().angle, 90.0f);
  game->keyDown[VK_UP] = 1;
  EXPECT_NEAR(step(), 2.0f, 0.01f);
  Button(platform::MOUSE_RIGHT, true);
  EXPECT_NEAR(step(), 3.0f, 0.01f);
  Button(platform::MOUSE_RIGHT, false);
  EXPECT_NEAR(step(), 2.0f, 0.01f);
  game->keyDown[VK_UP] = 0;
  // The pointer's cross-hair is drawn where the mouse is.
  MouseTo(100, 100);
  RunFrames(1);
  EXPECT_EQ(backend->display->Pixel(105, 100), PackColour(game->colours, 232, 248, 232));
}

TEST_F(MouseTest, TheOptionIsAToggleOfItsOwnBitAndOldOptionFilesKeepItOff) {
  files::PutMemoryFile("menu\\options.mnu", fixtures::Bytes("ITEMCANVAS 200 100 40\n"
                                                            "MENUITEM menu\\item.spr ID_MOUSE 2\n"));
  ASSERT_TRUE(app::WriteOptionsFile(kDefaultOptions));
  StartGame();
  EXPECT_EQ(game->options & OPTION_MOUSE, 0u);
  std::snprintf(game->pendingMenuScript, sizeof game->pendingMenuScript, "menu\\options.mnu");
  Press(VK_SPACE);
  RunFrames(1);
  ASSERT_EQ(game->menuScreen->items[0].action, ID_MOUSE);
  EXPECT_EQ(game->menuScreen->items[0].state, 0);
  Press(VK_RETURN);
  EXPECT_EQ(game->options, 7u | OPTION_MOUSE);
  EXPECT_EQ(game->menuScreen->items[0].state, 1);
}

TEST_F(MouseTest, ScriptLinesDriveTheMouse) {
  ASSERT_EQ(RunScript({"press SPACE", "wait 1", "mouse 250 100", "click left", "wait 1", "expect-mode 3",
                       "mouse 40 25", "wheel -1"},
                      {}),
            0);
  EXPECT_EQ(game->worldMap->selected, 2);
  for (const char* bad : {"mouse 1", "mouse a b", "click middle", "click", "wheel", "wheel x", "wheel 1000"})
    EXPECT_EQ(RunScript({bad}, {}), 2) << bad;
}

}  // namespace
