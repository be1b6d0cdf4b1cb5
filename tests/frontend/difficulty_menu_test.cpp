// The difficulty in the menus: the options' item shows and steps leicht, normal, schwer (for the next new
// game over the main menu, for the running campaign over the world map or a mission), "neues spiel" asks
// for it first with the last choice selected, and the choice is remembered in the options word.
#include <gtest/gtest.h>

#include "app/app.h"
#include "entities/player.h"
#include "fixtures/campaign_fixtures.h"
#include "frontend/menu_screen.h"
#include "frontend/world_map_screen.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"

namespace {

class DifficultyMenuTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    fixtures::PutCampaign(fixtures::FourMissions());
    game->menuSprites = std::make_unique<SpriteCache>(game->colours);
    files::PutMemoryFile("menu\\opt.mnu", fixtures::Bytes("ITEMCANVAS 0 50 40\n"
                                                          "MENUITEM menu\\item.spr ID_SOUND 2\n"
                                                          "MENUITEM menu\\item.spr ID_DIFFICULTY 3\n"));
    files::PutMemoryFile("menu\\new.mnu", fixtures::Bytes("PARENTMENU menu\\mainmenu.mnu\n"
                                                          "ITEMCANVAS 0 50 40\n"
                                                          "MENUITEM menu\\item.spr ID_NEWGAME_EASY 1\n"
                                                          "MENUITEM menu\\item.spr ID_NEWGAME_NORMAL 1\n"
                                                          "MENUITEM menu\\item.spr ID_NEWGAME_HARD 1\n"
                                                          "MENUITEM menu\\item.spr ID_NOQUIT 1\n"));
  }
  // Steps the difficulty item of a freshly loaded options menu `times` times; its states on the way.
  std::vector<int32_t> Step(int times) {
    MenuScreen m;
    EXPECT_EQ(m.LoadScript("menu\\opt.mnu"), 1);
    m.selected = 1;
    std::vector<int32_t> states = {m.items[1].state};
    for (int i = 0; i < times; ++i) {
      m.OnKey(VK_RETURN);
      states.push_back(m.items[1].state);
    }
    return states;
  }
};

