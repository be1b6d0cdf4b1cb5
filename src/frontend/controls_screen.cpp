/*
 * Turns key codes and pad buttons into the labels shown, checks that every label fits its column,
 * and runs the screen where the controls are chosen. The screen lists one row per action plus a
 * standard row and a back row. The window of rows shown starts at `top`, and `selected` and
 * `column` mark the cell being changed. Enter on an action row sets `waiting`. The next key, pad
 * button, Escape or click then ends the wait, and a chosen key or button is written to the
 * controls file at once. `note` carries the message of the last choice until it is replaced or
 * cleared.
 */
#include "frontend/controls_screen.h"

#include <algorithm>

#include "app/game_globals.h"
#include "app/language.h"
#include "app/screens.h"
#include "gfx/colour.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "platform/virtual_keys.h"
#include "util/json_writer.h"

namespace {

// ---------------------------------------------------------------------------------------------------------
// The texts of the screen are the game's texts (util/game_texts.h), in the language shown; the names of
// the keys and buttons that are no words are their letters, the same in every language.
static_assert(TEXT_ACTION_FREE_CAMERA - TEXT_ACTION_FORWARD + 1 == ACTION_COUNT, "a name for every action");

// Text ids run in action order from the forward action, as the assertion above checks, so the
// action number is the offset.
const char* ActionName(int action) {
  return Text(TextId(TEXT_ACTION_FORWARD + action));
}

// The keys whose names are words, and the others by their signs.
struct KeyWord {
  int vk;
  TextId name;
};
// Searched only after letters, digits, keypad keys and function keys have been tried in KeyLabel.
constexpr KeyWord kKeyWords[] = {
    {VK_UP, TEXT_KEY_UP},
    {VK_DOWN, TEXT_KEY_DOWN},
    {VK_LEFT, TEXT_KEY_LEFT},
    {VK_RIGHT, TEXT_KEY_RIGHT},
    {VK_SHIFT, TEXT_KEY_SHIFT},
    {VK_CONTROL, TEXT_KEY_CONTROL},
    {VK_MENU, TEXT_KEY_ALT},
    {VK_TAB, TEXT_KEY_TAB},
    {VK_SPACE, TEXT_KEY_SPACE},
    {VK_BACK, TEXT_KEY_BACKSPACE},
    {VK_PRIOR, TEXT_KEY_PAGE_UP},
    {VK_NEXT, TEXT_KEY_PAGE_DOWN},
    {VK_HOME, TEXT_KEY_HOME},
    {VK_END, TEXT_KEY_END},
    {VK_INSERT, TEXT_KEY_INSERT},
    {VK_DELETE, TEXT_KEY_DELETE},
    {VK_CAPITAL, TEXT_KEY_CAPS_LOCK},
    {VK_PAUSE, TEXT_KEY_PAUSE},
    {VK_NUMLOCK, TEXT_KEY_NUM_LOCK},
    {VK_SCROLL, TEXT_KEY_SCROLL_LOCK},
    {VK_DECIMAL, TEXT_KEY_NUMPAD_DECIMAL},
    {VK_SEPARATOR, TEXT_KEY_NUMPAD_SEPARATOR},
};
struct KeySign {
  int vk;
  const char* sign;
};
// Punctuation keys keep one fixed sign in every language.
constexpr KeySign kKeySigns[] = {
    {VK_OEM_PLUS, "+"}, {VK_OEM_COMMA, ","}, {VK_OEM_MINUS, "-"}, {VK_OEM_PERIOD, "."},
    {VK_OEM_1, ";"},    {VK_OEM_2, "/"},     {VK_OEM_3, "`"},     {VK_OEM_4, "["},
    {VK_OEM_5, "\\"},   {VK_OEM_6, "]"},     {VK_OEM_7, "'"},     {VK_OEM_102, "<"},
};
// The keypad's signs, put in the keypad's text as its digits are.
constexpr KeySign kKeypadSigns[] = {{VK_MULTIPLY, "*"}, {VK_ADD, "+"}, {VK_SUBTRACT, "-"}, {VK_DIVIDE, "/"}};
// Joined to the key's number, so the fifth function key reads "f5".
constexpr const char* kFunctionLabel = "f";  // + the number

// The buttons whose names are words, and the others by their letters; the paddles are the paddle's text
// with their number.
struct ButtonWord {
  int button;
  TextId name;
};
// The paddles are not listed here; ButtonLabel numbers them before it searches the word table.
constexpr ButtonWord kButtonWords[] = {
    {platform::PAD_BACK, TEXT_BUTTON_BACK},
    {platform::PAD_GUIDE, TEXT_BUTTON_GUIDE},
    {platform::PAD_START, TEXT_BUTTON_START},
    {platform::PAD_LEFT_STICK, TEXT_BUTTON_LEFT_STICK},
    {platform::PAD_RIGHT_STICK, TEXT_BUTTON_RIGHT_STICK},
    {platform::PAD_DPAD_UP, TEXT_BUTTON_DPAD_UP},
    {platform::PAD_DPAD_DOWN, TEXT_BUTTON_DPAD_DOWN},
    {platform::PAD_DPAD_LEFT, TEXT_BUTTON_DPAD_LEFT},
    {platform::PAD_DPAD_RIGHT, TEXT_BUTTON_DPAD_RIGHT},
    {platform::PAD_MISC, TEXT_BUTTON_SHARE},
    {platform::PAD_TOUCHPAD, TEXT_BUTTON_TOUCHPAD},
};
struct ButtonSign {
  int button;
  const char* letters;
};
// Face, shoulder and trigger buttons are shown by fixed letters in every language.
constexpr ButtonSign kButtonSigns[] = {
    {platform::PAD_A, "A"},
    {platform::PAD_B, "B"},
    {platform::PAD_X, "X"},
    {platform::PAD_Y, "Y"},
    {platform::PAD_LEFT_SHOULDER, "LB"},
    {platform::PAD_RIGHT_SHOULDER, "RB"},
    {platform::PAD_LEFT_TRIGGER_PUSHED, "LT"},
    {platform::PAD_RIGHT_TRIGGER_PUSHED, "RT"},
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
// The places the game's texts are measured in are these columns.
static_assert(text_place::kControlsAction.width == kKeyX - 8 - kNameX);
static_assert(text_place::kControlsKey.width == kButtonX - 8 - kKeyX);
static_assert(text_place::kControlsButton.width == kRightX - kButtonX);
static_assert(text_place::kControlsActionHead.width == text_place::kControlsAction.width);
static_assert(text_place::kControlsKeyHead.width == text_place::kControlsKey.width);
static_assert(text_place::kControlsButtonHead.width == text_place::kControlsButton.width);
static_assert(text_place::kControlsNone.width ==
              std::min(text_place::kControlsKey.width, text_place::kControlsButton.width));
static_assert(text_place::kControlsHint.width == kRightX - kNameX);
static_assert(text_place::kControlsNote.width == kRightX - kNoteX);

// Null when no menu sprite cache is loaded; every drawing call below checks for null first.
Sprite* MenuSprite(const char* name) {
  return game->menuSprites ? game->menuSprites->Get(std::string(name)) : nullptr;
}

}  // namespace

std::string KeyLabel(int vk) {
  // Letter and digit keys have their own character as their code, so the label is that one
  // character.
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, char(vk));
  // A keypad digit goes into the keypad text, so the keypad 7 is TEXT_KEY_NUMPAD with "7".
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
    return TextWithNumber(TEXT_KEY_NUMPAD, std::to_string(vk - VK_NUMPAD0));
  for (const KeySign& k : kKeypadSigns)
    if (k.vk == vk) return TextWithNumber(TEXT_KEY_NUMPAD, k.sign);
  // Covers the 24 function keys, F1 to F24.
  if (vk >= VK_F1 && vk <= VK_F1 + 23) return kFunctionLabel + std::to_string(vk - VK_F1 + 1);
  for (const KeyWord& k : kKeyWords)
    if (k.vk == vk) return Text(k.name);
  for (const KeySign& k : kKeySigns)
    if (k.vk == vk) return k.sign;
  // Any code not named above is shown by its number in the text for other keys.
  return TextWithNumber(TEXT_KEY_OTHER, std::to_string(vk));
}

