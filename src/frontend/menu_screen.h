// All menus of the game are one screen filled from a small text script (.mnu): a background, a
// decoration, an animated selector and up to eight items, each with a picture per state and an action
// that Enter carries out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/screen.h"

class Sprite;

enum MenuAction : int32_t {
  ID_NONE = -1,
  ID_NEWGAME = 0,
  ID_LOADGAME = 1,
  ID_OPTIONS = 2,
  ID_CREDITS = 3,
  ID_QUIT = 4,
  ID_SOUND = 5,
  ID_RESUME = 6,
  ID_ENDGAME = 7,
  ID_YESQUIT = 8,
  ID_NOQUIT = 9,
  ID_SAVEGAME = 10,
  ID_AUTOQUICK = 11,
  ID_SHADOWS = 12,
  ID_MOUSE = 13,  // mouse control in missions on/off
  // "mission neu beginnen": the running mission back at its start
  ID_RESTART = 14,

  // The difficulty: a three-state item (leicht, normal, schwer) in the options menus, and the menu that
  // asks for it when a new game starts. Numbered apart from the others so that new actions of either
  // kind never collide.
  ID_DIFFICULTY = 20,
  ID_NEWGAMEMENU = 21,  // opens "menu\newgame.mnu"
  ID_NEWGAME_EASY = 22,
  ID_NEWGAME_NORMAL = 23,
  ID_NEWGAME_HARD = 24,

  // Sound and music: the options' item that opens "menu\sound.mnu", and that menu's items: the volume of
  // the effects and of the music (11 states, 0 to 10; Left and Right step them too) and the music switch.
  ID_SOUNDMENU = 30,
  ID_EFFECTS_VOLUME = 31,
  ID_MUSIC_VOLUME = 32,
  ID_MUSIC = 33,
  // "sprache: deutsch / english": a two-state item of the options menus (frame 0 deutsch, 1 english).
  ID_LANGUAGE = 40,

  // "steuerung" in the options menus: the controls screen. Numbered apart again, clear of the others.
  ID_CONTROLS = 50,
};

struct MenuItem {
  Sprite* sprite = nullptr;
  int32_t centreY = 0;
  int32_t top = 0;
  int32_t left = 0;
  int32_t states = 1;
  int32_t state = 0;
  int32_t action = ID_NONE;
};

class MenuScreen : public Screen {
 public:
  static constexpr int kMaxItems = 8;

  MenuScreen() = default;
  // Resets the screen and reads the script; 1 when at least one item was read.
  int LoadScript(const char* scriptName);
  void Frame(platform::Display* backBuffer) override;
  int OnKey(int virtualKey) override;
  // The item under the pointer is selected; a left click on it chooses it, a right click turns a volume
  // down.
  int OnMouse(int x, int y, int button) override;
  // The mouse wheel turns the selected volume up (away from the user) or down.
  void OnWheel(int steps);

  // Parses script text that is already in memory (LoadScript reads the file and calls this).
  void ParseScript(const std::vector<uint8_t>& text);

  char parentScript[64] = {};
  char scriptName[64] = {};  // the script this screen was loaded from
  int32_t selectorDelay = 1;
  int32_t frameCounter = 0;
  int32_t selectorX = 0;
  int32_t itemSpacing = 0;
  int32_t canvasY = 0;
  int32_t canvasX = 0;
  int32_t itemCount = 0;
  int32_t selected = 0;
  MenuItem items[kMaxItems];
  Sprite* decoration = nullptr;
  int32_t decorationY = 0;
  int32_t decorationX = 0;
  Sprite* selector = nullptr;
  Sprite* background = nullptr;

 private:
  void Reset();
  void ParseLine(const std::string& line);
  void Activate();
  void SyncToggles();
  // Moves a volume item by `delta` steps, kept within 0..10; false for other items.
  bool StepVolume(MenuItem& item, int delta);
  // Takes a sound item's new state into the sound settings, keeps them on disk and makes them heard.
  void ApplySoundItem(const MenuItem& item);
  // Loads the script's pictures again in the language now shown, keeping the selection and the way back.
  void ShowLanguage();
  // "mission neu beginnen" over a running mission.
  void RestartMission();
  // Starts a campaign at the difficulty the options word remembers.
  void StartNewGame();
};

// Looks up a menu action keyword (upper case); ID_NONE for any other word.
int32_t MenuActionFromWord(const std::string& word);
