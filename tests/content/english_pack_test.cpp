// The pack in English: both text catalogues hold every text of the game (the German one the game's own,
// byte for byte), every text of both languages fits where the game draws it when measured with the fonts
// the game loads, every mission has its English name and briefing, the twins load, and every screen
// shown through the headless runner in English differs from the German one only where its texts stand.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "app/app.h"
#include "app/demo.h"
#include "app/demo_session.h"
#include "app/language.h"
#include "app/script_runner.h"
#include "entities/player.h"
#include "fixtures/fixtures.h"
#include "frontend/world_map_screen.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "sound/sound.h"
#include "util/text_catalogue.h"
#include "util/text_fit.h"

namespace {

std::optional<TextCatalogue> ReadCatalogue(const char* name) {
  std::vector<uint8_t> bytes;
  if (!files::ReadAll(name, bytes)) return std::nullopt;
  return ParseTextCatalogue(bytes);
}

FontMetrics Metrics(const Font& f) {
  FontMetrics m;
  for (int c = 0; c < 256; ++c) m.widths[c] = f.CharWidth(uint8_t(c));
  m.lineHeight = f.LineHeight();
  return m;
}

std::vector<MapEntry> Missions() {
  std::vector<uint8_t> bytes;
  std::vector<MapEntry> list;
  if (files::ReadAll("menu\\maplist.dat", bytes)) WorldMapScreen::ParseList(bytes, list);
  return list;
}

class EnglishPack : public PackTest {
 protected:
  void TearDown() override {
    SetRunLanguage(std::nullopt);
    PackTest::TearDown();
  }
};

TEST_F(EnglishPack, BothCataloguesHoldEveryTextAndTheGermanOneIsTheGamesOwn) {
  std::optional<TextCatalogue> deutsch = ReadCatalogue("text\\deutsch.cat");
  std::optional<TextCatalogue> english = ReadCatalogue("text\\english.cat");
  ASSERT_TRUE(deutsch.has_value());
  ASSERT_TRUE(english.has_value());
  EXPECT_EQ(deutsch->texts.size(), size_t(TEXT_COUNT));
  for (const GameText& g : kGameTexts) {
    ASSERT_NE(deutsch->Find(g.key), nullptr) << g.key;
    EXPECT_EQ(*deutsch->Find(g.key), g.german) << g.key;
    ASSERT_NE(english->Find(g.key), nullptr) << g.key;
    EXPECT_NE(*english->Find(g.key), "") << g.key;
  }
  // Besides, the English one holds a name and a briefing for each mission of the list, and nothing else.
  const std::vector<MapEntry> missions = Missions();
  ASSERT_FALSE(missions.empty());
  for (const MapEntry& m : missions) {
    EXPECT_NE(english->Find(MissionNameKey(m.mapFile)), nullptr) << m.mapFile;
    EXPECT_NE(english->Find(BriefingKey(m.mapFile)), nullptr) << m.mapFile;
  }
  EXPECT_EQ(english->texts.size(), size_t(TEXT_COUNT) + 2 * missions.size());
}

TEST_F(EnglishPack, EveryTextFitsWhereTheGameDrawsItMeasuredWithTheGamesFonts) {
  Font small, tiny;
  ASSERT_EQ(small.Load("menu\\smallfont.spr", "menu\\smallfont.cnt", game->colours), 1);
  ASSERT_EQ(tiny.Load("menu\\tinyfont.spr", "menu\\tinyfont.cnt", game->colours), 1);
  const FontMetrics s = Metrics(small), t = Metrics(tiny);
  game->smallFont = std::make_unique<Font>(std::move(small));
  LoadTextCatalogues();
  for (Language l : {LANGUAGE_DEUTSCH, LANGUAGE_ENGLISH}) {
    SCOPED_TRACE(LanguageName(l));
    game->options = WithLanguage(0, l);
    for (const TextProblem& p : TextFitProblems(Text, s, t)) ADD_FAILURE() << p.key << " " << p.why;
    for (const MapEntry& m : Missions()) {
      MissionInfo info;
      ASSERT_TRUE(ReadMissionInfo(m.mapFile, info)) << m.mapFile;
      const std::string* name = CatalogueText(MissionNameKey(m.mapFile));
      const std::string* briefing = CatalogueText(BriefingKey(m.mapFile));
      EXPECT_EQ(MissionNameProblem(name ? *name : std::string(m.name), t), "") << m.mapFile;
      EXPECT_EQ(BriefingProblem(briefing ? *briefing : std::string(info.briefing), info.reward, Text, t), "")
          << m.mapFile;
      EXPECT_EQ(name != nullptr, l == LANGUAGE_ENGLISH) << m.mapFile;
    }
  }
  // The measure is the game's: a text one word too long for the PDA does not fit it.
  std::string tooLong = Text(TEXT_STRIKE_DONE);
  while (game->smallFont->Measure(tooLong.c_str(), 256, 248).Fits()) tooLong += " agent";
  EXPECT_NE(PlaceProblem(tooLong, text_place::kPda, s), "");
}

TEST_F(EnglishPack, TheTwinsOfPicturesSoundsAndCreditsLoad) {
  int pictures = 0;
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(std::string(QUARZEL_DATA_DIR) + "/english/menu"))
    names.push_back(e.path().filename().string());
  for (const std::string& n : names) {
    if (n.size() < 4 || n.substr(n.size() - 4) != ".spr") continue;
    ++pictures;
    Sprite twin, german;
    ASSERT_EQ(twin.Load(("english\\menu\\" + n).c_str(), game->colours), 1) << n;
    ASSERT_EQ(german.Load(("menu\\" + n).c_str(), game->colours), 1) << n;
    EXPECT_EQ(twin.frameCount, german.frameCount) << n;
    EXPECT_LE(twin.width, 420) << n;  // no picture of the menus is wider, in either language
  }
  EXPECT_GE(pictures, 30);
  platform::headless::HeadlessSoundDevice device;
  SoundSettings settings;
  settings.device = &device;
  SoundCache cache(settings);
  for (const char* voice : {"english\\sound\\hey2.wav", "english\\sound\\yippie2.wav"})
    EXPECT_NE(cache.Get(std::string(voice), 0), nullptr) << voice;
  std::vector<uint8_t> german, english;
  ASSERT_TRUE(files::ReadAll("menu\\credits.dat", german));
  ASSERT_TRUE(files::ReadAll("english\\menu\\credits.dat", english));
  EXPECT_GT(english.size(), 100u);
  EXPECT_NE(english, german);
}

