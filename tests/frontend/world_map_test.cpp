// The world map: the mission list read, sorted and shown by status, the selection over open missions,
// the gliding cross-hair with its beeps, the payment and briefing, Enter into the shop, and the end of
// the campaign.
#include <gtest/gtest.h>

#include <cstring>

#include "app/app.h"
#include "app/screens.h"
#include "fixtures/campaign_fixtures.h"
#include "frontend/credits_screen.h"
#include "frontend/shop_screen.h"
#include "frontend/world_map_screen.h"
#include "gfx/colour.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"
#include "sound/sound.h"

namespace {

using fixtures::Bytes;
using platform::headless::SoundCall;

class WorldMapTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    fixtures::PutCampaign(fixtures::FourMissions());
    files::PutMemoryFile("sound\\lowbeep.wav", fixtures::SimpleWave());
    fixtures::PutFont("menu\\tinyfont.spr", "menu\\tinyfont.cnt", " ABCDEFGHIJKLMNOPQRSTUVWXYZ", 4, 10,
                      fixtures::FilePixel(255, 255, 255));
    game->tinyFont = std::make_unique<Font>();
    game->tinyFont->Load("menu\\tinyfont.spr", "menu\\tinyfont.cnt", game->colours);
    app::ResetCampaign();
  }
  // A new game's world map: three missions opened, the first selected.
  WorldMapScreen& NewMap() {
    game->gameMode = MODE_WORLD_MAP;
    game->worldMap = std::make_unique<WorldMapScreen>();
    for (int i = 0; i < 3; ++i) game->worldMap->UnlockNext();
    game->worldMap->SelectFirstOpen();
    return *game->worldMap;
  }
  void Draw(int frames = 1) {
    for (int i = 0; i < frames; ++i) game->worldMap->Frame(&display);
  }
  // Which sound buffers played, in order (1 the beep, 2 the low beep: the order the screen fetches them).
  std::vector<int> Beeps() const {
    std::vector<int> played;
    for (const SoundCall& c : *soundDevice.log)
      if (c.kind == SoundCall::Play) played.push_back(c.buffer);
    return played;
  }
};

TEST_F(WorldMapTest, TheListIsSortedByRewardKeepingTheOrderOfEqualOnes) {
  WorldMapScreen& map = NewMap();
  ASSERT_EQ(map.missionCount, 4);
  const char* names[4] = {"ALPHA", "BETA", "DELTA", "GAMMA RAY"};
  const int rewards[4] = {100, 500, 500, 900};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(map.missions[i].name, names[i]);
    EXPECT_EQ(map.rewards[i], rewards[i]);
  }
  EXPECT_STREQ(map.missions[3].mapFile, "maps\\gamma.map");
  EXPECT_EQ(map.missions[3].x, 300);
  const uint8_t expected[4] = {MISSION_OPEN, MISSION_OPEN, MISSION_OPEN, MISSION_LOCKED};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(game->campaign.missionStatus[i], expected[i]) << i;
  EXPECT_EQ(game->campaign.missionStatus[4], MISSION_LOCKED);  // no mission there: opened by nothing
  EXPECT_EQ(map.selected, 0);
}

TEST_F(WorldMapTest, TheListReaderTakesWhatAFormattedReaderWould) {
  std::vector<MapEntry> entries;
  WorldMapScreen::ParseList(Bytes("maps\\a.map new_york 10 20\n"
                                  "maps\\b.map k\xF6ln 0x10 -3\n"
                                  "broken line x 5\n"       // "x" is no number: the words shift on
                                  "maps\\c.map ZZ 7 8 9\n"  // ... until four fit again; "9" starts anew
                                  "maps\\d.map LAST 1"),    // cut short: no entry
                            entries);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_STREQ(entries[0].name, "NEW YORK");
  EXPECT_STREQ(entries[1].name, "K\xF6LN");  // only a..z change case in names
  EXPECT_EQ(entries[1].x, 16);
  EXPECT_EQ(entries[1].y, -3);
  EXPECT_STREQ(entries[2].mapFile, "maps\\c.map");
  EXPECT_STREQ(entries[2].name, "ZZ");
  EXPECT_EQ(entries[2].x, 7);
  EXPECT_EQ(entries[2].y, 8);
}

