// The one global record of shared state: the platform services, the held keys, the colour layout, the
// caches and fonts, the game mode and the screen of each mode, the mission clock, cheats, options and the
// campaign carried from mission to mission.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/controls.h"
#include "app/option_bits.h"
#include "gfx/colour.h"
#include "platform/platform.h"
#include "sound/sound_options.h"
#include "util/campaign_record.h"

class SpriteCache;
class SoundCache;
struct SoundSettings;
class MusicPlayer;
class Font;
class Level;
class Screen;
class MenuScreen;
class TitleScreen;
class CreditsScreen;
class WorldMapScreen;
class ShopScreen;
class LoadSaveScreen;
class ControlsScreen;
struct TextCatalogue;

enum GameMode : int32_t {
  MODE_MISSION = 0,
  MODE_MAIN_MENU = 1,
  MODE_MISSION_MENU = 2,
  MODE_WORLD_MAP = 3,
  MODE_WORLD_MAP_MENU = 4,
  MODE_SHOP = 5,
  MODE_LOAD_SAVE = 6,
  MODE_CREDITS = 7,
  MODE_TITLE = 8,
  MODE_CONTROLS = 9,  // the controls screen, over an options menu
};

struct GameGlobals {
  GameGlobals();
  ~GameGlobals();
  GameGlobals(const GameGlobals&) = delete;
  GameGlobals& operator=(const GameGlobals&) = delete;

  int32_t appActive = 0;
  platform::Host* host = nullptr;                // the main window: events, clock, message boxes
  platform::Display* display = nullptr;          // the back buffer handed to every screen's Frame
  platform::SoundDevice* soundDevice = nullptr;  // null: the game runs silent
  uint8_t keyDown[256] = {};
  // The mouse over the 640 x 480 picture: where it is, which buttons are held (MOUSE_LEFT, MOUSE_RIGHT
  // as bits 1 and 2), and whether it has been moved at all (its pointer is drawn only then).
  int32_t mouseX = 0;
  int32_t mouseY = 0;
  uint32_t mouseButtons = 0;
  int32_t mouseSeen = 0;
  ColourLayout colours;  // the display's pixel layout, handed to whatever packs or loads pictures

  std::unique_ptr<SoundCache> soundCache;
  // The music, streamed to the sound device (which shares it while it plays).
  std::shared_ptr<MusicPlayer> music;
  // The volumes and the music switch, from "sound.cfg" in the user folder.
  SoundOptions soundOptions;
  std::unique_ptr<SpriteCache> gameSprites;
  std::unique_ptr<SpriteCache> menuSprites;
  std::unique_ptr<Font> smallFont;
  std::unique_ptr<Font> tinyFont;
  // The pack's text catalogue of each language (null when the pack has none or it is damaged).
  std::unique_ptr<TextCatalogue> catalogues[kLanguageCount];

  GameMode gameMode = MODE_MISSION;  // written by app::Enter only
  int32_t quitRequested = 0;
  int32_t quitCode = 0;  // exit code once the loop ends
  char pendingMenuScript[64] = {};
  // The script that Escape and "nein" of the pending menu return to, when the menu that asks for it wants
  // to be that parent itself (the quit question returns to whichever menu asked it); empty otherwise.
  char pendingMenuParent[64] = {};

  std::unique_ptr<Level> level;
  std::unique_ptr<MenuScreen> menuScreen;
  std::unique_ptr<WorldMapScreen> worldMap;
  std::unique_ptr<ShopScreen> shopScreen;
  std::unique_ptr<LoadSaveScreen> saveLoadScreen;
  std::unique_ptr<CreditsScreen> creditsScreen;
  std::unique_ptr<TitleScreen> titleScreen;
  std::unique_ptr<ControlsScreen> controlsScreen;
  // Screens done with whose OnKey or OnMouse may still be running: the main loop drops them after it.
  std::vector<std::unique_ptr<Screen>> leftScreens;

  uint32_t gameTicks = 0;
  uint32_t cheatFlags = 0;
  uint32_t options = 0;
  CampaignRecord campaign{};
  int32_t currentMission = 0;
  int32_t campaignFinished = 0;

  // The keys and buttons the player chose (controls.cfg), and the keyboard's way into a mission through
  // them.
  PlayerControls controls = StandardControls();
  KeyTranslator keyTranslator;

  // The platform objects themselves, owned here (the pointers above borrow them).
  std::unique_ptr<platform::Host> ownedHost;
  std::unique_ptr<platform::Display> ownedDisplay;
  std::unique_ptr<platform::SoundDevice> ownedSoundDevice;
};

extern GameGlobals* game;

// What the game's sounds are played with: its sound device (as it is now) and its sound option (as it is
// at each play).
SoundSettings GameSoundSettings();

// Destroys the global record and makes a fresh, zeroed one (start-up, and tests between cases).
void ResetGlobals();
