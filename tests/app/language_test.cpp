// The language: texts from the catalogue of the language shown (German where there is none), the
// pictures' and voices' twins, the bits of the options word, the run's own language that is never kept,
// the options item that switches at once, and the world map and the shop in English.
#include "app/language.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "entities/entity_sound.h"
#include "fixtures/campaign_fixtures.h"
#include "frontend/menu_screen.h"
#include "frontend/shop_screen.h"
#include "frontend/world_map_screen.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"
#include "util/text_catalogue.h"
#include "weapons/weapon.h"

namespace {

using fixtures::Bytes;

void PutCatalogue(const char* name, const std::map<std::string, std::string>& texts) {
  TextCatalogue c;
  c.texts = texts;
  files::PutMemoryFile(name, TextCatalogueBytes(c));
}

class LanguageTest : public LevelTest {
 protected:
  void TearDown() override {
    SetRunLanguage(std::nullopt);
    LevelTest::TearDown();
  }
  void Show(Language l) { game->options = WithLanguage(game->options, l); }
  uint32_t OptionsFile() {
    std::vector<uint8_t> b;
    EXPECT_TRUE(files::ReadAll("menu\\options.dat", b));
    return b.size() < 4 ? 0
                        : uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }
};

TEST_F(LanguageTest, TextsComeFromTheCatalogueOfTheLanguageShownAndGermanServesWhereThereIsNone) {
  // Without a catalogue, every language shows the German the game is built with.
  LoadTextCatalogues();
  Show(LANGUAGE_ENGLISH);
  EXPECT_STREQ(Text(TEXT_GAME_SAVED), "spiel gespeichert");
  PutCatalogue("text\\english.cat", {{"message.game_saved", "game saved"}, {"shop.money", "funds: {}$"}});
  PutCatalogue("text\\deutsch.cat", {{"message.game_saved", "spiel gespeichert"}});
  LoadTextCatalogues();
  EXPECT_STREQ(Text(TEXT_GAME_SAVED), "game saved");
  EXPECT_STREQ(Text(TEXT_SAVE_FAILED), "konnte nicht speichern");  // the English catalogue lacks it
  EXPECT_EQ(TextWithNumber(TEXT_SHOP_MONEY, "1200"), "funds: 1200$");
  Show(LANGUAGE_DEUTSCH);
  EXPECT_STREQ(Text(TEXT_GAME_SAVED), "spiel gespeichert");
  EXPECT_EQ(TextWithNumber(TEXT_SHOP_MONEY, "1200"), "ihr verm\xF6gen: 1200$");
  EXPECT_STREQ(Text(TextId(-1)), "");
  EXPECT_STREQ(Text(TEXT_COUNT), "");
  // A damaged catalogue is left out, and said so.
  std::vector<uint8_t> damaged = TextCatalogueBytes(TextCatalogue());
  damaged[0] = 'X';
  files::PutMemoryFile("text\\english.cat", damaged);
  testing::internal::CaptureStderr();
  LoadTextCatalogues();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("english.cat is damaged"), std::string::npos);
  Show(LANGUAGE_ENGLISH);
  EXPECT_STREQ(Text(TEXT_GAME_SAVED), "spiel gespeichert");
}

// The shop names its goods by their place in the item table.
TEST_F(LanguageTest, TheShopsGoodsAreNamedInTheOrderOfTheItemTable) {
  for (int i = 0; i < kShopItems; ++i)
    EXPECT_STREQ(kGameTexts[TEXT_ITEM_PISTOL + i].german, ItemTable[i].name) << i;
  EXPECT_EQ(TEXT_ITEM_TEAR_GAS - TEXT_ITEM_PISTOL + 1, kShopItems);
}

TEST_F(LanguageTest, TheLanguageHasFourBitsOfTheOptionsWordAndAnUnknownOneIsGerman) {
  struct Case {
    uint32_t options;
    Language language;
  } cases[] = {{0, LANGUAGE_DEUTSCH},
               {7 | 3u << 4, LANGUAGE_DEUTSCH},  // the toggles and the difficulty are other bits
               {1u << 24, LANGUAGE_ENGLISH},
               {7 | 1u << 24, LANGUAGE_ENGLISH},
               {2u << 24, LANGUAGE_DEUTSCH},  // a language this game does not know
               {15u << 24, LANGUAGE_DEUTSCH},
               {~0u, LANGUAGE_DEUTSCH}};
  for (const Case& c : cases) EXPECT_EQ(OptionLanguage(c.options), c.language) << std::hex << c.options;
  EXPECT_EQ(WithLanguage(~0u, LANGUAGE_ENGLISH), ~0u & ~(14u << 24));
  EXPECT_EQ(WithLanguage(7 | 1u << 24, LANGUAGE_DEUTSCH), 7u);
  EXPECT_EQ(LanguageFromName("english"), LANGUAGE_ENGLISH);
  EXPECT_EQ(LanguageFromName("deutsch"), LANGUAGE_DEUTSCH);
  EXPECT_FALSE(LanguageFromName("English").has_value());
  EXPECT_FALSE(LanguageFromName("").has_value());
}

