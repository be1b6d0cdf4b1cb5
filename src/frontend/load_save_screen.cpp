/*
 * Reads, writes and lists the save slots, and runs the screen that loads or saves them. SlotFields
 * holds the one field order that both ParseSaveSlot and SaveSlotBytes go through, so a file
 * written here parses back the same. FillSlots builds the slot list from the files. OnKey, OnText
 * and OnMouse move the selection or build typedName, and Enter leads to LoadSelected or, after a
 * name is typed, to SaveSelected. A failure leaves the screen open with a line in problem.
 */
#include "frontend/load_save_screen.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "app/game_globals.h"
#include "app/language.h"
#include "app/screens.h"
#include "frontend/world_map_screen.h"
#include "gfx/colour.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"
#include "util/field_io.h"
#include "util/json_writer.h"
#include "weapons/weapon.h"

namespace {

constexpr int32_t kTop = 170;

// Hatches a row that cannot be chosen: two black pixels in three, shifted by one on every other line.
void HatchRow(uint16_t* px, int pitch, int32_t top) {
  // Covers 26 lines from top. The start column alternates between 130 and 131, so the black pairs
  // shift on every other line.
  for (int32_t y = top; y <= top + 25; ++y)
    for (int32_t x = ((y - top) & 1) ? 131 : 130; x <= 540; x += 3) {
      PutPixel(px, x, y, 0, pitch);
      PutPixel(px, x + 1, y, 0, pitch);
    }
}

void CopyText(char* dst, size_t size, const char* src) {
  // Cuts src to size - 1 characters and always terminates it; for example, a 40-character name
  // copied into a 33-byte buffer keeps 32.
  size_t n = strnlen(src, size - 1);
  std::memcpy(dst, src, n);
  dst[n] = 0;
}

// A slot file: "SAVE", the slot's name, the campaign record's 34 words. Bytes after them mean nothing.
struct SlotFile {
  char name[33] = {};
  uint32_t campaign[CampaignRecord::kWords] = {};
};

template <class Io, class S>
void SlotFields(Io& io, S& s) {
  // One field order serves both directions: Io either fills s as a reader or reads it as a writer,
  // so a layout change here changes the file format both ways.
  io.Magic("SAVE");
  io.TerminatedText(s.name, 32);
  for (auto& word : s.campaign) io.U32(word);
}

}  // namespace

std::string SaveSlotName(int slot) {
  char name[32];
  // %.2i pads to two digits, so slot 3 gives save\save03.sav.
  std::snprintf(name, sizeof name, "save\\save%.2i.sav", slot);
  return name;
}

std::optional<SaveSlotRecord> ParseSaveSlot(const std::vector<uint8_t>& bytes) {
  SlotFile f;
  ByteReader in(bytes);
  FieldReader io(in);
  SlotFields(io, f);
  // The reader reports a failure when the bytes run short or the magic differs, and the fields are
  // then not used.
  if (!in.Ok()) return std::nullopt;
  SaveSlotRecord r;
  std::memcpy(r.name, f.name, sizeof r.name);
  r.campaign.FromWords(f.campaign);
  // Bytes that parse but hold an implausible campaign are rejected as well.
  if (!CampaignIsPlausible(r.campaign)) return std::nullopt;
  return r;
}

std::vector<uint8_t> SaveSlotBytes(const SaveSlotRecord& record) {
  SlotFile f;
  SetText(f.name, record.name);
  record.campaign.ToWords(f.campaign);
  ByteWriter out;
  FieldWriter io(out);
  SlotFields(io, std::as_const(f));
  return out.data;
}

std::optional<SaveSlotRecord> ReadSaveSlot(int slot) {
  std::vector<uint8_t> bytes;
  if (!files::ReadAll(SaveSlotName(slot), bytes, 4096)) return std::nullopt;
  return ParseSaveSlot(bytes);
}

bool WriteSaveSlot(int slot, const SaveSlotRecord& record) {
  return files::WriteAtomic(SaveSlotName(slot), SaveSlotBytes(record));
}

char SlotNameChar(int vk) {
  // Virtual key codes of letters are the capitals, so 'Q' yields 'q'.
  if (vk >= 'A' && vk <= 'Z') return char(vk - 'A' + 'a');
  if ((vk >= '0' && vk <= '9') || vk == VK_SPACE) return char(vk);
  return 0;
}

