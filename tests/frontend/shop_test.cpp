// The equipment shop: goods bought with every refusal, the selection, the money chord, the screen's rows,
// and "mission beginnen" starting the mission (or refusing a map that cannot be loaded).
#include <gtest/gtest.h>

#include "app/app.h"
#include "entities/player.h"
#include "fixtures/campaign_fixtures.h"
#include "frontend/shop_screen.h"
#include "gfx/colour.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"
#include "weapons/weapon.h"

namespace {

// The goods in the order of the shop's rows; a value indexes both ItemTable and the price list of
// the purchase test.
enum Row { PISTOL, PISTOL_AMMO, SILENCER, MG, MG_AMMO, RIFLE, RIFLE_AMMO, LAUNCHER, ROCKET, GRENADE };

// Each test starts from a reset campaign using the four-mission fixture, with a shop for the alpha
// map.
class ShopTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    fixtures::PutCampaign(fixtures::FourMissions());
    game->menuSprites = std::make_unique<SpriteCache>(game->colours);
    app::ResetCampaign();
    shop = std::make_unique<ShopScreen>("maps\\alpha.map");
  }
  // Sets the row directly instead of stepping to it, then presses Enter once per purchase.
  void Buy(int row, int times = 1) {
    shop->row = row;
    for (int i = 0; i < times; ++i) shop->OnKey(VK_RETURN);
  }
  // Counts how many of the row's item the campaign holds.
  int Held(int row) { return HeldCount(game->campaign, ItemTable[row]); }
  std::unique_ptr<ShopScreen> shop;
};

TEST_F(ShopTest, PurchasesCostTheirPriceUntilTheMoneyRunsOut) {
  game->campaign.money = 500;
  Buy(PISTOL);
  EXPECT_EQ(Held(PISTOL), 1);
  EXPECT_EQ(game->campaign.owned[SLOT_PISTOL], 1);
  // The pistol costs 500, so buying it takes all the money.
  EXPECT_EQ(game->campaign.money, 0);
  Buy(PISTOL_AMMO);
  EXPECT_EQ(Held(PISTOL_AMMO), 0);  // 80 is more than nothing
  EXPECT_EQ(game->campaign.money, 0);
  // Every good: a dollar short is refused, the exact price buys it and leaves nothing.
  const int prices[] = {500, 80, 250, 1200, 200, 5000, 750, 4000, 500, 350};
  for (int row = PISTOL; row <= GRENADE; ++row) {
    // Resetting the campaign before each row makes the held count start at zero.
    app::ResetCampaign();
    game->campaign.money = prices[row] - 1;
    Buy(row);
    EXPECT_EQ(Held(row), 0) << row;
    EXPECT_EQ(game->campaign.money, prices[row] - 1) << row;
    game->campaign.money = prices[row];
    Buy(row);
    EXPECT_EQ(Held(row), 1) << row;
    EXPECT_EQ(game->campaign.money, 0) << row;
  }
}

// Each good is capped at its own count, and a purchase past that cap is refused without charging.
TEST_F(ShopTest, EachGoodStopsAtItsLimit) {
  struct Case {
    Row row;
    int limit;
  };
  const Case cases[] = {{PISTOL, 1}, {PISTOL_AMMO, 20}, {SILENCER, 1}, {MG, 1},     {MG_AMMO, 20},
                        {RIFLE, 1},  {RIFLE_AMMO, 12},  {LAUNCHER, 1}, {ROCKET, 5}, {GRENADE, 8}};
  for (const Case& c : cases) {
    // A million covers the dearest run, for example 20 magazines at 200, which is 4000.
    game->campaign.money = 1000000;
    Buy(c.row, c.limit - 1);
    EXPECT_EQ(Held(c.row), c.limit - 1) << c.row;
    Buy(c.row);  // the last one allowed
    EXPECT_EQ(Held(c.row), c.limit) << c.row;
    const int money = game->campaign.money;
    Buy(c.row);  // one beyond: refused, nothing paid
    EXPECT_EQ(Held(c.row), c.limit) << c.row;
    EXPECT_EQ(game->campaign.money, money) << c.row;
  }
}

TEST_F(ShopTest, AmmunitionAndTheSilencerCanBeBoughtWithoutTheWeapon) {
  game->campaign.money = 1000;
  Buy(MG_AMMO);
  Buy(SILENCER);
  EXPECT_EQ(game->campaign.owned[SLOT_MACHINE_GUN], 0);
  EXPECT_EQ(Held(MG_AMMO), 1);
  EXPECT_EQ(Held(SILENCER), 1);
  // Both purchases go through even without the machine gun: 1000 - 200 - 250 = 550 remains.
  EXPECT_EQ(game->campaign.money, 1000 - 200 - 250);
}

