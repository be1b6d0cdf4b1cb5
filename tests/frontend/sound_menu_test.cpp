// The sound menu: the effects' and the music's volumes step 0..10 with Left and Right (Enter and a left
// click step on and round, a right click and the wheel too), are heard at once, kept in sound.cfg and read
// back at the next start; the music switch; and which piece plays on which screen.
#include <gtest/gtest.h>

#include "app/app.h"
#include "fixtures/fixtures.h"
#include "frontend/controls_screen.h"
#include "frontend/menu_screen.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"
#include "sound/music.h"
#include "sound/sound_options.h"

namespace {

class SoundMenuTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartGame();
    game->gameMode = MODE_MAIN_MENU;
    game->menuSprites = std::make_unique<SpriteCache>(game->colours);
    // items 100 x 20 at x 0, centred 40 apart from y 50
    files::PutMemoryFile("menu\\item.spr",
                         fixtures::SolidSpr(100, 20, 11, fixtures::FilePixel(200, 160, 60)));
    files::PutMemoryFile("menu\\opts.mnu", fixtures::Bytes("ITEMCANVAS 0 50 40\n"
                                                           "MENUITEM menu\\item.spr ID_SOUNDMENU 1\n"));
    files::PutMemoryFile("menu\\sound.mnu", fixtures::Bytes("ITEMCANVAS 0 50 40\n"
                                                            "MENUITEM menu\\item.spr ID_SOUND 2\n"
                                                            "MENUITEM menu\\item.spr ID_EFFECTS 11\n"
                                                            "MENUITEM menu\\item.spr ID_MUSIC 2\n"
                                                            "MENUITEM menu\\item.spr ID_MUSICVOLUME 11\n"
                                                            "MENUITEM menu\\item.spr ID_NOQUIT 1\n"));
  }
  std::string SavedFile() {
    std::vector<uint8_t> bytes;
    files::ReadAll("sound.cfg", bytes);
    return std::string(bytes.begin(), bytes.end());
  }
  static constexpr int kEffects = 1, kMusicSwitch = 2, kMusic = 3;
};

TEST_F(SoundMenuTest, LeftAndRightStepTheVolumesWithinZeroToTenHeardAtOnce) {
  MenuScreen m;
  ASSERT_EQ(m.LoadScript("menu\\sound.mnu"), 1);
  // The defaults, shown and heard: effects 10, music 7, music on.
  EXPECT_EQ(m.items[kEffects].state, 10);
  EXPECT_EQ(m.items[kMusic].state, 7);
  EXPECT_EQ(m.items[kMusicSwitch].state, 1);
  EXPECT_EQ(backend->sound->effectsVolume, VolumeGain(10));
  EXPECT_EQ(backend->sound->musicVolume, VolumeGain(7));
  EXPECT_FALSE(files::Exists("sound.cfg"));  // nothing written before anything changed

  struct Step {
    int item;
    int key;
    int state;  // after the key
  };
  const Step steps[] = {
      {kEffects, VK_RIGHT, 10},  // the top holds
      {kEffects, VK_LEFT, 9},   {kEffects, VK_LEFT, 8}, {kEffects, VK_LEFT, 7},
      {kMusic, VK_LEFT, 6},     {kMusic, VK_LEFT, 5},   {kMusic, VK_LEFT, 4},
      {kMusic, VK_LEFT, 3},     {kMusic, VK_RIGHT, 4},  {kMusic, VK_LEFT, 3},
  };
  for (const Step& s : steps) {
    m.selected = s.item;
    m.OnKey(s.key);
    EXPECT_EQ(m.items[s.item].state, s.state);
    EXPECT_EQ(s.item == kEffects ? backend->sound->effectsVolume : backend->sound->musicVolume,
              VolumeGain(s.state));
  }
  EXPECT_EQ(SavedFile(), "effects = 7\nmusic = 3\nmusic_on = 1\n");
  // Left on an item that is no volume changes nothing.
  m.selected = kMusicSwitch;
  m.OnKey(VK_LEFT);
  EXPECT_EQ(m.items[kMusicSwitch].state, 1);

  // Down to silence, where the bottom holds.
  m.selected = kEffects;
  for (int i = 0; i < 8; ++i) m.OnKey(VK_LEFT);
  EXPECT_EQ(m.items[kEffects].state, 0);
  EXPECT_EQ(backend->sound->effectsVolume, 0.0f);
  // Enter steps on and round: 0 -> 1, and from 10 to 0.
  m.OnKey(VK_RETURN);
  EXPECT_EQ(game->soundOptions.effects, 1);
  m.selected = kMusic;
  for (int i = 0; i < 7; ++i) m.OnKey(VK_RETURN);
  EXPECT_EQ(game->soundOptions.music, 10);
  m.OnKey(VK_RETURN);
  EXPECT_EQ(game->soundOptions.music, 0);
  EXPECT_EQ(backend->sound->musicVolume, 0.0f);

  // The mouse: a left click on an item steps it on, a right click back, the wheel up and down.
  const int effectsY = 50 + 40 * kEffects;
  m.OnMouse(50, effectsY, platform::MOUSE_LEFT);
  EXPECT_EQ(game->soundOptions.effects, 2);
  m.OnMouse(50, effectsY, platform::MOUSE_RIGHT);
  m.OnMouse(50, effectsY, platform::MOUSE_RIGHT);
  m.OnMouse(50, effectsY, platform::MOUSE_RIGHT);  // held at 0
  EXPECT_EQ(game->soundOptions.effects, 0);
  m.OnWheel(1);
  m.OnWheel(3);
  EXPECT_EQ(game->soundOptions.effects, 2);
  m.OnWheel(-1);
  EXPECT_EQ(game->soundOptions.effects, 1);
  EXPECT_EQ(backend->sound->effectsVolume, VolumeGain(1));
}

