/*
 * Exercises MenuScreen: a script parsed into items, background, selector, decoration and parent
 * script; key and frame handling; and the shared `game` state that item actions read and change.
 * The fixture places the menu sprites in memory before each test. Parse builds a screen straight
 * from script text, while LoadScript goes through the file store. Toggle items read their state
 * from `game->options` when loaded and write it back on Enter. Other actions switch
 * `game->gameMode`, free or create shared objects, or set `pendingMenuScript` for the next screen.
 */
#include "frontend/menu_screen.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "fixtures/fixtures.h"
#include "gfx/colour.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"

namespace {

using fixtures::FilePixel;

// The background is one solid colour and the selector has three yellow frames, so drawn pixels can
// be told apart by colour alone.
class MenuTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game->menuSprites = std::make_unique<SpriteCache>(game->colours);
    files::PutMemoryFile("menu\\bg.spr", fixtures::SolidSpr(640, 480, 1, FilePixel(0, 0, 64), false));
    // Two-state items: frame 0 green, frame 1 red.
    std::vector<uint16_t> item(100 * 20, FilePixel(0, 255, 0));
    // The vector holds 100 * 20 = 2000 green pixels, and resizing to 4000 appends 2000 red ones,
    // so frame 1 follows frame 0 in the same buffer.
    item.resize(100 * 20 * 2, FilePixel(255, 0, 0));
    files::PutMemoryFile("menu\\item.spr", fixtures::Spr(100, 20, 2, item));
    files::PutMemoryFile("menu\\sel.spr", fixtures::SolidSpr(10, 10, 3, FilePixel(255, 255, 0)));
  }
  // ParseScript takes the bytes directly, so no file lookup is needed; the screen is returned by
  // value.
  MenuScreen Parse(const std::string& script) {
    MenuScreen m;
    m.ParseScript(fixtures::Bytes(script));
    return m;
  }
};

// Keywords match in any case, with leading blanks. A canvas of "200 100 40" means left 200, first
// centre 100 and a spacing of 40, applied by item index.
TEST_F(MenuTest, ScriptLinesInAnyCaseFillTheScreen) {
  MenuScreen m = Parse(
      "; a comment\n"
      "menuitem menu\\item.spr id_quit 1\n"  // before ITEMCANVAS: at canvas (0, 0)
      "  ItemCanvas 200 100 40\n"
      "BACKGROUND menu\\bg.spr\n"
      "SELECTOR menu\\sel.spr 170 0x2\n"
      "SPRITE menu\\sel.spr 10 012\n"
      "MENUITEM menu\\item.spr ID_SOUND 2\n"
      "MENUITEM menu\\item.spr ID_BOGUS 1\n"
      "MENUITEM menu\\item.spr ID_QUIT\n"  // too few fields: ignored
      "PARENTMENU menu\\mainmenu.mnu\n"
      "WHATEVER 1 2 3");
  // Three items remain: the short ID_QUIT line, PARENTMENU and the unknown WHATEVER line each add
  // none.
  ASSERT_EQ(m.itemCount, 3);
  EXPECT_EQ(m.items[0].left, 0);
  EXPECT_EQ(m.items[0].centreY, 0);
  EXPECT_EQ(m.items[0].action, ID_QUIT);
  // Item 1 is the first one after ITEMCANVAS, yet its centre is 100 + 40 * 1 = 140, because
  // placement uses the item's index in the whole list.
  EXPECT_EQ(m.items[1].centreY, 140);
  // The top is the centre minus half the 20-pixel item height: 140 - 10 = 130.
  EXPECT_EQ(m.items[1].top, 130);
  EXPECT_EQ(m.items[1].left, 200);
  EXPECT_EQ(m.items[1].action, ID_SOUND);
  // An unknown action name still creates an item, with the action ID_NONE.
  EXPECT_EQ(m.items[2].action, ID_NONE);
  // Numbers are read with their base prefix, so "0x2" is hex 2 and "012" is octal 10.
  EXPECT_EQ(m.selectorDelay, 2);
  EXPECT_EQ(m.decorationY, 10);  // octal 012
  // The parent script path is stored upper-cased.
  EXPECT_STREQ(m.parentScript, "MENU\\MAINMENU.MNU");
  ASSERT_NE(m.background, nullptr);
}

