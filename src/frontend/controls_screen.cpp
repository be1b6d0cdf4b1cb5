#include "frontend/controls_screen.h"

#include <algorithm>
#include <cstdio>

#include "app/game_globals.h"
#include "gfx/colour.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "platform/virtual_keys.h"
#include "util/json_writer.h"

namespace {

// ---------------------------------------------------------------------------------------------------------
// Every text the player reads on the controls screen, in one place (German, lower case as the game's texts
// are; Windows-1252 escapes). The English twins belong beside them.
struct ControlsTexts {
  const char* actions[ACTION_COUNT];  // by ControlAction
  const char* columnAction;
  const char* columnKey;
  const char* columnButton;
  const char* standardRow;
  const char* backRow;
  const char* noKey;
  const char* pressKey;
  const char* pressButton;
  const char* hintKey;
  const char* hintButton;
  const char* hintStandard;
  const char* hintBack;
  const char* hintWaiting;
  const char* keyTaken;     // %s: the action that lost its key
  const char* buttonTaken;  // %s: the action that lost its button
  const char* keyFixed;     // a key that keeps its own meaning was pressed
  const char* buttonFixed;  // a button that keeps its own meaning was pressed
  const char* standardDone;
  const char* notSaved;
  const char* otherKey;  // %i: a key without a name of its own
};
constexpr ControlsTexts kText = {
    {
        "vorw\xE4rts gehen",
        "r\xFC"
        "ckw\xE4rts gehen",
        "nach links drehen",
        "nach rechts drehen",
        "langsam drehen",
        "seitw\xE4rts gehen",
        "rennen",
        "feuern",
        "messer",
        "pistole",
        "maschinengewehr",
        "scharfsch\xFCtzengewehr",
        "raketenwerfer",
        "tr\xE4nengas",
        "zielmarkierer",
        "phaser",
        "n\xE4"
        "chste waffe",
        "vorige waffe",
        "nachladen",
        "schalld\xE4mpfer",
        "schnellspeichern",
        "schnellladen",
        "konsole",
        "freie kamera",
    },
    "aktion",
    "tastatur",
    "controller",
    "standard",
    "zur\xFC"
    "ck",
    "-- keine --",
    "taste dr\xFC"
    "cken",
    "knopf dr\xFC"
    "cken",
    "enter: neue taste    links / rechts: tastatur oder controller    esc: zur\xFC"
    "ck",
    "enter: neuer knopf    links / rechts: tastatur oder controller    esc: zur\xFC"
    "ck",
    "enter: alle tasten und kn\xF6pfe wie am anfang",
    "enter oder esc: zur\xFC"
    "ck zu den optionen",
    "esc: abbrechen",
    "%s hat jetzt keine taste",
    "%s hat jetzt keinen knopf",
    "esc, enter und f12 bleiben, wie sie sind",
    "a, b und start bleiben, wie sie sind",
    "alles wieder wie am anfang",
    "konnte nicht speichern",
    "taste %i",
};

struct KeyText {
  int vk;
  const char* label;
};
constexpr KeyText kKeyLabels[] = {
    {VK_UP, "pfeil hoch"},
    {VK_DOWN, "pfeil runter"},
    {VK_LEFT, "pfeil links"},
    {VK_RIGHT, "pfeil rechts"},
    {VK_SHIFT, "umschalt"},
    {VK_CONTROL, "strg"},
    {VK_MENU, "alt"},
    {VK_TAB, "tab"},
    {VK_SPACE, "leertaste"},
    {VK_BACK,
     "r\xFC"
     "cktaste"},
    {VK_PRIOR, "bild auf"},
    {VK_NEXT, "bild ab"},
    {VK_HOME, "pos1"},
    {VK_END, "ende"},
    {VK_INSERT, "einfg"},
    {VK_DELETE, "entf"},
    {VK_CAPITAL, "feststell"},
    {VK_PAUSE, "pause"},
    {VK_NUMLOCK, "num"},
    {VK_SCROLL, "rollen"},
    {VK_MULTIPLY, "num *"},
    {VK_ADD, "num +"},
    {VK_SUBTRACT, "num -"},
    {VK_DIVIDE, "num /"},
    {VK_DECIMAL, "num ,"},
    {VK_SEPARATOR, "num ."},
    {VK_OEM_PLUS, "+"},
    {VK_OEM_COMMA, ","},
    {VK_OEM_MINUS, "-"},
    {VK_OEM_PERIOD, "."},
    {VK_OEM_1, ";"},
    {VK_OEM_2, "/"},
    {VK_OEM_3, "`"},
    {VK_OEM_4, "["},
    {VK_OEM_5, "\\"},
    {VK_OEM_6, "]"},
    {VK_OEM_7, "'"},
    {VK_OEM_102, "<"},
};
constexpr const char* kNumpadLabel = "num ";  // + the digit
constexpr const char* kFunctionLabel = "f";   // + the number

// By platform::PadButton.
constexpr const char* kButtonLabels[platform::PAD_BUTTON_COUNT] = {
    "A",
    "B",
    "X",
    "Y",
    "back",
    "guide",
    "start",
    "linker stick",
    "rechter stick",
    "LB",
    "RB",
    "kreuz hoch",
    "kreuz runter",
    "kreuz links",
    "kreuz rechts",
    "share",
    "paddel 1",
    "paddel 2",
    "paddel 3",
    "paddel 4",
    "touchpad",
    "LT",
    "RT",
};
// ---------------------------------------------------------------------------------------------------------

// The table (the selector, then the action's name, its key and its button) under the column captions;
// the note of the last choice under the heading, the hint at the foot.
constexpr int32_t kNameX = ControlsScreen::kNameX;
constexpr int32_t kKeyX = ControlsScreen::kKeyX;
constexpr int32_t kButtonX = ControlsScreen::kButtonX;
constexpr int32_t kRightX = ControlsScreen::kRightX;
constexpr int32_t kCaptionY = 130;
constexpr int32_t kNoteX = 200;
constexpr int32_t kNoteY = 88;
constexpr int32_t kHintY = 455;

Sprite* MenuSprite(const char* name) {
  return game->menuSprites ? game->menuSprites->Get(std::string(name)) : nullptr;
}

std::string Format(const char* pattern, const char* text) {
  char line[128];
  std::snprintf(line, sizeof line, pattern, text);
  return line;
}

}  // namespace