char SlotNameTextChar(int c) {
  switch (c) {
    case 0xE4:
    case 0xC4:
      return char(0xE4);  // ä
    case 0xF6:
    case 0xD6:
      return char(0xF6);  // ö
    case 0xFC:
    case 0xDC:
      return char(0xFC);  // ü
    case 0xDF:
      return char(0xDF);  // ß
    default:
      return 0;
  }
}

void LoadSaveScreen::OnText(int character) {
  const char c = SlotNameTextChar(character);
  // At most 31 characters, so the terminator still fits into the 32-byte typedName.
  if (!editing || !c || typedLength >= 31) return;
  typedName[typedLength++] = c;
  typedName[typedLength] = 0;
}

LoadSaveScreen::LoadSaveScreen(bool save) {
  saveMode = save ? 1 : 0;
  selector = MenuPicture("menu\\smallselector.spr");
  heading = MenuPicture(save ? "menu\\save_large.spr" : "menu\\load_large.spr");
  background = MenuPicture("menu\\menu_bg.spr");
  // Saving starts on slot 1, since slot 0 cannot be chosen there.
  selected = save ? 1 : 0;
  FillSlots();
  // Without a user folder (it could not be made at start-up) nothing is kept: said before a name is
  // typed in vain.
  if (files::UserDir().empty()) problem = Text(TEXT_NO_SAVE_FOLDER);
}

void LoadSaveScreen::FillSlots() {
  // Slot 0 counts as used only because the quick save file exists; its content is not read here.
  const bool quick = files::Exists("save\\quick.sav");
  slots[0].used = quick ? 1 : 0;
  CopyText(slots[0].name, sizeof slots[0].name, Text(quick ? TEXT_SLOT_QUICK : TEXT_SLOT_EMPTY));
  for (int i = 1; i < kSaveSlots; ++i) {
    std::optional<SaveSlotRecord> r = ReadSaveSlot(i);
    slots[i].used = r ? 1 : 0;
    CopyText(slots[i].name, sizeof slots[i].name, r ? r->name : Text(TEXT_SLOT_EMPTY));
  }
  restartUsed = files::Exists(kMissionStartSaveName) ? 1 : 0;
}

int32_t LoadSaveScreen::RowCount() const {
  return saveMode ? kSaveSlots : kSaveSlots + 1;
}

void LoadSaveScreen::Frame(platform::Display* backBuffer) {
  LockedSurface s(backBuffer);
  if (!s.Ok()) return;
  uint16_t* px = s.pixels;
  const int pitch = s.pitch;
  DrawBackdrop(px, pitch, background, heading);
  Font* font = game->smallFont.get();
  const int32_t lh = font ? font->LineHeight() : 0;
  for (int i = 0; i < kSaveSlots; ++i) {
    const int32_t y = kTop + i * lh;
    std::string text = slots[i].name;
    // The selected row shows the name being typed, with a cursor, in place of the slot's name.
    if (editing && i == selected) text = std::string(typedName, size_t(typedLength)) + "_";
    if (font)
      font->DrawText(px, text.c_str(), 130, y, kScreenWidth - 1, kScreenHeight - 1, pitch, kScreenHeight);
    if (i == selected && selector) selector->Draw(px, 89, y + 9, pitch, kScreenHeight, -1);
  }
  // The quick save is written in missions only: its row is hatched out here.
  if (saveMode) HatchRow(px, pitch, kTop);
  // Without a font, lh is 0 and the restart row is left out.
  if (!saveMode && lh > 0) {
    const int32_t y = kTop + kRestartRow * lh;
    if (font)
      font->DrawText(px, Text(TEXT_SLOT_RESTART), 130, y, kScreenWidth - 1, kScreenHeight - 1, pitch,
                     kScreenHeight);
    if (selected == kRestartRow && selector) selector->Draw(px, 89, y + 9, pitch, kScreenHeight, -1);
    // No mission begun yet (or its start save is gone): nothing to go back to.
    if (!restartUsed) HatchRow(px, pitch, y);
  }
  if (font && !problem.empty())
    font->DrawText(px, problem.c_str(), 130, 130, kScreenWidth - 1, kScreenHeight - 1, pitch, kScreenHeight);
  if (game->mouseSeen) DrawMousePointer(px, pitch, game->mouseX, game->mouseY, game->colours);
}

void LoadSaveScreen::ReturnToMenu() {
  if (game->level)
    app::Enter(MODE_MISSION_MENU);
  else
    app::Enter(game->worldMap ? MODE_WORLD_MAP_MENU : MODE_MAIN_MENU);
}