std::string ButtonLabel(int button) {
  // The four paddles are numbered 1 to 4 in the paddle text.
  if (button >= platform::PAD_PADDLE1 && button <= platform::PAD_PADDLE4)
    return TextWithNumber(TEXT_BUTTON_PADDLE, std::to_string(button - platform::PAD_PADDLE1 + 1));
  for (const ButtonWord& b : kButtonWords)
    if (b.button == button) return Text(b.name);
  for (const ButtonSign& b : kButtonSigns)
    if (b.button == button) return b.letters;
  // Any button not in the tables shows the same text as an empty cell.
  return Text(TEXT_CONTROLS_NONE);
}

std::vector<std::string> ControlsTextsThatDoNotFit(const Font& small) {
  std::vector<std::string> out;
  auto fits = [&](const std::string& t, const TextPlace& place) {
    if (small.TextWidth(t.c_str()) > place.width) out.push_back("\"" + t + "\" overflows " + place.name);
  };
  // Only keys that can be chosen are checked; every pad button is checked. Each label wider than
  // its place adds one message, so an empty result means everything fits.
  for (int vk = 1; vk <= 255; ++vk)
    if (KeyCanBeChosen(vk)) fits(KeyLabel(vk), text_place::kControlsKey);
  for (int b = 0; b < platform::PAD_BUTTON_COUNT; ++b) fits(ButtonLabel(b), text_place::kControlsButton);
  return out;
}