TEST_F(WorldMapTest, AListLongerThanThirtyMissionsIsCutAndOverlongNamesAreSkipped) {
  std::string text = "maps\\" + std::string(70, 'x') + ".map LONG 1 1\n";
  for (int i = 0; i < 40; ++i)
    text += "maps\\m" + std::to_string(i) + ".map " + std::string(40, 'n') + " 1 2\n";
  std::vector<MapEntry> entries;
  WorldMapScreen::ParseList(Bytes(text), entries);
  ASSERT_EQ(entries.size(), 30u);
  EXPECT_STREQ(entries[0].mapFile, "maps\\m0.map");
  EXPECT_EQ(std::string(entries[0].name), std::string(31, 'N'));
}

TEST_F(WorldMapTest, PaymentLines) {
  const std::pair<int, const char*> cases[] = {{12500, "Bezahlung: 12.500$\n"}, {1000, "Bezahlung: 1.000$\n"},
                                               {500, "Bezahlung: 500$\n"},      {50, "Bezahlung: 050$\n"},
                                               {7, "Bezahlung: 007$\n"},        {0, "Bezahlung: 000$\n"}};
  for (auto [reward, line] : cases) EXPECT_EQ(PaymentLine(reward), line) << reward;
}

TEST_F(WorldMapTest, TheTextIsThePaymentAndTheBriefingUpperCasedWithUmlauts) {
  WorldMapScreen& map = NewMap();
  EXPECT_EQ(map.text, "BEZAHLUNG: 100$\nEIN LEICHTER ANFANG F\xDCR \xC4RZTE");
}

TEST_F(WorldMapTest, UpAndDownStepOverMissionsThatAreNotOpen) {
  WorldMapScreen& map = NewMap();
  game->campaign.missionStatus[1] = MISSION_LOCKED;
  game->campaign.missionStatus[2] = MISSION_OPEN;
  game->campaign.missionStatus[3] = MISSION_DONE;
  const std::pair<int, int> steps[] = {{VK_DOWN, 2}, {VK_DOWN, 0}, {VK_UP, 2}, {VK_UP, 0}};
  for (auto [key, expected] : steps) {
    map.OnKey(key);
    EXPECT_EQ(map.selected, expected);
  }
  for (int i = 0; i < 4; ++i) game->campaign.missionStatus[i] = MISSION_FAILED;
  map.OnKey(VK_DOWN);
  map.OnKey(VK_UP);
  EXPECT_EQ(map.selected, 0);  // nothing open: the selection stays
}

TEST_F(WorldMapTest, TheCrossHairGlidesThreePixelsAFrameAndBeepsOnArrival) {
  WorldMapScreen& map = NewMap();
  map.crossX = map.targetX - 7;
  map.crossY = map.targetY;
  soundDevice.log->clear();
  Draw(3);
  EXPECT_EQ(map.crossX, map.targetX);
  EXPECT_EQ(map.arrived, 0);
  EXPECT_EQ(Beeps(), std::vector<int>({2}));  // the low beep on the first frame only
  Draw(1);
  EXPECT_EQ(map.arrived, 1);
  EXPECT_EQ(Beeps(), std::vector<int>({2, 1}));
  Draw(20);
  EXPECT_EQ(Beeps().size(), 2u);  // arrived: quiet
  EXPECT_EQ(map.counter, 24);

  // A long way: a low beep every 15 frames until it arrives, on the counts 0, 15 and 30 and not
  // one frame earlier.
  map.OnKey(VK_DOWN);
  map.crossX = map.targetX + 100;
  soundDevice.log->clear();
  const std::pair<int, std::vector<int>> steps[] = {{15, {2}},      {1, {2, 2}},    {14, {2, 2}},
                                                    {1, {2, 2, 2}}, {3, {2, 2, 2}}, {1, {2, 2, 2, 1}}};
  for (const auto& [frames, beeps] : steps) {
    Draw(frames);
    EXPECT_EQ(Beeps(), beeps) << "at count " << map.counter;
  }
}