int LoadSaveScreen::LoadMission(bool fromStart) {
  if (!app::EnterSavedMission(fromStart)) problem = Text(TEXT_SLOT_LOAD_FAILED);
  return 1;  // this screen stays behind, undrawn, until the next one replaces it
}

int LoadSaveScreen::LoadSelected() {
  // The restart row loads only when FillSlots saw a start save; an empty slot does nothing.
  if (selected == kRestartRow) return restartUsed ? LoadMission(true) : 1;
  if (!slots[selected].used) return 1;
  if (selected == 0) return LoadMission(false);
  std::optional<SaveSlotRecord> r = ReadSaveSlot(selected);
  if (!r) {
    // Changed or removed since the list was read.
    FillSlots();
    problem = Text(TEXT_SLOT_LOAD_FAILED);
    return 1;
  }
  // The slot's campaign record replaces the running one before EndCampaign is called and the world
  // map is entered.
  game->campaign = r->campaign;
  app::EndCampaign();
  app::EnterWorldMap(0);  // or the credits of a finished campaign
  return 0;
}

int LoadSaveScreen::SaveSelected() {
  SaveSlotRecord r;
  // The typed name goes into the record even when it is empty.
  CopyText(r.name, sizeof r.name, typedName);
  r.campaign = game->campaign;
  if (!WriteSaveSlot(selected, r)) {
    // The old save is still whole; the player sees that this one did not happen.
    problem = Text(TEXT_SLOT_SAVE_FAILED);
    return 1;
  }
  if (game->worldMap)
    app::Enter(MODE_WORLD_MAP);
  else
    ReturnToMenu();
  return 0;
}

int LoadSaveScreen::OnKey(int vk) {
  // Escape is checked first, so it leaves the screen even while a name is being typed.
  if (vk == VK_ESCAPE) {
    ReturnToMenu();
    return 0;
  }
  if (editing) {
    if (vk == VK_BACK) {
      if (typedLength > 0) typedName[--typedLength] = 0;
    } else if (vk == VK_RETURN) {
      editing = 0;
      return SaveSelected();
    } else if (char c = SlotNameChar(vk); c && typedLength < 31) {
      typedName[typedLength++] = c;
      typedName[typedLength] = 0;
    }
    return 1;
  }
  switch (vk) {
    case VK_RETURN:
      if (!saveMode) return LoadSelected();
      editing = 1;
      typedLength = 0;
      typedName[0] = 0;
      problem.clear();
      return 1;
    case VK_UP:
      // When saving, up from slot 1 wraps to slot 10, skipping the quick save.
      if (saveMode)
        selected = selected <= 1 ? kSaveSlots - 1 : selected - 1;
      else
        selected = selected == 0 ? RowCount() - 1 : selected - 1;
      return 1;
    case VK_DOWN:
      // Example when saving: from slot 10, (10 + 1) % 11 is 0, which is moved on to 1. When
      // loading, the restart row gives 12 % 12 = 0.
      selected = (selected + 1) % RowCount();
      if (saveMode && selected == 0) selected = 1;
      return 1;
    default:
      return 1;
  }
}

int LoadSaveScreen::OnMouse(int x, int y, int button) {
  const int32_t lh = game->smallFont ? game->smallFont->LineHeight() : 0;
  if (editing || lh <= 0 || x < 89 || x >= kScreenWidth || y < kTop) return 1;
  // Rows are one line apart from kTop: with lh 20, y 215 gives (215 - 170) / 20 = 2.
  const int32_t slot = (y - kTop) / lh;
  // Below the last row, or on slot 0 when saving, the pointer selects nothing.
  if (slot >= RowCount() || (saveMode && slot == 0)) return 1;
  selected = slot;
  return button == platform::MOUSE_LEFT ? OnKey(VK_RETURN) : 1;
}

void LoadSaveScreen::DumpJson(JsonWriter& w) const {
  // Writes the screen's state as one object; problem, typedName and typedLength are not part of
  // it.
  w.BeginObject();
  w.Key("mode");
  w.Int(saveMode);
  w.Key("selected");
  w.Int(selected);
  w.Key("editing");
  w.Int(editing);
  w.Key("slots");
  w.BeginArray();
  for (const Slot& s : slots) {
    w.BeginObject();
    w.Key("used");
    w.Int(s.used);
    w.Key("name");
    w.Str(s.name);
    w.EndObject();
  }
  w.EndArray();
  w.Key("restart");
  w.Int(restartUsed);
  w.EndObject();
}