TEST_F(DifficultyMenuTest, OverTheMainMenuTheOptionsChooseTheNextNewGame) {
  const uint32_t sound = OPTION_SOUND | OPTION_SHADOWS;
  game->gameMode = MODE_MAIN_MENU;
  game->options = WithPreferredDifficulty(sound, DIFFICULTY_HARD);
  game->campaign.difficulty = DIFFICULTY_EASY;  // a campaign left behind; not the one this item is about
  // Frames: 0 leicht, 1 normal, 2 schwer; Enter steps on and round.
  EXPECT_EQ(Step(0), (std::vector<int32_t>{2}));
  std::vector<Difficulty> chosen;
  MenuScreen m;
  ASSERT_EQ(m.LoadScript("menu\\opt.mnu"), 1);
  m.selected = 1;
  for (int i = 0; i < 3; ++i) {
    m.OnKey(VK_RETURN);
    chosen.push_back(PreferredDifficulty(game->options));
    EXPECT_EQ(game->options & ~kOptionDifficultyMask, sound);  // the other options stay
  }
  EXPECT_EQ(chosen, (std::vector<Difficulty>{DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}));
  EXPECT_EQ(game->campaign.difficulty, DIFFICULTY_EASY);
  // An options word from before the choice (or a missing file's 7) has the bits clear: normal.
  game->options = 7;
  EXPECT_EQ(Step(1), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(game->options, WithPreferredDifficulty(7, DIFFICULTY_HARD));
  // The two bits' fourth value is no difficulty: shown and played as normal.
  game->options = 7 | kOptionDifficultyMask;
  EXPECT_EQ(PreferredDifficulty(game->options), DIFFICULTY_NORMAL);
  EXPECT_EQ(Step(0), (std::vector<int32_t>{1}));
}

TEST_F(DifficultyMenuTest, OverTheWorldMapAndAMissionTheyChangeTheRunningCampaignAtOnce) {
  game->gameMode = MODE_WORLD_MAP_MENU;
  game->options = WithPreferredDifficulty(7, DIFFICULTY_NORMAL);
  game->campaign.difficulty = DIFFICULTY_HARD;
  EXPECT_EQ(Step(1), (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(game->campaign.difficulty, DIFFICULTY_EASY);
  EXPECT_EQ(PreferredDifficulty(game->options), DIFFICULTY_EASY);  // and the next new game

  // Over a mission the agent carries the campaign's copy: the item shows it and changes both, so the
  // change holds whether the mission is won, lost or the agent dies.
  ASSERT_TRUE(fixtures::LoadTestLevel(fixtures::FourMissions()[1].map));
  game->gameMode = MODE_MISSION_MENU;
  Player& agent = *game->level->player;
  EXPECT_EQ(agent.equipment.difficulty, DIFFICULTY_EASY);
  agent.equipment.difficulty = DIFFICULTY_NORMAL;  // as a quick save of another difficulty would load it
  EXPECT_EQ(Step(1), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(agent.equipment.difficulty, DIFFICULTY_HARD);
  EXPECT_EQ(game->campaign.difficulty, DIFFICULTY_HARD);
  EXPECT_EQ(PreferredDifficulty(game->options), DIFFICULTY_HARD);
}

TEST_F(DifficultyMenuTest, NewGameAsksForTheDifficultyWithTheLastChoiceSelected) {
  // "neues spiel" of the main menu opens the question.
  game->gameMode = MODE_MAIN_MENU;
  files::PutMemoryFile("menu\\main.mnu", fixtures::Bytes("ITEMCANVAS 0 50 40\n"
                                                         "MENUITEM menu\\item.spr ID_NEWGAMEMENU 1\n"));
  MenuScreen main;
  ASSERT_EQ(main.LoadScript("menu\\main.mnu"), 1);
  main.OnKey(VK_RETURN);
  EXPECT_STREQ(game->pendingMenuScript, "menu\\newgame.mnu");
  EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);

  const struct {
    Difficulty remembered;
    int32_t selected;
  } rows[] = {{DIFFICULTY_EASY, 0}, {DIFFICULTY_NORMAL, 1}, {DIFFICULTY_HARD, 2}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.selected);
    game->options = WithPreferredDifficulty(OPTION_SOUND, r.remembered);
    MenuScreen m;
    ASSERT_EQ(m.LoadScript("menu\\new.mnu"), 1);
    EXPECT_EQ(m.selected, r.selected);
  }
  // Choosing one starts the campaign at it, and remembers it.
  for (int32_t pick = 0; pick < 3; ++pick) {
    SCOPED_TRACE(pick);
    game->gameMode = MODE_MAIN_MENU;
    game->menuSprites = std::make_unique<SpriteCache>(game->colours);
    game->options = WithPreferredDifficulty(OPTION_SOUND, DIFFICULTY_NORMAL);
    game->campaign.money = 12345;
    MenuScreen m;
    ASSERT_EQ(m.LoadScript("menu\\new.mnu"), 1);
    m.selected = pick;
    m.OnKey(VK_RETURN);
    const Difficulty want = pick == 0 ? DIFFICULTY_EASY : pick == 1 ? DIFFICULTY_NORMAL : DIFFICULTY_HARD;
    EXPECT_EQ(game->gameMode, MODE_WORLD_MAP);
    ASSERT_NE(game->worldMap, nullptr);
    EXPECT_EQ(game->campaign.money, 600);  // a new campaign
    EXPECT_EQ(game->campaign.difficulty, want);
    EXPECT_EQ(game->options, WithPreferredDifficulty(OPTION_SOUND, want));
  }
  // Escape or "zurück" leads back to the main menu.
  MenuScreen m;
  ASSERT_EQ(m.LoadScript("menu\\new.mnu"), 1);
  game->gameMode = MODE_MAIN_MENU;
  m.OnKey(VK_ESCAPE);
  EXPECT_STREQ(game->pendingMenuScript, "MENU\\MAINMENU.MNU");
  // The plain "new game" starts at the difficulty chosen last.
  game->options = WithPreferredDifficulty(OPTION_SOUND, DIFFICULTY_HARD);
  MenuScreen plain;
  plain.ParseScript(fixtures::Bytes("ITEMCANVAS 0 50 40\nMENUITEM menu\\item.spr ID_NEWGAME 1\n"));
  plain.OnKey(VK_RETURN);
  EXPECT_EQ(game->campaign.difficulty, DIFFICULTY_HARD);
}

}  // namespace