TEST_F(WorldMapTest, TheBriefingTypesOutOneCharacterAFrame) {
  WorldMapScreen& map = NewMap();
  Draw(1);
  auto litInTextArea = [&](int x0, int x1) {
    int lit = 0;
    for (int y = 388; y < 398; ++y)
      for (int x = x0; x < x1; ++x) lit += display.Pixel(x, y) == PackColour(game->colours, 255, 255, 255);
    return lit;
  };
  EXPECT_GT(litInTextArea(0, 4), 0);  // "B"
  EXPECT_EQ(litInTextArea(4, 60), 0);
  Draw(2);
  EXPECT_GT(litInTextArea(8, 12), 0);  // "BEZ"
  EXPECT_EQ(litInTextArea(12, 60), 0);
  EXPECT_EQ(map.counter, 3);
}

TEST_F(WorldMapTest, RowsShowTheirStatusAndTheSelectionIsFramedInRed) {
  WorldMapScreen& map = NewMap();
  game->campaign.missionStatus[1] = MISSION_DONE;
  game->campaign.missionStatus[2] = MISSION_FAILED;
  map.OnKey(VK_DOWN);  // nothing else is open: the selection stays on ALPHA
  Draw(1);
  const int h = 10;
  EXPECT_EQ(display.Pixel(50, 0), PackColour(game->colours, 255, 0, 0));  // the red frame round row 0
  EXPECT_EQ(display.Pixel(92, h - 3), PackColour(game->colours, 255, 0, 0));
  EXPECT_EQ(display.Pixel(90, h + h - 4), PackColour(game->colours, 0, 100, 0));      // BETA accomplished
  EXPECT_EQ(display.Pixel(90, 2 * h + h - 4), PackColour(game->colours, 100, 0, 0));  // DELTA failed
  // GAMMA is locked: shaded, every other pixel black, shifted from line to line.
  const int y = 3 * h + 1;
  EXPECT_EQ(display.Pixel(1, y), 0);
  EXPECT_NE(display.Pixel(2, y), 0);
  EXPECT_NE(display.Pixel(1, y + 1), 0);
  EXPECT_EQ(display.Pixel(2, y + 1), 0);
  // Markers: the open mission's locator, the accomplished one's ticked locator, none for the others.
  auto at = [&](const fixtures::CampaignMission& m) { return display.Pixel(m.x + 98 + 1, m.y - 2 + 1); };
  auto missions = fixtures::FourMissions();
  EXPECT_EQ(at(missions[1]), PackColour(game->colours, 255, 255, 0));  // ALPHA
  EXPECT_EQ(at(missions[2]), PackColour(game->colours, 0, 255, 255));  // BETA
  EXPECT_EQ(at(missions[3]), PackColour(game->colours, 40, 48, 40));   // DELTA: the map picture
}

TEST_F(WorldMapTest, TheUnlockChordOpensEveryLockedMission) {
  WorldMapScreen& map = NewMap();
  for (int k : {'O', 'P', 'E'}) game->keyDown[k] = 1;
  map.OnKey('E');
  EXPECT_EQ(game->campaign.missionStatus[3], MISSION_LOCKED);  // three of the four keys are not enough
  game->keyDown['N'] = 1;
  map.OnKey('N');
  EXPECT_EQ(game->campaign.missionStatus[3], MISSION_OPEN);
}