TEST_F(SoundMenuTest, TheChoicesSurviveARestart) {
  {
    MenuScreen m;
    ASSERT_EQ(m.LoadScript("menu\\sound.mnu"), 1);
    m.selected = kEffects;
    for (int i = 0; i < 3; ++i) m.OnKey(VK_LEFT);
    m.selected = kMusic;
    for (int i = 0; i < 4; ++i) m.OnKey(VK_LEFT);
    m.selected = kMusicSwitch;
    m.OnKey(VK_RETURN);
  }
  EXPECT_EQ(game->soundOptions, (SoundOptions{7, 3, false}));
  // The game ends and starts again on the same user folder.
  app::Shutdown();
  StartGame();
  EXPECT_EQ(game->soundOptions, (SoundOptions{7, 3, false}));
  EXPECT_EQ(backend->sound->effectsVolume, VolumeGain(7));
  EXPECT_EQ(backend->sound->musicVolume, VolumeGain(3));
  game->menuSprites = std::make_unique<SpriteCache>(game->colours);
  MenuScreen m;
  ASSERT_EQ(m.LoadScript("menu\\sound.mnu"), 1);
  EXPECT_EQ(m.items[kEffects].state, 7);
  EXPECT_EQ(m.items[kMusic].state, 3);
  EXPECT_EQ(m.items[kMusicSwitch].state, 0);
}

TEST_F(SoundMenuTest, TheOptionsItemOpensTheSoundMenuWhichLeadsBackToIt) {
  MenuScreen m;
  ASSERT_EQ(m.LoadScript("menu\\opts.mnu"), 1);
  m.OnKey(VK_RETURN);
  EXPECT_STREQ(game->pendingMenuScript, "menu\\sound.mnu");
  RunFrames(1);
  ASSERT_NE(game->menuScreen, nullptr);
  EXPECT_STREQ(game->menuScreen->scriptName, "menu\\sound.mnu");
  EXPECT_STREQ(game->menuScreen->parentScript, "menu\\opts.mnu");
  Press(VK_ESCAPE);
  RunFrames(1);
  EXPECT_STREQ(game->menuScreen->scriptName, "menu\\opts.mnu");
}