std::string KeyLabel(int vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, char(vk));
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return kNumpadLabel + std::to_string(vk - VK_NUMPAD0);
  if (vk >= VK_F1 && vk <= VK_F1 + 23) return kFunctionLabel + std::to_string(vk - VK_F1 + 1);
  for (const KeyText& k : kKeyLabels)
    if (k.vk == vk) return k.label;
  char line[32];
  std::snprintf(line, sizeof line, kText.otherKey, vk);
  return line;
}

std::string ButtonLabel(int button) {
  return button >= 0 && button < platform::PAD_BUTTON_COUNT ? kButtonLabels[button] : kText.noKey;
}

std::vector<std::string> ControlsTextsThatDoNotFit(const Font& small, const Font& tiny) {
  std::vector<std::string> out;
  auto fits = [&](const Font& f, const std::string& t, int32_t room, const char* where) {
    if (f.TextWidth(t.c_str()) > room) out.push_back("\"" + t + "\" overflows " + where);
  };
  std::string longestAction;
  for (const char* a : kText.actions) {
    fits(small, a, kKeyX - 8 - kNameX, "the action column");
    if (small.TextWidth(a) > small.TextWidth(longestAction.c_str())) longestAction = a;
  }
  fits(small, kText.standardRow, kKeyX - 8 - kNameX, "the action column");
  fits(small, kText.backRow, kKeyX - 8 - kNameX, "the action column");
  for (int vk = 1; vk <= 255; ++vk)
    if (KeyCanBeChosen(vk)) fits(small, KeyLabel(vk), kButtonX - 8 - kKeyX, "the key column");
  fits(small, kText.pressKey, kButtonX - 8 - kKeyX, "the key column");
  fits(tiny, kText.noKey, kButtonX - 8 - kKeyX, "the key column");
  for (int b = 0; b < platform::PAD_BUTTON_COUNT; ++b)
    fits(small, ButtonLabel(b), kRightX - kButtonX, "the button column");
  fits(small, kText.pressButton, kRightX - kButtonX, "the button column");
  for (const char* caption : {kText.columnAction, kText.columnKey, kText.columnButton})
    fits(tiny, caption, kRightX - kButtonX, "its column");
  for (const char* hint :
       {kText.hintKey, kText.hintButton, kText.hintStandard, kText.hintBack, kText.hintWaiting})
    fits(tiny, hint, kRightX - kNameX, "the hint line");
  for (const char* note : {kText.keyTaken, kText.buttonTaken})
    fits(small, Format(note, longestAction.c_str()), kRightX - kNoteX, "the note line");
  for (const char* note : {kText.keyFixed, kText.buttonFixed, kText.standardDone, kText.notSaved})
    fits(small, note, kRightX - kNoteX, "the note line");
  return out;
}