// The twelve item lines exceed the limit, so parsing stops adding items at kMaxItems.
TEST_F(MenuTest, OddScriptsStaySafe) {
  std::string many = "ITEMCANVAS 0 0 10\n";
  for (int i = 0; i < 12; ++i) many += "MENUITEM menu\\item.spr ID_QUIT 0\n";
  MenuScreen m = Parse(many);
  EXPECT_EQ(m.itemCount, MenuScreen::kMaxItems);
  // The items declare 0 states; Enter treats that as one state, so the state wraps back to 0.
  m.OnKey(VK_RETURN);  // zero states behave as one
  EXPECT_EQ(m.items[0].state, 0);
  MenuScreen empty = Parse("");
  // 38 and 40 are the Windows virtual-key codes for Up and Down. With no items, neither wrap may
  // move the selection off 0.
  empty.OnKey(38);
  empty.OnKey(40);
  empty.OnKey(VK_RETURN);
  EXPECT_EQ(empty.selected, 0);
  platform::headless::HeadlessDisplay display(640, false, true);
  empty.Frame(&display);  // no background, selector or items: draws black, no crash
  // A script that cannot be read makes LoadScript return 0.
  EXPECT_EQ(MenuScreen().LoadScript("menu\\missing.mnu"), 0);
}

// The sprite "a" is never registered, yet the items still count, so selection depends on the item
// count only.
TEST_F(MenuTest, SelectionWrapsBothWays) {
  MenuScreen m =
      Parse("ITEMCANVAS 0 0 10\nMENUITEM a ID_QUIT 1\nMENUITEM a ID_QUIT 1\nMENUITEM a ID_QUIT 1\n");
  m.OnKey(38);
  EXPECT_EQ(m.selected, 2);
  m.OnKey(40);
  EXPECT_EQ(m.selected, 0);
}

TEST_F(MenuTest, ToggleItemsFollowAndSetTheOptions) {
  files::PutMemoryFile("menu\\opt.mnu",
                       fixtures::Bytes("ITEMCANVAS 0 50 40\nMENUITEM menu\\item.spr ID_SOUND 2\n"
                                       "MENUITEM menu\\item.spr ID_AUTOQUICK 2\n"
                                       "MENUITEM menu\\item.spr ID_SHADOWS 2\n"));
  // Each item follows its own bit (1 sound, 2 quick save, 4 shadows) and Enter flips that bit alone;
  // the other bits of the word, the mouse control among them, stay as they were.
  const uint32_t bits[3] = {1, 2, 4};
  for (int item = 0; item < 3; ++item) {
    SCOPED_TRACE(item);
    // Bit 8 stands for the other bits, the mouse control among them, which Enter must leave
    // untouched.
    game->options = bits[item] | 8;
    MenuScreen t;
    ASSERT_EQ(t.LoadScript("menu\\opt.mnu"), 1);
    for (int other = 0; other < 3; ++other) EXPECT_EQ(t.items[other].state, other == item ? 1 : 0) << other;
    t.selected = item;
    t.OnKey(VK_RETURN);
    EXPECT_EQ(game->options, 8u);
    // Every bit except the item's is set, so a second Enter sets that bit and must give all ones.
    game->options = ~bits[item];
    t.OnKey(VK_RETURN);
    EXPECT_EQ(game->options, ~0u);
  }
  // With options 1 | 4, the sound and shadows items load as state 1 and quick save as state 0.
  game->options = 1 | 4;
  MenuScreen m;
  ASSERT_EQ(m.LoadScript("menu\\opt.mnu"), 1);
  EXPECT_EQ(m.items[0].state, 1);
  EXPECT_EQ(m.items[1].state, 0);
  EXPECT_EQ(m.items[2].state, 1);
  m.OnKey(VK_RETURN);
  EXPECT_EQ(game->options, 4u);
  EXPECT_EQ(m.items[0].state, 0);
  // The item draws the frame of its state: frame 0 (green) now that sound is off.
  platform::headless::HeadlessDisplay display(640, false, true);
  m.Frame(&display);
  // The first item is centred at 50 and is 20 pixels high, so y 45 lies inside it.
  EXPECT_EQ(display.Pixel(5, 45), PackColour(game->colours, 0, 255, 0));
  m.OnKey(VK_RETURN);
  EXPECT_EQ(game->options, 5u);
  m.Frame(&display);
  EXPECT_EQ(display.Pixel(5, 45), PackColour(game->colours, 255, 0, 0));
}

