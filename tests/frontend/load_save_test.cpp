// The load and save screen: which slot files count as saves, the selection in both modes, typing a name,
// saving (and a save that fails), loading a slot into the world map and the quick save into a mission,
// and Escape back to the menu that opened the screen.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "entities/player.h"
#include "fixtures/campaign_fixtures.h"
#include "frontend/load_save_screen.h"
#include "frontend/world_map_screen.h"
#include "gfx/colour.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"
#include "weapons/weapon.h"

namespace {

class LoadSaveTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    fixtures::PutCampaign(fixtures::FourMissions());
    game->menuSprites = std::make_unique<SpriteCache>(game->colours);
    app::ResetCampaign();
  }
  void WriteFile(const std::string& rel, const std::vector<uint8_t>& bytes) {
    std::string path = dir.File("user/" + rel);
    std::filesystem::create_directories(dir.File("user/save"));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  SaveSlotRecord Record(const char* name, int money) {
    SaveSlotRecord r;
    std::snprintf(r.name, sizeof r.name, "%s", name);
    r.campaign = game->campaign;
    r.campaign.money = money;
    return r;
  }
  void Type(LoadSaveScreen& s, const std::vector<int>& keys) {
    for (int k : keys) s.OnKey(k);
  }
};

TEST_F(LoadSaveTest, OnlyWholeSlotFilesOfPlausibleCampaignsAreSaves) {
  auto good = SaveSlotBytes(Record("mein spiel", 700));
  ASSERT_EQ(good.size(), kSaveSlotBytes);
  auto with = [&](auto change) {
    SaveSlotRecord r = Record("x", 700);
    change(r.campaign);
    return SaveSlotBytes(r);
  };
  std::vector<uint8_t> foreign = good;
  foreign[0] = 'Q';
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool used;
  };
  const Case cases[] = {
      {"a whole record", good, true},
      {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1), false},
      {"only the magic", std::vector<uint8_t>(good.begin(), good.begin() + 4), false},
      {"a foreign magic", foreign, false},
      {"negative money", with([](CampaignRecord& c) { c.money = -1; }), false},
      {"21 pistol magazines", with([](CampaignRecord& c) { c.ammo[0].magazines = 21; }), false},
      {"9 grenades", with([](CampaignRecord& c) { c.ammo[7].rounds = 9; }), false},
      {"13 rounds in a pistol magazine", with([](CampaignRecord& c) { c.ammo[0].rounds = 13; }), false},
      {"a weapon owned twice", with([](CampaignRecord& c) { c.owned[1] = 2; }), false},
      {"a mission status 4", with([](CampaignRecord& c) { c.missionStatus[29] = 4; }), false},
      {"a silencer fitted that was never bought",
       with([](CampaignRecord& c) { c.accessoryBits = ACCESSORY_SILENCER_FITTED; }), false},
      {"a silencer bought and fitted",
       with([](CampaignRecord& c) { c.accessoryBits = ACCESSORY_SILENCER | ACCESSORY_SILENCER_FITTED; }),
       true},
      {"leicht", with([](CampaignRecord& c) { c.difficulty = DIFFICULTY_EASY; }), true},
      {"schwer", with([](CampaignRecord& c) { c.difficulty = DIFFICULTY_HARD; }), true},
      {"a difficulty no game knows", with([](CampaignRecord& c) { c.difficulty = Difficulty(3); }), false},
      {"everything at its limit", with([](CampaignRecord& c) {
         c.ammo[0] = {20, 12};
         c.ammo[7].rounds = 8;
         c.missionStatus[0] = MISSION_DONE;
         c.money = 0;
       }),
       true},
  };
  for (const Case& c : cases) {
    WriteFile("save/save03.sav", c.bytes);
    LoadSaveScreen screen(false);
    EXPECT_EQ(screen.slots[3].used, c.used ? 1 : 0) << c.what;
    EXPECT_STREQ(screen.slots[3].name, c.used ? (c.bytes == good ? "mein spiel" : "x") : " -- leer --")
        << c.what;
  }
}