TEST_F(SoundMenuTest, EveryScreenHasItsPieceAndTheSwitchSilencesThemAll) {
  // The device plays the game's music player.
  EXPECT_EQ(backend->sound->stream, game->music);
  EXPECT_EQ(backend->sound->streamRate, MusicPlayer::kRate);
  auto tiles = [](const char* name) {
    game->level = std::make_unique<Level>();
    game->level->tileSet = std::make_unique<TileSet>(game->colours);
    game->level->tileSet->name = name;
  };
  struct Row {
    GameMode mode;
    const char* tileSet;  // a mission's, or none
    MissionResult result;
    std::string piece;
  };
  const Row rows[] = {
      {MODE_TITLE, nullptr, RESULT_RUNNING, "music\\theme.ogg"},
      {MODE_MAIN_MENU, nullptr, RESULT_RUNNING, "music\\theme.ogg"},
      {MODE_LOAD_SAVE, nullptr, RESULT_RUNNING, "music\\theme.ogg"},
      {MODE_CREDITS, nullptr, RESULT_RUNNING, "music\\theme.ogg"},
      {MODE_WORLD_MAP, nullptr, RESULT_RUNNING, "music\\worldmap.ogg"},
      {MODE_WORLD_MAP_MENU, nullptr, RESULT_RUNNING, "music\\worldmap.ogg"},
      {MODE_SHOP, nullptr, RESULT_RUNNING, "music\\worldmap.ogg"},
      {MODE_MISSION, "gfx\\tiles\\harbour.til", RESULT_RUNNING, "music\\harbour.ogg"},
      {MODE_MISSION, "GFX\\TILES\\City.til", RESULT_RUNNING, "music\\city.ogg"},
      {MODE_MISSION_MENU, "gfx\\tiles\\desert.til", RESULT_RUNNING, "music\\desert.ogg"},
      {MODE_MISSION, "gfx\\tiles\\desert.til", RESULT_ACCOMPLISHED, "music\\accomplished.ogg"},
      {MODE_MISSION, "gfx\\tiles\\desert.til", RESULT_FAILED, "music\\failed.ogg"},
      {MODE_MISSION, "gfx\\tiles\\city.til", RESULT_PLAYER_DEAD, "music\\failed.ogg"},
      {MODE_MISSION, nullptr, RESULT_RUNNING, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.piece + " in mode " + std::to_string(r.mode));
    game->level.reset();
    if (r.tileSet) {
      tiles(r.tileSet);
      game->level->result = r.result;
    }
    game->gameMode = r.mode;
    EXPECT_EQ(app::MusicForScreen(), r.piece);
    app::UpdateMusic();
    EXPECT_EQ(game->music->Current(), r.piece);
    game->soundOptions.musicOn = false;
    EXPECT_EQ(app::MusicForScreen(), "");
    game->soundOptions.musicOn = true;
  }
  // The controls screen goes on with the piece of the options menu it was opened from.
  const Row overMenus[] = {
      {MODE_MAIN_MENU, nullptr, RESULT_RUNNING, "music\\theme.ogg"},
      {MODE_WORLD_MAP_MENU, nullptr, RESULT_RUNNING, "music\\worldmap.ogg"},
      {MODE_MISSION_MENU, "gfx\\tiles\\harbour.til", RESULT_RUNNING, "music\\harbour.ogg"},
  };
  for (const Row& r : overMenus) {
    SCOPED_TRACE(r.piece + " over mode " + std::to_string(r.mode));
    game->level.reset();
    if (r.tileSet) tiles(r.tileSet);
    game->controlsScreen = std::make_unique<ControlsScreen>(r.mode);
    game->gameMode = MODE_CONTROLS;
    EXPECT_EQ(app::MusicForScreen(), r.piece);
  }
  game->controlsScreen.reset();
  // The switch in the menu is heard at once.
  game->level.reset();
  game->gameMode = MODE_MAIN_MENU;
  MenuScreen m;
  ASSERT_EQ(m.LoadScript("menu\\sound.mnu"), 1);
  m.selected = kMusicSwitch;
  m.OnKey(VK_RETURN);
  EXPECT_EQ(game->music->Current(), "");
  m.OnKey(VK_RETURN);
  EXPECT_EQ(game->music->Current(), "music\\theme.ogg");
}

}  // namespace
