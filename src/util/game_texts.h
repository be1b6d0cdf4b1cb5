// The texts the game draws with its fonts, named once: the key each has in the text catalogues of the
// pack, its German wording (what the game shows without a catalogue, and what the German catalogue holds)
// and the place where it is drawn, which every translation must fit. The game and the content tool both
// take them from here. The pictures with words on them (menu items, headings) have twins of their own.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

enum TextId : int32_t {
  // lines of the mission's message list
  TEXT_GAME_SAVED,
  TEXT_SAVE_FAILED,
  TEXT_LOAD_FAILED,
  TEXT_PHASER_GIVEN,
  TEXT_MAGAZINE_EMPTY,
  TEXT_SILENCER_ON,
  TEXT_SILENCER_OFF,
  TEXT_SILENCER_HINT,
  TEXT_SCREENSHOT_SAVED,
  TEXT_SCREENSHOT_FAILED,
  // the designator's gauge
  TEXT_STRIKE_CALLED,
  TEXT_TARGET_MARKED,
  TEXT_NO_TARGET,
  // the PDA at a mission's end
  TEXT_PLAYER_DEAD,
  TEXT_ALL_DEAD,
  TEXT_TARGET_DEAD,
  TEXT_HOSTAGE_DEAD,
  TEXT_HOSTAGE_SAVED,
  TEXT_STRIKE_DONE,
  TEXT_KEY_MAIN_MENU,
  TEXT_KEY_RESTART,
  TEXT_KEY_QUICK_LOAD,
  // the shop: the goods in the order of the item table, then its own lines
  TEXT_ITEM_PISTOL,
  TEXT_ITEM_PISTOL_AMMO,
  TEXT_ITEM_SILENCER,
  TEXT_ITEM_MACHINE_GUN,
  TEXT_ITEM_MACHINE_GUN_AMMO,
  TEXT_ITEM_SNIPER_RIFLE,
  TEXT_ITEM_SNIPER_AMMO,
  TEXT_ITEM_ROCKET_LAUNCHER,
  TEXT_ITEM_ROCKET,
  TEXT_ITEM_TEAR_GAS,
  TEXT_START_MISSION,
  TEXT_SHOP_MONEY,
  TEXT_MISSION_NOT_LOADED,
  // the load and save screen
  TEXT_SLOT_EMPTY,
  TEXT_SLOT_QUICK,
  TEXT_SLOT_RESTART,
  TEXT_NO_SAVE_FOLDER,
  TEXT_SLOT_LOAD_FAILED,
  TEXT_SLOT_SAVE_FAILED,
  // the world map
  TEXT_PAYMENT,
  TEXT_MONEY,
  TEXT_THOUSANDS,
  // the title
  TEXT_PRESENTS,
  TEXT_COUNT
};

// Where a text is drawn: the font, the room it has and how the game changes its letters first.
enum TextFont : uint8_t { FONT_SMALL, FONT_TINY };
enum TextCase : uint8_t {
  CASE_AS_IS,
  CASE_UPPER,           // a..z upper-cased (the mission's messages)
  CASE_BRIEFING_UPPER,  // a..z and ä ö ü upper-cased (the world map's text)
};
struct TextPlace {
  TextFont font;
  int16_t width;   // pixels from the text's left edge
  int16_t lines;   // lines of the font, or 0 when `height` gives the box
  int16_t height;  // pixels, for the boxes that wrap
  TextCase letters;
  const char* name;  // said when a text does not fit
};