ControlsScreen::ControlsScreen(GameMode returnMode) : returnMode_(returnMode) {
  selector_ = MenuSprite("menu\\smallselector.spr");
  heading_ = MenuPicture("menu\\controls_large.spr");  // the language's twin
  background_ = MenuSprite("menu\\menu_bg.spr");
}

int32_t ControlsScreen::RowTop(int32_t row) const {
  const int32_t lh = game->smallFont ? game->smallFont->LineHeight() : 0;
  // Rows are placed relative to the scroll; with no small font every row lands on kTop.
  return kTop + (row - top) * lh;
}

void ControlsScreen::Frame(platform::Display* backBuffer) {
  LockedSurface s(backBuffer);
  if (!s.Ok()) return;
  uint16_t* px = s.pixels;
  const int pitch = s.pitch;
  DrawBackdrop(px, pitch, background_, heading_);
  // Counts frames for the blink of the wait prompt: 12 frames shown, then 12 hidden.
  ++frames_;
  Font* font = game->smallFont.get();
  Font* tiny = game->tinyFont.get();
  auto text = [&](const Font* f, const std::string& t, int32_t x, int32_t y, int32_t right) {
    if (f) f->DrawText(px, t.c_str(), x, y, right, kScreenHeight - 1, pitch, kScreenHeight);
  };
  const uint16_t gold = PackColour(game->colours, 216, 168, 72);
  const uint16_t dim = PackColour(game->colours, 88, 120, 156);
  const uint16_t glow = PackColour(game->colours, 120, 88, 24);
  text(tiny, Text(TEXT_CONTROLS_HEAD_ACTION), kNameX, kCaptionY, kKeyX - 8);
  text(tiny, Text(TEXT_CONTROLS_HEAD_KEY), kKeyX, kCaptionY, kButtonX - 8);
  text(tiny, Text(TEXT_CONTROLS_HEAD_BUTTON), kButtonX, kCaptionY, kRightX);
  DrawLine(px, kNameX, kTop - 3, kRightX, kTop - 3, dim, pitch);
  const int32_t lh = font ? font->LineHeight() : 0;
  const bool blinkOn = (frames_ / 12) % 2 == 0;
  // Only the rows inside the window are drawn, and none at all without a font, since the line
  // height is then 0.
  for (int32_t row = top; row < std::min(kRows, top + kVisibleRows) && lh > 0; ++row) {
    const int32_t y = RowTop(row);
    if (row == kStandardRow || row == kBackRow) {
      text(font, row == kStandardRow ? Text(TEXT_CONTROLS_STANDARD) : Text(TEXT_CONTROLS_BACK), kNameX, y,
           kRightX);
    } else {
      text(font, ActionName(row), kNameX, y, kKeyX - 8);
      const int32_t key = game->controls.keys[row], button = game->controls.buttons[row];
      const bool waitKey = waiting && row == selected && column == COLUMN_KEY;
      const bool waitButton = waiting && row == selected && column == COLUMN_BUTTON;
      // The frame of the chosen column; it is computed on every row but only used on the selected
      // one.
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
          text(tiny, Text(TEXT_CONTROLS_NONE), x, y + (lh - (tiny ? tiny->LineHeight() : 0)) / 2, right);
        else
          text(font, label, x, y, right);
      };
      // While waiting, the cell's own label is hidden, and the blinking prompt below takes its
      // place.
      if (!waitKey) cell(key == 0, KeyLabel(key), kKeyX, kButtonX - 8);
      if (!waitButton) cell(button == platform::PAD_NONE, ButtonLabel(button), kButtonX, kRightX);
      if ((waitKey || waitButton) && blinkOn)
        text(font, waitKey ? Text(TEXT_CONTROLS_PRESS_KEY) : Text(TEXT_CONTROLS_PRESS_BUTTON),
             waitKey ? kKeyX : kButtonX, y, kRightX);
      if (row == selected) {
        // The chosen cell in a thin gold frame.
        DrawLine(px, x0, y + 1, x1, y + 1, gold, pitch);
        DrawLine(px, x0, y + lh - 2, x1, y + lh - 2, gold, pitch);
        DrawLine(px, x0, y + 1, x0, y + lh - 2, gold, pitch);
        DrawLine(px, x1, y + 1, x1, y + lh - 2, gold, pitch);
      }
    }
    // The selector sprite goes left of the name column on any selected row, including the standard
    // and back rows.
    if (row == selected && selector_) selector_->Draw(px, kNameX - 41, y + 9, pitch, kScreenHeight, -1);
  }
  // Marks where the list goes on beyond the screen: a small gold arrow at the right of the first or the
  // last row shown.
  auto arrow = [&](int32_t tipY, int32_t dir) {
    for (int32_t i = 0; i < 5; ++i)
      DrawLine(px, kRightX - 4 - i, tipY + dir * i, kRightX - 4 + i, tipY + dir * i, gold, pitch);
  };
  if (top > 0) arrow(kTop + 4, 1);
  // The down arrow shows only when rows remain below the window.
  if (top + kVisibleRows < kRows && lh > 0) arrow(kTop + kVisibleRows * lh - 4, -1);
  const char* hint = waiting                    ? Text(TEXT_CONTROLS_HINT_WAITING)
                     : selected == kStandardRow ? Text(TEXT_CONTROLS_HINT_STANDARD)
                     : selected == kBackRow     ? Text(TEXT_CONTROLS_HINT_BACK)
                     : column == COLUMN_KEY     ? Text(TEXT_CONTROLS_HINT_KEY)
                                                : Text(TEXT_CONTROLS_HINT_BUTTON);
  text(tiny, hint, kNameX, kHintY, kRightX);
  if (!note.empty()) text(font, note, kNoteX, kNoteY, kRightX);
  if (game->mouseSeen) DrawMousePointer(px, pitch, game->mouseX, game->mouseY, game->colours);
}