// ---- Every screen in both languages, through the headless runner ----

struct Rect {
  int x0, y0, x1, y1;
  bool Holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// Where each screen draws its texts: the English screen may differ from the German one there only.
const std::vector<Rect> kMenuTexts = {{200, 0, 640, 135}, {230, 135, 640, 480}};  // heading, items
const std::vector<Rect> kHeadingAndRows = {{200, 0, 640, 130}, {125, 165, 545, 480}};
const std::map<std::string, std::vector<Rect>> kTextPlaces = {
    {"title", {}},  // its line is the same in both
    {"main", kMenuTexts},
    {"options", kMenuTexts},
    {"credits", {{200, 0, 640, 130}, {175, 165, 640, 480}}},
    {"newgame", kMenuTexts},
    {"worldmap", {{0, 0, 93, 150}, {0, 385, 640, 480}}},  // the list, the payment line and briefing
    {"worldmapmenu", kMenuTexts},
    {"save", kHeadingAndRows},
    {"shop", {{200, 0, 640, 130}, {250, 125, 640, 160}, {128, 165, 428, 440}, {128, 440, 640, 480}}},
    {"mission", {{20, 398, 640, 414}}},  // the message
    {"ingame", kMenuTexts},
    {"load", kHeadingAndRows},
    {"ingameoptions", kMenuTexts},
    {"askquit", kMenuTexts},
    {"pda", {{194, 116, 451, 365}}},
};

// From the title through the menus, the credits, a new game's world map and its menu, the save screen,
// the shop and a mission with a message, to the in-game menu, the load screen, the in-game options and
// the quit question.
std::vector<std::string> CampaignScript(const std::string& dir) {
  auto shot = [&](const char* name) { return "shot " + dir + "/" + name + ".png"; };
  return {"wait 60",       shot("title"),
          "press ENTER",   "wait 2",
          "expect-mode 1", shot("main"),
          "press DOWN",    "press DOWN",
          "press ENTER",   "wait 2",
          shot("options"), "press ESC",
          "wait 2",        "press DOWN",
          "press DOWN",    "press DOWN",
          "press ENTER",   "wait 150",
          "expect-mode 7", shot("credits"),
          "press ENTER",   "wait 2",
          "press UP",      "press UP",
          "press UP",      "press ENTER",
          "wait 2",        shot("newgame"),
          "press ENTER",   "wait 400",
          "expect-mode 3", shot("worldmap"),
          "press ESC",     "wait 2",
          "expect-mode 4", shot("worldmapmenu"),
          "press DOWN",    "press ENTER",
          "wait 2",        "expect-mode 6",
          shot("save"),    "press ESC",
          "wait 2",        "press ESC",
          "wait 2",        "expect-mode 3",
          "press ENTER",   "wait 2",
          "expect-mode 5", shot("shop"),
          "press UP",      "press ENTER",
          "wait 10",       "expect-mode 0",
          "press F6",      "wait 2",
          shot("mission"), "press ESC",
          "wait 2",        "expect-mode 2",
          shot("ingame"),  "press DOWN",
          "press ENTER",   "wait 2",
          "expect-mode 6", shot("load"),
          "press ESC",     "wait 2",
          "expect-mode 2", "press DOWN",
          "press DOWN",    "press ENTER",
          "wait 2",        shot("ingameoptions"),
          "press ESC",     "wait 2",
          "press DOWN",    "press DOWN",
          "press DOWN",    "press DOWN",
          "press ENTER",   "wait 2",
          shot("askquit")};
}

std::vector<uint8_t> DecodeRgb(const std::string& path) {
  std::vector<uint8_t> file, rgb;
  if (!files::ReadFileAt(path, file)) return rgb;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return rgb;
  image.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(image));
  if (image.width != 640 || image.height != 480 ||
      !png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
    rgb.clear();
  return rgb;
}

TEST_F(EnglishPack, EveryScreenInEnglishDiffersFromTheGermanOnlyWhereItsTextsStand) {
  std::map<Language, std::string> shots;
  for (Language l : {LANGUAGE_DEUTSCH, LANGUAGE_ENGLISH}) {
    const std::string folder = dir.File(LanguageName(l));
    ASSERT_TRUE(files::MakeFolders(folder));
    shots[l] = folder;
    files::SetUserDir(dir.File(std::string("user-") + LanguageName(l)));
    SetRunLanguage(l);
    testing::internal::CaptureStderr();
    const int campaign = RunScript(CampaignScript(folder), ScriptOptions());
    const std::string campaignErrors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(campaign, 0) << campaignErrors;
    // The PDA, as long as it gets: the agent dead at the start of a mission, with every key it offers.
    ScriptOptions death;
    death.afterStartup = [] {
      if (!app::StartMission("marktgasse", false)) return false;
      game->level->QuickSave();
      game->level->player->TakeDamage(1000.0f, nullptr);
      return true;
    };
    testing::internal::CaptureStderr();
    const int pda = RunScript({"wait 400", "shot " + folder + "/pda.png"}, death);
    const std::string pdaErrors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(pda, 0) << pdaErrors;
  }
  for (const auto& [screen, places] : kTextPlaces) {
    SCOPED_TRACE(screen);
    const std::vector<uint8_t> de = DecodeRgb(shots[LANGUAGE_DEUTSCH] + "/" + screen + ".png");
    const std::vector<uint8_t> en = DecodeRgb(shots[LANGUAGE_ENGLISH] + "/" + screen + ".png");
    ASSERT_EQ(de.size(), size_t(640) * 480 * 3);
    ASSERT_EQ(en.size(), de.size());
    int differ = 0, astray = 0;
    std::ostringstream where;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const size_t at = (size_t(y) * 640 + x) * 3;
        if (std::equal(de.begin() + long(at), de.begin() + long(at) + 3, en.begin() + long(at))) continue;
        ++differ;
        bool inside = false;
        for (const Rect& r : places) inside = inside || r.Holds(x, y);
        if (!inside && astray++ < 5) where << " (" << x << ", " << y << ")";
      }
    EXPECT_EQ(astray, 0) << "English pixels outside the screen's texts, first at" << where.str();
    if (places.empty())
      EXPECT_EQ(differ, 0);
    else
      EXPECT_GT(differ, 100) << "the screen shows no English";
  }
}