ControlsScreen::ControlsScreen() : returnMode_(game->gameMode) {
  selector_ = MenuSprite("menu\\smallselector.spr");
  heading_ = MenuSprite("menu\\controls_large.spr");
  background_ = MenuSprite("menu\\menu_bg.spr");
}

int32_t ControlsScreen::RowTop(int32_t row) const {
  const int32_t lh = game->smallFont ? game->smallFont->LineHeight() : 0;
  return kTop + (row - top) * lh;
}

void ControlsScreen::Frame(platform::Display* backBuffer) {
  LockedSurface s(backBuffer);
  if (!s.Ok()) return;
  uint16_t* px = s.pixels;
  const int pitch = s.pitch;
  DrawBackdrop(px, pitch, background_, heading_);
  ++frames_;
  Font* font = game->smallFont.get();
  Font* tiny = game->tinyFont.get();
  auto text = [&](const Font* f, const std::string& t, int32_t x, int32_t y, int32_t right) {
    if (f) f->DrawText(px, t.c_str(), x, y, right, kScreenHeight - 1, pitch, kScreenHeight);
  };
  const uint16_t gold = PackColour(game->colours, 216, 168, 72);
  const uint16_t dim = PackColour(game->colours, 88, 120, 156);
  const uint16_t glow = PackColour(game->colours, 120, 88, 24);
  text(tiny, kText.columnAction, kNameX, kCaptionY, kKeyX - 8);
  text(tiny, kText.columnKey, kKeyX, kCaptionY, kButtonX - 8);
  text(tiny, kText.columnButton, kButtonX, kCaptionY, kRightX);
  DrawLine(px, kNameX, kTop - 3, kRightX, kTop - 3, dim, pitch);
  const int32_t lh = font ? font->LineHeight() : 0;
  const bool blinkOn = (frames_ / 12) % 2 == 0;
  for (int32_t row = top; row < std::min(kRows, top + kVisibleRows) && lh > 0; ++row) {
    const int32_t y = RowTop(row);
    if (row == kStandardRow || row == kBackRow) {
      text(font, row == kStandardRow ? kText.standardRow : kText.backRow, kNameX, y, kRightX);
    } else {
      text(font, kText.actions[row], kNameX, y, kKeyX - 8);
      const int32_t key = game->controls.keys[row], button = game->controls.buttons[row];
      const bool waitKey = waiting && row == selected && column == COLUMN_KEY;
      const bool waitButton = waiting && row == selected && column == COLUMN_BUTTON;
      const int32_t x0 = (column == COLUMN_KEY ? kKeyX : kButtonX) - 6;
      const int32_t x1 = column == COLUMN_KEY ? kButtonX - 10 : kRightX;
      if (waitKey || waitButton) {
        // The cell that waits glows dimly (every other pixel, as the game fakes translucency).
        for (int32_t yy = y + 2; yy <= y + lh - 3; ++yy)
          for (int32_t xx = x0 + 1 + (yy & 1); xx < x1; xx += 2) PutPixel(px, xx, yy, glow, pitch);
      }
      // A cell without a key says so in the small print, so the keys in use stand out.
      auto cell = [&](bool none, const std::string& label, int32_t x, int32_t right) {
        if (none)
          text(tiny, kText.noKey, x, y + (lh - (tiny ? tiny->LineHeight() : 0)) / 2, right);
        else
          text(font, label, x, y, right);
      };
      if (!waitKey) cell(key == 0, KeyLabel(key), kKeyX, kButtonX - 8);
      if (!waitButton) cell(button == platform::PAD_NONE, ButtonLabel(button), kButtonX, kRightX);
      if ((waitKey || waitButton) && blinkOn)
        text(font, waitKey ? kText.pressKey : kText.pressButton, waitKey ? kKeyX : kButtonX, y, kRightX);
      if (row == selected) {
        // The chosen cell in a thin gold frame.
        DrawLine(px, x0, y + 1, x1, y + 1, gold, pitch);
        DrawLine(px, x0, y + lh - 2, x1, y + lh - 2, gold, pitch);
        DrawLine(px, x0, y + 1, x0, y + lh - 2, gold, pitch);
        DrawLine(px, x1, y + 1, x1, y + lh - 2, gold, pitch);
      }
    }
    if (row == selected && selector_) selector_->Draw(px, kNameX - 41, y + 9, pitch, kScreenHeight, -1);
  }
  // Marks where the list goes on beyond the screen: a small gold arrow at the right of the first or the
  // last row shown.
  auto arrow = [&](int32_t tipY, int32_t dir) {
    for (int32_t i = 0; i < 5; ++i)
      DrawLine(px, kRightX - 4 - i, tipY + dir * i, kRightX - 4 + i, tipY + dir * i, gold, pitch);
  };
  if (top > 0) arrow(kTop + 4, 1);
  if (top + kVisibleRows < kRows && lh > 0) arrow(kTop + kVisibleRows * lh - 4, -1);
  const char* hint = waiting                    ? kText.hintWaiting
                     : selected == kStandardRow ? kText.hintStandard
                     : selected == kBackRow     ? kText.hintBack
                     : column == COLUMN_KEY     ? kText.hintKey
                                                : kText.hintButton;
  text(tiny, hint, kNameX, kHintY, kRightX);
  if (!note.empty()) text(font, note, kNoteX, kNoteY, kRightX);
  if (game->mouseSeen) DrawMousePointer(px, pitch, game->mouseX, game->mouseY);
}

