// The application shell: start-up, the main loop (one pass at a time, so tests can drive it), the frame
// step, the key dispatch by game mode, the mission-end check, shut-down and the campaign reset.
#pragma once

#include <cstdint>
#include <string>

#include "app/game_globals.h"

#include "platform/platform.h"

namespace app {

// Builds the global services in the game's start-up order and shows the title. False when the game
// cannot start; `exitCode` then holds the code to end with (the reason has been shown).
bool Startup(platform::BackendFactory& backend, int& exitCode);
// One pass of the main loop. True while the loop goes on; false once it has ended, with the exit code.
bool RunPass(int& exitCode);
// Runs passes until the loop ends; the exit code.
int RunMainLoop();
// One frame: restore a lost display, the current screen's Frame, flip.
void RunFrame();
// The window's message handling for one event (keys, activation, close).
void HandleEvent(const platform::Event& event);
// A key press of the current game mode.
void DispatchKey(int virtualKey);
// The mouse moved to (x, y) (button 0) or a button was pressed there, for the current game mode.
void DispatchMouse(int x, int y, int button);
// Ends a mission whose result is in and whose message was closed; true when it did.
bool MissionEndCheck();
// The main loop's work between frames: opens a pending menu, and in a mission runs the mission-end check.
// True when it changed something.
bool RunIdleWork();
// Brings the game back to how the start-up leaves it (the title, the main menu ready, no campaign),
// keeping the window, the display, the sound, the fonts and the options.
void ResetGameState();
// The calendar time in seconds that seeds the missions' random numbers: the calendar at start-up plus
// the game time run since (30 ms a frame), so a game started at a known time plays the same again.
int64_t GameCalendarSeconds();
// Sets the calendar time of the frame now running (a demo's start).
void SetGameCalendar(int64_t seconds);
// Writes the options file.
void Shutdown();
void ResetCampaign();
// Shows a message box and ends the process with `code`.
[[noreturn]] void FatalError(const char* text, const char* caption, int code);

// Starts the mission of a map file straight away, as after a new game: a fresh campaign (with every
// weapon the shop sells, full magazines and spare ones when `fullLoadout`), a fresh game sprite cache and
// a new Level in game mode 0. `map` is a map name ("m01"), file name ("m01.map") or game name
// ("maps\m01.map"). False when the map cannot be loaded.
bool StartMission(const std::string& map, bool fullLoadout);
// The same with the campaign given.
bool StartMissionWith(const std::string& map, const CampaignRecord& campaign);
// The campaign StartMission starts with.
CampaignRecord MissionCampaign(bool fullLoadout);
// The game name of a map given by name, file name or game name; "" when it is not a safe name.
std::string MapGameName(const std::string& map);
// The campaign of `--loadout full`.
void GiveFullLoadout(CampaignRecord& record);

// Frames run since start-up (for the script runner and tests).
uint64_t FramesRun();

// Whether the keyboard's keys go through the player's controls now: in a mission, except while the
// console is typed into or the message that ends the mission is open.
bool MissionKeysTranslated();
// Whether the Alt key's state, asked when the window comes back to the front, is the step sideways: not
// when the player's controls give Alt another meaning in the mission that runs (its own key events tell
// then).
bool AltStateApplies();
// The music of the screens: the title and the menus, the world map and the shop, each look of the
// missions, and the phrases under the message that ends a mission.
inline constexpr const char* kMusicTheme = "music\\theme.ogg";
inline constexpr const char* kMusicWorldMap = "music\\worldmap.ogg";
inline constexpr const char* kMusicAccomplished = "music\\accomplished.ogg";
inline constexpr const char* kMusicFailed = "music\\failed.ogg";
// The piece that belongs on the screen now ("" for none: the music is switched off, or no mission).
std::string MusicForScreen();
// Hands that piece to the music player (a change fades over half a second); every pass of the main loop.
void UpdateMusic();
// Opens the pieces a mission can play ahead, while it loads: its own and the two phrases that end it
// (nothing while the music is switched off).
void PrepareMissionMusic(const Level& level);
// The volumes and the music switch of game->soundOptions, heard at once.
void ApplySoundOptions();
// Makes the music player and hands it to the sound device as its stream (start-up).
void StartMusic();

// The options word: read at start-up (kDefaultOptions when the file is missing or short), written crash-safe
// whenever a menu changes it and again at shut-down.
uint32_t ReadOptionsFile();
bool WriteOptionsFile(uint32_t options);

}  // namespace app