TEST_F(ShopTest, TheSelectionWrapsOverElevenRows) {
  // Up from the starting row wraps to kStartRow, and Down from kStartRow wraps to row 0, so
  // kStartRow is the last of eleven rows.
  shop->OnKey(VK_UP);
  EXPECT_EQ(shop->row, ShopScreen::kStartRow);
  shop->OnKey(VK_DOWN);
  EXPECT_EQ(shop->row, 0);
  for (int i = 0; i < 10; ++i) shop->OnKey(VK_DOWN);
  EXPECT_EQ(shop->row, 10);
  // Escape neither moves the selection nor loads a level.
  shop->OnKey(VK_ESCAPE);  // no way out but the mission
  EXPECT_EQ(shop->row, 10);
  EXPECT_EQ(game->level, nullptr);
}

TEST_F(ShopTest, TheMoneyChordAddsAHundredAfterAnyKeyWhileAllThreeAreHeld) {
  const int before = game->campaign.money;
  game->keyDown['G'] = game->keyDown['L'] = 1;
  // Only G and L are held, so no money is added.
  shop->OnKey('L');
  EXPECT_EQ(game->campaign.money, before);
  game->keyDown['D'] = 1;
  shop->OnKey('D');
  EXPECT_EQ(game->campaign.money, before + 100);
  // Once all three are held, every key adds 100, including a move key.
  shop->OnKey(VK_DOWN);  // a move counts as well
  EXPECT_EQ(game->campaign.money, before + 200);
}

TEST_F(ShopTest, MissionBeginnenStartsTheMissionWithTheBoughtEquipment) {
  // The pistol at 500 plus a magazine at 80 leaves 20 of the 600.
  game->campaign.money = 600;
  Buy(PISTOL);
  Buy(PISTOL_AMMO);
  shop->row = ShopScreen::kStartRow;
  EXPECT_EQ(shop->OnKey(VK_RETURN), 0);
  EXPECT_EQ(game->gameMode, MODE_MISSION);
  ASSERT_NE(game->level, nullptr);
  EXPECT_STREQ(game->level->mapName, "maps\\alpha.map");
  EXPECT_EQ(game->level->player->equipment.owned[SLOT_PISTOL], 1);
  // The magazine bought with it is in the pistol: the agent loads before setting out.
  EXPECT_EQ(game->level->player->equipment.ammo[SLOT_PISTOL].magazines, 0);
  // The bought magazine is already loaded into the pistol, so it holds 12 rounds and no spare
  // magazines.
  EXPECT_EQ(game->level->player->equipment.ammo[SLOT_PISTOL].rounds, 12);
  // Starting the mission frees the menu sprites and resets the tick count.
  EXPECT_EQ(game->menuSprites, nullptr);
  EXPECT_EQ(game->gameTicks, 0u);
}

TEST_F(ShopTest, AMapThatCannotBeLoadedIsNotStartedAndTheShopSaysSo) {
  // The map file exists but cannot be loaded, so OnKey returns 1, no level is made and the menu
  // sprites stay.
  files::PutMemoryFile("maps\\alpha.map", fixtures::Bytes("GRID but nothing more"));
  shop->row = ShopScreen::kStartRow;
  EXPECT_EQ(shop->OnKey(VK_RETURN), 1);
  EXPECT_EQ(game->level, nullptr);
  EXPECT_NE(game->menuSprites, nullptr);
  EXPECT_EQ(shop->problem, "mission konnte nicht geladen werden");
}

TEST_F(ShopTest, TheScreenShowsEveryRowCountPriceAndTheMoney) {
  fixtures::PutFont("menu\\smallfont.spr", "menu\\smallfont.cnt", " 0123456789$abcdefghijklmnopqrstuvwxyz", 6,
                    25, fixtures::FilePixel(255, 255, 255));
  game->smallFont = std::make_unique<Font>();
  game->smallFont->Load("menu\\smallfont.spr", "menu\\smallfont.cnt", game->colours);
  game->campaign.money = 1000;
  Buy(ROCKET, 3);
  shop->row = ROCKET;
  shop->Frame(&display);
  const uint16_t white = PackColour(game->colours, 255, 255, 255);
  // Rows start at y 170 and are 25 pixels apart, the font's glyph height, so the rocket row is at
  // 170 + 8 * 25 = 370.
  const int rocketY = 170 + ROCKET * 25;
  EXPECT_EQ(display.Pixel(130, rocketY + 5), white);        // "rakete"
  EXPECT_EQ(display.Pixel(430, rocketY + 5), white);        // held "3"
  EXPECT_EQ(display.Pixel(500, rocketY + 5), white);        // "500$"
  EXPECT_EQ(display.Pixel(130, 170 + 11 * 25 + 5), white);  // "mission beginnen", a line below the goods
  // The blank line at row 10's height is filled with the shop's dark background colour.
  EXPECT_EQ(display.Pixel(130, 170 + 10 * 25 + 5), PackColour(game->colours, 8, 8, 32));  // the empty line
  // The orange selector is drawn left of the selected row at x 95.
  EXPECT_EQ(display.Pixel(95, rocketY + 9 + 2), PackColour(game->colours, 255, 160, 0));  // the selector
  EXPECT_EQ(display.Pixel(250, 135), white);  // "ihr vermögen: ..."
}

}  // namespace
