// A text catalogue (text\english.cat) from the fuzzer, shown in English: read at start as the game reads
// it (one it refuses must leave the German texts); one it takes has every text of the game looked up,
// filled in and drawn where the game draws it, and shows on the world map with two missions whose names
// and briefings it may hold, the shop, the load screen and a mission's end on the PDA.
#include <cstring>

#include "app/game_globals.h"
#include "app/language.h"
#include "frontend/load_save_screen.h"
#include "frontend/pda_message_box.h"
#include "frontend/shop_screen.h"
#include "frontend/world_map_screen.h"
#include "fuzz_common.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "util/byte_reader.h"
#include "util/text_catalogue.h"

namespace {

std::vector<uint8_t> MissionMap(int32_t reward, const char* briefing) {
  ByteWriter w;
  w.Bytes("GRID", 4);
  w.I32(2);
  w.I32(2);
  w.FixedString("t.til", 64);
  w.I32(0);
  w.I32(0);
  w.I32(2);
  for (int i = 0; i < 36; ++i) w.U8(0);
  for (int i = 0; i < 4; ++i) w.U8(0);
  w.U32(0);
  w.I32(0);
  w.I32(reward);
  for (int i = 0; i < 4; ++i) w.I32(0);
  w.FixedString(briefing, 2000);
  w.U32(0);
  return w.data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  FuzzPutFonts();
  files::PutMemoryFile("text\\english.cat", FuzzBytes(data, size));
  files::PutMemoryFile("maps\\hafentor.map", MissionMap(700, "drei bewaffnete"));
  files::PutMemoryFile("maps\\werft.map", MissionMap(123456, "die werft"));
  const std::string list = "maps\\hafentor.map H 1 2\nmaps\\werft.map W 3 4\n";
  files::PutMemoryFile("menu\\maplist.dat", std::vector<uint8_t>(list.begin(), list.end()));
  platform::headless::HeadlessDisplay display(640, false, true);
  game->options = WithLanguage(0, LANGUAGE_ENGLISH);
  game->smallFont = std::make_unique<Font>();
  game->smallFont->Load("menu\\smallfont.spr", "menu\\smallfont.cnt", game->colours);
  game->tinyFont = std::make_unique<Font>();
  game->tinyFont->Load("menu\\tinyfont.spr", "menu\\tinyfont.cnt", game->colours);
  game->menuSprites = std::make_unique<SpriteCache>(game->colours);
  LoadTextCatalogues();
  // A catalogue the parser took holds only what the game may show; one it refused leaves the German,
  // which the screens show every time (so only the catalogues taken go on to them).
  const TextCatalogue* c = game->catalogues[LANGUAGE_ENGLISH].get();
  if (!c) {
    if (std::strcmp(Text(TEXT_GAME_SAVED), kGameTexts[TEXT_GAME_SAVED].german) != 0) __builtin_trap();
    return 0;
  }
  for (const auto& [key, text] : c->texts)
    if (!IsTextKey(key) || !IsCatalogueText(text)) __builtin_trap();

  std::vector<uint16_t> screen(size_t(640) * 480);
  for (int id = 0; id < TEXT_COUNT; ++id) {
    const std::string text = TextWithNumber(TextId(id), "1234567");
    const TextPlace& p = kGameTexts[id].place;
    Font* font = p.font == FONT_SMALL ? game->smallFont.get() : game->tinyFont.get();
    font->DrawText(screen.data(), text.c_str(), 130, 116, 130 + p.width, 479, 640, 480);
    font->Measure(text.c_str(), p.width, 248);
  }
  const std::string death = DeathMessage(Text, true, true);
  {
    PdaMessageBox box(death.c_str());
    box.Draw(screen.data(), 640, 480);
    box.age = 4000;  // typed out whole
    box.Draw(screen.data(), 640, 480);
  }
  game->worldMap = std::make_unique<WorldMapScreen>();
  for (int frame = 0; frame < 2; ++frame) game->worldMap->Frame(&display);
  game->shopScreen = std::make_unique<ShopScreen>("maps\\hafentor.map");
  game->shopScreen->Frame(&display);
  game->saveLoadScreen = std::make_unique<LoadSaveScreen>(false);
  game->saveLoadScreen->Frame(&display);
  game->saveLoadScreen.reset();
  game->shopScreen.reset();
  game->worldMap.reset();
  return 0;
}
