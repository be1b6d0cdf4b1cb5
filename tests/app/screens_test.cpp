// The way from screen to screen through the main loop: which screens and picture caches each step leaves
// alive, and a screen that asks for the next mode from its own key handler outliving that call.
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "app/screens.h"
#include "fixtures/campaign_fixtures.h"
#include "frontend/controls_screen.h"
#include "frontend/credits_screen.h"
#include "frontend/load_save_screen.h"
#include "frontend/menu_screen.h"
#include "frontend/shop_screen.h"
#include "frontend/title_screen.h"
#include "frontend/world_map_screen.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/virtual_keys.h"

namespace {

class ScreensTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    fixtures::PutCampaign(fixtures::FourMissions());
  }
  // The screens and caches alive now, in a fixed order.
  static std::string Alive() {
    std::string s;
    auto add = [&](bool alive, const char* name) {
      if (alive) s += std::string(s.empty() ? "" : " ") + name;
    };
    add(game->level != nullptr, "level");
    add(game->menuScreen != nullptr, "menu");
    add(game->worldMap != nullptr, "map");
    add(game->shopScreen != nullptr, "shop");
    add(game->saveLoadScreen != nullptr, "slots");
    add(game->creditsScreen != nullptr, "credits");
    add(game->titleScreen != nullptr, "title");
    add(game->controlsScreen != nullptr, "controls");
    add(game->menuSprites != nullptr, "menu-pictures");
    add(game->gameSprites != nullptr, "game-pictures");
    add(!game->leftScreens.empty(), "left");
    return s;
  }
};

TEST_F(ScreensTest, EachStepLeavesAliveWhatTheNextScreensNeed) {
  StartGame();
  const struct {
    const char* step;
    std::vector<int> keys;
    bool dies;  // the agent dies before the next frame
    GameMode mode;
    const char* alive;
  } steps[] = {
      {"the title", {}, false, MODE_TITLE, "menu title menu-pictures game-pictures"},
      {"any key", {VK_SPACE}, false, MODE_MAIN_MENU, "menu menu-pictures game-pictures"},
      {"a new game", {VK_RETURN}, false, MODE_WORLD_MAP, "menu map game-pictures"},
      {"the briefing whole, then the shop",
       {VK_RETURN, VK_RETURN},
       false,
       MODE_SHOP,
       "menu shop menu-pictures game-pictures"},
      {"the mission", {VK_UP, VK_RETURN}, false, MODE_MISSION, "level menu game-pictures"},
      {"its menu", {VK_ESCAPE}, false, MODE_MISSION_MENU, "level menu menu-pictures game-pictures"},
      {"the load screen",
       {VK_DOWN, VK_RETURN},
       false,
       MODE_LOAD_SAVE,
       "level menu slots menu-pictures game-pictures"},
      {"back to the menu", {VK_ESCAPE}, false, MODE_MISSION_MENU, "level menu menu-pictures game-pictures"},
      {"back in the mission", {VK_ESCAPE}, false, MODE_MISSION, "level menu game-pictures"},
      {"the agent dies", {}, true, MODE_MAIN_MENU, "menu menu-pictures game-pictures"},
      {"a new game again", {VK_RETURN}, false, MODE_WORLD_MAP, "menu map game-pictures"},
      {"the world map's menu",
       {VK_ESCAPE},
       false,
       MODE_WORLD_MAP_MENU,
       "menu map menu-pictures game-pictures"},
      {"the quit question",
       {VK_UP, VK_RETURN},
       false,
       MODE_WORLD_MAP_MENU,
       "menu map menu-pictures game-pictures"},
      {"ja: the campaign ends", {VK_RETURN}, false, MODE_MAIN_MENU, "menu menu-pictures"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    for (int k : s.keys) {
      Press(k);
      RunFrames(1);
    }
    if (s.dies) {
      game->level->result = RESULT_PLAYER_DEAD;
      RunFrames(1);
    }
    EXPECT_EQ(game->gameMode, s.mode);
    EXPECT_EQ(Alive(), s.alive);
    // The main menu replaces the menu over the mission, or comes when the quit question's is left.
    if (game->gameMode == MODE_MAIN_MENU) {
      EXPECT_STREQ(game->menuScreen->scriptName, "menu\\mainmenu.mnu");
    }
  }
}

TEST_F(ScreensTest, AScreenLeftFromItsOwnHandlerLivesUntilTheHandlerIsOver) {
  StartGame();
  // Called straight, as the handler itself: the title is no longer the game's but still there.
  TitleScreen* title = game->titleScreen.get();
  EXPECT_EQ(title->OnKey(VK_SPACE), 0);
  EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
  EXPECT_EQ(game->titleScreen, nullptr);
  ASSERT_EQ(game->leftScreens.size(), 1u);
  EXPECT_EQ(game->leftScreens[0].get(), title);
  // The main loop drops it after the event that left it.
  app::DispatchKey(VK_DOWN);
  EXPECT_TRUE(game->leftScreens.empty());

  // Entering the mode already current builds nothing anew and leaves nothing.
  MenuScreen* menu = game->menuScreen.get();
  app::Enter(MODE_MAIN_MENU);
  EXPECT_EQ(game->menuScreen.get(), menu);
  EXPECT_TRUE(game->leftScreens.empty());
}

}  // namespace