TEST_F(MenuTest, SelectedItemCarriesTheSelector) {
  MenuScreen m = Parse(
      "BACKGROUND menu\\bg.spr\nSELECTOR menu\\sel.spr 170 1\nITEMCANVAS 200 100 40\n"
      "MENUITEM menu\\item.spr ID_QUIT 1\nMENUITEM menu\\item.spr ID_QUIT 1\n");
  platform::headless::HeadlessDisplay display(640, false, true);
  m.OnKey(40);
  m.Frame(&display);
  uint16_t yellow = PackColour(game->colours, 255, 255, 0);
  EXPECT_EQ(display.Pixel(172, 140), yellow);  // second item's centre line is 140
  EXPECT_NE(display.Pixel(172, 100), yellow);
  EXPECT_EQ(display.Pixel(0, 0), PackColour(game->colours, 0, 0, 64));
  // With a delay of 1, a single Frame advances the three-frame selector from 0 to 1.
  EXPECT_EQ(m.selector->currentFrame, 1);  // the selector animates
  // With a delay of 3 it moves on in the frames counted 0, 3, 6: not in the third frame, in the fourth.
  MenuScreen slow =
      Parse("SELECTOR menu\\sel.spr 170 3\nITEMCANVAS 200 100 40\nMENUITEM menu\\item.spr ID_QUIT 1\n");
  slow.selector->currentFrame = 0;
  std::vector<int> frames;
  for (int i = 0; i < 7; ++i) {
    slow.Frame(&display);
    frames.push_back(slow.selector->currentFrame);
  }
  // Counting the frame index modulo 3, the selector advances at counts 0, 3 and 6 and wraps from
  // frame 2 back to 0.
  EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 2, 2, 2, 0}));
}

// The same ID_RESUME item, and the same Escape key, act differently in each game mode.
TEST_F(MenuTest, EscapeAndResumeDependOnTheMode) {
  MenuScreen m = Parse("ITEMCANVAS 0 0 10\nMENUITEM a ID_RESUME 1\n");
  game->gameMode = MODE_MAIN_MENU;
  m.OnKey(VK_RETURN);  // nothing to resume in the main menu
  EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
  EXPECT_NE(game->menuSprites, nullptr);
  game->gameMode = MODE_MISSION_MENU;
  m.OnKey(VK_ESCAPE);
  EXPECT_EQ(game->gameMode, MODE_MISSION);
  // Resuming the mission also frees the shared menu sprite cache.
  EXPECT_EQ(game->menuSprites, nullptr);
  game->gameMode = MODE_WORLD_MAP_MENU;
  m.OnKey(VK_RETURN);
  EXPECT_EQ(game->gameMode, MODE_WORLD_MAP);
  game->gameMode = MODE_MAIN_MENU;
  m.OnKey(VK_ESCAPE);
  // Escape in the main menu asks the game to quit.
  EXPECT_EQ(game->quitRequested, 1);
  MenuScreen child = Parse("PARENTMENU menu\\options.mnu\nITEMCANVAS 0 0 10\nMENUITEM a ID_NOQUIT 1\n");
  child.OnKey(VK_ESCAPE);
  // A script with a PARENTMENU line answers Escape by requesting that script, in its stored
  // upper-case form.
  EXPECT_STREQ(game->pendingMenuScript, "MENU\\OPTIONS.MNU");
}

TEST_F(MenuTest, ActionsRequestTheirScreens) {
  MenuScreen m = Parse(
      "ITEMCANVAS 0 0 10\nMENUITEM a ID_OPTIONS 1\nMENUITEM a ID_ENDGAME 1\nMENUITEM a ID_YESQUIT 1\n"
      "MENUITEM a ID_CREDITS 1\n");
  // The options script of each menu mode.
  const struct {
    GameMode mode;
    const char* script;
  } options[] = {{MODE_MAIN_MENU, "menu\\options.mnu"},
                 {MODE_WORLD_MAP_MENU, "menu\\worldmapoptions.mnu"},
                 {MODE_MISSION_MENU, "menu\\ingameoptions.mnu"}};
  for (const auto& o : options) {
    game->gameMode = o.mode;
    game->pendingMenuScript[0] = 0;
    m.OnKey(VK_RETURN);
    EXPECT_STREQ(game->pendingMenuScript, o.script) << o.mode;
  }
  // Opening the options never changes the mode, so the mode from the last loop pass remains.
  EXPECT_EQ(game->gameMode, MODE_MISSION_MENU);
  // ID_ENDGAME asks for confirmation by requesting askquit.mnu.
  m.OnKey(40);
  m.OnKey(VK_RETURN);
  EXPECT_STREQ(game->pendingMenuScript, "menu\\askquit.mnu");
  game->level = std::make_unique<Level>();
  game->gameSprites = std::make_unique<SpriteCache>(game->colours);
  // ID_YESQUIT frees the level and the game sprites, returns to the main menu and requests
  // mainmenu.mnu.
  m.OnKey(40);
  m.OnKey(VK_RETURN);
  EXPECT_EQ(game->level, nullptr);
  EXPECT_EQ(game->gameSprites, nullptr);
  EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
  EXPECT_STREQ(game->pendingMenuScript, "menu\\mainmenu.mnu");
  // ID_CREDITS switches to the credits mode and creates a credits screen.
  m.OnKey(40);
  m.OnKey(VK_RETURN);
  EXPECT_EQ(game->gameMode, MODE_CREDITS);
  EXPECT_NE(game->creditsScreen, nullptr);
}

}  // namespace