TEST_F(WorldMapTest, EnterOpensTheShopForTheSelectedMission) {
  WorldMapScreen& map = NewMap();
  game->menuSprites.reset();
  map.OnKey(VK_DOWN);
  Draw(int(map.text.size()));  // typed out
  EXPECT_EQ(map.OnKey(VK_RETURN), 0);
  EXPECT_EQ(game->gameMode, MODE_SHOP);
  EXPECT_EQ(game->currentMission, 1);
  ASSERT_NE(game->shopScreen, nullptr);
  EXPECT_STREQ(game->shopScreen->mapFile, "maps\\beta.map");
  EXPECT_NE(game->menuSprites, nullptr);

  game->gameMode = MODE_WORLD_MAP;
  for (int i = 0; i < 4; ++i) game->campaign.missionStatus[i] = MISSION_FAILED;
  map.OnKey(VK_ESCAPE);
  EXPECT_STREQ(game->pendingMenuScript, "menu\\worldmap.mnu");
  EXPECT_EQ(map.OnKey(VK_RETURN), 1);  // nothing open to start
}

TEST_F(WorldMapTest, EnterOrAClickWhileTheBriefingTypesShowsItWholeAndTheNextGoesToTheShop) {
  WorldMapScreen& map = NewMap();
  auto litLines = [&] {  // text lines with something drawn, from y 388 on
    int lines = 0;
    for (int y = 388; y < 480; y += 10) {
      bool lit = false;
      for (int x = 0; x < 300 && !lit; ++x)
        lit = display.Pixel(x, y + 5) == PackColour(game->colours, 255, 255, 255);
      lines += lit;
    }
    return lines;
  };
  // The payment line and its line feed are the first 16 characters, typed in 16 frames.
  const int typed = int(map.text.size());
  ASSERT_EQ(map.text.find('\n'), 15u);
  Draw(16);
  EXPECT_EQ(litLines(), 1);
  EXPECT_EQ(map.OnKey(VK_RETURN), 1);
  EXPECT_EQ(game->gameMode, MODE_WORLD_MAP);
  Draw(1);
  EXPECT_EQ(litLines(), 2);  // the whole briefing at once
  EXPECT_EQ(map.counter, 17);
  EXPECT_EQ(map.OnKey(VK_RETURN), 0);  // then on to the shop
  EXPECT_EQ(game->gameMode, MODE_SHOP);

  // At the edge: with the last character still to come Enter only finishes; once it shows, it goes on.
  game->gameMode = MODE_WORLD_MAP;
  WorldMapScreen& again = NewMap();
  Draw(typed - 1);
  EXPECT_EQ(again.OnKey(VK_RETURN), 1);
  WorldMapScreen& last = NewMap();
  Draw(typed);
  EXPECT_EQ(last.OnKey(VK_RETURN), 0);

  // A left click beside the missions finishes the typing too; the right button does not.
  game->gameMode = MODE_WORLD_MAP;
  WorldMapScreen& clicked = NewMap();
  Draw(3);
  EXPECT_EQ(clicked.OnMouse(400, 450, platform::MOUSE_RIGHT), 1);
  Draw(1);
  EXPECT_EQ(litLines(), 1);
  EXPECT_EQ(clicked.OnMouse(400, 450, platform::MOUSE_LEFT), 1);
  Draw(1);
  EXPECT_EQ(litLines(), 2);
  EXPECT_EQ(game->gameMode, MODE_WORLD_MAP);
  // Another mission selected types its briefing afresh.
  clicked.OnKey(VK_DOWN);
  Draw(1);
  EXPECT_EQ(litLines(), 1);
}

