// The controls screen ("steuerung"), reached from the options menus: every action of a mission with its
// key and its controller button. Enter on a row waits for the next key (or button) and puts the action on
// it, Escape cancels; a key another action had is taken from it, and that row then shows none. "standard"
// puts every key and button back. Every change is written to controls.cfg at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/game_globals.h"
#include "frontend/screen.h"

class Font;
class JsonWriter;
class Sprite;

class ControlsScreen : public Screen {
 public:
  // The rows: one per action, then "standard" and "zurück" (in English "defaults" and "back").
  static constexpr int32_t kStandardRow = ACTION_COUNT;
  static constexpr int32_t kBackRow = ACTION_COUNT + 1;
  static constexpr int32_t kRows = ACTION_COUNT + 2;
  // Rows on the screen at once; the list scrolls to keep the selected one in view.
  static constexpr int32_t kVisibleRows = 12;
  enum Column : int32_t { COLUMN_KEY = 0, COLUMN_BUTTON = 1 };
  // Where the rows start, one line of the small font apart, and the left edges of the columns.
  static constexpr int32_t kTop = 146;
  static constexpr int32_t kNameX = 76;
  static constexpr int32_t kKeyX = 318;
  static constexpr int32_t kButtonX = 478;
  static constexpr int32_t kRightX = 624;

  // Over the options menu of the mode `returnMode`: Escape returns to it.
  explicit ControlsScreen(GameMode returnMode);
  void Frame(platform::Display* backBuffer) override;
  int OnKey(int virtualKey) override;
  // The row and column under the pointer are selected; a left click acts as Enter.
  int OnMouse(int x, int y, int button) override;
  // The wheel scrolls the list.
  void OnWheel(int steps);
  // A controller button was pressed: the selected action's button, if the screen waits for one.
  void OnPadButton(int button);
  // Enter waits for a key of the keyboard.
  bool WaitsForKey() const { return waiting && column == COLUMN_KEY; }
  // The options menu's mode, to which Escape returns.
  GameMode ReturnMode() const { return returnMode_; }
  void DumpJson(JsonWriter& w) const;

  int32_t selected = 0;
  int32_t column = COLUMN_KEY;
  int32_t top = 0;      // the first row shown
  int32_t waiting = 0;  // 1 while Enter waits for the key (or the button) of the selected row
  // What the last choice did ("nachladen hat jetzt keine taste"); empty when there is nothing to say.
  std::string note;

 private:
  // Puts the selected action on a key or button, takes it from another and writes the file.
  void ChooseKeyFor(int key);
  void ChooseButtonFor(int button);
  void Save();
  void Select(int32_t row);
  int32_t RowTop(int32_t row) const;
  GameMode returnMode_;
  int32_t frames_ = 0;
  Sprite* selector_ = nullptr;
  Sprite* heading_ = nullptr;
  Sprite* background_ = nullptr;
};

// The names of the keys that can be chosen and of the buttons, in the language shown, that do not fit their
// columns with this small font, each with what it overflows; empty when all of them fit. (The screen's
// other texts are the game's texts, measured in their places with the rest.)
std::vector<std::string> ControlsTextsThatDoNotFit(const Font& small);

// What the player reads for a key and a controller button on the controls screen, in the language shown
// ("pfeil hoch", "strg", "num 5", "kreuz hoch"; "up arrow", "ctrl").
std::string KeyLabel(int vk);
std::string ButtonLabel(int button);
