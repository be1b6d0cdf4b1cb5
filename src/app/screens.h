// The one way from screen to screen. Screens and the main loop ask here for the next game mode; this is
// the only place that writes the mode, builds the screens, destroys the ones the way leaves behind and
// keeps or frees the menu pictures.
#pragma once

#include <cstdint>

#include "app/game_globals.h"

namespace app {

// Makes `mode` the game mode. On the way, by the mode left and the mode entered:
// - the title, credits, controls, shop and load/save screens are done with once their mode is left (a
//   load/save screen that loads a mission stays behind, undrawn, until the next one replaces it); the
//   world map once the shop opens. A screen that asks from its own OnKey or OnMouse is destroyed only
//   after that call, when the main loop drops the screens left behind (DropLeftScreens);
// - a mission left for anything but its menu is over: its Level goes. The menu over a mission or over
//   the world map that leads to the main menu ends the campaign: the Level, the game pictures and the
//   world map go;
// - a mission frees the menu pictures, and so does the world map entered from a menu; the credits and
//   the shop make them when there are none;
// - the title brings a new main menu (beneath it) and the title screen; the credits and the controls
//   screen are made new (the controls screen returns to the mode left); the main menu entered from a
//   mission (the agent died) is a new main menu.
// Screens that need more than their mode are built by the Enter... calls below, which enter it.
void Enter(GameMode mode);

// Destroys what a campaign has on the screens: its Level, the game pictures and the world map (the quit
// question's "ja", a save loaded in its place).
void EndCampaign();
// A new world map over the campaign as it is, with the next `unlock` missions opened and the first open
// one selected. A campaign with every mission failed or accomplished goes on to the credits, which end
// the game.
void EnterWorldMap(int32_t unlock);
// The shop before mission `mission` (of the world map's list), whose map is `mapFile`.
void EnterShop(const char* mapFile, int32_t mission);
// The load screen, or the save screen when `saving`.
void EnterLoadSave(bool saving);
// A new Level of `mapFile` with fresh game pictures. False, and nothing entered, when the map does not
// load.
bool EnterMission(const char* mapFile);
// The mission of the quick save (of its start save when `fromStart`), into the Level that runs or a new
// one. False, and nothing entered, when it does not load.
bool EnterSavedMission(bool fromStart);
// Opens the menu of game->pendingMenuScript: the one over a mission or the world map when the game is in
// that mode, in place of the menu shown otherwise.
void OpenPendingMenu();
// Destroys the screens left behind since the last call (the main loop calls it after each event).
void DropLeftScreens();

}  // namespace app