// The places, by the screens that draw there.
namespace text_place {
// The message list of a mission: one tiny line from x 20 to the screen's edge.
constexpr TextPlace kMessage{FONT_TINY, 619, 1, 0, CASE_UPPER, "a line of the mission's messages"};
// The label beside the designator's gauge, from x 169.
constexpr TextPlace kGauge{FONT_TINY, 470, 1, 0, CASE_AS_IS, "the label beside the designator's gauge"};
// The PDA's screen, (194, 116) to (450, 364).
constexpr TextPlace kPda{FONT_SMALL, 256, 0, 248, CASE_AS_IS, "the PDA's screen"};
// A good's name in the shop, from x 130 to just before its count at x 430.
constexpr TextPlace kShopItem{FONT_SMALL, 295, 1, 0, CASE_AS_IS, "a good's name in the shop"};
// A line of the shop or the save screen from x 130 to the screen's edge.
constexpr TextPlace kScreenLine{FONT_SMALL, 509, 1, 0, CASE_AS_IS, "a line from x 130"};
// The shop's money line, from x 250.
constexpr TextPlace kShopMoney{FONT_SMALL, 389, 1, 0, CASE_AS_IS, "the shop's money line"};
// A slot's row of the load and save screen, from x 130 to the end of its hatching at x 540.
constexpr TextPlace kSlot{FONT_SMALL, 410, 1, 0, CASE_AS_IS, "a row of the load and save screen"};
// The title's line, typed at (200, 75) with its cursor after it.
constexpr TextPlace kTitle{FONT_SMALL, 424, 1, 0, CASE_AS_IS, "the title's line"};
// A mission's name in the world map's list, 92 pixels wide.
constexpr TextPlace kMissionName{FONT_TINY, 92, 1, 0, CASE_UPPER, "the world map's list"};
// The world map's payment line and briefing, (0, 388) to the bottom right of the screen.
constexpr TextPlace kBriefing{FONT_TINY, 639, 0, 91, CASE_BRIEFING_UPPER, "the world map's briefing"};
// Parts of other texts, measured in them: the world map's payment and money lines (which share the first
// line of its text) and the separator of the thousands.
constexpr TextPlace kPart{FONT_TINY, 0, 0, 0, CASE_AS_IS, nullptr};
}  // namespace text_place

// The mark in a text where the game puts in a number.
constexpr const char* kTextSlot = "{}";

struct GameText {
  TextId id;
  const char* key;     // in the catalogues: lower case, digits, '.' and '_'
  const char* german;  // Windows-1252
  TextPlace place;
  const char* sample;  // what stands in for the number, when the text has one
};