void ControlsScreen::Select(int32_t row) {
  // Clamps the row, then scrolls just enough to show it. With, say, 10 visible rows and top at 0,
  // selecting row 12 sets top to 3.
  selected = std::clamp(row, 0, kRows - 1);
  if (selected < top) top = selected;
  if (selected >= top + kVisibleRows) top = selected - kVisibleRows + 1;
}

void ControlsScreen::Save() {
  // Only a failure is reported; after a successful save, the note of the choice stays.
  if (!WriteControlsFile(game->controls)) note = Text(TEXT_CONTROLS_NOT_SAVED);
}

void ControlsScreen::ChooseKeyFor(int key) {
  // A non-negative result is the action that held this key before; the note names it.
  const int lost = ChooseKey(game->controls, selected, key);
  waiting = 0;
  note = lost >= 0 ? TextWithNumber(TEXT_CONTROLS_KEY_TAKEN, ActionName(lost)) : std::string();
  Save();
}

void ControlsScreen::ChooseButtonFor(int button) {
  const int lost = ChooseButton(game->controls, selected, button);
  waiting = 0;
  note = lost >= 0 ? TextWithNumber(TEXT_CONTROLS_BUTTON_TAKEN, ActionName(lost)) : std::string();
  Save();
}

int ControlsScreen::OnKey(int vk) {
  // While waiting, Escape cancels. In the key column any key that can be chosen is taken and any
  // other shows the fixed note. In the button column keys are ignored.
  if (waiting) {
    if (vk == VK_ESCAPE) {
      waiting = 0;
      note.clear();
    } else if (column == COLUMN_KEY) {
      if (KeyCanBeChosen(vk))
        ChooseKeyFor(vk);
      else
        note = Text(TEXT_CONTROLS_KEY_FIXED);
    }
    return 1;
  }
  switch (vk) {
    case VK_ESCAPE:
      // Returns 0 once another mode is entered; every other path keeps the screen and returns 1.
      app::Enter(returnMode_);
      return 0;
    case VK_RETURN:
      note.clear();
      if (selected == kBackRow) {
        app::Enter(returnMode_);
        return 0;
      }
      if (selected == kStandardRow) {
        game->controls = StandardControls();
        note = Text(TEXT_CONTROLS_STANDARD_DONE);
        Save();
      } else {
        waiting = 1;
      }
      return 1;
    case VK_UP:
      // Up and down wrap around between the first and the last row.
      Select(selected == 0 ? kRows - 1 : selected - 1);
      return 1;
    case VK_DOWN:
      Select(selected == kRows - 1 ? 0 : selected + 1);
      return 1;
    case VK_PRIOR:
      // Page up and down move a window's worth and stop at the ends; they do not wrap.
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
  // Only the table area counts, from the selector's left edge to the right column.
  if (lh <= 0 || y < kTop || y >= kTop + kVisibleRows * lh || x < kNameX - 41 || x > kRightX) return 1;
  // With a line height of 20, a click 45 pixels below kTop picks row top+2.
  const int32_t row = top + (y - kTop) / lh;
  if (row >= kRows) return 1;
  selected = row;
  // The column follows the click only on action rows; clicks left of the key column keep the
  // current column.
  if (row < ACTION_COUNT && x >= kKeyX - 6) column = x >= kButtonX - 6 ? COLUMN_BUTTON : COLUMN_KEY;
  // A left click acts like Enter on the row, so it can start a wait, reset the controls or leave
  // the screen.
  return button == platform::MOUSE_LEFT ? OnKey(VK_RETURN) : 1;
}

void ControlsScreen::OnPadButton(int button) {
  // Pad buttons only count while a button is awaited in the button column.
  if (!waiting || column != COLUMN_BUTTON) return;
  if (ButtonCanBeChosen(button))
    ChooseButtonFor(button);
  else
    note = Text(TEXT_CONTROLS_BUTTON_FIXED);
}

void ControlsScreen::OnWheel(int steps) {
  if (waiting) return;
  // Positive steps scroll up. The selection is then pulled into the window, so the selected row is
  // always one that is drawn.
  top = std::clamp(top - steps, 0, kRows - kVisibleRows);
  selected = std::clamp(selected, top, top + kVisibleRows - 1);
}

void ControlsScreen::DumpJson(JsonWriter& w) const {
  // Writes the screen's state as one object: selection, column, scroll, wait flag and note.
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