TEST_F(LoadSaveTest, TheQuickSaveRowShowsWhetherThereIsOne) {
  LoadSaveScreen none(false);
  EXPECT_EQ(none.slots[0].used, 0);
  EXPECT_STREQ(none.slots[0].name, " -- leer --");
  WriteFile("save/quick.sav", fixtures::Bytes("anything"));
  LoadSaveScreen some(false);
  EXPECT_EQ(some.slots[0].used, 1);
  EXPECT_STREQ(some.slots[0].name, "quicksave");
}

TEST_F(LoadSaveTest, TheSelectionSkipsTheQuickSaveWhenSaving) {
  LoadSaveScreen save(true);
  EXPECT_EQ(save.selected, 1);
  save.OnKey(VK_UP);
  EXPECT_EQ(save.selected, 10);
  save.OnKey(VK_DOWN);
  EXPECT_EQ(save.selected, 1);
  // Loading, the row after the slots is "mission neu beginnen".
  LoadSaveScreen load(false);
  EXPECT_EQ(load.selected, 0);
  load.OnKey(VK_UP);
  EXPECT_EQ(load.selected, kRestartRow);
  load.OnKey(VK_DOWN);
  EXPECT_EQ(load.selected, 0);
}

TEST_F(LoadSaveTest, ATypedNameTakesLettersDigitsAndBlanksUpToThirtyOneCharacters) {
  LoadSaveScreen s(true);
  s.OnKey(VK_RETURN);
  ASSERT_EQ(s.editing, 1);
  Type(s, {'A', 'B', '1', VK_SPACE, VK_F5, VK_SHIFT, VK_UP, VK_OEM_COMMA, 0x07, 'Z'});
  EXPECT_STREQ(s.typedName, "ab1 z");
  EXPECT_EQ(s.selected, 1);  // Up does not move the selection while a name is typed
  s.OnKey(VK_BACK);
  EXPECT_STREQ(s.typedName, "ab1 ");
  for (int i = 0; i < 40; ++i) s.OnKey('X');
  EXPECT_EQ(s.typedLength, 31);
  EXPECT_EQ(std::string(s.typedName), "ab1 " + std::string(27, 'x'));
}

TEST_F(LoadSaveTest, GermanLettersComeFromTypedTextAndNothingElseDoes) {
  LoadSaveScreen s(true);
  s.OnText(0xE4);  // not while no name is typed
  s.OnKey(VK_RETURN);
  // A German keyboard: each key's code, then what it typed. Letters and digits come from the keys.
  s.OnKey('G');
  s.OnText('g');
  s.OnKey(VK_OEM_7);  // the key of ä
  s.OnText(0xE4);
  s.OnKey(VK_OEM_1);  // ö with Shift
  s.OnText(0xD6);
  s.OnKey(VK_OEM_4);
  s.OnText(0xDF);
  s.OnKey(VK_OEM_102);  // < > |
  s.OnText('<');
  s.OnText(0xE9);  // é: no German letter
  s.OnKey('2');
  s.OnText('2');
  EXPECT_STREQ(s.typedName,
               "g\xE4\xF6\xDF"
               "2");
}

TEST_F(LoadSaveTest, SavingWritesTheSlotAndReturnsToTheWorldMap) {
  game->gameMode = MODE_WORLD_MAP;
  game->worldMap = std::make_unique<WorldMapScreen>();
  game->gameMode = MODE_LOAD_SAVE;
  game->campaign.money = 4321;
  LoadSaveScreen s(true);
  s.OnKey(VK_DOWN);  // slot 2
  s.OnKey(VK_RETURN);
  Type(s, {'B', 'E', 'R', 'N'});
  EXPECT_EQ(s.OnKey(VK_RETURN), 0);
  EXPECT_EQ(game->gameMode, MODE_WORLD_MAP);
  std::optional<SaveSlotRecord> r = ReadSaveSlot(2);
  ASSERT_TRUE(r);
  EXPECT_STREQ(r->name, "bern");
  EXPECT_EQ(r->campaign.money, 4321);
  LoadSaveScreen again(false);
  EXPECT_STREQ(again.slots[2].name, "bern");
  // An empty name is a name too.
  LoadSaveScreen blank(true);
  blank.OnKey(VK_RETURN);
  blank.OnKey(VK_RETURN);
  ASSERT_TRUE(ReadSaveSlot(1));
  EXPECT_STREQ(ReadSaveSlot(1)->name, "");
}