void ControlsScreen::Select(int32_t row) {
  selected = std::clamp(row, 0, kRows - 1);
  if (selected < top) top = selected;
  if (selected >= top + kVisibleRows) top = selected - kVisibleRows + 1;
}

void ControlsScreen::Save() {
  if (!WriteControlsFile(game->controls)) note = kText.notSaved;
}

void ControlsScreen::ChooseKeyFor(int key) {
  const int lost = ChooseKey(game->controls, selected, key);
  waiting = 0;
  note = lost >= 0 ? Format(kText.keyTaken, kText.actions[lost]) : std::string();
  Save();
}

void ControlsScreen::ChooseButtonFor(int button) {
  const int lost = ChooseButton(game->controls, selected, button);
  waiting = 0;
  note = lost >= 0 ? Format(kText.buttonTaken, kText.actions[lost]) : std::string();
  Save();
}

int ControlsScreen::OnKey(int vk) {
  if (waiting) {
    if (vk == VK_ESCAPE) {
      waiting = 0;
      note.clear();
    } else if (column == COLUMN_KEY) {
      if (KeyCanBeChosen(vk))
        ChooseKeyFor(vk);
      else
        note = kText.keyFixed;
    }
    return 1;
  }
  switch (vk) {
    case VK_ESCAPE:
      game->gameMode = returnMode_;
      return 0;
    case VK_RETURN:
      note.clear();
      if (selected == kBackRow) {
        game->gameMode = returnMode_;
        return 0;
      }
      if (selected == kStandardRow) {
        game->controls = StandardControls();
        note = kText.standardDone;
        Save();
      } else {
        waiting = 1;
      }
      return 1;
    case VK_UP:
      Select(selected == 0 ? kRows - 1 : selected - 1);
      return 1;
    case VK_DOWN:
      Select(selected == kRows - 1 ? 0 : selected + 1);
      return 1;
    case VK_PRIOR:
      Select(selected - kVisibleRows);
      return 1;
    case VK_NEXT:
      Select(selected + kVisibleRows);
      return 1;
    case VK_LEFT:
      column = COLUMN_KEY;
      return 1;
    case VK_RIGHT:
      column = COLUMN_BUTTON;
      return 1;
    default:
      return 1;
  }
}

int ControlsScreen::OnMouse(int x, int y, int button) {
  if (waiting) {
    // A click while a key is awaited changes nothing.
    if (button != 0) {
      waiting = 0;
      note.clear();
    }
    return 1;
  }
  const int32_t lh = game->smallFont ? game->smallFont->LineHeight() : 0;
  if (lh <= 0 || y < kTop || y >= kTop + kVisibleRows * lh || x < kNameX - 41 || x > kRightX) return 1;
  const int32_t row = top + (y - kTop) / lh;
  if (row >= kRows) return 1;
  selected = row;
  if (row < ACTION_COUNT && x >= kKeyX - 6) column = x >= kButtonX - 6 ? COLUMN_BUTTON : COLUMN_KEY;
  return button == platform::MOUSE_LEFT ? OnKey(VK_RETURN) : 1;
}

void ControlsScreen::OnPadButton(int button) {
  if (!waiting || column != COLUMN_BUTTON) return;
  if (ButtonCanBeChosen(button))
    ChooseButtonFor(button);
  else
    note = kText.buttonFixed;
}

void ControlsScreen::OnWheel(int steps) {
  if (waiting) return;
  top = std::clamp(top - steps, 0, kRows - kVisibleRows);
  selected = std::clamp(selected, top, top + kVisibleRows - 1);
}

void ControlsScreen::DumpJson(JsonWriter& w) const {
  w.BeginObject();
  w.Key("selected");
  w.Int(selected);
  w.Key("column");
  w.Int(column);
  w.Key("top");
  w.Int(top);
  w.Key("waiting");
  w.Int(waiting);
  w.Key("note");
  w.Str(note.c_str());
  w.EndObject();
}