TEST_F(LanguageTest, TheRunsLanguageIsShownButTheOptionsFileKeepsItsOwnUntilThePlayerChooses) {
  files::PutMemoryFile("menu\\mainmenu.mnu", Bytes("ITEMCANVAS 0 0 10\nMENUITEM x ID_QUIT 1\n"));
  ASSERT_TRUE(app::WriteOptionsFile(OPTION_SOUND | OPTION_SHADOWS));
  SetRunLanguage(LANGUAGE_ENGLISH);
  StartGame();
  EXPECT_EQ(CurrentLanguage(), LANGUAGE_ENGLISH);
  // An option changed now is kept, the language of the run is not.
  game->options &= ~OPTION_SOUND;
  ASSERT_TRUE(app::WriteOptionsFile(game->options));
  EXPECT_EQ(OptionsFile(), uint32_t(OPTION_SHADOWS));
  app::Shutdown();
  EXPECT_EQ(OptionsFile(), uint32_t(OPTION_SHADOWS));
  // The player's own choice is kept, and the next run without --language shows it.
  ChooseLanguage(LANGUAGE_ENGLISH);
  EXPECT_EQ(OptionsFile(), OPTION_SHADOWS | 1u << 24);
  SetRunLanguage(std::nullopt);
  StartGame();
  EXPECT_EQ(CurrentLanguage(), LANGUAGE_ENGLISH);
  // --language deutsch over a file that says english.
  SetRunLanguage(LANGUAGE_DEUTSCH);
  StartGame();
  EXPECT_EQ(CurrentLanguage(), LANGUAGE_DEUTSCH);
  app::Shutdown();
  EXPECT_EQ(OptionLanguage(OptionsFile()), LANGUAGE_ENGLISH);
}

TEST_F(LanguageTest, PicturesAndVoicesHaveTwinsOnlyInTheLanguageShownAndOnlyWhereTheyExist) {
  files::PutMemoryFile("menu\\a.spr", fixtures::SolidSpr(10, 4, 1, 0x1234));
  files::PutMemoryFile("english\\menu\\a.spr", fixtures::SolidSpr(30, 4, 1, 0x1234));
  files::PutMemoryFile("menu\\b.spr", fixtures::SolidSpr(12, 4, 1, 0x1234));
  game->menuSprites = std::make_unique<SpriteCache>(game->colours);
  EXPECT_EQ(LanguageTwin("menu\\a.spr"), "menu\\a.spr");
  EXPECT_EQ(MenuPicture("menu\\a.spr")->width, 10);
  Show(LANGUAGE_ENGLISH);
  EXPECT_EQ(LanguageTwin("menu\\a.spr"), "english\\menu\\a.spr");
  EXPECT_EQ(LanguageTwin("MENU\\A.SPR"), "english\\MENU\\A.SPR");  // as menu scripts name it
  EXPECT_EQ(LanguageTwin("menu\\b.spr"), "menu\\b.spr");
  EXPECT_EQ(LanguageTwin("..\\menu\\a.spr"), "..\\menu\\a.spr");
  EXPECT_EQ(MenuPicture("menu\\a.spr")->width, 30);
  EXPECT_EQ(MenuPicture("MENU\\B.SPR")->width, 12);
  // A twin that does not load leaves the German picture.
  files::PutMemoryFile("menu\\c.spr", fixtures::SolidSpr(14, 4, 1, 0x1234));
  files::PutMemoryFile("english\\menu\\c.spr", Bytes("not a picture"));
  EXPECT_EQ(MenuPicture("menu\\c.spr")->width, 14);
  Show(LANGUAGE_DEUTSCH);
  EXPECT_EQ(MenuPicture("menu\\a.spr")->width, 10);  // both stay in the cache, each under its own name
  // The guards' shout: the English voice while English shows.
  files::PutMemoryFile("sound\\hey2.wav", fixtures::SimpleWave());
  files::PutMemoryFile("english\\sound\\hey2.wav", fixtures::SimpleWave(128));
  files::PutMemoryFile("sound\\step.wav", fixtures::SimpleWave());
  ASSERT_NE(FetchSound("sound\\hey2.wav", SOUND_GROUP_CREATURES), nullptr);
  EXPECT_EQ(FetchSound("sound\\hey2.wav", SOUND_GROUP_CREATURES)->name, "sound\\hey2.wav");
  Show(LANGUAGE_ENGLISH);
  EXPECT_EQ(FetchSound("sound\\hey2.wav", SOUND_GROUP_CREATURES)->name, "english\\sound\\hey2.wav");
  EXPECT_EQ(FetchSound("sound\\step.wav", SOUND_GROUP_CREATURES)->name, "sound\\step.wav");
}