TEST_F(LoadSaveTest, ASaveThatCannotBeWrittenSaysSoAndKeepsTheOldOne) {
  ASSERT_TRUE(WriteSaveSlot(1, Record("alt", 100)));
  // A read-only folder stops everyone but root; a folder where the new file should go stops root too
  // (and stops Windows, where a read-only mark on a folder does not keep files out).
#ifdef _WIN32
  std::filesystem::create_directory(dir.File("user/save/save02.sav"));
#else
  ASSERT_EQ(chmod(dir.File("user/save").c_str(), 0555), 0);
  if (geteuid() == 0) {
    chmod(dir.File("user/save").c_str(), 0755);
    mkdir(dir.File("user/save/save02.sav").c_str(), 0755);
  }
#endif
  game->gameMode = MODE_LOAD_SAVE;
  LoadSaveScreen s(true);
  s.OnKey(VK_DOWN);  // slot 2
  s.OnKey(VK_RETURN);
  Type(s, {'N', 'E', 'U'});
  EXPECT_EQ(s.OnKey(VK_RETURN), 1);
  EXPECT_EQ(s.problem, "konnte nicht speichern");
  EXPECT_EQ(game->gameMode, MODE_LOAD_SAVE);
#ifndef _WIN32
  chmod(dir.File("user/save").c_str(), 0755);
#endif
  ASSERT_TRUE(ReadSaveSlot(1));
  EXPECT_STREQ(ReadSaveSlot(1)->name, "alt");
}

TEST_F(LoadSaveTest, LoadingASlotBringsItsCampaignToANewWorldMap) {
  SaveSlotRecord r = Record("gespeichert", 777);
  for (int i = 0; i < 4; ++i) r.campaign.missionStatus[i] = MISSION_OPEN;
  r.campaign.missionStatus[0] = MISSION_DONE;
  ASSERT_TRUE(WriteSaveSlot(4, r));
  game->gameSprites = std::make_unique<SpriteCache>(game->colours);
  game->gameMode = MODE_LOAD_SAVE;
  LoadSaveScreen s(false);
  s.selected = 5;  // empty: nothing happens
  EXPECT_EQ(s.OnKey(VK_RETURN), 1);
  EXPECT_EQ(game->gameMode, MODE_LOAD_SAVE);
  s.selected = 4;
  EXPECT_EQ(s.OnKey(VK_RETURN), 0);
  EXPECT_EQ(game->gameMode, MODE_WORLD_MAP);
  EXPECT_EQ(game->campaign.money, 777);
  EXPECT_EQ(game->campaign.missionStatus[0], MISSION_DONE);
  EXPECT_EQ(game->gameSprites, nullptr);
  ASSERT_NE(game->worldMap, nullptr);
  EXPECT_EQ(game->worldMap->selected, 1);  // the first open mission
}

TEST_F(LoadSaveTest, TheDifficultyTravelsWithTheSlotAndOldSlotsPlayNormal) {
  // The difficulty is the byte after the 30 mission marks, which every slot written before there was a
  // choice holds as 0.
  constexpr size_t kDifficultyByte = 4 + 32 + 8 * 4 + 8 * 8 + 4 + 4 + 30;
  for (Difficulty d : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
    SCOPED_TRACE(int(d));
    SaveSlotRecord r = Record("schwierig", 700);
    r.campaign.difficulty = d;
    const std::vector<uint8_t> bytes = SaveSlotBytes(r);
    EXPECT_EQ(bytes[kDifficultyByte], uint8_t(d));
    EXPECT_EQ(bytes[kDifficultyByte + 1], 0);
    WriteFile("save/save02.sav", bytes);
    game->campaign.difficulty = d == DIFFICULTY_HARD ? DIFFICULTY_EASY : DIFFICULTY_HARD;
    game->gameMode = MODE_LOAD_SAVE;
    LoadSaveScreen s(false);
    s.selected = 2;
    EXPECT_EQ(s.OnKey(VK_RETURN), 0);
    EXPECT_EQ(game->campaign.difficulty, d);
  }
}