// Every text, in TextId order.
inline constexpr GameText kGameTexts[TEXT_COUNT] = {
    {TEXT_GAME_SAVED, "message.game_saved", "spiel gespeichert", text_place::kMessage, nullptr},
    {TEXT_SAVE_FAILED, "message.save_failed", "konnte nicht speichern", text_place::kMessage, nullptr},
    {TEXT_LOAD_FAILED, "message.load_failed", "konnte nicht laden", text_place::kMessage, nullptr},
    {TEXT_PHASER_GIVEN, "message.phaser", "sie haben jetzt zorbek's phaser! (taste 8)", text_place::kMessage,
     nullptr},
    {TEXT_MAGAZINE_EMPTY, "message.magazine_empty", "magazin leer - r zum nachladen", text_place::kMessage,
     nullptr},
    {TEXT_SILENCER_ON, "message.silencer_on", "SCHALLD\xC4MPFER ANGEBRACHT", text_place::kMessage, nullptr},
    {TEXT_SILENCER_OFF, "message.silencer_off", "SCHALLD\xC4MPFER ABGENOMMEN", text_place::kMessage, nullptr},
    {TEXT_SILENCER_HINT, "message.silencer_hint", "X: SCHALLD\xC4MPFER AUFSETZEN", text_place::kMessage,
     nullptr},
    {TEXT_SCREENSHOT_SAVED, "message.screenshot_saved", "bildschirmfoto gespeichert", text_place::kMessage,
     nullptr},
    {TEXT_SCREENSHOT_FAILED, "message.screenshot_failed", "bildschirmfoto nicht gespeichert",
     text_place::kMessage, nullptr},
    {TEXT_STRIKE_CALLED, "gauge.strike_called", "LUFTSCHLAG ANGEFORDERT", text_place::kGauge, nullptr},
    {TEXT_TARGET_MARKED, "gauge.target_marked", "ZIEL MARKIERT - STILL HALTEN", text_place::kGauge, nullptr},
    {TEXT_NO_TARGET, "gauge.no_target", "KEIN ZIEL", text_place::kGauge, nullptr},
    {TEXT_PLAYER_DEAD, "pda.player_dead", "sie sind tot. schade.", text_place::kPda, nullptr},
    {TEXT_ALL_DEAD, "pda.all_dead", "alle gegner sind ausgeschaltet - sie haben es geschafft!",
     text_place::kPda, nullptr},
    {TEXT_TARGET_DEAD, "pda.target_dead", "ihr ziel ist tot - sie haben es geschafft!", text_place::kPda,
     nullptr},
    {TEXT_HOSTAGE_DEAD, "pda.hostage_dead", "die geisel ist tot. alles ist vorbei.", text_place::kPda,
     nullptr},
    {TEXT_HOSTAGE_SAVED, "pda.hostage_saved", "sie haben die geisel gerettet!", text_place::kPda, nullptr},
    {TEXT_STRIKE_DONE, "pda.strike_done",
     "gl\xFC"
     "ckwunsch, das ziel wurde zerst\xF6rt. der einsatz ist damit erfolgreich abgeschlossen.",
     text_place::kPda, nullptr},
    {TEXT_KEY_MAIN_MENU, "pda.key_main_menu", "enter: hauptmen\xFC", text_place::kPda, nullptr},
    {TEXT_KEY_RESTART, "pda.key_restart", "n: mission neu beginnen", text_place::kPda, nullptr},
    {TEXT_KEY_QUICK_LOAD, "pda.key_quick_load", "f7: quicksave laden", text_place::kPda, nullptr},
    {TEXT_ITEM_PISTOL, "shop.pistol", "pistole", text_place::kShopItem, nullptr},
    {TEXT_ITEM_PISTOL_AMMO, "shop.pistol_ammo", "pistolenmunition (12 schuss)", text_place::kShopItem,
     nullptr},
    {TEXT_ITEM_SILENCER, "shop.silencer", "schalld\xE4mpfer", text_place::kShopItem, nullptr},
    {TEXT_ITEM_MACHINE_GUN, "shop.machine_gun", "maschinengewehr", text_place::kShopItem, nullptr},
    {TEXT_ITEM_MACHINE_GUN_AMMO, "shop.machine_gun_ammo", "mg-munition (50 schuss)", text_place::kShopItem,
     nullptr},
    {TEXT_ITEM_SNIPER_RIFLE, "shop.sniper_rifle", "scharfsch\xFCtzengewehr", text_place::kShopItem, nullptr},
    {TEXT_ITEM_SNIPER_AMMO, "shop.sniper_ammo", "sniper-munition (3 schuss)", text_place::kShopItem, nullptr},
    {TEXT_ITEM_ROCKET_LAUNCHER, "shop.rocket_launcher", "raketenwerfer", text_place::kShopItem, nullptr},
    {TEXT_ITEM_ROCKET, "shop.rocket", "rakete", text_place::kShopItem, nullptr},
    {TEXT_ITEM_TEAR_GAS, "shop.tear_gas", "tr\xE4nengasgranate", text_place::kShopItem, nullptr},
    {TEXT_START_MISSION, "shop.start_mission", "mission beginnen", text_place::kScreenLine, nullptr},
    {TEXT_SHOP_MONEY, "shop.money", "ihr verm\xF6gen: {}$", text_place::kShopMoney, "99999999"},
    {TEXT_MISSION_NOT_LOADED, "shop.mission_not_loaded", "mission konnte nicht geladen werden",
     text_place::kScreenLine, nullptr},
    {TEXT_SLOT_EMPTY, "saves.empty", " -- leer --", text_place::kSlot, nullptr},
    {TEXT_SLOT_QUICK, "saves.quick_save", "quicksave", text_place::kSlot, nullptr},
    {TEXT_SLOT_RESTART, "saves.restart", "mission neu beginnen", text_place::kSlot, nullptr},
    {TEXT_NO_SAVE_FOLDER, "saves.no_folder", "kein ordner f\xFCr spielst\xE4nde", text_place::kScreenLine,
     nullptr},
    {TEXT_SLOT_LOAD_FAILED, "saves.load_failed", "konnte nicht laden", text_place::kScreenLine, nullptr},
    {TEXT_SLOT_SAVE_FAILED, "saves.save_failed", "konnte nicht speichern", text_place::kScreenLine, nullptr},
    {TEXT_PAYMENT, "map.payment", "Bezahlung: {}$", text_place::kPart, nullptr},
    {TEXT_MONEY, "map.money", "IHR VERM\xD6GEN: {}$", text_place::kPart, nullptr},
    {TEXT_THOUSANDS, "map.thousands", ".", text_place::kPart, nullptr},
    {TEXT_PRESENTS, "title.presents", "Tarnwick proudly presents:", text_place::kTitle, nullptr},
};

