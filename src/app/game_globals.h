// The one global record of shared state: the platform services, the held keys, the colour layout, the
// caches and fonts, the game mode and the screen of each mode, the mission clock, cheats, options and the
// campaign carried from mission to mission.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/controls.h"
#include "gfx/colour.h"
#include "platform/platform.h"
#include "sound/sound_options.h"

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

// Spare magazines and rounds in the loaded magazine of one weapon slot.
struct AmmoStock {
  int32_t magazines;
  int32_t rounds;
};

// How hard the enemies of a campaign are (CampaignRecord::difficulty). Normal is 0, so a record from
// before the choice existed plays as the game always played.
enum Difficulty : uint8_t { DIFFICULTY_NORMAL = 0, DIFFICULTY_EASY = 1, DIFFICULTY_HARD = 2 };

// The weapon slots (WeaponSlot): the pistol to the grenades.
constexpr int kWeaponSlots = 8;
// The missions a campaign can hold: the world map's places and the campaign record's statuses.
constexpr int kMissionCount = 30;

// 34 words carried from mission to mission and stored whole in the save slots.
struct CampaignRecord {
  int32_t owned[kWeaponSlots];   // 1 when the weapon of that slot is carried
  AmmoStock ammo[kWeaponSlots];  // per weapon slot
  int32_t accessoryBits;         // 2 = silencer bought, 4 = silencer fitted
  int32_t money;
  uint8_t missionStatus[kMissionCount];  // 0 open, 1 not yet open, 2 failed, 3 accomplished
  Difficulty difficulty;                 // 0 (normal) in every save made before there was a choice
  uint8_t reserved;                      // always 0

  static constexpr int kWords = 34;
  void ToWords(uint32_t out[kWords]) const;
  void FromWords(const uint32_t in[kWords]);
};
static_assert(sizeof(CampaignRecord) == 136, "the campaign record is 34 words");

enum MissionStatus : uint8_t { MISSION_OPEN = 0, MISSION_LOCKED = 1, MISSION_FAILED = 2, MISSION_DONE = 3 };

// The options word: the whole content of "menu\options.dat".
enum OptionBits : uint32_t {
  OPTION_SOUND = 1,
  OPTION_AUTO_QUICKSAVE = 2,
  OPTION_SHADOWS = 4,
  OPTION_MOUSE = 8,  // aim, fire, run and choose weapons with the mouse in missions
};
// The options of a game without an options file: sound, automatic quick saves and shadows on.
constexpr uint32_t kDefaultOptions = OPTION_SOUND | OPTION_AUTO_QUICKSAVE | OPTION_SHADOWS;

// Two bits of the options word remember the difficulty last chosen, for the next new game. An options
// file from before the choice has them clear: normal.
constexpr uint32_t kOptionDifficultyShift = 4;
constexpr uint32_t kOptionDifficultyMask = 3u << kOptionDifficultyShift;
inline Difficulty PreferredDifficulty(uint32_t options) {
  const uint32_t d = (options & kOptionDifficultyMask) >> kOptionDifficultyShift;
  return d <= DIFFICULTY_HARD ? Difficulty(d) : DIFFICULTY_NORMAL;
}
inline uint32_t WithPreferredDifficulty(uint32_t options, Difficulty d) {
  return (options & ~kOptionDifficultyMask) | (uint32_t(d) << kOptionDifficultyShift);
}

// The language of the texts, pictures and voices: four bits of the options word, far above the toggles
// and the difficulty so that other options can take the bits between. An options file from before the
// choice has them clear: deutsch, the game's own language.
enum Language : uint8_t { LANGUAGE_DEUTSCH = 0, LANGUAGE_ENGLISH = 1 };
constexpr int kLanguageCount = 2;
constexpr uint32_t kOptionLanguageShift = 24;
constexpr uint32_t kOptionLanguageMask = 15u << kOptionLanguageShift;
inline Language OptionLanguage(uint32_t options) {
  const uint32_t l = (options & kOptionLanguageMask) >> kOptionLanguageShift;
  return l < uint32_t(kLanguageCount) ? Language(l) : LANGUAGE_DEUTSCH;
}
inline uint32_t WithLanguage(uint32_t options, Language l) {
  return (options & ~kOptionLanguageMask) | (uint32_t(l) << kOptionLanguageShift);
}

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