TEST_F(LoadSaveTest, EscapeReturnsToTheMenuThatOpenedTheScreen) {
  struct Case {
    bool level, worldMap;
    GameMode mode;
  };
  for (const Case& c : {Case{false, false, MODE_MAIN_MENU}, Case{false, true, MODE_WORLD_MAP_MENU},
                        Case{true, true, MODE_MISSION_MENU}}) {
    game->level.reset();
    game->worldMap.reset();
    if (c.worldMap) game->worldMap = std::make_unique<WorldMapScreen>();
    if (c.level) game->level = std::make_unique<Level>();
    game->gameMode = MODE_LOAD_SAVE;
    LoadSaveScreen s(true);
    s.OnKey(VK_RETURN);  // even while a name is typed
    EXPECT_EQ(s.OnKey(VK_ESCAPE), 0);
    EXPECT_EQ(game->gameMode, c.mode);
  }
}

TEST_F(LoadSaveTest, TheQuickSaveLoadsIntoAMissionEvenWithoutALevel) {
  ASSERT_TRUE(fixtures::LoadTestLevel(fixtures::FourMissions()[3].map, "delta"));
  game->level->player->position = Vec2(100.0f, 80.0f);
  ASSERT_TRUE(game->level->QuickSave());
  game->level.reset();
  game->gameSprites.reset();
  game->gameMode = MODE_LOAD_SAVE;
  LoadSaveScreen s(false);
  ASSERT_EQ(s.slots[0].used, 1);
  EXPECT_EQ(s.OnKey(VK_RETURN), 1);  // the screen stays behind, undrawn
  EXPECT_EQ(game->gameMode, MODE_MISSION);
  ASSERT_NE(game->level, nullptr);
  EXPECT_EQ(game->level->player->position, Vec2(100.0f, 80.0f));
  EXPECT_EQ(game->menuSprites, nullptr);
  EXPECT_NE(game->gameSprites, nullptr);
}

TEST_F(LoadSaveTest, ABrokenQuickSaveOrStartSaveIsNotLoadedAndLeavesNoEmptyMission) {
  WriteFile("save/quick.sav", fixtures::Bytes("QSAVmaps\\delta.map"));
  WriteFile("save/missionstart.sav", fixtures::Bytes("QSAVmaps\\delta.map"));
  for (int row : {0, kRestartRow}) {
    SCOPED_TRACE(row);
    game->gameMode = MODE_LOAD_SAVE;
    LoadSaveScreen s(false);
    s.selected = row;
    EXPECT_EQ(s.OnKey(VK_RETURN), 1);
    EXPECT_EQ(game->gameMode, MODE_LOAD_SAVE);
    EXPECT_EQ(game->level, nullptr);
    EXPECT_EQ(s.problem, "konnte nicht laden");
  }
}

