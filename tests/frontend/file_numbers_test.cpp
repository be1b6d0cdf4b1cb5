// Numbers from the menu scripts and the mission list are places on the screen: whatever a file says,
// they are bounded before the item layout, the pointer tests and the cross-hair add them up, so
// ITEMCANVAS 0 0 2147483647 or a mission at x -2147483648 lays out, draws and takes the pointer
// without running out of numbers.
#include <gtest/gtest.h>

#include <climits>

#include "app/app.h"
#include "fixtures/campaign_fixtures.h"
#include "frontend/menu_screen.h"
#include "frontend/world_map_screen.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"

namespace {

class FileNumbersTest : public LevelTest {};

TEST_F(FileNumbersTest, MenuPlacesFromAScriptStayWithinReach) {
  game->menuSprites = std::make_unique<SpriteCache>(game->colours);
  game->gameMode = MODE_MAIN_MENU;
  // The item and selector sprite files have to exist so that the script's items get real sprites
  // to lay out, draw and test the pointer against.
  files::PutMemoryFile("menu\\item.spr", fixtures::SolidSpr(100, 20, 2, 0x1234));
  files::PutMemoryFile("menu\\sel.spr", fixtures::SolidSpr(10, 10, 3, 0x4321));
  // The numbers sit at both int32 limits, in hex as well, and the last one is past the int32 range
  // altogether.
  const char* const scripts[] = {
      "ITEMCANVAS 0 0 2147483647\n",
      "ITEMCANVAS -2147483648 2147483647 -2147483648\n",
      "ITEMCANVAS 0x7fffffff -0x80000000 99999999999\n",
  };
  for (const char* canvas : scripts) {
    SCOPED_TRACE(canvas);
    std::string script =
        std::string(canvas) +
        "SELECTOR menu\\sel.spr -2147483648 1\nSPRITE menu\\sel.spr 2147483647 -2147483648\n";
    // With eight items, any step the canvas gives between items is added up seven times for the
    // last item.
    for (int i = 0; i < 8; ++i) script += "MENUITEM menu\\item.spr ID_NONE 2\n";
    MenuScreen m;
    m.ParseScript(fixtures::Bytes(script));
    ASSERT_EQ(m.itemCount, 8);
    for (int i = 0; i < 8; ++i) {
      // 100000 is far off screen but small enough that adding pointer offsets or item sizes cannot
      // leave int32.
      EXPECT_LE(std::abs(int64_t(m.items[i].centreY)), 100000);
      EXPECT_LE(std::abs(int64_t(m.items[i].left)), 100000);
    }
    game->mouseSeen = 1;
    // Each pass moves down, draws a frame, then points just inside item i's top-left corner, so
    // the pointer sits on item 7 last.
    for (int i = 0; i < 8; ++i) {
      m.OnKey(VK_DOWN);
      m.Frame(&display);
      m.OnMouse(m.items[i].left + 1, m.items[i].top + 1, 0);
    }
    // This holds only if item 7's bounded rectangle still takes the pointer.
    EXPECT_EQ(m.selected, 7);
  }
}

TEST_F(FileNumbersTest, MissionPlacesFromTheListStayWithinReach) {
  fixtures::PutCampaign(fixtures::FourMissions());
  // Three missions, with coordinates at both int32 limits and one past them.
  files::PutMemoryFile("menu\\maplist.dat",
                       fixtures::Bytes("maps\\alpha.map FAR_EAST 2147483647 -2147483648\n"
                                       "maps\\beta.map FAR_WEST -2147483648 2147483647\n"
                                       "maps\\gamma.map HUGE 99999999999 0x7fffffff\n"));
  files::PutMemoryFile("sound\\lowbeep.wav", fixtures::SimpleWave());
  fixtures::PutFont("menu\\tinyfont.spr", "menu\\tinyfont.cnt", " ABCDEFGHIJKLMNOPQRSTUVWXYZ", 4, 10, 0x7C00);
  game->tinyFont = std::make_unique<Font>();
  game->tinyFont->Load("menu\\tinyfont.spr", "menu\\tinyfont.cnt", game->colours);
  app::ResetCampaign();
  game->gameMode = MODE_WORLD_MAP;
  game->worldMap = std::make_unique<WorldMapScreen>();
  WorldMapScreen& w = *game->worldMap;
  // Three unlocks open all three listed missions.
  for (int i = 0; i < 3; ++i) w.UnlockNext();
  w.SelectFirstOpen();
  ASSERT_EQ(w.missionCount, 3);
  game->mouseSeen = 1;
  for (int step = 0; step < 3; ++step) {
    // Fifty frames per step let the map and its cross-hair work from the bounded places.
    for (int f = 0; f < 50; ++f) w.Frame(&display);
    for (int i = 0; i < w.missionCount; ++i) {
      EXPECT_LE(std::abs(int64_t(w.missions[i].x)), 100000);
      EXPECT_LE(std::abs(int64_t(w.missions[i].y)), 100000);
      // The +100 would overflow on an unbounded x of 2147483647.
      w.OnMouse(w.missions[i].x + 100, w.missions[i].y, 0);
    }
    w.OnKey(VK_DOWN);
  }
  game->worldMap.reset();
}

}  // namespace