// The language changes what the player reads, never how the game plays: a winning demo shown in English
// (as the title shows its demos to an English player) comes to the same state as in German.
TEST_F(EnglishPack, AWinningDemoPlaysTheSameInEnglish) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(files::ReadAll("demos\\marktgasse.dem", bytes));
  std::string error;
  std::optional<demo::Demo> parsed = demo::Parse(bytes, app::GameVersion(), error);
  ASSERT_TRUE(parsed.has_value()) << error;
  const size_t frames = parsed->frames.size();
  std::map<Language, std::string> states;
  for (Language l : {LANGUAGE_DEUTSCH, LANGUAGE_ENGLISH}) {
    files::SetUserDir(dir.File(std::string("user-") + LanguageName(l)));
    ScriptOptions o;
    o.afterStartup = [&] {
      game->options = WithLanguage(game->options, l);
      std::string why;
      return app::StartReplay(*parsed, app::ReplayMode::ATTRACT, why);
    };
    const std::string json = dir.File(std::string("state-") + LanguageName(l) + ".json");
    ASSERT_EQ(RunScript({"wait " + std::to_string(frames - 2), "dump " + json}, o), 0);
    std::vector<uint8_t> dumped;
    ASSERT_TRUE(files::ReadFileAt(json, dumped));
    states[l].assign(dumped.begin(), dumped.end());
  }
  EXPECT_NE(states[LANGUAGE_ENGLISH].find("your target is dead"), std::string::npos);
  // Apart from the words on the screen and the options word that holds the language, all is the same.
  const std::regex words("\"options\":[0-9]+|\"messages\":\\[[^\\]]*\\]|\"messageBox\":(null|\"[^\"]*\")");
  const std::string de = std::regex_replace(states[LANGUAGE_DEUTSCH], words, "");
  const std::string en = std::regex_replace(states[LANGUAGE_ENGLISH], words, "");
  EXPECT_NE(de.find("\"result\":2"), std::string::npos) << de;
  EXPECT_EQ(de, en);
}

}  // namespace