TEST_F(LoadSaveTest, TheLastRowBeginsTheMissionAgainAndIsHatchedWithoutAStartSave) {
  // Rows 25 pixels apart, as with the game's font; its letters draw nothing here.
  fixtures::PutFont("menu\\smallfont.spr", "menu\\smallfont.cnt", " ", 8, 25,
                    fixtures::FilePixel(255, 255, 255));
  game->smallFont = std::make_unique<Font>();
  ASSERT_EQ(game->smallFont->Load("menu\\smallfont.spr", "menu\\smallfont.cnt", game->colours), 1);
  const uint16_t bg = PackColour(game->colours, 8, 8, 32);
  const int32_t restartTop = 170 + kRestartRow * 25;
  game->gameMode = MODE_LOAD_SAVE;
  LoadSaveScreen none(false);
  EXPECT_EQ(none.restartUsed, 0);
  none.Frame(&display);
  EXPECT_EQ(display.Pixel(130, restartTop), 0);
  EXPECT_EQ(display.Pixel(132, restartTop), bg);
  none.selected = kRestartRow;
  EXPECT_EQ(none.OnKey(VK_RETURN), 1);  // nothing to go back to
  EXPECT_EQ(game->gameMode, MODE_LOAD_SAVE);
  EXPECT_EQ(game->level, nullptr);
  EXPECT_EQ(none.problem, "");

  // A mission begun with what was bought for it, then played on and left.
  game->campaign.owned[SLOT_PISTOL] = 1;
  game->campaign.ammo[SLOT_PISTOL] = {3, 0};
  ASSERT_TRUE(fixtures::LoadTestLevel(fixtures::FourMissions()[3].map, "delta"));
  const Vec2 start = game->level->player->position;
  game->level->player->position = Vec2(100.0f, 80.0f);
  game->level->player->equipment.ammo[SLOT_PISTOL] = {0, 0};
  game->level.reset();
  game->gameSprites.reset();
  LoadSaveScreen some(false);
  EXPECT_EQ(some.restartUsed, 1);
  some.Frame(&display);
  EXPECT_EQ(display.Pixel(130, restartTop), bg);  // not hatched: it can be chosen
  EXPECT_EQ(display.Pixel(131, restartTop + 1), bg);
  some.OnKey(VK_UP);
  ASSERT_EQ(some.selected, kRestartRow);
  EXPECT_EQ(some.OnKey(VK_RETURN), 1);  // the screen stays behind, undrawn, as after a quick load
  ASSERT_EQ(game->gameMode, MODE_MISSION);
  ASSERT_NE(game->level, nullptr);
  EXPECT_EQ(game->level->player->position, start);
  EXPECT_EQ(game->level->player->equipment.ammo[SLOT_PISTOL].magazines, 2);
  EXPECT_EQ(game->level->player->equipment.ammo[SLOT_PISTOL].rounds, 12);
  EXPECT_EQ(game->menuSprites, nullptr);
  EXPECT_NE(game->gameSprites, nullptr);

  // Saving has no such row.
  LoadSaveScreen save(true);
  save.selected = 10;
  save.OnKey(VK_DOWN);
  EXPECT_EQ(save.selected, 1);
}

TEST_F(LoadSaveTest, TheSaveScreenHatchesTheQuickSaveRow) {
  LoadSaveScreen s(true);
  s.Frame(&display);
  const uint16_t bg = PackColour(game->colours, 8, 8, 32);
  // Row 170 (even): black at 130, 131, background at 132, black again at 133.
  EXPECT_EQ(display.Pixel(130, 170), 0);
  EXPECT_EQ(display.Pixel(131, 170), 0);
  EXPECT_EQ(display.Pixel(132, 170), bg);
  EXPECT_EQ(display.Pixel(133, 170), 0);
  // Row 171 (odd) starts one to the right.
  EXPECT_EQ(display.Pixel(130, 171), bg);
  EXPECT_EQ(display.Pixel(131, 171), 0);
  EXPECT_EQ(display.Pixel(131, 195), 0);  // the last row, odd
  EXPECT_EQ(display.Pixel(131, 196), bg);
  // The last pair starts at or before column 540: 538 and 539 on even rows, 539 and 540 on odd ones.
  EXPECT_EQ(display.Pixel(539, 170), 0);
  EXPECT_EQ(display.Pixel(540, 170), bg);
  EXPECT_EQ(display.Pixel(541, 170), bg);
  EXPECT_EQ(display.Pixel(540, 171), 0);
  EXPECT_EQ(display.Pixel(541, 171), bg);
  LoadSaveScreen load(false);
  load.Frame(&display);
  EXPECT_EQ(display.Pixel(130, 170), bg);
}

TEST_F(LoadSaveTest, ASlotNameOfEveryLengthUpToTheTypedLimitComesBack) {
  // The name's field is 32 bytes with a terminator: the 31 characters a name can be typed with fit, a
  // longer name (none can be typed) keeps its first 31, and the record keeps its size.
  struct Case {
    size_t length, kept;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {30, 30}, {31, 31}, {32, 31}};
  for (const Case& c : cases) {
    SaveSlotRecord r = Record("", 900);
    for (size_t i = 0; i < c.length; ++i) r.name[i] = char(i == 0 ? '\xE4' : 'a' + i % 26);
    const std::vector<uint8_t> bytes = SaveSlotBytes(r);
    EXPECT_EQ(bytes.size(), kSaveSlotBytes) << c.length;
    const std::optional<SaveSlotRecord> back = ParseSaveSlot(bytes);
    ASSERT_TRUE(back) << c.length;
    EXPECT_EQ(std::string(back->name), std::string(r.name, c.kept)) << c.length;
    EXPECT_EQ(back->campaign.money, 900) << c.length;
  }
}

}  // namespace
