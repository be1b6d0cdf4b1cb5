#include "frontend/shop_screen.h"

#include <cstdio>
#include <cstring>

#include "app/game_globals.h"
#include "app/language.h"
#include "app/screens.h"
#include "gfx/colour.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/virtual_keys.h"
#include "util/json_writer.h"
#include "weapons/weapon.h"

namespace {

// Holding these three letters together adds 100 to the money after any key (a tester's shortcut).
constexpr int kMoneyChord[3] = {'G', 'L', 'D'};

// Eleven rows, so Down wraps from the start row back to row 0, and Up from row 0 goes to the start
// row.
constexpr int32_t kRows = ShopScreen::kStartRow + 1;
constexpr int32_t kTop = 170;

}  // namespace

ShopScreen::ShopScreen(const char* file) {
  selector = MenuPicture("menu\\smallselector.spr");
  heading = MenuPicture("menu\\equipment.spr");
  background = MenuPicture("menu\\menu_bg.spr");
  size_t n = file ? strnlen(file, sizeof(mapFile) - 1) : 0;
  if (n) std::memcpy(mapFile, file, n);
  mapFile[n] = 0;
}

void ShopScreen::Frame(platform::Display* backBuffer) {
  LockedSurface s(backBuffer);
  if (!s.Ok()) return;
  uint16_t* px = s.pixels;
  const int pitch = s.pitch;
  DrawBackdrop(px, pitch, background, heading);
  Font* font = game->smallFont.get();
  if (!font) return;
  const int32_t lh = font->LineHeight();
  auto text = [&](const char* t, int32_t x, int32_t y) {
    font->DrawText(px, t, x, y, kScreenWidth - 1, kScreenHeight - 1, pitch, kScreenHeight);
  };
  char line[64];
  for (int32_t i = 0; i < kShopItems; ++i) {
    const ShopItem& item = ItemTable[i];
    const int32_t y = kTop + i * lh;
    // The goods are named in the item table's order.
    text(Text(TextId(TEXT_ITEM_PISTOL + i)), 130, y);
    std::snprintf(line, sizeof line, "%i", HeldCount(game->campaign, item));
    text(line, 430, y);
    std::snprintf(line, sizeof line, "%i$", item.price);
    text(line, 500, y);
  }
  text(Text(TEXT_START_MISSION), 130, kTop + 11 * lh);
  const int32_t rowY = kTop + (row == kStartRow ? 11 : row) * lh;
  if (selector) selector->Draw(px, 89, rowY + 9, pitch, kScreenHeight, -1);
  text(TextWithNumber(TEXT_SHOP_MONEY, std::to_string(game->campaign.money)).c_str(), 250, 130);
  if (!problem.empty()) text(problem.c_str(), 130, 130 + lh);
  if (game->mouseSeen) DrawMousePointer(px, pitch, game->mouseX, game->mouseY, game->colours);
}

void ShopScreen::Buy(int32_t index) {
  const ShopItem& item = ItemTable[index];
  CampaignRecord& c = game->campaign;
  // A purchase at the holding limit or without enough money does nothing, and the money stays as
  // it was.
  if (HeldCount(c, item) >= item.maxHeld) return;
  if (c.money < item.price) return;
  c.money -= item.price;
  ApplyPurchase(c, item);
}

int ShopScreen::OnKey(int vk) {
  if (vk == VK_RETURN && row == kStartRow) {
    if (app::EnterMission(mapFile)) return 0;
    // A mission whose map is missing or broken is not started: the shop stays and says so.
    problem = Text(TEXT_MISSION_NOT_LOADED);
    return 1;
  }
  if (vk == VK_RETURN) Buy(row);
  if (vk == VK_UP) row = row == 0 ? kStartRow : row - 1;
  if (vk == VK_DOWN) row = (row + 1) % kRows;
  bool chord = true;
  // The chord is checked after every key, arrows included.
  for (int k : kMoneyChord) chord = chord && game->keyDown[k];
  if (chord) game->campaign.money += 100;
  return 1;
}

int ShopScreen::OnMouse(int x, int y, int button) {
  const int32_t lh = game->smallFont ? game->smallFont->LineHeight() : 0;
  if (lh <= 0 || x < 89 || x >= kScreenWidth || y < kTop) return 1;
  int32_t line = (y - kTop) / lh;
  if (line == kStartRow) return 1;  // the empty line between the goods and the start
  if (line == kStartRow + 1) line = kStartRow;
  if (line > kStartRow) return 1;
  row = line;
  return button == platform::MOUSE_LEFT ? OnKey(VK_RETURN) : 1;
}

void ShopScreen::DumpJson(JsonWriter& w) const {
  w.BeginObject();
  w.Key("row");
  w.Int(row);
  w.EndObject();
}