TEST_F(WorldMapTest, TheMoneyStandsAtTheRightOfThePaymentLineAndFollowsTheCampaign) {
  const std::pair<int32_t, const char*> lines[] = {{0, "IHR VERM\xD6GEN: 0$"},
                                                   {20, "IHR VERM\xD6GEN: 20$"},
                                                   {999, "IHR VERM\xD6GEN: 999$"},
                                                   {1000, "IHR VERM\xD6GEN: 1.000$"},
                                                   {1250000, "IHR VERM\xD6GEN: 1.250.000$"},
                                                   {INT32_MAX, "IHR VERM\xD6GEN: 2.147.483.647$"},
                                                   {-5, "IHR VERM\xD6GEN: 0$"}};
  for (auto [money, line] : lines) EXPECT_EQ(MoneyLine(money), line) << money;

  // Every glyph 4 pixels wide: the line ends 4 pixels before the right edge.
  fixtures::PutFont("menu\\tinyfont.spr", "menu\\tinyfont.cnt",
                    " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.:$\xD6", 4, 10,
                    fixtures::FilePixel(255, 255, 255));
  game->tinyFont = std::make_unique<Font>();
  game->tinyFont->Load("menu\\tinyfont.spr", "menu\\tinyfont.cnt", game->colours);
  NewMap();
  auto lit = [&](int x) {
    for (int y = 389; y < 398; ++y)
      if (display.Pixel(x, y) == PackColour(game->colours, 255, 255, 255)) return true;
    return false;
  };
  // "IHR VERMÖGEN: 600$", 18 glyphs: from 564 to 635.
  Draw(1);
  EXPECT_FALSE(lit(563));
  EXPECT_TRUE(lit(564));
  EXPECT_TRUE(lit(634));
  EXPECT_FALSE(lit(635));
  // Paid: the same screen shows the new sum, two glyphs longer.
  game->campaign.money = 1200;
  Draw(1);
  EXPECT_FALSE(lit(555));
  EXPECT_TRUE(lit(556));
  EXPECT_TRUE(lit(634));
}

TEST_F(WorldMapTest, WhenEveryMissionIsOverTheCreditsEndTheCampaign) {
  // The statuses of the four missions before the map opens, and how many it opens.
  const struct {
    const char* name;
    uint8_t status[4];
    int32_t unlock;
    bool over;
  } rows[] = {
      {"all failed or accomplished", {MISSION_DONE, MISSION_DONE, MISSION_FAILED, MISSION_DONE}, 1, true},
      {"the last one opened now", {MISSION_DONE, MISSION_DONE, MISSION_FAILED, MISSION_LOCKED}, 1, false},
      {"one still open", {MISSION_DONE, MISSION_OPEN, MISSION_FAILED, MISSION_DONE}, 0, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    game->worldMap.reset();
    game->creditsScreen.reset();
    game->campaignFinished = 0;
    std::memcpy(game->campaign.missionStatus, r.status, 4);
    game->gameMode = MODE_MISSION;  // the mission just ended
    game->menuSprites.reset();
    {
      WorldMapScreen alone;  // the map itself leads nowhere
      EXPECT_EQ(alone.CampaignOver(), r.over);
      EXPECT_EQ(game->gameMode, MODE_MISSION);
    }
    app::EnterWorldMap(r.unlock);
    EXPECT_EQ(game->gameMode, r.over ? MODE_CREDITS : MODE_WORLD_MAP);
    EXPECT_EQ(game->campaignFinished, r.over ? 1 : 0);
    EXPECT_EQ(game->creditsScreen != nullptr, r.over);
    EXPECT_EQ(game->menuSprites != nullptr, r.over);  // the credits' pictures
    EXPECT_NE(game->worldMap, nullptr);               // stays beneath the credits
  }
}

TEST_F(WorldMapTest, AMissingListOrMapGivesAnEmptyListOrARewardOfNothing) {
  files::PutMemoryFile("menu\\maplist.dat", Bytes("maps\\gone.map GONE 5 5\n"));
  WorldMapScreen& map = NewMap();
  ASSERT_EQ(map.missionCount, 1);
  EXPECT_EQ(map.rewards[0], 0);
  EXPECT_EQ(map.text, "BEZAHLUNG: 000$\n");
  Draw(2);

  files::ClearMemoryFiles();
  game->gameMode = MODE_WORLD_MAP;
  WorldMapScreen empty;
  EXPECT_EQ(empty.missionCount, 0);
  EXPECT_EQ(game->gameMode, MODE_WORLD_MAP);  // an empty list is no finished campaign
  empty.OnKey(VK_DOWN);
  EXPECT_EQ(empty.OnKey(VK_RETURN), 1);
  empty.Frame(&display);  // no pictures, no font
}

}  // namespace