constexpr bool TextsInIdOrder() {
  for (int i = 0; i < TEXT_COUNT; ++i)
    if (kGameTexts[i].id != i) return false;
  return true;
}
static_assert(TextsInIdOrder(), "kGameTexts lists every text in TextId order");

// `text` with its number mark replaced by `value` (the first mark only; a text without one stays as it is).
inline std::string FillInNumber(const std::string& text, const std::string& value) {
  const size_t at = text.find(kTextSlot);
  if (at == std::string::npos) return text;
  return text.substr(0, at) + value + text.substr(at + 2);
}

// The marks of a text.
inline int CountNumberSlots(const std::string& text) {
  int n = 0;
  for (size_t at = text.find(kTextSlot); at != std::string::npos; at = text.find(kTextSlot, at + 2)) ++n;
  return n;
}

// The message the PDA shows when the agent is dead, with the keys that lead on from there: `text(id)`
// gives a text in the language shown.
template <typename TextOf>
std::string DeathMessage(TextOf text, bool canRestart, bool canQuickLoad) {
  std::string out = text(TEXT_PLAYER_DEAD);
  out += "\n\n";
  out += text(TEXT_KEY_MAIN_MENU);
  if (canRestart) out += std::string("\n") + text(TEXT_KEY_RESTART);
  if (canQuickLoad) out += std::string("\n") + text(TEXT_KEY_QUICK_LOAD);
  return out;
}

// The world map's payment line of a reward, with its line feed: the thousands after a separator, and
// below 1000 three digits ("Bezahlung: 12.500$", "Bezahlung: 050$").
template <typename TextOf>
std::string PaymentText(TextOf text, int32_t reward) {
  char digits[32];
  if (reward >= 1000)
    std::snprintf(digits, sizeof digits, "%i%s%.3i", reward / 1000, text(TEXT_THOUSANDS), reward % 1000);
  else
    std::snprintf(digits, sizeof digits, "%.3i", reward);
  return FillInNumber(text(TEXT_PAYMENT), digits) + "\n";
}

// The world map's money line: every three digits grouped ("IHR VERMÖGEN: 1.250.000$").
template <typename TextOf>
std::string MoneyText(TextOf text, int32_t money) {
  std::string digits = std::to_string(money < 0 ? 0 : money);
  for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(size_t(i), text(TEXT_THOUSANDS));
  return FillInNumber(text(TEXT_MONEY), digits);
}

// The key of a mission's name and briefing in a catalogue: "mission.NAME" and "briefing.NAME" for the map
// file maps\NAME.map (the file's own name, without its folder and ending, in lower case).
inline std::string MapStem(const std::string& mapFile) {
  std::string stem = mapFile;
  const size_t slash = stem.find_last_of("\\/");
  if (slash != std::string::npos) stem = stem.substr(slash + 1);
  const size_t dot = stem.rfind('.');
  if (dot != std::string::npos) stem.resize(dot);
  for (char& c : stem)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return stem;
}
inline std::string MissionNameKey(const std::string& mapFile) {
  return "mission." + MapStem(mapFile);
}
inline std::string BriefingKey(const std::string& mapFile) {
  return "briefing." + MapStem(mapFile);
}