// The options item: Enter switches the language at once (the menu's pictures with it, the selection and
// the way back staying), keeps it in the options file, and its frame follows the language shown.
TEST_F(LanguageTest, TheOptionsItemSwitchesAtOnceAndKeepsTheChoice) {
  files::PutMemoryFile("menu\\i_language.spr", fixtures::SolidSpr(50, 20, 2, 0x1234));
  files::PutMemoryFile("english\\menu\\i_language.spr", fixtures::SolidSpr(70, 20, 2, 0x1234));
  files::PutMemoryFile("menu\\item.spr", fixtures::SolidSpr(40, 20, 2, 0x1234));
  files::PutMemoryFile("menu\\opt.mnu", Bytes("PARENTMENU menu\\mainmenu.mnu\nITEMCANVAS 0 50 40\n"
                                              "MENUITEM menu\\item.spr ID_SOUND 2\n"
                                              "MENUITEM menu\\i_language.spr ID_LANGUAGE 2\n"));
  game->menuSprites = std::make_unique<SpriteCache>(game->colours);
  game->gameMode = MODE_MAIN_MENU;
  game->options = OPTION_SOUND;
  MenuScreen m;
  ASSERT_EQ(m.LoadScript("menu\\opt.mnu"), 1);
  EXPECT_EQ(m.items[1].action, ID_LANGUAGE);
  EXPECT_EQ(m.items[1].state, 0);
  EXPECT_EQ(m.items[1].sprite->width, 50);
  m.selected = 1;
  m.OnKey(VK_RETURN);
  EXPECT_EQ(CurrentLanguage(), LANGUAGE_ENGLISH);
  EXPECT_EQ(OptionsFile(), OPTION_SOUND | 1u << 24);
  EXPECT_EQ(m.items[1].state, 1);
  EXPECT_EQ(m.items[1].sprite->width, 70);
  EXPECT_EQ(m.selected, 1);
  EXPECT_STREQ(m.parentScript, "MENU\\MAINMENU.MNU");  // as the script names it
  EXPECT_EQ(m.items[0].state, 1);                      // the sound is still on
  MenuScreen again;
  ASSERT_EQ(again.LoadScript("menu\\opt.mnu"), 1);
  EXPECT_EQ(again.items[1].state, 1);
  m.OnKey(VK_RETURN);
  EXPECT_EQ(CurrentLanguage(), LANGUAGE_DEUTSCH);
  EXPECT_EQ(OptionsFile(), uint32_t(OPTION_SOUND));
  EXPECT_EQ(m.items[1].sprite->width, 50);
  EXPECT_EQ(MenuActionFromWord("ID_LANGUAGE"), ID_LANGUAGE);
}

// The world map names the missions and briefs them in English where the catalogue has them (and in
// German where it has not), groups the thousands the English way, and changes language as soon as it is
// shown again after the options.
TEST_F(LanguageTest, TheWorldMapShowsTheMissionsInTheLanguageShown) {
  fixtures::PutCampaign(fixtures::FourMissions());
  PutCatalogue("text\\english.cat", {{"mission.alpha", "first_light"},
                                     {"briefing.alpha", "an easy start"},
                                     {"map.payment", "Payment: {}$"},
                                     {"map.money", "YOUR FUNDS: {}$"},
                                     {"map.thousands", ","}});
  LoadTextCatalogues();
  app::ResetCampaign();
  game->campaign.money = 12500;
  game->gameMode = MODE_WORLD_MAP;
  game->worldMap = std::make_unique<WorldMapScreen>();
  WorldMapScreen& map = *game->worldMap;
  map.UnlockNext();
  map.SelectFirstOpen();
  EXPECT_STREQ(map.missions[0].name, "ALPHA");
  EXPECT_EQ(map.text, "BEZAHLUNG: 100$\nEIN LEICHTER ANFANG F\xDCR \xC4RZTE");
  EXPECT_EQ(MoneyLine(12500), "IHR VERM\xD6GEN: 12.500$");
  Show(LANGUAGE_ENGLISH);
  map.Frame(&display);
  EXPECT_STREQ(map.missions[0].name, "FIRST LIGHT");
  EXPECT_STREQ(map.missions[1].name, "BETA");  // no English name: the list's
  EXPECT_EQ(map.text, "PAYMENT: 100$\nAN EASY START");
  EXPECT_EQ(MoneyLine(12500), "YOUR FUNDS: 12,500$");
  EXPECT_EQ(PaymentLine(12500), "Payment: 12,500$\n");
  Show(LANGUAGE_DEUTSCH);
  map.Frame(&display);
  EXPECT_STREQ(map.missions[0].name, "ALPHA");
  EXPECT_EQ(PaymentLine(12500), "Bezahlung: 12.500$\n");
}

}  // namespace
